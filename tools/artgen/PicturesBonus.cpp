// Pictures of the bonus games and the daily reward: the seven-day sign-in, the lucky wheel and
// the slot reel.
#include "tools/artgen/Catalogue.h"
#include "tools/artgen/Motifs.h"

#include <cmath>
#include <string>

namespace artgen {

namespace {

// Registers the art of three reward screens in the catalogue, under the groups "sign", "turntable"
// and "pullrod". Larger or reused pictures have their own drawing functions, and the others are
// lambdas composed from the motif helpers; either way the callback receives a context, a width and
// a height. Most of the layout follows from that size, but the slot cabinet has a reel window at
// fixed pixels and so depends on its registered size. The wheel's segment order and the amounts
// painted into pictures have to agree with the prizes the game pays.
void goldNumber(cairo_t* cr, double w, double h, const std::string& text)
{
    TextStyle st;
    // Text and outline both scale with the height, so the look holds at other sizes: 52 pixels
    // high gives a 41.6 text with a 3.64 outline.
    st.size = h * 0.8;
    st.fill = hex(0xfff3a0);
    st.fillBottom = hex(0xffaa22);
    st.outline = hex(0x8a3d0a);
    st.outlineWidth = h * 0.07;
    drawText(cr, text, w / 2, h / 2, w - 4, st);
}

// Both states use the same card rectangle and radius, so swapping the picture when a day becomes
// today doesn't move the card. Colour and glow are the difference. The frame keeps 9 free pixels
// below the card and 5 above.
void dayCard(cairo_t* cr, double w, double h, bool today)
{
    if (today) {
        // The glow comes before the card so that the card covers its middle and just the light
        // spilling past the edge remains.
        glow(cr, [=](cairo_t* c) { roundedRect(c, 8, 8, w - 16, h - 18, 24); }, 8, {1, 0.85, 0.3, 0.9});
        card(cr, 6, 5, w - 12, h - 14, 26, hex(0xfff3b0), hex(0xffc94d), 4);
    } else {
        card(cr, 6, 5, w - 12, h - 14, 26, hex(0xffffff), hex(0xe9e0ff), 4);
    }
}

// Six segments; segment k (1..6) centred at (360 - 60k) degrees clockwise from the top, so
// that turning the wheel clockwise by 60k degrees brings it under the pointer.
void wheel(cairo_t* cr, double w, double h)
{
    // At 600 pixels the radius is 282, which leaves 18 around the disc for the shadow.
    const double cx = w / 2, cy = h / 2, r = w * 0.47;
    const Rgba colors[] = {hex(0xff6b8a), hex(0xffc94d), hex(0x5aa9ff), hex(0x4fd68a), hex(0xb48cff), hex(0xff9a4d)};
    // Amounts for segments 1 to 5. Segment 6 is the head prize and has no entry, so the k <= 5
    // test below also keeps the index inside this array.
    const int coins[] = {10, 25, 50, 100, 200};
    // One shadow for the whole disc, laid down first; a shadow per segment would darken the
    // neighbours already painted.
    softShadow(cr, [=](cairo_t* c) { circle(c, cx, cy, r); }, 0, 8, 14, {0, 0, 0, 0.4});
    for (int k = 1; k <= 6; ++k) {
        // Subtracting a quarter turn moves the zero from the top to cairo's zero at the right. For
        // k = 1 that is 300 - 90 = 210 degrees, the upper left, since cairo angles grow clockwise
        // on a y-down picture; k = 6 gives -90, straight up.
        const double centre = (360.0 - 60.0 * k) * M_PI / 180.0 - M_PI / 2; // cairo angles start at 3 o'clock
        const Rgba col = colors[k - 1];
        // Starting at the middle makes cairo join it to the start of the arc, and closing the path
        // returns there, which gives a 60-degree pie slice. The gradient is centred on the wheel
        // rather than on the slice, so neighbouring slices shade alike.
        fillRadial(cr, [=](cairo_t* c) {
            cairo_move_to(c, cx, cy);
            cairo_arc(c, cx, cy, r, centre - M_PI / 6, centre + M_PI / 6);
            cairo_close_path(c);
        }, cx, cy, r, lighter(col, 0.35), col);
        strokePath(cr, [=](cairo_t* c) {
            cairo_move_to(c, cx, cy);
            cairo_line_to(c, cx + r * std::cos(centre - M_PI / 6), cy + r * std::sin(centre - M_PI / 6));
        }, 4, {1, 1, 1, 0.9});
        cairo_save(cr);
        cairo_translate(cr, cx, cy);
        // Turns the axes so that local "up" points outwards along the segment. Segment 6 gets no
        // rotation and segment 3 half a turn, so a label stands upright once its segment is under
        // the pointer. Negative y values below are therefore distances from the middle.
        cairo_rotate(cr, centre + M_PI / 2);
        if (k <= 5) {
            coin(cr, 0, -r * 0.7, r * 0.12);
            TextStyle st;
            st.size = r * 0.15;
            st.outline = darker(col, 0.5);
            st.outlineWidth = 3;
            // The amount sits at 0.46 r, nearer the middle than the coin. The slice is about 0.53
            // r wide there (2 * 0.46 * tan 30), so a text area of 0.36 r stays inside it.
            drawText(cr, std::to_string(coins[k - 1]), 0, -r * 0.46, r * 0.36, st);
        } else {
            // the head prize's picture ("Img_Icon") sits here, centred r * 0.62 from the middle
            fillSolid(cr, [=](cairo_t* c) { circle(c, 0, -r * 0.62, r * 0.22); }, {1, 1, 1, 0.45});
        }
        // Undoes the shift and rotation before the next pass; otherwise the turns would add up and
        // the next slice would be drawn in rotated axes.
        cairo_restore(cr);
    }
    // The rim and then the hub go on after the slices: the rim covers their outer ends and the hub
    // hides the point where the white dividers meet.
    ring(cr, cx, cy, r, r * 0.06, hex(0xffffff), hex(0xe6ddff));
    fillVertical(cr, [=](cairo_t* c) { circle(c, cx, cy, r * 0.14); }, cy - r * 0.14, cy + r * 0.14, hex(0xfff07a), hex(0xf5a623));
    starIcon(cr, cx, cy, r * 0.08, true);
}

// Drawn in a 680-pixel frame, larger than the wheel's 600, so that it surrounds the disc when both
// share a centre. The radius is 326.4 here against 282 for the wheel.
void wheelRim(cairo_t* cr, double w, double h)
{
    const double cx = w / 2, cy = h / 2, r = w * 0.48;
    ring(cr, cx, cy, r, r * 0.12, hex(0xa07cff), hex(0x5a3fd6));
    // Eighteen bulbs stand 20 degrees apart. The count has to be even, or two bulbs of the same
    // colour would meet where the circle closes.
    for (int i = 0; i < 18; ++i) {
        const double a = i * 2 * M_PI / 18;
        // At 0.94 r the bulbs lie about 307 pixels out, beyond the wheel's edge at 282, so the
        // wheel doesn't cover them.
        const double bx = cx + std::cos(a) * r * 0.94, by = cy + std::sin(a) * r * 0.94;
        glow(cr, [=](cairo_t* c) { circle(c, bx, by, r * 0.025); }, 5, {1, 0.95, 0.6, 0.9});
        fillSolid(cr, [=](cairo_t* c) { circle(c, bx, by, r * 0.025); }, i % 2 ? hex(0xfff6c0) : hex(0xffd34d));
    }
}

// The window and its frame are fixed pixel values while the cabinet follows w and h, so the
// picture must keep its 680 x 820 size, or these values must be changed together.
void slotMachine(cairo_t* cr, double w, double h)
{
    // the reel window (90, 210, 500, 420) is left clear
    const Rgba body = hex(0xff5fa2);
    // Two outlines in one path: the cabinet and, inside it, the window that is to stay open.
    auto cabinet = [=](cairo_t* c) {
        roundedRect(c, 20, 60, w - 40, h - 80, 60);
        cairo_rectangle(c, 90, 210, 500, 420);
    };
    softShadow(cr, [=](cairo_t* c) { roundedRect(c, 20, 60, w - 40, h - 80, 60); }, 0, 10, 16, {0, 0, 0, 0.4});
    cairo_save(cr);
    // Under the even-odd rule a point inside both outlines counts as outside, which cuts the
    // window out whichever way the outlines run. With cairo's default winding rule it would stay
    // open only if they ran in opposite directions. The rule belongs to the graphics state, so the
    // save and restore keep it from later fills.
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
    fillVertical(cr, cabinet, 60, h, lighter(body, 0.2), darker(body, 0.2));
    cairo_restore(cr);
    // The 12-pixel stroke is centred on its path, so half of it lies inwards: 84 + 6 = 90 and 204
    // + 6 = 210, exactly the window's corner. The frame therefore borders the window without
    // narrowing it.
    strokePath(cr, [=](cairo_t* c) { roundedRect(c, 84, 204, 512, 432, 16); }, 12, hex(0xffd34d));
    glossyPanel(cr, 110, 20, w - 220, 120, 50, hex(palette::kPurple));
    for (int i = 0; i < 9; ++i) {
        // Nine bulbs have eight gaps, hence the 8: at 680 wide they run from 150 to 530 in steps
        // of 47.5. Their y of 80 is the middle of the sign panel, 20 + 120 / 2.
        const double bx = 150 + i * (w - 300) / 8.0;
        glow(cr, [=](cairo_t* c) { circle(c, bx, 80, 9); }, 6, {1, 0.95, 0.6, 0.9});
        fillSolid(cr, [=](cairo_t* c) { circle(c, bx, 80, 9); }, i % 2 ? hex(0xfff6c0) : hex(0xffd34d));
    }
    // The coins lie at y 710, between the window frame, which ends at 642, and the cabinet's lower
    // edge at 800.
    for (int i = 0; i < 3; ++i) coin(cr, w * 0.3 + i * w * 0.2, h - 110, 26);
}

} // namespace

void addBonusPictures(Catalogue& cat)
{
    // The callbacks copy these colours. A button and the rim of its separate caption picture start
    // from the same one, so change them here to keep the two matching.
    const Rgba green = hex(palette::kGreen), purple = hex(palette::kPurple), orange = hex(palette::kOrange);

    // daily sign-in
    const char* kS = "sign";
    // The amount is part of both the file name and the painted number, so a new reward amount
    // needs an entry here to have a picture.
    for (int coins : {50, 60, 80, 100, 150})
        cat.addFrame(kS, "sign_img_reward_" + std::to_string(coins) + ".png", 140, 52, "coins of a sign-in day: " + std::to_string(coins) + " (\"Img_Value\")",
                     [=](cairo_t* cr, double w, double h) { goldNumber(cr, w, h, std::to_string(coins)); });
    cat.addFrame(kS, "sign_img_item_bg.png", 150, 196, "card of a sign-in day (days 1-6)",
                 [](cairo_t* cr, double w, double h) { dayCard(cr, w, h, false); });
    cat.addFrame(kS, "sign_img_item_today_bg.png", 150, 196, "card of today's sign-in day (days 1-6)",
                 [](cairo_t* cr, double w, double h) { dayCard(cr, w, h, true); });
    cat.addFrame(kS, "sign_img_item_bg7.png", 320, 196, "card of day 7",
                 [](cairo_t* cr, double w, double h) { dayCard(cr, w, h, false); });
    cat.addFrame(kS, "sign_img_item_today_bg7.png", 320, 196, "card of day 7 when it is today",
                 [](cairo_t* cr, double w, double h) { dayCard(cr, w, h, true); });
    // Repeats the rectangle and radius of dayCard, so the shade covers the card exactly with
    // nothing left over at the corners. Changing the card's inset means changing this too.
    cat.addFrame(kS, "sign_img_item_mask.png", 150, 196, "shade over a claimed day (\"Img_Mask\")",
                 [](cairo_t* cr, double w, double h) { fillSolid(cr, [=](cairo_t* c) { roundedRect(c, 6, 5, w - 12, h - 14, 26); }, {0.1, 0.05, 0.3, 0.45}); });
    cat.addFrame(kS, "sign_img_today.png", 140, 44, "\"Today\" over today's day card",
                 [](cairo_t* cr, double w, double h) { caption(cr, "Today", w, h, 30, hex(0xc0561a)); });
    for (int day = 1; day <= 7; ++day)
        cat.addFrame(kS, "sign_text_day_" + std::to_string(day) + ".png", 140, 44, "\"Day " + std::to_string(day) + "\" over a day card (English, \"Img_Title\")",
                     [=](cairo_t* cr, double w, double h) { caption(cr, "Day " + std::to_string(day), w, h, 30, hex(0x4b32c9)); });
    // The upper coin is drawn last so that it lies in front of the two below it.
    cat.addFrame(kS, "sign_img_coin.png", 80, 76, "coins of a sign-in day (\"Img_Coin\"); also the flying coin",
                 [](cairo_t* cr, double w, double h) {
                     coin(cr, w * 0.36, h * 0.62, 22);
                     coin(cr, w * 0.64, h * 0.6, 22);
                     coin(cr, w * 0.5, h * 0.4, 24);
                 });
    cat.addFrame(kS, "sign_img_check.png", 72, 72, "tick on a claimed day (\"Img_Select\")",
                 [=](cairo_t* cr, double w, double h) {
                     softShadow(cr, [=](cairo_t* c) { circle(c, w / 2, h / 2, w * 0.4); }, 0, 2, 4, {0, 0, 0, 0.3});
                     fillVertical(cr, [=](cairo_t* c) { circle(c, w / 2, h / 2, w * 0.4); }, 0, h, lighter(green, 0.3), green);
                     icon(cr, Icon::Check, w / 2, h / 2, w * 0.5);
                 });
    cat.addFrame(kS, "sign_img_gift.png", 96, 96, "gift of a day still ahead (\"Img_Gift\")",
                 [](cairo_t* cr, double w, double h) { giftBox(cr, w / 2, h / 2, w * 0.9, hex(palette::kPink)); });
    cat.addFrame(kS, "sign_img_animal.png", 160, 160, "the day-7 animal: the bear (\"Img_Icon\")",
                 [](cairo_t* cr, double w, double h) { animalFull(cr, 4, w, h); });
    cat.addFrame(kS, "sign_text_title.png", 420, 80, "title \"Daily Rewards\" (English, \"Img_FrameTitle\")",
                 [](cairo_t* cr, double w, double h) { caption(cr, "Daily Rewards", w, h, 52, darker(hex(palette::kPink), 0.45)); });
    // The button carries no caption of its own; the 180-pixel "Double" picture is separate, so the
    // wording can change without redrawing the button.
    cat.addFrame(kS, "sign_btn_ad.png", 290, 104, "double-reward video button (\"ImgBtn_AD\"); caption area right of the icon",
                 [=](cairo_t* cr, double w, double h) {
                     button(cr, w, h, purple);
                     icon(cr, Icon::Video, 60, h * 0.44, 48);
                 });
    cat.addFrame(kS, "sign_text_double.png", 180, 56, "caption \"Double\" (English)",
                 [=](cairo_t* cr, double w, double h) { caption(cr, "Double", w, h, 36, darker(purple, 0.45)); });
    cat.addFrame(kS, "sign_btn_claim.png", 290, 104, "claim button (\"ImgBtn_Sign\"); caption laid on top",
                 [=](cairo_t* cr, double w, double h) { button(cr, w, h, green); });
    cat.addFrame(kS, "sign_text_claim.png", 180, 56, "caption \"Claim\" (English)",
                 [=](cairo_t* cr, double w, double h) { caption(cr, "Claim", w, h, 40, darker(green, 0.45)); });

    // lucky wheel
    const char* kT = "turntable";
    // The 175 pixels in the description come from wheel(): 600 * 0.47 = 282, times 0.62 is 174.84.
    // Resizing the wheel or moving its pale disc changes where the head picture has to be placed.
    cat.addFrame(kT, "turntable_img_table.png", 600, 600,
                 "the wheel (\"Img_Table\"): segment k of the prize table centred at (360 - 60k) degrees clockwise from the top; "
                 "segment 6 (the head, \"Img_Icon\" at 175 pixels above the middle) starts under the pointer",
                 wheel);
    cat.addFrame(kT, "turntable_img_table_bg.png", 680, 680, "rim with lights around the wheel", wheelRim);
    cat.addFrame(kT, "turntable_img_pointer.png", 100, 130, "pointer above the wheel, tip at the bottom middle",
                 [](cairo_t* cr, double w, double h) {
                     // The outline runs from the tip up the left side, over a half circle and down
                     // the right side. The curve ends at 0.08 w, which is where the arc begins
                     // (0.5 w - 0.42 w), so the sides pass into the round head without a step. One
                     // lambda serves both shadow and fill, which keeps them aligned.
                     auto shape = [=](cairo_t* c) {
                         cairo_move_to(c, w / 2, h - 6);
                         cairo_curve_to(c, w * 0.2, h * 0.55, w * 0.08, h * 0.4, w * 0.08, h * 0.34);
                         cairo_arc(c, w / 2, h * 0.34, w * 0.42, M_PI, 2 * M_PI);
                         cairo_curve_to(c, w * 0.92, h * 0.4, w * 0.8, h * 0.55, w / 2, h - 6);
                         cairo_close_path(c);
                     };
                     softShadow(cr, shape, 0, 4, 6, {0, 0, 0, 0.4});
                     fillVertical(cr, shape, 0, h, hex(0xff7a8a), hex(0xe8283c));
                     fillSolid(cr, [=](cairo_t* c) { circle(c, w / 2, h * 0.34, w * 0.16); }, hex(0xffffff));
                 });
    cat.addFrame(kT, "turntable_img_light.png", 680, 680, "flash around the wheel when it stops (\"Node_Ani\")",
                 [](cairo_t* cr, double w, double h) {
                     ring(cr, w / 2, h / 2, w * 0.49, 40, {1, 0.95, 0.6, 0.8}, {1, 0.7, 0.3, 0.8});
                     lightRays(cr, w, h, {1, 0.95, 0.6, 0.35}, 24);
                 });
    cat.addFrame(kT, "turntable_btn_spin.png", 300, 110, "spin button (\"ImgBtn_Spin\"); caption laid on top",
                 [=](cairo_t* cr, double w, double h) { button(cr, w, h, green); });
    cat.addFrame(kT, "turntable_text_spin.png", 200, 64, "caption \"Spin\" (English)",
                 [=](cairo_t* cr, double w, double h) { caption(cr, "Spin", w, h, 48, darker(green, 0.45)); });
    cat.addFrame(kT, "turntable_text_title.png", 460, 90, "title \"Lucky Wheel\" (English)",
                 [](cairo_t* cr, double w, double h) { caption(cr, "Lucky Wheel", w, h, 60, hex(0x4b32c9)); });
    cat.addFrame(kT, "turntable_img_coin.png", 64, 64, "coin that flies from the wheel to the counter",
                 [](cairo_t* cr, double w, double h) { coin(cr, w / 2, h / 2, w * 0.44); });
    // The head ids 1 to 11 are the same ones used for the slot pictures below; a new head has to
    // be added to both loops.
    for (int head = 1; head <= 11; ++head)
        cat.addFrame(kT, "turntable_img_head_" + twoDigits(head) + ".png", 120, 110, "tile head " + std::to_string(head) + " on the wheel and as its prize",
                     [=](cairo_t* cr, double w, double h) { headPicture(cr, head, w, h, false); });

    // slot reel
    const char* kP = "pullrod";
    cat.addFrame(kP, "pullrod_img_machine.png", 680, 820, "slot machine cabinet; the reel window (90, 210, 500, 420) is transparent", slotMachine);
    // The size equals the opening in the cabinet, 500 x 420, so the strip fills the window when
    // placed at (90, 210).
    cat.addFrame(kP, "pullrod_img_reel_bg.png", 500, 420, "reel strip behind the slots (\"Panel_Frame\"), three columns",
                 [](cairo_t* cr, double w, double h) {
                     fillVertical(cr, [=](cairo_t* c) { cairo_rectangle(c, 0, 0, w, h); }, 0, h, hex(0xd8d0f0), hex(0xffffff));
                     // A brighter band over the middle 40 percent of the height, y 126 to 294,
                     // marks the row where the result stops.
                     fillVertical(cr, [=](cairo_t* c) { cairo_rectangle(c, 0, h * 0.3, w, h * 0.4); }, h * 0.3, h * 0.7, hex(0xffffff), hex(0xf4f0ff));
                     // Three columns need two dividers, so the loop skips both outer edges. Taking
                     // off 2 centres the 4-pixel line on its border, at about 166.7 and 333.3.
                     for (int i = 1; i < 3; ++i)
                         fillSolid(cr, [=](cairo_t* c) { cairo_rectangle(c, w * i / 3.0 - 2, 0, 4, h); }, hex(0xc9bde6));
                     // The upper and lower shades come last so that they darken the dividers too,
                     // which makes the strip seem to curve away. Both ends of each gradient share
                     // the same colour and differ in alpha alone, so the fade doesn't shift in
                     // hue.
                     fillVertical(cr, [=](cairo_t* c) { cairo_rectangle(c, 0, 0, w, 60); }, 0, 60, {0.2, 0.1, 0.4, 0.35}, {0.2, 0.1, 0.4, 0});
                     fillVertical(cr, [=](cairo_t* c) { cairo_rectangle(c, 0, h - 60, w, 60); }, h - 60, h, {0.2, 0.1, 0.4, 0}, {0.2, 0.1, 0.4, 0.35});
                 });
    cat.addFrame(kP, "pullrod_img_bg_light.png", 560, 560, "light behind a won prize (\"Img_BgLight\")",
                 [](cairo_t* cr, double w, double h) { lightRays(cr, w, h, {1, 0.9, 0.5, 0.85}, 16); });
    cat.addFrame(kP, "pullrod_img_light.png", 600, 80, "row of bulbs that chase while the reel rolls (\"Node_Light\")",
                 [](cairo_t* cr, double w, double h) {
                     for (int i = 0; i < 10; ++i) {
                         // Ten bulbs with nine gaps: x runs from 30 to 570 in steps of 60, which
                         // leaves room for radius and glow at both ends.
                         const double bx = 30 + i * (w - 60) / 9.0;
                         glow(cr, [=](cairo_t* c) { circle(c, bx, h / 2, 12); }, 8, {1, 0.95, 0.6, 0.9});
                         fillSolid(cr, [=](cairo_t* c) { circle(c, bx, h / 2, 12); }, i % 2 ? hex(0xfff6c0) : hex(0xff7ab0));
                     }
                 });
    cat.addFrame(kP, "pullrod_btn_coin.png", 300, 110, "pull for 100 coins (\"ImgBtn_Coin\")",
                 [=](cairo_t* cr, double w, double h) {
                     button(cr, w, h, orange);
                     coin(cr, w * 0.32, h * 0.44, 26);
                     TextStyle st;
                     st.size = 44;
                     st.outline = darker(orange, 0.45);
                     st.outlineWidth = 3.5;
                     // The price is painted into the button, so a different cost for a pull needs
                     // a new picture as well.
                     drawText(cr, "100", w * 0.6, h * 0.44, w * 0.4, st);
                 });
    cat.addFrame(kP, "pullrod_btn_ad.png", 300, 110, "pull for a video (\"ImgBtn_AD\"); caption area right of the icon",
                 [=](cairo_t* cr, double w, double h) {
                     button(cr, w, h, purple);
                     icon(cr, Icon::Video, 62, h * 0.44, 50);
                 });
    // Not a copy of the wheel's "Spin": this rim is a dark purple that matches the video button,
    // where the wheel's is green.
    cat.addFrame(kP, "pullrod_text_spin.png", 180, 60, "caption \"Spin\" (English)",
                 [=](cairo_t* cr, double w, double h) { caption(cr, "Spin", w, h, 44, darker(purple, 0.45)); });
    cat.addFrame(kP, "pullrod_text_title.png", 460, 90, "title \"Lucky Slots\" (English)",
                 [](cairo_t* cr, double w, double h) { caption(cr, "Lucky Slots", w, h, 60, hex(0x4b32c9)); });
    cat.addFrame(kP, "pullrod_img_result_bg.png", 560, 90, "plate under the result text (\"Text_Content\")",
                 [](cairo_t* cr, double w, double h) {
                     fillSolid(cr, [=](cairo_t* c) { roundedRect(c, 4, 6, w - 8, h - 12, (h - 12) / 2); }, {0.1, 0.05, 0.3, 0.55});
                 });
    cat.addFrame(kP, "pullrod_img_coin.png", 64, 64, "coin that flies from the reel to the counter",
                 [](cairo_t* cr, double w, double h) { coin(cr, w / 2, h / 2, w * 0.44); });
    cat.addFrame(kP, "pullrod_img_reward_3.png", 150, 150, "slot picture: a song",
                 [](cairo_t* cr, double w, double h) {
                     fillVertical(cr, [=](cairo_t* c) { circle(c, w / 2, h / 2, w * 0.44); }, 0, h, hex(0xb48cff), hex(0x6a4ee8));
                     ring(cr, w / 2, h / 2, w * 0.44, 6, {1, 1, 1, 0.8}, {1, 1, 1, 0.4});
                     musicNote(cr, w / 2, h / 2, w * 0.5, hex(0xffffff), true);
                 });
    // The last argument is the number of coins drawn, not their worth: 4 coins stand for 50 here,
    // and 9 stand for 100 in the next picture.
    cat.addFrame(kP, "pullrod_img_reward_4.png", 150, 150, "slot picture: 50 coins",
                 [](cairo_t* cr, double w, double h) { coinPile(cr, w / 2, h * 0.5, w * 0.8, 4); });
    cat.addFrame(kP, "pullrod_img_reward_5.png", 150, 150, "slot picture: 100 coins",
                 [](cairo_t* cr, double w, double h) { coinPile(cr, w / 2, h * 0.48, w * 0.95, 9); });
    for (int id = 1; id <= 11; ++id) {
        cat.addFrame(kP, "pullrod_img_head_" + twoDigits(id) + ".png", 150, 140, "slot picture: tile head " + std::to_string(id),
                     [=](cairo_t* cr, double w, double h) { headPicture(cr, id, w, h, false); });
        // At the 0.6 scale in the description, 230 pixels show as about 138, close to the 150 x
        // 140 of the head pictures that share the reel.
        cat.addFrame(kP, "pullrod_img_animal_" + twoDigits(id) + ".png", 230, 230, "slot picture: animal " + std::to_string(id) + " (shown at about 0.6)",
                     [=](cairo_t* cr, double w, double h) { animalFull(cr, id, w, h); });
    }
}

} // namespace artgen
