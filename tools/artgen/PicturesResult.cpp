// Pictures of the result screen (stars, buttons, coin panel, the one-time rewards, the list of
// recommended songs) and of the tile shop and the animal collection, which share their items.
#include "tools/artgen/Catalogue.h"
#include "tools/artgen/Motifs.h"

#include <string>

namespace artgen {

namespace {

// Paints from back to front: shadow, white disc, coloured disc, icon. The white disc has radius
// 0.44w and the coloured one 0.36w, so on a 64-pixel badge (about 28 and 23) a white rim of some 5
// pixels stays visible. Drawing them in another order would hide the rim or the icon. All radii
// come from w alone while the centre uses both w and h, so the circles fit only when the picture
// is square or taller than wide.
void badge(cairo_t* cr, double w, double h, const Rgba& col, Icon ic)
{
    softShadow(cr, [=](cairo_t* c) { circle(c, w / 2, h / 2, w * 0.42); }, 0, 2, 4, {0, 0, 0, 0.3});
    fillSolid(cr, [=](cairo_t* c) { circle(c, w / 2, h / 2, w * 0.44); }, {1, 1, 1, 1});
    // The colour runs over the full height 0 to h, not over the disc, which spans only 0.14h to
    // 0.86h of a square badge. The disc therefore shows the middle part of the blend and reaches
    // neither end colour fully.
    fillVertical(cr, [=](cairo_t* c) { circle(c, w / 2, h / 2, w * 0.36); }, 0, h, lighter(col, 0.25), col);
    icon(cr, ic, w / 2, h / 2, w * 0.46);
}

// Shared by the two one-time reward icons. The tile is centred across and sits low to leave room
// for a head: at 260 by 260 it is about 120 wide and 161 high, starting at x 70 and y 78 and
// ending near y 239. A head of 0 means a bare tile; head numbers start at 1.
void previewTile(cairo_t* cr, double w, double h, int color, int head)
{
    const Rgba base = tileColor(color);
    const double tw = w * 0.46, th = h * 0.62, x = (w - tw) / 2, y = h * 0.3;
    // The rays go first so that the tile covers their middle and they show only around it. Their
    // tint comes from the accent of the same colour number as the tile, so the two change
    // together.
    lightRays(cr, w, h, withAlpha(tileAccent(color), 0.7), 14);
    glossyPanel(cr, x, y, tw, th, 16, base);
    sparkle(cr, w * 0.2, h * 0.3, 14);
    sparkle(cr, w * 0.82, h * 0.66, 11);
    // Drawn last so that the face lies over the tile and the sparkles. It is anchored 6 pixels
    // below the tile's upper edge and sized at 1.05 of the tile's width, so it follows the tile
    // when the proportions above change.
    if (head > 0) animalFace(cr, head, w / 2, y + 6, tw * 1.05);
}

} // namespace

// Registers one catalogue entry per picture: group, file name, size, description and a callback
// that paints it. Nothing is painted in this function's own statements; the drawing code sits in
// the callbacks. They capture colours and loop numbers by value, so they stay valid even if they
// run after this function has returned. Many of them mix fractions of w and h with fixed pixel
// offsets, so changing a registered size rescales only part of such a picture.
void addResultPictures(Catalogue& cat)
{
    // Colours used by several entries are converted once here and need a capturing lambda. Pink is
    // converted inside the callbacks that use it, which is why those can have an empty capture
    // list.
    const Rgba green = hex(palette::kGreen), purple = hex(palette::kPurple), orange = hex(palette::kOrange), blue = hex(palette::kBlue);
    const char* kR = "reward";
    // The size factor is 0.44 here and 0.42 for the empty place below, giving 66 against 63 at 150
    // pixels. With both pictures laid on the same centre, the earned star reaches slightly past
    // the empty one and covers it.
    cat.addFrame(kR, "reward_img_star_big.png", 150, 150, "big earned star of the result (\"Node_Star%d\")",
                 [](cairo_t* cr, double w, double h) { starIcon(cr, w / 2, h / 2, w * 0.44, true); });
    cat.addFrame(kR, "reward_img_star_big_bg.png", 150, 150, "place of a result star not earned",
                 [](cairo_t* cr, double w, double h) { starIcon(cr, w / 2, h / 2, w * 0.42, false, {0.1, 0.05, 0.3, 0.45}); });
    cat.addFrame(kR, "reward_img_score_bg.png", 600, 220, "panel behind the score count-up",
                 [](cairo_t* cr, double w, double h) {
                     fillSolid(cr, [=](cairo_t* c) { roundedRect(c, 6, 6, w - 12, h - 14, 44); }, {0.1, 0.05, 0.3, 0.45});
                     // The outline is inset 2 pixels from the fill on each side, and its radius
                     // shrinks by the same 2 (44 to 42) to keep the corners parallel. Half of the
                     // 3-pixel line is 1.5, so the line stays inside the filled shape.
                     strokePath(cr, [=](cairo_t* c) { roundedRect(c, 8, 8, w - 16, h - 18, 42); }, 3, {1, 1, 1, 0.35});
                 });
    // The drawing function is passed directly instead of through a lambda, so it has to remain
    // callable with the context, width and height alone.
    cat.addFrame(kR, "reward_btn_double.png", 380, 120, "video button that pays the run's coins twice more (\"ImgBtn_AdDouble\")",
                 tripleCoinButton);
    cat.addFrame(kR, "reward_btn_home.png", 136, 136, "home button (\"ImgBtn_Home\")",
                 [=](cairo_t* cr, double w, double h) { roundButton(cr, w, h, blue, Icon::Home); });
    cat.addFrame(kR, "reward_btn_replay.png", 136, 136, "replay button (\"ImgBtn_Replay\")",
                 [=](cairo_t* cr, double w, double h) { roundButton(cr, w, h, orange, Icon::Replay); });
    cat.addFrame(kR, "reward_btn_practice.png", 96, 96, "practise button (\"ImgBtn_Practice\"), a metronome",
                 [=](cairo_t* cr, double w, double h) { roundButton(cr, w, h, purple, Icon::Metronome); });
    cat.addFrame(kR, "reward_btn_next0.png", 300, 124, "next-song button, song locked: video unlock (caption area left of the icon)",
                 [=](cairo_t* cr, double w, double h) {
                     button(cr, w, h, purple);
                     // The icon is placed by a fixed distance from the right edge, at x 238 of
                     // 300, which keeps the left part free for the separate 170-pixel caption
                     // picture. At 0.44h it sits about 7 pixels above the middle.
                     icon(cr, Icon::Video, w - 62, h * 0.44, 50);
                 });
    cat.addFrame(kR, "reward_btn_next1.png", 300, 124, "next-song button, song unlocked (caption area left of the arrow)",
                 [=](cairo_t* cr, double w, double h) {
                     button(cr, w, h, green);
                     icon(cr, Icon::Next, w - 60, h * 0.44, 50);
                 });
    cat.addFrame(kR, "reward_text_next.png", 170, 64, "caption \"Next\" (English, \"Node_EN_%d\")",
                 [](cairo_t* cr, double w, double h) { caption(cr, "Next", w, h, 48, {0.1, 0.1, 0.2, 0.6}); });
    cat.addFrame(kR, "reward_img_bubble.png", 96, 96, "floating bubble (\"Img_Bubble%d\")",
                 [](cairo_t* cr, double w, double h) {
                     // The gradient is centred up and to the left of the bubble's own centre and
                     // goes from almost clear to denser white, so the body looks hollow and lit
                     // from one side.
                     fillRadial(cr, [=](cairo_t* c) { circle(c, w / 2, h / 2, w * 0.46); }, w * 0.4, h * 0.36, w * 0.5, {1, 1, 1, 0.05}, {1, 1, 1, 0.35});
                     // Radius 0.45w is 43.2 at 96 pixels; with half the 2-pixel line added it ends
                     // at 44.2, practically the edge of the disc filled above (44.16).
                     strokePath(cr, [=](cairo_t* c) { circle(c, w / 2, h / 2, w * 0.45); }, 2, {1, 1, 1, 0.6});
                     musicNote(cr, w / 2, h / 2, w * 0.44, {1, 1, 1, 0.85}, false);
                     fillSolid(cr, [=](cairo_t* c) { ellipse(c, w * 0.32, h * 0.28, 9, 5); }, {1, 1, 1, 0.8});
                 });
    cat.addFrame(kR, "reward_img_icon_coin.png", 64, 64, "coin icon of the result's coin panel; also the flying coin",
                 [](cairo_t* cr, double w, double h) { coin(cr, w / 2, h / 2, w * 0.44); });
    cat.addFrame(kR, "reward_img_coin_bg.png", 280, 80, "coin panel of the result (\"Node_Coin\")",
                 [](cairo_t* cr, double w, double h) {
                     // A radius of half the shape's height gives fully round ends: 80 - 12 = 68
                     // high, radius 34. The outline below is inset by 1.5, half its 3-pixel width,
                     // so its outer edge falls exactly on the edge of this fill.
                     fillSolid(cr, [=](cairo_t* c) { roundedRect(c, 4, 6, w - 8, h - 12, (h - 12) / 2); }, {0.1, 0.05, 0.3, 0.5});
                     strokePath(cr, [=](cairo_t* c) { roundedRect(c, 5.5, 7.5, w - 11, h - 15, (h - 15) / 2); }, 3, hex(0xffd34d));
                 });
    cat.addFrame(kR, "reward_img_particle_coin.png", 40, 40, "small coin of the coin shower (\"Particle_Coin\")",
                 [](cairo_t* cr, double w, double h) { coin(cr, w / 2, h / 2, w * 0.44); });
    cat.addFrame(kR, "reward_img_light.png", 520, 520, "light behind a reward (\"Img_Light\")",
                 [](cairo_t* cr, double w, double h) { lightRays(cr, w, h, {1, 0.92, 0.5, 0.9}, 18); });
    cat.addFrame(kR, "reward_img_effect_star.png", 64, 64, "sparkle of the next-song hint (\"Node_EffectStar\")",
                 [](cairo_t* cr, double w, double h) { sparkle(cr, w / 2, h / 2, w * 0.46, hex(0xfff6b0)); });
    cat.addFrame(kR, "reward_btn_claim.png", 300, 104, "claim button of the reward pop-up (\"ImgBtn_Claim\"); caption laid on top",
                 [=](cairo_t* cr, double w, double h) { button(cr, w, h, green); });
    // The text colour is derived from the claim button's green, so recolouring the button carries
    // over to the caption.
    cat.addFrame(kR, "reward_text_claim.png", 200, 60, "caption \"Claim\" (English, \"Img_Title\")",
                 [=](cairo_t* cr, double w, double h) { caption(cr, "Claim", w, h, 44, darker(green, 0.45)); });
    // Colour 2 with head 0, which previewTile takes as no face, so that the colour alone is shown.
    // The next entry passes colour 1 and head 4 to show a head on a tile.
    cat.addFrame(kR, "reward_img_reward_icon_0.png", 260, 260, "one-time reward 0: the rose tile colour",
                 [](cairo_t* cr, double w, double h) { previewTile(cr, w, h, 2, 0); });
    cat.addFrame(kR, "reward_img_reward_icon_1.png", 260, 260, "one-time reward 1: the bear tile head",
                 [](cairo_t* cr, double w, double h) { previewTile(cr, w, h, 1, 4); });
    // recommended songs
    cat.addFrame(kR, "reward_img_cell_bg.png", 680, 150, "row of a recommended song",
                 [](cairo_t* cr, double w, double h) { card(cr, 6, 5, w - 12, h - 16, 32, hex(0xffffff), hex(0xf1eaff), 0); });
    // The country number goes into the file name and is also copied into the callback, so each
    // badge keeps its own flag after the loop has moved on. The explicit std::string makes the + a
    // string concatenation even if countryName yields a plain character pointer.
    for (int country = 1; country <= 4; ++country)
        cat.addFrame(kR, "reward_icon_cd" + std::to_string(country) + ".png", 88, 88, std::string("flag badge of ") + countryName(country),
                     [=](cairo_t* cr, double w, double h) { flagBadge(cr, country, w / 2, h / 2, w * 0.42); });
    cat.addFrame(kR, "reward_img_star.png", 40, 40, "earned star on a recommended song",
                 [](cairo_t* cr, double w, double h) { starIcon(cr, w / 2, h / 2, w * 0.44, true); });
    cat.addFrame(kR, "reward_img_cell_star_bg.png", 40, 40, "star place not earned on a recommended song",
                 [](cairo_t* cr, double w, double h) { starIcon(cr, w / 2, h / 2, w * 0.42, false, {0.3, 0.25, 0.5, 0.3}); });
    cat.addFrame(kR, "reward_btn_unlock_ad.png", 150, 84, "unlock-by-video button of a row (\"Img_Ad\")",
                 [=](cairo_t* cr, double w, double h) { button(cr, w, h, purple, "", Icon::Video); });
    cat.addFrame(kR, "reward_btn_play.png", 150, 84, "play button of a row (\"Img_Play\")",
                 [=](cairo_t* cr, double w, double h) { button(cr, w, h, green, "", Icon::Play); });
    // The picture is 10 pixels larger each way than the 680 by 150 row, so centred on it the frame
    // extends 5 pixels past every side and its rim runs just outside the card.
    cat.addFrame(kR, "reward_img_frame.png", 690, 160, "glowing frame around the first row (\"Img_Frame\")",
                 [](cairo_t* cr, double w, double h) {
                     auto rim = [=](cairo_t* c) { roundedRect(c, 8, 8, w - 16, h - 16, 34); };
                     // The wide translucent stroke comes first and the narrow opaque one covers
                     // its middle, leaving a soft glow on both sides. The wide one reaches 6
                     // pixels out from a path inset by 8, so it is not cut off at the picture's
                     // edge.
                     strokePath(cr, rim, 12, {1, 0.85, 0.3, 0.35});
                     strokePath(cr, rim, 5, hex(0xffd34d));
                     sparkle(cr, w - 30, 18, 16);
                     sparkle(cr, 34, h - 16, 12);
                 });

    // tile shop and animal collection (shared "animaltile_" pictures)
    const char* kA = "animaltile";
    // The type number is part of the file name, and the badges and the caption pictures below use
    // the same numbering. It goes from 3 to 5, so closing the gap would rename a picture.
    cat.addFrame(kA, "animaltile_img_type_0.png", 64, 64, "item badge: selected",
                 [=](cairo_t* cr, double w, double h) { badge(cr, w, h, green, Icon::Check); });
    cat.addFrame(kA, "animaltile_img_type_1.png", 64, 64, "item badge: owned, tap to use",
                 [=](cairo_t* cr, double w, double h) { badge(cr, w, h, blue, Icon::Play); });
    cat.addFrame(kA, "animaltile_img_type_2.png", 64, 64, "item badge: locked, buy with coins",
                 [=](cairo_t* cr, double w, double h) { badge(cr, w, h, orange, Icon::Lock); });
    cat.addFrame(kA, "animaltile_img_type_3.png", 64, 64, "item badge: locked, watch a video",
                 [=](cairo_t* cr, double w, double h) { badge(cr, w, h, purple, Icon::Video); });
    cat.addFrame(kA, "animaltile_img_type_5.png", 64, 64, "item badge: locked, won by a task",
                 [](cairo_t* cr, double w, double h) { badge(cr, w, h, hex(palette::kPink), Icon::Gift); });
    cat.addFrame(kA, "animaltile_text_type_0.png", 200, 52, "caption \"Selected\" (English)",
                 [=](cairo_t* cr, double w, double h) { caption(cr, "Selected", w, h, 34, darker(green, 0.4)); });
    cat.addFrame(kA, "animaltile_text_type_3.png", 200, 52, "caption \"Free\" (English)",
                 [=](cairo_t* cr, double w, double h) { caption(cr, "Free", w, h, 34, darker(purple, 0.3)); });
    cat.addFrame(kA, "animaltile_text_type_5.png", 200, 52, "caption \"Task\" (English)",
                 [](cairo_t* cr, double w, double h) { caption(cr, "Task", w, h, 34, darker(hex(palette::kPink), 0.4)); });
    // One picture is made per entry of coinPrices(), with the price in the file name, so a price
    // listed twice would register the same name twice.
    for (int price : coinPrices()) {
        cat.addFrame(kA, "animaltile_text_" + std::to_string(price) + ".png", 160, 52, "price " + std::to_string(price) + " with a coin (\"Img_Value\")",
                     [=](cairo_t* cr, double w, double h) {
                         // The coin spans x 8 to 44, and the number is centred at 0.6w, which is
                         // 96 of 160, to balance it in the space on the right.
                         coin(cr, 26, h / 2, 18);
                         TextStyle st;
                         st.size = 34;
                         st.outline = hex(0x8a4a0a);
                         st.outlineWidth = 3;
                         drawText(cr, std::to_string(price), w * 0.6, h / 2, w * 0.68, st);
                     });
    }
    for (int head = 1; head <= 11; ++head)
        cat.addFrame(kA, "animaltile_img_head" + std::to_string(head) + ".png", 150, 136, "tile head " + std::to_string(head) + " (also the animal items' icon)",
                     [=](cairo_t* cr, double w, double h) { headPicture(cr, head, w, h, true); });
    // Each colour number yields two pictures, the large preview body and the small shop item. Both
    // take their fill from tileColor, so the item shows the colour that the preview will have.
    for (int color = 1; color <= 4; ++color) {
        cat.addFrame(kA, "animaltile_img_color" + std::to_string(color) + ".png", 200, 320, "preview tile body, colour " + std::to_string(color) + " (\"Img_Body\")",
                     [=](cairo_t* cr, double w, double h) { glossyPanel(cr, 8, 6, w - 16, h - 16, 22, tileColor(color)); });
        cat.addFrame(kA, "animaltile_img_color_item" + std::to_string(color) + ".png", 130, 170, "colour item of the shop (\"Img_Color" + std::to_string(color) + "\")",
                     [=](cairo_t* cr, double w, double h) {
                         card(cr, 4, 4, w - 8, h - 12, 24, hex(0xffffff), hex(0xf1eaff), 0);
                         // The small tile is centred on the card: 0.28 + 0.44 + 0.28 fills the
                         // width. It is drawn after the card, which would otherwise cover it.
                         glossyPanel(cr, w * 0.28, h * 0.14, w * 0.44, h * 0.66, 12, tileColor(color));
                     });
    }
    cat.addFrame(kA, "animaltile_img_item_bg.png", 200, 240, "card of a head or animal item (\"Img_Element%d\")",
                 [](cairo_t* cr, double w, double h) { card(cr, 6, 5, w - 12, h - 14, 30, hex(0xffffff), hex(0xeee6ff), 0); });
    // At 212 by 252 it is 12 pixels larger each way than the 200 by 240 item card, so it has to be
    // centred on the card to overlap it by 6 pixels on every side.
    cat.addFrame(kA, "animaltile_img_select.png", 212, 252, "selection frame around an item (\"Img_Select\")",
                 [](cairo_t* cr, double w, double h) {
                     auto rim = [=](cairo_t* c) { roundedRect(c, 6, 6, w - 12, h - 12, 34); };
                     // Half of this 12-pixel stroke equals the path's inset of 6, so the glow ends
                     // exactly at the picture's edge; a wider stroke would be clipped.
                     strokePath(cr, rim, 12, {0.3, 0.85, 0.5, 0.35});
                     strokePath(cr, rim, 5, hex(palette::kGreen));
                 });
    cat.addFrame(kA, "animaltile_img_preview_bg.png", 380, 440, "stage behind the tile preview",
                 [](cairo_t* cr, double w, double h) {
                     // The white fades to fully clear at radius w/2, the same as the ellipse's
                     // horizontal radius, so the stage has no hard edge at its sides.
                     fillRadial(cr, [=](cairo_t* c) { ellipse(c, w / 2, h * 0.5, w / 2, h / 2); }, w / 2, h / 2, w / 2, {1, 1, 1, 0.5}, {1, 1, 1, 0});
                     fillSolid(cr, [=](cairo_t* c) { ellipse(c, w / 2, h * 0.9, w * 0.4, h * 0.06); }, {0.1, 0.05, 0.3, 0.3});
                 });
    // The number passes through twoDigits here, while the head pictures use plain to_string, so
    // the two file name patterns are not interchangeable although both loops cover 1 to 11.
    for (int animal = 1; animal <= 11; ++animal)
        cat.addFrame(kA, "animaltile_img_animal_" + twoDigits(animal) + ".png", 360, 360, "animal " + std::to_string(animal) + ", big (\"Img_Animal\")",
                     [=](cairo_t* cr, double w, double h) { animalFull(cr, animal, w, h); });
}

} // namespace artgen
