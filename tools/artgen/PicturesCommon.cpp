// The common atlas: what every screen shares (masks, the touch blocker, pop-up frames, the top
// bar and the tab bar, the shared buttons and coins).
#include "tools/artgen/Catalogue.h"
#include "tools/artgen/Motifs.h"

#include <string>

namespace artgen {

namespace {

// Registers the pictures of the "common" atlas with a Catalogue, through one addFrame call per
// picture or table entry: atlas, file name, pixel size, description and a callback that paints
// with cairo. The callbacks derive their shapes from the width and height they receive, with some
// margins fixed in pixels. An outline is usually a small path function, so that the same shape can
// be handed to the shadow, fill and stroke helpers in turn. Within a callback the order of calls
// is the stacking order, because later paint covers earlier paint. Where a description quotes a
// nine-slice, drawing and numbers belong together and must be changed together.
const char* kAtlas = "common";

// Paints shadow, rim, body and edge line, in that order, for a frame that is stretched from its
// middle. r is the outer corner radius and must stay above 9, because the inner corner uses r - 9.
void framePanel(cairo_t* cr, double w, double h, const Rgba& rim, const Rgba& body, double r)
{
    // The margin is 10 at the sides but 6 at the top, which leaves 14 at the bottom for the shadow
    // that is shifted down by 5. At 140 by 140 the outer shape spans 10 to 130 across and 6 to 126
    // down.
    const double m = 10;
    auto outer = [=](cairo_t* c) { roundedRect(c, m, m * 0.6, w - 2 * m, h - 2 * m, r); };
    softShadow(cr, outer, 0, 5, 9, {0.1, 0.05, 0.3, 0.4});
    fillVertical(cr, outer, m, h - m, lighter(rim, 0.2), darker(rim, 0.1));
    // The rim is what this smaller shape leaves uncovered: 9 at the sides and top, 11 at the
    // bottom. Taking 9 off the radius keeps the upper corners concentric: with r = 46 both arcs
    // centre on (56, 52).
    auto inner = [=](cairo_t* c) { roundedRect(c, m + 9, m * 0.6 + 9, w - 2 * m - 18, h - 2 * m - 20, r - 9); };
    fillSolid(cr, inner, body);
    // The line is 2 wide on the outer edge, so it stays within the 9 wide rim and does not touch
    // the body.
    strokePath(cr, outer, 2, withAlpha(lighter(rim, 0.5), 0.8));
}

} // namespace

// Adds the frames to cat under kAtlas. The file names passed here are the names of the pictures,
// so renaming one also means changing whatever asks for it by that name.
void addCommonPictures(Catalogue& cat)
{
    // Callbacks that need these colours take them with [=], as copies, so they hold no reference
    // to the locals of this function.
    const Rgba purple = hex(palette::kPurple), green = hex(palette::kGreen), pink = hex(palette::kPink);
    cat.addFrame(kAtlas, "base_img_coin.png", 64, 64, "coin that flies into the coin counter (get-coin frame)",
                 [](cairo_t* cr, double w, double h) { coin(cr, w / 2, h / 2, w * 0.44); });
    // An alpha of 1/255 is the smallest step above zero in an 8-bit channel, so the pixels are not
    // fully transparent yet cannot be seen.
    cat.addFrame(kAtlas, "base_img_dtouch.png", 12, 12, "touch blocker: all but invisible, nine-slice (4, 4, 1, 1)",
                 [](cairo_t* cr, double w, double h) { fillSolid(cr, [=](cairo_t* c) { cairo_rectangle(c, 0, 0, w, h); }, {0, 0, 0, 1.0 / 255}); });
    // One flat colour without border or corners, so stretching it to a different shape distorts
    // nothing.
    cat.addFrame(kAtlas, "base_img_mask.png", 12, 12, "full-screen dimmer behind pop-ups, stretched to the window",
                 [](cairo_t* cr, double w, double h) { fillSolid(cr, [=](cairo_t* c) { cairo_rectangle(c, 0, 0, w, h); }, {0.06, 0.03, 0.16, 0.7}); });
    // The stretched patch runs from 65 to 75 both ways. The corners of radius 46 end at 56 across
    // and 52 down, so they lie outside it and keep their shape.
    cat.addFrame(kAtlas, "base_img_frame_bg1.png", 140, 140, "pop-up frame, outer: nine-slice (w/2-5, h/2-5, 10, 10)",
                 [=](cairo_t* cr, double w, double h) { framePanel(cr, w, h, purple, hex(0x6a4ee8), 46); });
    cat.addFrame(kAtlas, "base_img_frame_bg2.png", 140, 140, "pop-up frame, inner content area: nine-slice (w/2-5, h/2-5, 10, 10)",
                 [](cairo_t* cr, double w, double h) {
                     // The inset of 4 leaves room for the 3 wide line, which is centred on this
                     // edge and so reaches from 2.5 to 5.5.
                     auto body = [=](cairo_t* c) { roundedRect(c, 4, 4, w - 8, h - 8, 34); };
                     fillSolid(cr, body, hex(0xfff7ec));
                     strokePath(cr, body, 3, hex(0xe7d8ff));
                 });
    cat.addFrame(kAtlas, "base_img_title_bg.png", 200, 96, "ribbon behind pop-up titles: nine-slice (w/2-5, 0, 10, h)",
                 [=](cairo_t* cr, double w, double h) {
                     // One pass per ribbon tail: s = -1 draws the left one from x = 0, s = 1 the
                     // right one from x = w. Subtracting s * 40 moves inwards on both sides,
                     // giving 40 on the left and 160 on the right at a width of 200.
                     for (int s = -1; s <= 1; s += 2)
                         fillSolid(cr, [=](cairo_t* c) {
                             const double x = s < 0 ? 0 : w;
                             cairo_move_to(c, x, h * 0.3);
                             cairo_line_to(c, x - s * 40, h * 0.3);
                             cairo_line_to(c, x - s * 40, h * 0.92);
                             cairo_line_to(c, x, h * 0.92);
                             // The notch of the swallowtail: 14 inwards, at 0.61 of the height,
                             // which is halfway between 0.3 and 0.92.
                             cairo_line_to(c, x - s * 14, h * 0.61);
                             cairo_close_path(c);
                         }, darker(pink, 0.25));
                     // Painted after the tails so that it hides their inner ends. It starts at 22
                     // while the left tail reaches 40, an overlap of 18 on either side, and it
                     // ends at 84 of 96 so the tails hang slightly lower.
                     glossyPanel(cr, 22, 6, w - 44, h - 18, 18, pink);
                 });
    cat.addFrame(kAtlas, "base_btn_close.png", 84, 84, "round close button with a cross",
                 [](cairo_t* cr, double w, double h) { roundButton(cr, w, h, hex(palette::kRed), Icon::Close); });
    cat.addFrame(kAtlas, "base_btn_return.png", 88, 88, "round back button with an arrow (top-left of full screens)",
                 [=](cairo_t* cr, double w, double h) { roundButton(cr, w, h, purple, Icon::Back); });
    cat.addFrame(kAtlas, "base_btn_claim_ad.png", 320, 108, "green video button of the get-coin frame; caption area right of the icon",
                 [=](cairo_t* cr, double w, double h) {
                     button(cr, w, h, green);
                     // The icon's position and size are in pixels, not fractions of the width: 52
                     // wide around x = 62 it ends near 88, and the caption gets the space to the
                     // right.
                     icon(cr, Icon::Video, 62, h * 0.44, 52);
                 });
    cat.addFrame(kAtlas, "base_btn_green.png", 280, 100, "plain green button, caption laid on top",
                 [=](cairo_t* cr, double w, double h) { button(cr, w, h, green); });
    cat.addFrame(kAtlas, "base_btn_orange.png", 280, 100, "plain orange button, caption laid on top",
                 [](cairo_t* cr, double w, double h) { button(cr, w, h, hex(palette::kOrange)); });
    cat.addFrame(kAtlas, "base_btn_blue.png", 280, 100, "plain blue button, caption laid on top",
                 [](cairo_t* cr, double w, double h) { button(cr, w, h, hex(palette::kBlue)); });
    // The label is passed to button() and becomes part of the picture, unlike the plain buttons
    // above, which leave the face empty.
    cat.addFrame(kAtlas, "base_btn_ok.png", 240, 96, "green OK button",
                 [=](cairo_t* cr, double w, double h) { button(cr, w, h, green, "OK"); });
    cat.addFrame(kAtlas, "base_text_claim.png", 200, 60, "caption \"Claim\" (English)",
                 [=](cairo_t* cr, double w, double h) { caption(cr, "Claim", w, h, 44, darker(green, 0.45)); });
    cat.addFrame(kAtlas, "base_text_free_coins.png", 360, 70, "title \"Free Coins\" (English)",
                 [=](cairo_t* cr, double w, double h) { caption(cr, "Free Coins", w, h, 48, darker(pink, 0.45)); });
    cat.addFrame(kAtlas, "base_img_coin_pile.png", 300, 220, "heap of coins inside the get-coin frame",
                 [](cairo_t* cr, double w, double h) {
                     // The rays come first so the coins cover their middle. They are given 1.3
                     // times the height, 286 for a frame of 220.
                     lightRays(cr, w, h * 1.3, {1, 0.9, 0.4, 0.55}, 14);
                     coinPile(cr, w / 2, h * 0.52, h * 0.95, 12);
                 });
    cat.addFrame(kAtlas, "base_img_ani_star.png", 44, 44, "twinkling star on video buttons",
                 [](cairo_t* cr, double w, double h) { sparkle(cr, w / 2, h / 2, w * 0.45); });
    cat.addFrame(kAtlas, "base_img_light.png", 480, 480, "rotating golden light rays behind rewards",
                 [](cairo_t* cr, double w, double h) { lightRays(cr, w, h, {1, 0.92, 0.45, 0.85}, 16); });
    cat.addFrame(kAtlas, "base_img_tip_bg1.png", 120, 120, "toast tip background: nine-slice (w/2-5, h/2-5, 10, 10)",
                 [](cairo_t* cr, double w, double h) {
                     // Leaves 4 above and 8 below, the larger gap being on the side where the
                     // shadow is shifted by 3.
                     auto body = [=](cairo_t* c) { roundedRect(c, 6, 4, w - 12, h - 12, 30); };
                     softShadow(cr, body, 0, 3, 6, {0, 0, 0, 0.35});
                     fillSolid(cr, body, {0.14, 0.1, 0.3, 0.88});
                     strokePath(cr, body, 2, {1, 1, 1, 0.25});
                 });
    cat.addFrame(kAtlas, "base_img_tip_bg2.png", 140, 140, "dialog tip background: nine-slice (w/2-5, h/2-5, 10, 10)",
                 [=](cairo_t* cr, double w, double h) { framePanel(cr, w, h, purple, hex(0xfff7ec), 40); });
    cat.addFrame(kAtlas, "base_img_panel.png", 140, 140, "white card for reward panels: nine-slice (w/2-5, h/2-5, 10, 10)",
                 [](cairo_t* cr, double w, double h) { card(cr, 8, 6, w - 16, h - 16, 34, hex(0xffffff), hex(0xf1eaff)); });
    // top bar
    cat.addFrame(kAtlas, "base_img_top_bg.png", 42, 116, "top bar behind the coin and star counters: nine-slice (20, 0, 2, h)",
                 [=](cairo_t* cr, double w, double h) {
                     // Nothing varies from left to right in this picture, so 42 pixels of width
                     // are enough to stretch over a whole screen. The bar itself stops 10 short of
                     // the bottom, at 106 of 116.
                     fillVertical(cr, [=](cairo_t* c) { cairo_rectangle(c, 0, 0, w, h - 10); }, 0, h - 10, hex(0x5a3fd6), hex(0x7f5cff));
                     // The last 10 rows are the bar's shadow, painted as a strip that fades from
                     // 0.45 to nothing.
                     fillVertical(cr, [=](cairo_t* c) { cairo_rectangle(c, 0, h - 10, w, 10); }, h - 10, h, {0.2, 0.1, 0.5, 0.45}, {0.2, 0.1, 0.5, 0});
                     // A light line on the lowest 3 rows of the bar, 103 to 106. It has to follow
                     // the bar fill, which would otherwise cover it.
                     fillSolid(cr, [=](cairo_t* c) { cairo_rectangle(c, 0, h - 13, w, 3); }, {1, 1, 1, 0.25});
                 });
    cat.addFrame(kAtlas, "base_img_counter_bg.png", 170, 60, "pill behind a counter (\"Img_CoinBg\", \"Img_StarBg\"): nine-slice (15, 0, 150, h)",
                 [](cairo_t* cr, double w, double h) {
                     // The radius is half the body height, 26 for 52, which turns the short sides
                     // into half circles.
                     auto body = [=](cairo_t* c) { roundedRect(c, 2, 4, w - 4, h - 8, (h - 8) / 2); };
                     fillSolid(cr, body, {0.1, 0.05, 0.3, 0.45});
                     strokePath(cr, body, 2, {1, 1, 1, 0.3});
                 });
    cat.addFrame(kAtlas, "base_img_icon_coin.png", 64, 64, "coin icon of the top bar (\"Img_IconCoin\")",
                 [](cairo_t* cr, double w, double h) { coin(cr, w / 2, h / 2, w * 0.42); });
    cat.addFrame(kAtlas, "base_img_icon_star.png", 64, 64, "star icon of the top bar",
                 [](cairo_t* cr, double w, double h) { starIcon(cr, w / 2, h / 2, w * 0.44, true); });
    cat.addFrame(kAtlas, "base_img_plus.png", 40, 40, "green plus on the coin counter",
                 [=](cairo_t* cr, double w, double h) {
                     // With a radius of half its height, 18 for 36, the panel becomes a disc.
                     glossyPanel(cr, 2, 2, w - 4, h - 4, (h - 4) / 2, green, false);
                     fillSolid(cr, [=](cairo_t* c) {
                         // Both arms are centred on 0.47 of the height, 18.8 of 40: the upright
                         // runs from 9.6 to 28 and the crossbar from 15.8 to 21.8. Changing one of
                         // them alone puts the plus out of balance.
                         cairo_rectangle(c, w / 2 - 3, h * 0.24, 6, h * 0.46);
                         cairo_rectangle(c, w * 0.26, h * 0.47 - 3, w * 0.48, 6);
                     }, {1, 1, 1, 1});
                 });
    cat.addFrame(kAtlas, "base_img_ad_coin.png", 124, 88, "free-coins video button of the top bar (\"Img_AdCoin\")",
                 [](cairo_t* cr, double w, double h) {
                     glossyPanel(cr, 6, 4, w - 12, h - 14, 24, hex(palette::kOrange));
                     // Coin and icon share a height and sit side by side: the coin reaches to
                     // about x = 65 and the icon starts near 67.6, so there is little room to
                     // enlarge either.
                     coin(cr, w * 0.34, h * 0.44, h * 0.26);
                     icon(cr, Icon::Video, w * 0.68, h * 0.44, h * 0.38);
                 });
    cat.addFrame(kAtlas, "base_img_badge.png", 40, 40, "red badge behind a small count (\"Text_Num\")",
                 [](cairo_t* cr, double w, double h) {
                     // The white disc has a radius of 18.8 and the red one above it 15.6, which
                     // leaves a white rim of about 3.
                     fillSolid(cr, [=](cairo_t* c) { circle(c, w / 2, h / 2, w * 0.47); }, {1, 1, 1, 1});
                     fillVertical(cr, [=](cairo_t* c) { circle(c, w / 2, h / 2, w * 0.39); }, 0, h, hex(0xff7a86), hex(0xe8283c));
                 });
    cat.addFrame(kAtlas, "base_img_video.png", 60, 60, "video symbol",
                 [](cairo_t* cr, double w, double h) { icon(cr, Icon::Video, w / 2, h / 2, w * 0.9); });
    // tab bar
    cat.addFrame(kAtlas, "base_img_tab_bg.png", 720, 150, "tab bar background (\"Panel_Tab\")",
                 [](cairo_t* cr, double w, double h) {
                     // The shape is deliberately taller than the frame: it ends at 204 of 150, so
                     // its lower corners fall outside and only the upper two look round. The 14
                     // free rows above take the shadow, which is shifted upwards.
                     auto bar = [=](cairo_t* c) { roundedRect(c, 0, 14, w, h + 40, 36); };
                     softShadow(cr, bar, 0, -3, 10, {0.1, 0.05, 0.3, 0.35});
                     fillVertical(cr, bar, 14, h, hex(0xffffff), hex(0xefe8ff));
                 });
    // One row per tab: key goes into the file name, ic selects the symbol and what goes into the
    // description. A new row yields both states of a tab without further code.
    const struct {
        const char* key;
        Icon ic;
        const char* what;
    } tabs[] = {{"map", Icon::Map, "world map"}, {"all", Icon::List, "all songs"}, {"favorite", Icon::Heart, "favourites"},
                {"tile", Icon::Tile, "tile skins"}, {"challenge", Icon::Calendar, "daily challenge"}};
    for (const auto& t : tabs) {
        for (int sel = 0; sel <= 1; ++sel) {
            // The number at the end is the state, 0 for normal and 1 for selected, as in
            // base_btn_tab_map_0.png and base_btn_tab_map_1.png.
            const std::string name = std::string("base_btn_tab_") + t.key + "_" + std::to_string(sel) + ".png";
            // A local copy lets the callback capture just the symbol instead of the whole table
            // row.
            const Icon ic = t.ic;
            cat.addFrame(kAtlas, name, 140, 124, std::string("tab button ") + t.what + (sel ? ", selected" : ", normal"),
                         [=](cairo_t* cr, double w, double h) {
                             // Both states are registered at 140 by 124, so exchanging them does
                             // not move the layout. The selected one adds a purple panel and a
                             // slightly larger icon, 62 against about 57.
                             if (sel) {
                                 glossyPanel(cr, 18, 10, w - 36, h - 24, 30, purple);
                                 icon(cr, ic, w / 2, h * 0.45, h * 0.5);
                             } else {
                                 icon(cr, ic, w / 2, h * 0.47, h * 0.46, hex(0xa99bd6));
                             }
                         });
        }
    }
}

} // namespace artgen
