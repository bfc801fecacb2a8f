// Pictures of the settings screen, the language picker and the rate pop-up.
#include "tools/artgen/Catalogue.h"
#include "tools/artgen/Motifs.h"

#include <string>

namespace artgen {

namespace {

// Draws the track, the knob's shadow and then the knob, so each covers the one before. Both states
// use the same geometry and differ in track colour and knob side.
void toggle(cairo_t* cr, double w, double h, bool on)
{
    const Rgba track = on ? hex(palette::kGreen) : hex(0xbcb4d6);
    // The radius is half the track's height, which makes the ends full semicircles: at 124 x 68
    // the track is 116 x 56 with radius 28.
    auto shape = [=](cairo_t* c) { roundedRect(c, 4, 6, w - 8, h - 12, (h - 12) / 2); };
    fillVertical(cr, shape, 0, h, darker(track, 0.1), lighter(track, 0.15));
    const double r = (h - 12) / 2 - 4;
    // The two positions mirror each other about the middle. At 124 x 68 the knob radius is 24 and
    // its centre is at x = 88 when on and 36 when off, leaving 8 pixels to the nearer end of the
    // track.
    const double kx = on ? w - 8 - r - 4 : 8 + r + 4;
    softShadow(cr, [=](cairo_t* c) { circle(c, kx, h / 2, r); }, 0, 2, 4, {0, 0, 0, 0.35});
    fillVertical(cr, [=](cairo_t* c) { circle(c, kx, h / 2, r); }, 0, h, hex(0xffffff), hex(0xe9e4ff));
}

// Draws text that starts 4 pixels from the left edge, using a drawText that only centres. The text
// is therefore drawn twice: once out of sight to learn its width, then for real.
void leftText(cairo_t* cr, const std::string& text, double w, double h, double size, const Rgba& col)
{
    TextStyle st;
    st.size = size;
    st.fill = col;
    // drawText centres; measure once at the left edge by centring in a box as wide as the text
    cairo_save(cr);
    // The measuring pass is redirected into a temporary group, so nothing it paints can reach the
    // picture.
    cairo_push_group(cr);
    const double width = drawText(cr, text, -10000, -10000, w, st);
    // cairo_pop_group hands its pattern to the caller, so it must be destroyed here; it is never
    // painted.
    cairo_pattern_destroy(cairo_pop_group(cr));
    cairo_restore(cr);
    // Half the measured width is added to the margin: text 100 wide is centred at x = 54 and so
    // runs from 4 to 104.
    drawText(cr, text, 4 + width / 2, h / 2, w - 8, st);
}

} // namespace

// Registers the frames of three atlases: setting, lan and rate. Nothing is drawn here; the lambdas
// run later, so they hold copies of the local colours. Names must be unique across the whole
// catalogue and end in .png, or checkCatalogue in main.cpp stops the run.
void addSettingPictures(Catalogue& cat)
{
    const Rgba green = hex(palette::kGreen), purple = hex(palette::kPurple), ink = hex(palette::kInk);

    const char* kS = "setting";
    cat.addFrame(kS, "setting_btn_effect_0.png", 124, 68, "switch, off (sound and vibration)",
                 [](cairo_t* cr, double w, double h) { toggle(cr, w, h, false); });
    cat.addFrame(kS, "setting_btn_effect_1.png", 124, 68, "switch, on (sound and vibration)",
                 [](cairo_t* cr, double w, double h) { toggle(cr, w, h, true); });
    // The card leaves 6 pixels free at each side, 5 above and 9 below, so its middle lies 2 pixels
    // above the middle of the frame.
    cat.addFrame(kS, "setting_img_cell.png", 660, 116, "row of the settings list (\"Img_Cell%d\")",
                 [](cairo_t* cr, double w, double h) { card(cr, 6, 5, w - 12, h - 14, 30, hex(0xffffff), hex(0xf1eaff), 0); });
    cat.addFrame(kS, "setting_img_arrow.png", 40, 56, "chevron at the end of a row that opens something",
                 [](cairo_t* cr, double w, double h) { icon(cr, Icon::Right, w / 2, h / 2, h * 0.7, hex(0xa99bd6)); });
    // The position in this table is the number in the file names, so reordering entries changes
    // which picture a numbered name shows. Add new rows at the end.
    const struct {
        const char* title;
        Icon ic;
        unsigned color;
    } rows[] = {{"Sound Effects", Icon::Sound, palette::kOrange}, {"Vibration", Icon::Vibrate, palette::kTeal}, {"Rate Us", Icon::Rate, palette::kYellow},
                {"Privacy Policy", Icon::Shield, palette::kBlue}, {"Language", Icon::Language, palette::kGreen},
                {"Privacy Settings", Icon::Gear, palette::kPink}};
    // The bound is written out by hand and must match the number of entries in rows; i counts from
    // 1 for the names, hence the i - 1.
    for (int i = 1; i <= 6; ++i) {
        const auto& row = rows[i - 1];
        const Icon ic = row.ic;
        const Rgba col = hex(row.color);
        const std::string title = row.title;
        cat.addFrame(kS, "setting_img_icon_" + std::to_string(i) + ".png", 80, 80, "icon of settings row " + std::to_string(i) + ": " + title,
                     [=](cairo_t* cr, double w, double h) {
                         glossyPanel(cr, 4, 4, w - 8, h - 10, 22, col);
                         // The panel spans 4 to 74 of the 80 pixels in height, so the icon is
                         // centred at 36, a little above the panel's own middle.
                         icon(cr, ic, w / 2, h * 0.45, w * 0.52);
                     });
        // Every title frame has the same width and the text starts at the same inset, so titles
        // line up when their frames share a left edge.
        cat.addFrame(kS, "setting_text_title_" + std::to_string(i) + ".png", 380, 56, "row title " + std::to_string(i) + " \"" + title + "\", left-aligned (English)",
                     [=](cairo_t* cr, double w, double h) { leftText(cr, title, w, h, 36, ink); });
    }
    // Icons of the comfort rows, drawn in white on their panels like the others.
    const Rgba white = hex(0xffffff);
    cat.addFrame(kS, "setting_img_icon_palette.png", 72, 72, "icon of the colour-blind tile row: three tiles told apart by stripes and rims",
                 [=](cairo_t* cr, double w, double h) {
                     glossyPanel(cr, 4, 4, w - 8, h - 10, 20, hex(palette::kBlue));
                     // The three tiles start at 0.2, 0.42 and 0.64 of the width and are 0.16 wide.
                     // That leaves gaps of 0.06 and equal margins of 0.2 at both sides.
                     const double tw = w * 0.16, th = h * 0.42, top = h * 0.24;
                     fillSolid(cr, [=](cairo_t* c) { roundedRect(c, w * 0.2, top, tw, th, 3); }, white);
                     strokePath(cr, [=](cairo_t* c) { roundedRect(c, w * 0.42, top, tw, th, 3); }, 3, white);
                     // Each stripe is half of its step: with a tile height of 30.24 the step is
                     // 10.08 and the bar 5.04, so the tile ends in a gap.
                     for (int i = 0; i < 3; ++i)
                         fillSolid(cr, [=](cairo_t* c) { cairo_rectangle(c, w * 0.64, top + i * th / 3, tw, th / 6); }, white);
                 });
    cat.addFrame(kS, "setting_img_icon_motion.png", 72, 72, "icon of the reduced motion row: a calm wave, no flashes",
                 [=](cairo_t* cr, double w, double h) {
                     glossyPanel(cr, 4, 4, w - 8, h - 10, 20, hex(palette::kTeal));
                     strokePath(cr, [=](cairo_t* c) {
                         cairo_move_to(c, w * 0.2, h * 0.46);
                         // The second curve starts where this one ends and sets off in almost the
                         // same direction, so the two read as one wave.
                         cairo_curve_to(c, w * 0.35, h * 0.26, w * 0.45, h * 0.66, w * 0.6, h * 0.46);
                         cairo_curve_to(c, w * 0.68, h * 0.36, w * 0.74, h * 0.4, w * 0.8, h * 0.46);
                     }, 5, white);
                 });
    cat.addFrame(kS, "setting_img_icon_captions.png", 72, 72, "icon of the high-contrast captions row: a dark plate under a white line of text",
                 [=](cairo_t* cr, double w, double h) {
                     glossyPanel(cr, 4, 4, w - 8, h - 10, 20, hex(palette::kPink));
                     fillSolid(cr, [=](cairo_t* c) { roundedRect(c, w * 0.18, h * 0.28, w * 0.64, h * 0.34, 5); }, hex(palette::kInk));
                     // Both lines start at 0.26 of the width; the second is shorter, 0.32 against
                     // 0.48. The longer one ends at 0.74, leaving 0.08 of plate on either side.
                     for (int i = 0; i < 2; ++i)
                         fillSolid(cr, [=](cairo_t* c) { roundedRect(c, w * 0.26, h * (0.36 + i * 0.11), w * (i ? 0.32 : 0.48), h * 0.06, 2); }, white);
                 });
    cat.addFrame(kS, "setting_text_title.png", 400, 84, "title \"Settings\" (English)",
                 [=](cairo_t* cr, double w, double h) { caption(cr, "Settings", w, h, 58, darker(purple, 0.3)); });

    const char* kL = "lan";
    // The id goes into the file name in place of the position, so the gaps between ids are kept
    // and entries may be reordered freely. Changing an id renames its picture.
    const struct {
        int id;
        const char* name;
    } languages[] = {{0, "English"}, {2, "繁體中文"}, {6, "Español"}, {8, "Русский"}, {9, "한국어"},
                     {10, "日本語"}, {12, "Português"}, {21, "Tiếng Việt"}, {22, "ไทย"}};
    for (const auto& lang : languages) {
        const std::string name = lang.name;
        cat.addFrame(kL, "lan_img_lan_" + std::to_string(lang.id) + ".png", 320, 60, "language name \"" + name + "\" (id " + std::to_string(lang.id) + ")",
                     [=](cairo_t* cr, double w, double h) { leftText(cr, name, w, h, 36, ink); });
    }
    cat.addFrame(kL, "lan_img_cell_normal.png", 540, 100, "language row",
                 [](cairo_t* cr, double w, double h) { card(cr, 6, 5, w - 12, h - 14, 28, hex(0xffffff), hex(0xf1eaff), 0); });
    cat.addFrame(kL, "lan_img_cell_select.png", 540, 100, "language row, chosen",
                 [=](cairo_t* cr, double w, double h) {
                     card(cr, 6, 5, w - 12, h - 14, 28, hex(0xeafff1), hex(0xc9f5da), 0);
                     // The outline is inset 2 pixels from the card and stroked 4 wide, so its
                     // outer edge falls on the card's edge. The radius of 26 plus those 2 pixels
                     // matches the card's 28.
                     strokePath(cr, [=](cairo_t* c) { roundedRect(c, 8, 7, w - 16, h - 18, 26); }, 4, green);
                 });
    cat.addFrame(kL, "lan_img_check.png", 52, 52, "empty round mark of a language row",
                 [](cairo_t* cr, double w, double h) { strokePath(cr, [=](cairo_t* c) { circle(c, w / 2, h / 2, w * 0.38); }, 4, hex(0xc9bde6)); });
    // The disc's radius of 21.84 nearly equals the outer edge of the empty mark, 19.76 plus half
    // its stroke of 4, so swapping the two does not change the apparent size.
    cat.addFrame(kL, "lan_img_select.png", 52, 52, "ticked round mark of the chosen language",
                 [=](cairo_t* cr, double w, double h) {
                     fillVertical(cr, [=](cairo_t* c) { circle(c, w / 2, h / 2, w * 0.42); }, 0, h, lighter(green, 0.3), green);
                     icon(cr, Icon::Check, w / 2, h / 2, w * 0.52);
                 });
    cat.addFrame(kL, "lan_text_title.png", 400, 84, "title \"Language\" (English)",
                 [](cairo_t* cr, double w, double h) { caption(cr, "Language", w, h, 56, darker(hex(palette::kPink), 0.45)); });

    const char* kR = "rate";
    cat.addFrame(kR, "rate_img_star.png", 100, 100, "rating star, chosen",
                 [](cairo_t* cr, double w, double h) { starIcon(cr, w / 2, h / 2, w * 0.44, true); });
    cat.addFrame(kR, "rate_img_star_bg.png", 100, 100, "rating star, not chosen",
                 [](cairo_t* cr, double w, double h) { starIcon(cr, w / 2, h / 2, w * 0.42, false, {0.45, 0.4, 0.65, 0.35}); });
    cat.addFrame(kR, "rate_btn_confirm.png", 300, 104, "confirm button once a star is chosen; caption laid on top",
                 [=](cairo_t* cr, double w, double h) { button(cr, w, h, green); });
    cat.addFrame(kR, "rate_btn_confirm_off.png", 300, 104, "confirm button before a star is chosen",
                 [](cairo_t* cr, double w, double h) { button(cr, w, h, hex(0xb3aacd)); });
    // The size does more than set the type: 42 marks a button caption and selects another frame
    // size and colour below. Giving any other text that size would turn it into a button caption.
    const struct {
        const char* name;
        const char* text;
        double size;
    } texts[] = {{"rate_text_title.png", "Rate Us", 48},
                 {"rate_text_content.png", "Enjoying Melodrift? Tap a star to rate it!", 32},
                 {"rate_text_content3.png", "Thank you for your feedback!", 34},
                 {"rate_text_rate.png", "Rate", 42},
                 {"rate_text_submit.png", "Submit", 42},
                 {"rate_text_close.png", "Close", 42},
                 {"rate_text_1.png", "The songs are too hard", 32},
                 {"rate_text_2.png", "Not enough songs", 32},
                 {"rate_text_3.png", "Too many ads", 32},
                 {"rate_text_4.png", "The tiles don't match the music", 32},
                 {"rate_text_5.png", "Something else", 32}};
    for (const auto& t : texts) {
        const std::string text = t.text;
        const double size = t.size;
        // An exact comparison works here because both sides are the same whole number, which a
        // double holds exactly.
        const bool onButton = size == 42;
        // The prefix has 10 characters and ".png" has 4, so a length of 15 leaves exactly one
        // between them: rate_text_1.png passes and rate_text_rate.png, with 18, does not. A
        // two-digit choice would also fail the test.
        const bool choice = std::string(t.name).rfind("rate_text_", 0) == 0 && std::string(t.name).size() == 15;
        // Apart from the fixed button size, the height follows the type size and is cut to whole
        // pixels: 32 * 1.7 = 54.4 gives 54, and 48 gives 81.
        cat.addFrame(kR, t.name, onButton ? 200 : 580, onButton ? 64 : static_cast<int>(size * 1.7),
                     "\"" + text + "\" (English)" + (choice ? ", a feedback choice" : ""), [=](cairo_t* cr, double w, double h) {
                         if (onButton) caption(cr, text, w, h, size, darker(green, 0.45));
                         else if (choice) leftText(cr, text, w, h, size, ink);
                         else caption(cr, text, w, h, size, darker(purple, 0.3));
                     });
    }
    cat.addFrame(kR, "rate_img_choice.png", 560, 84, "feedback choice row (\"Img_Choice%d\")",
                 [](cairo_t* cr, double w, double h) {
                     card(cr, 6, 5, w - 12, h - 14, 24, hex(0xffffff), hex(0xf1eaff), 0);
                     // The box runs from y = 20 to 60 in the 84 high frame. Its centre at 40 is
                     // that of the card, which spans 5 to 75.
                     strokePath(cr, [=](cairo_t* c) { roundedRect(c, w - 64, h / 2 - 22, 40, 40, 10); }, 4, hex(0xc9bde6));
                 });
    // The tick is passed green explicitly, as this frame has no coloured disc behind it.
    cat.addFrame(kR, "rate_img_select.png", 48, 48, "tick in a marked feedback choice (\"Img_Select\")",
                 [=](cairo_t* cr, double w, double h) { icon(cr, Icon::Check, w / 2, h / 2, w * 0.8, green); });
    cat.addFrame(kR, "rate_img_heart.png", 220, 200, "heart of the thank-you step",
                 [](cairo_t* cr, double w, double h) {
                     // One path serves both the shadow and the fill, so they keep the same
                     // outline; the shadow must come first to stay behind the heart.
                     auto shape = [=](cairo_t* c) { heart(c, w / 2, h * 0.52, w * 0.7); };
                     softShadow(cr, shape, 0, 6, 10, {0.3, 0, 0.3, 0.35});
                     fillVertical(cr, shape, 0, h, hex(0xffb3cf), hex(0xff5fa2));
                     sparkle(cr, w * 0.84, h * 0.2, 14);
                 });
}

} // namespace artgen
