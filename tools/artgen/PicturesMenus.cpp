// Pictures of the loading, download and first-run screens, the song list (song and country
// rows, star boxes), the world map, the favourites and the star-unlock pop-up.
#include "tools/artgen/Catalogue.h"
#include "tools/artgen/Motifs.h"

#include <cmath>
#include <string>

namespace artgen {

namespace {

// Paints either half of a progress bar, the track or the fill. Both halves are meant for the same
// picture size: the fill keeps 4 units away from the edges, so laid over the track it leaves the
// track's 3-unit white rim in sight with 1 unit to spare.
void bar(cairo_t* cr, double w, double h, bool fill)
{
    // The track returns early so that the fill's gradient and shine are not painted over it.
    if (!fill) {
        fillSolid(cr, [=](cairo_t* c) { roundedRect(c, 0, 0, w, h, h / 2); }, {0.1, 0.05, 0.3, 0.45});
        // A stroke straddles its path, so a 3-unit line has to run 1.5 inside the edge to stay
        // whole. The radius shrinks by the same 1.5, which keeps the rim concentric with the
        // capsule beneath.
        strokePath(cr, [=](cairo_t* c) { roundedRect(c, 1.5, 1.5, w - 3, h - 3, h / 2 - 1.5); }, 3, {1, 1, 1, 0.85});
        return;
    }
    // The end caps have half the inset height as radius. In a 34-high bar the cap starts at 4 and
    // has a radius of 13, so it ends at x = 17, exactly where the nine-slice of the country star
    // bar begins to stretch. Change the inset or the height and that slice must be worked out
    // again.
    fillVertical(
        cr, [=](cairo_t* c) { roundedRect(c, 4, 4, w - 8, h - 8, (h - 8) / 2); }, 0, h, hex(0xfff07a), hex(0xff9d2e));
    // The shine takes 28% of the fill's height, about 9 units in a 40-high bar. It starts at x =
    // 10 with corners of 3, so its rounded end is finished by x = 13, inside the part that a
    // 17-unit slice leaves unstretched.
    fillSolid(cr, [=](cairo_t* c) { roundedRect(c, 10, 7, w - 20, (h - 8) * 0.28, 3); }, {1, 1, 1, 0.55});
}

// Paints a record from the bottom layer up: shadow, disc, grooves, two streaks of light, label,
// note and centre hole. Everything is placed from the middle of the picture, so the disc stays in
// place when the picture is turned about its centre.
void vinyl(cairo_t* cr, double w, double h)
{
    const double cx = w / 2, cy = h / 2, r = w * 0.48;
    softShadow(cr, [=](cairo_t* c) { circle(c, cx, cy, r); }, 0, 8, 14, {0, 0, 0, 0.45});
    fillRadial(
        cr, [=](cairo_t* c) { circle(c, cx, cy, r); }, cx, cy, r, hex(0x3a3350), hex(0x15121f));
    // Grooves start at 0.45 of the radius, clear of the label that ends at 0.34. Steps of 0.06
    // give nine rings, the last at 0.93. The next would be 0.99, far enough past the 0.98 limit
    // that rounding in the repeated addition cannot add a tenth.
    for (double k = 0.45; k < 0.98; k += 0.06) ring(cr, cx, cy, r * k, 1.5, {1, 1, 1, 0.07}, {1, 1, 1, 0.03});
    // Two wedges of light, painted as one fill. Cairo measures angles in radians from the right
    // and, with y growing downwards, turns clockwise. So -2.3 to -1.6 lies at the upper left and
    // 0.85 to 1.55 almost exactly opposite, at the lower right.
    fillSolid(cr,
              [=](cairo_t* c) {
                  cairo_move_to(c, cx, cy);
                  cairo_arc(c, cx, cy, r * 0.95, -2.3, -1.6);
                  cairo_close_path(c);
                  // A new move_to starts a second subpath at the centre. Without it the second arc
                  // would be joined by a line to the first wedge.
                  cairo_move_to(c, cx, cy);
                  cairo_arc(c, cx, cy, r * 0.95, 0.85, 1.55);
                  cairo_close_path(c);
              },
              {1, 1, 1, 0.07});
    // The label comes after the wedges because it hides their tips, which meet at the centre.
    fillVertical(
        cr, [=](cairo_t* c) { circle(c, cx, cy, r * 0.34); }, cy - r * 0.34, cy + r * 0.34, hex(0xff8ac0), hex(0x8a5cff));
    musicNote(cr, cx, cy - r * 0.02, r * 0.3, {1, 1, 1, 0.9}, true);
    // The hole is painted last so that it stays visible on top of the note.
    fillSolid(
        cr, [=](cairo_t* c) { circle(c, cx, cy, r * 0.035); }, hex(0x15121f));
}

// Paints the tiles first, then the word and the ornaments over them. Sizes are shares of w and h,
// including the outline and the shadow offset, so the logo keeps its look at another size of the
// same proportions.
void logo(cairo_t* cr, double w, double h)
{
    // four tiles behind the word, the second one lit
    for (int i = 0; i < 4; ++i) {
        // With w = 620 the tiles start at about 124, 220, 316 and 412 and are 81 wide, which
        // leaves gaps of about 15. The row ends near 493, so it is roughly centred.
        const double x = w * 0.2 + i * w * 0.155, tw = w * 0.13;
        const Rgba col = i == 1 ? hex(palette::kPink) : i == 3 ? hex(palette::kYellow) : hex(0x2a2c4a);
        // Move and tilt belong to one tile only. Without the save and restore pair the next tile
        // would start from the already shifted and turned axes.
        cairo_save(cr);
        cairo_translate(cr, x + tw / 2, h * 0.36);
        // The origin is at the tile's centre by now, so the tile turns on the spot. Taking 1.5
        // from i spreads the tilt evenly round zero: -0.12, -0.04, 0.04 and 0.12 radians, a slight
        // fan. The panel is then drawn from minus half its size for the same reason.
        cairo_rotate(cr, (i - 1.5) * 0.08);
        glossyPanel(cr, -tw / 2, -h * 0.26, tw, h * 0.52, 14, col);
        cairo_restore(cr);
    }
    TextStyle st;
    st.size = h * 0.32;
    st.fill = hex(0xffffff);
    st.fillBottom = hex(0xffe0f2);
    st.outline = hex(0x4b2fc9);
    st.outlineWidth = h * 0.035;
    st.shadow = {0.1, 0.02, 0.3, 0.6};
    st.shadowDy = h * 0.03;
    drawText(cr, "Melodrift", w / 2, h * 0.7, w * 0.96, st);
    musicNote(cr, w * 0.9, h * 0.2, h * 0.26, hex(palette::kYellow), false);
    sparkle(cr, w * 0.08, h * 0.5, h * 0.08);
    sparkle(cr, w * 0.95, h * 0.62, h * 0.06);
}

// Shared base of the square entry buttons. It paints the panel and then hands the drawing context
// and a centre point to the callback. No size is passed, so a caller picks one that fits: on a
// 140-unit picture the panel is about 123 wide and the point is (70, 63).
void bigIconButton(cairo_t* cr, double w, double h, const Rgba& col, const std::function<void(cairo_t*, double, double)>& inside)
{
    glossyPanel(cr, w * 0.06, w * 0.04, w * 0.88, h * 0.86, w * 0.26, col);
    inside(cr, w / 2, h * 0.45);
}

// Paints the machine round (cx, cy) with s as the unit. The body reaches from -0.36 s to 0.26 s,
// off centre to the left, because the lever and its knob need the space up to 0.48 s on the right.
void slotMachineIcon(cairo_t* cr, double cx, double cy, double s)
{
    fillSolid(
        cr, [=](cairo_t* c) { roundedRect(c, cx - s * 0.36, cy - s * 0.3, s * 0.62, s * 0.6, s * 0.08); }, hex(0xffffff));
    // Windows are 0.16 s wide and start 0.18 s apart, leaving 0.02 s between them. They run from
    // -0.31 s to 0.21 s, which keeps 0.05 s of the body free on both sides.
    for (int i = 0; i < 3; ++i)
        fillSolid(
            cr, [=](cairo_t* c) { roundedRect(c, cx - s * 0.31 + i * s * 0.18, cy - s * 0.18, s * 0.16, s * 0.36, s * 0.04); },
            hex(0xffe9f3));
    const Rgba fruit[] = {hex(palette::kRed), hex(palette::kYellow), hex(palette::kGreen)};
    // The offset -0.23 s is the window's left edge, -0.31 s, plus half its width, 0.08 s. The step
    // of 0.18 s has to stay equal to that of the windows or the fruits drift out of their centres.
    for (int i = 0; i < 3; ++i)
        fillSolid(
            cr, [=](cairo_t* c) { circle(c, cx - s * 0.23 + i * s * 0.18, cy, s * 0.055); }, fruit[i]);
    strokePath(
        cr,
        [=](cairo_t* c) {
            cairo_move_to(c, cx + s * 0.3, cy + s * 0.1);
            cairo_line_to(c, cx + s * 0.4, cy + s * 0.1);
            cairo_line_to(c, cx + s * 0.4, cy - s * 0.3);
        },
        s * 0.05, hex(0xffffff));
    // The knob is painted after the lever. It reaches down to -0.26 s and so covers the lever's
    // upper end at -0.3 s.
    fillSolid(
        cr, [=](cairo_t* c) { circle(c, cx + s * 0.4, cy - s * 0.34, s * 0.08); }, hex(palette::kRed));
}

// Paints the wheel as sectors, then a rim, then a hub. The later parts go on top, so the hub hides
// the point where the sectors meet.
void wheelIcon(cairo_t* cr, double cx, double cy, double s)
{
    const Rgba seg[] = {hex(palette::kRed),   hex(palette::kYellow), hex(palette::kBlue),
                        hex(palette::kGreen), hex(palette::kPink),   hex(palette::kOrange)};
    // Six sectors of a sixth of a turn, pi / 3, close the circle. The count, the angle and the
    // length of the colour table belong together: a seventh colour would need 2 * pi / 7. The
    // first sector starts at the right and the others follow clockwise.
    for (int i = 0; i < 6; ++i)
        fillSolid(
            cr,
            [=](cairo_t* c) {
                cairo_move_to(c, cx, cy);
                cairo_arc(c, cx, cy, s * 0.38, i * M_PI / 3, (i + 1) * M_PI / 3);
                cairo_close_path(c);
            },
            seg[i]);
    ring(cr, cx, cy, s * 0.42, s * 0.07, hex(0xffffff), hex(0xe6ddff));
    fillSolid(
        cr, [=](cairo_t* c) { circle(c, cx, cy, s * 0.08); }, hex(0xffffff));
}

} // namespace

// Registers the pictures one by one with their group, file name, size, description and painter.
// Painters capture by value, so none of them refers to a local of this function or to a loop
// variable, and they stay valid whenever they are run. Captions are often pictures of their own,
// which leaves the button beneath free of words.
void addMenuPictures(Catalogue& cat)
{
    const Rgba green = hex(palette::kGreen), purple = hex(palette::kPurple), orange = hex(palette::kOrange),
               ink = hex(palette::kInk);

    // loading screen
    cat.addFrame("launch", "launch_img_logo.png", 620, 320, "game logo", logo);
    cat.addFrame("launch", "launch_img_loading_bg.png", 520, 40, "loading bar track (\"LoadingBar\" background)",
                 [](cairo_t* cr, double w, double h) { bar(cr, w, h, false); });
    // The size has to equal that of the track above, since bar() works out the fill's inset from
    // the picture's own edges.
    cat.addFrame("launch", "launch_img_loading_bar.png", 520, 40, "loading bar fill (\"LoadingBar\")",
                 [](cairo_t* cr, double w, double h) { bar(cr, w, h, true); });
    cat.addFrame("launch", "launch_text_loading.png", 320, 60, "\"Loading...\" (English, \"Node_EN\")",
                 [=](cairo_t* cr, double w, double h) { caption(cr, "Loading...", w, h, 40, darker(purple, 0.3)); });
    cat.addFrame("launch", "launch_text_content.png", 640, 110,
                 "the launch line of the strings, on two lines (English, \"Node_EN\")", [=](cairo_t* cr, double w, double h) {
                     // The line break in the string is what makes the two lines, so a changed text
                     // needs its own break.
                     caption(cr, "Tap the tiles in time with the music\nand don't miss a single one!", w, h, 34,
                             darker(purple, 0.3));
                 });

    // download screen
    cat.addFrame("download", "download_img_icon.png", 260, 240, "cloud with a falling note above the download bar",
                 [](cairo_t* cr, double w, double h) {
                     // One outline made of an ellipse and two circles serves both the shadow and
                     // the body. Kept in one shape, the shadow is cast by the cloud as a whole and
                     // does not darken where the puffs overlap.
                     auto cloudShape = [=](cairo_t* c) {
                         ellipse(c, w * 0.5, h * 0.56, w * 0.42, h * 0.2);
                         circle(c, w * 0.36, h * 0.44, w * 0.17);
                         circle(c, w * 0.58, h * 0.38, w * 0.22);
                     };
                     softShadow(cr, cloudShape, 0, 6, 10, {0.1, 0.05, 0.3, 0.4});
                     fillVertical(cr, cloudShape, h * 0.2, h * 0.8, hex(0xffffff), hex(0xdcd3ff));
                     musicNote(cr, w * 0.5, h * 0.5, h * 0.32, hex(palette::kPurple), false);
                     // The arrow's base lies at 0.8 h, just below the cloud, whose ellipse ends at
                     // 0.56 h + 0.2 h = 0.76 h.
                     fillSolid(
                         cr,
                         [=](cairo_t* c) {
                             cairo_move_to(c, w * 0.42, h * 0.8);
                             cairo_line_to(c, w * 0.58, h * 0.8);
                             cairo_line_to(c, w * 0.5, h * 0.94);
                             cairo_close_path(c);
                         },
                         hex(palette::kYellow));
                 });
    // For 140 by 140 the slice is (65, 65, 10, 10). The card's rounded corners are finished 40
    // units in from the left, well before 65, so stretching the middle does not bend them. A
    // larger radius has to stay within that limit.
    cat.addFrame("download", "download_img_info_bg.png", 140, 140,
                 "error panel (\"Node_Info\"): nine-slice (w/2-5, h/2-5, 10, 10)",
                 [](cairo_t* cr, double w, double h) { card(cr, 8, 6, w - 16, h - 16, 32, hex(0xffffff), hex(0xffeef3)); });
    cat.addFrame("download", "download_btn_retry.png", 300, 104,
                 "retry button (\"ImgBtn_Retry\"); caption area right of the icon", [=](cairo_t* cr, double w, double h) {
                     // The button is painted without words: the icon sits at the left, and the
                     // caption is the separate picture download_text_title.
                     button(cr, w, h, green);
                     icon(cr, Icon::Replay, 62, h * 0.44, 46);
                 });
    cat.addFrame("download", "download_text_content.png", 640, 60,
                 "\"Downloading the song, please wait...\" (English, \"Img_Content\")", [=](cairo_t* cr, double w, double h) {
                     caption(cr, "Downloading the song, please wait...", w, h, 36, darker(purple, 0.3));
                 });
    cat.addFrame("download", "download_text_title.png", 220, 60,
                 "caption \"Try Again\" of the retry button (English, \"Img_Title\")",
                 [=](cairo_t* cr, double w, double h) { caption(cr, "Try Again", w, h, 40, darker(green, 0.45)); });
    cat.addFrame("download", "download_text_loading.png", 320, 60, "\"Loading...\" (English, \"Img_Loading\")",
                 [=](cairo_t* cr, double w, double h) { caption(cr, "Loading...", w, h, 40, darker(purple, 0.3)); });
    cat.addFrame("download", "download_text_info.png", 560, 100,
                 "\"Network error. Please check your connection and try again.\" (English, \"Img_Info\")",
                 [=](cairo_t* cr, double w, double h) {
                     TextStyle st;
                     st.size = 34;
                     st.fill = ink;
                     st.bold = true;
                     drawText(cr, "Network error", w / 2, h * 0.3, w, st);
                     // The same style is changed and used again, so the size and weight set here
                     // count only for the second line. The colour is carried over from the first.
                     st.size = 28;
                     st.bold = false;
                     drawText(cr, "Please check your connection and try again.", w / 2, h * 0.74, w, st);
                 });

    // first-run screen
    cat.addFrame("novice", "novice_img_player.png", 600, 600, "record player base under the record",
                 [](cairo_t* cr, double w, double h) {
                     card(cr, 20, 16, w - 40, h - 40, 60, hex(0xff9ac8), hex(0x9b6bff), 10);
                     // The card starts at y = 16 and is h - 40 high, which puts its middle at h /
                     // 2 - 4, hence the -4. The dark disc has a radius of 240 and the record on
                     // top about 211, so a dark rim of some 29 units shows when the two are
                     // centred on each other.
                     fillSolid(cr, [=](cairo_t* c) { circle(c, w / 2, h / 2 - 4, w * 0.4); }, {0.1, 0.05, 0.25, 0.3});
                     for (int i = 0; i < 3; ++i)
                         fillSolid(cr, [=](cairo_t* c) { circle(c, w * 0.14 + i * 26, h * 0.88, 8); }, {1, 1, 1, 0.7});
                 });
    cat.addFrame("novice", "novice_img_cd.png", 440, 440, "the spinning record (\"Img_CD\")", vinyl);
    // The pivot is part of the picture's contract: whoever turns the arm must turn it about (60,
    // 60). The x comes from w / 2 and the y is fixed, so another width would move the pivot.
    cat.addFrame("novice", "novice_img_pointer.png", 120, 380,
                 "tone arm (\"Img_Pointer\"); pivot at (60, 60), resting at 0 degrees pointing down",
                 [](cairo_t* cr, double w, double h) {
                     // The arm runs from the pivot at (60, 60) down to (60, 270) and bends to (36,
                     // 320). That end lies inside the head painted next, which covers y = 300 to
                     // 366 and so hides the cut end of the line.
                     strokePath(
                         cr,
                         [=](cairo_t* c) {
                             cairo_move_to(c, w / 2, 60);
                             cairo_line_to(c, w / 2, h - 110);
                             cairo_line_to(c, w * 0.3, h - 60);
                         },
                         14, hex(0xe9e4ff));
                     fillSolid(
                         cr, [=](cairo_t* c) { roundedRect(c, w * 0.08, h - 80, 52, 66, 10); }, hex(0x4b32c9));
                     softShadow(cr, [=](cairo_t* c) { circle(c, w / 2, 60, 44); }, 0, 4, 8, {0, 0, 0, 0.4});
                     // The gradient goes from 16 to 104, which is the pivot's 60 minus and plus
                     // its radius of 44, so both end colours are reached on the disc. The disc
                     // comes after the arm to cover its upper end.
                     fillVertical(
                         cr, [=](cairo_t* c) { circle(c, w / 2, 60, 44); }, 16, 104, hex(0xffffff), hex(0xbdb0ff));
                     fillSolid(
                         cr, [=](cairo_t* c) { circle(c, w / 2, 60, 16); }, hex(0x4b32c9));
                 });
    cat.addFrame("novice", "novice_img_light.png", 560, 560, "glow behind the record once it spins (\"Img_Light\")",
                 [](cairo_t* cr, double w, double h) {
                     lightRays(cr, w, h, {1, 0.85, 1, 0.7}, 20);
                 });
    // One colour for each note. File numbers start at 1 and the table at 0, hence the i - 1 below;
    // more notes need more entries here.
    const unsigned noteColors[] = {palette::kYellow, palette::kPink, palette::kTeal, 0xb9a4ff};
    for (int i = 1; i <= 4; ++i) {
        const Rgba col = hex(noteColors[i - 1]);
        cat.addFrame("novice", "novice_img_note_" + std::to_string(i) + ".png", 72, 84,
                     "floating note " + std::to_string(i) + " (\"Img_Note" + std::to_string(i) + "\")",
                     [=](cairo_t* cr, double w, double h) {
                         // The glow goes under the note and must use the same position, size and
                         // last argument as the note itself, or it would not follow its outline.
                         // Notes 2 and 4 pass true there and notes 1 and 3 pass false.
                         glow(
                             cr,
                             [=](cairo_t* c) {
                                 musicNote(c, w / 2, h / 2, h * 0.8, {0, 0, 0, 1}, i % 2 == 0);
                             },
                             6, withAlpha(col, 0.7));
                         musicNote(cr, w / 2, h / 2, h * 0.8, col, i % 2 == 0);
                     });
    }
    cat.addFrame("novice", "novice_btn_play.png", 440, 130, "play button (\"ImgBtn_Play\"); caption area right of the icon",
                 [=](cairo_t* cr, double w, double h) {
                     button(cr, w, h, green);
                     icon(cr, Icon::Play, 88, h * 0.44, 56);
                 });
    cat.addFrame("novice", "novice_text_play.png", 280, 70, "caption \"Play\" (English, \"Node_EN\")",
                 [=](cairo_t* cr, double w, double h) { caption(cr, "Play", w, h, 54, darker(green, 0.45)); });

    // song list: song rows
    cat.addFrame("main", "main_img_coin.png", 64, 64, "coin that flies from a star box to the counter",
                 [](cairo_t* cr, double w, double h) { coin(cr, w / 2, h / 2, w * 0.44); });
    // Builds the set of row pictures for countries 1 to 4. The number ends up in the file names,
    // and the tint is worked out once and then lightened or darkened, so a country's pictures stay
    // in one colour family.
    for (int country = 1; country <= 4; ++country) {
        const Rgba tint = countryColor(country);
        cat.addFrame("main", "main_img_cell_bg_color" + std::to_string(country) + ".png", 32, 32,
                     std::string("band behind the song rows of ") + countryName(country) + ": nine-slice (w/2, h/2, 2, 2)",
                     [=](cairo_t* cr, double w, double h) {
                         // The colour fills the whole picture without margin or rounding, so
                         // stretching it leaves no seam and neighbouring bands meet without a gap.
                         fillSolid(
                             cr, [=](cairo_t* c) { cairo_rectangle(c, 0, 0, w, h); }, lighter(tint, 0.72));
                     });
        cat.addFrame("main", "main_img_cell_bg" + std::to_string(country) + ".png", 690, 132,
                     std::string("song row card of ") + countryName(country), [=](cairo_t* cr, double w, double h) {
                         card(cr, 6, 4, w - 12, h - 14, 30, hex(0xffffff), lighter(tint, 0.86), 0);
                         fillVertical(
                             cr, [=](cairo_t* c) { roundedRect(c, 6, 4, 16, h - 14, 8); }, 0, h, lighter(tint, 0.2), tint);
                         // The border is the card's outline moved in by 1.5, half its own width: 6
                         // becomes 7.5, 4 becomes 5.5, the width and height lose 3, and the radius
                         // goes from 30 to 28.5. Its outer edge thus falls on the card's edge.
                         // Change the card and these numbers must follow.
                         strokePath(
                             cr, [=](cairo_t* c) { roundedRect(c, 7.5, 5.5, w - 15, h - 17, 28.5); }, 3,
                             withAlpha(lighter(tint, 0.4), 0.8));
                     });
        cat.addFrame("main", "main_img_country_cd" + std::to_string(country) + ".png", 88, 88,
                     std::string("flag badge of ") + countryName(country),
                     [=](cairo_t* cr, double w, double h) { flagBadge(cr, country, w / 2, h / 2, w * 0.42); });
        // Uses the same picture size, centre and star size as main_img_star, so an earned star
        // laid on this place covers it exactly.
        cat.addFrame("main", "main_img_star_bg" + std::to_string(country) + ".png", 40, 40,
                     std::string("empty best-star place, ") + countryName(country), [=](cairo_t* cr, double w, double h) {
                         starIcon(cr, w / 2, h / 2, w * 0.44, false, withAlpha(darker(tint, 0.1), 0.35));
                     });
    }
    for (int d = 1; d <= 3; ++d)
        cat.addFrame("main", "main_img_difficulty" + std::to_string(d) + ".png", 120, 36,
                     "difficulty mark " + std::to_string(d) + " of 3 (bars)",
                     [=](cairo_t* cr, double w, double h) { difficultyMarks(cr, w, h, d); });
    cat.addFrame("main", "main_img_star.png", 40, 40, "earned best star on a song row",
                 [](cairo_t* cr, double w, double h) { starIcon(cr, w / 2, h / 2, w * 0.44, true); });
    // This heart is stroked, and half of the 4.5-unit line falls outside the path. That is why its
    // size is 0.72 w against 0.78 w for the filled one: the two come out nearly alike. Both share
    // the centre, so switching between them does not make the heart jump.
    cat.addFrame("main", "main_btn_like0.png", 64, 64, "like button, not liked", [](cairo_t* cr, double w, double h) {
        strokePath(
            cr, [=](cairo_t* c) { heart(c, w / 2, h / 2 + 2, w * 0.72); }, 4.5, hex(0xc9bde6));
    });
    cat.addFrame("main", "main_btn_like1.png", 64, 64, "like button, liked", [](cairo_t* cr, double w, double h) {
        auto shape = [=](cairo_t* c) { heart(c, w / 2, h / 2 + 2, w * 0.78); };
        softShadow(cr, shape, 0, 3, 5, {0.5, 0, 0.2, 0.4});
        fillVertical(cr, shape, 0, h, hex(0xff8fb8), hex(0xff3f7f));
        fillSolid(cr, [=](cairo_t* c) { ellipse(c, w * 0.36, h * 0.38, 6, 4); }, {1, 1, 1, 0.7});
    });
    // The code becomes the end of the file name, such as main_unlock_text_ko.png, and the text is
    // what gets painted. A further language is one more row.
    const struct {
        const char* code;
        const char* text;
    } unlock[] = {{"en", "Unlock with"},     {"zht", "解鎖需要"},   {"es", "Desbloquea con"},
                  {"ru", "Открыть за"},      {"ko", "잠금 해제"},   {"ja", "解除に必要"},
                  {"pt", "Desbloqueie com"}, {"vi", "Mở khóa với"}, {"th", "ปลดล็อกด้วย"}};
    // The caption sits between the banner's lock and its star count; longer ones shrink.
    for (const auto& u : unlock) {
        const std::string text = u.text;
        cat.addFrame("main", std::string("main_unlock_text_") + u.code + ".png", 250, 48,
                     "\"" + text + "\" on the star lock banner (" + u.code + ")",
                     [=](cairo_t* cr, double w, double h) { caption(cr, text, w, h, 32, hex(0x3a2a88)); });
    }
    cat.addFrame(
        "main", "main_img_unlock_bg.png", 440, 70,
        "star lock banner of a song row (\"Img_Unlock_Bg\"); star icon at the right end", [](cairo_t* cr, double w, double h) {
            fillSolid(cr, [=](cairo_t* c) { roundedRect(c, 4, 6, w - 8, h - 12, (h - 12) / 2); }, {0.16, 0.1, 0.4, 0.82});
            icon(cr, Icon::Lock, 40, h / 2, 34, hex(palette::kYellow));
            starIcon(cr, w - 38, h / 2, 20, true);
        });
    // The white disc comes first and is larger, about 11 units in radius against 8 for the red
    // one, which leaves a white rim of nearly 3.
    cat.addFrame("main", "main_img_red_point.png", 24, 24, "red dot on a new song (\"Img_RedPoint\")",
                 [](cairo_t* cr, double w, double h) {
                     fillSolid(cr, [=](cairo_t* c) { circle(c, w / 2, h / 2, w * 0.46); }, {1, 1, 1, 1});
                     fillSolid(
                         cr, [=](cairo_t* c) { circle(c, w / 2, h / 2, w * 0.34); }, hex(palette::kRed));
                 });
    cat.addFrame("main", "main_btn_play.png", 150, 84, "play button of a song row (\"ImgBtn_Play\")",
                 [=](cairo_t* cr, double w, double h) { button(cr, w, h, green, "", Icon::Play); });
    cat.addFrame("main", "main_btn_practice.png", 60, 60, "practise button of a song row (\"ImgBtn_Practice\"), a metronome",
                 [=](cairo_t* cr, double w, double h) { roundButton(cr, w, h, purple, Icon::Metronome); });
    cat.addFrame("main", "main_btn_ad.png", 150, 84, "unlock-by-video button of a song row (\"ImgBtn_AD\")",
                 [=](cairo_t* cr, double w, double h) { button(cr, w, h, purple, "", Icon::Video); });
    // One button is made for each entry of coinPrices(). The price is painted into the picture and
    // is part of the file name, so a price that is not in that list has no button picture.
    for (int price : coinPrices()) {
        cat.addFrame("main", "main_btn_coin_" + std::to_string(price) + ".png", 170, 84,
                     "buy-with-coins button of a song row, price " + std::to_string(price), [=](cairo_t* cr, double w, double h) {
                         button(cr, w, h, orange);
                         coin(cr, 42, h * 0.44, 19);
                         TextStyle st;
                         st.size = 34;
                         st.outline = darker(orange, 0.45);
                         st.outlineWidth = 3;
                         drawText(cr, std::to_string(price), w * 0.6, h * 0.44, w * 0.52, st);
                     });
    }

    // song list: country rows and star boxes
    for (int animal = 1; animal <= 11; ++animal)
        cat.addFrame("main", "main_img_animal_" + twoDigits(animal) + ".png", 220, 220,
                     "companion animal " + std::to_string(animal) + " on a country row",
                     [=](cairo_t* cr, double w, double h) { animalFull(cr, animal, w, h); });
    // The slice starts at 17, half the height, where the round ends are finished. Only the
    // straight part between them stretches, and the fill below uses the same slice so that both
    // ends keep matching.
    cat.addFrame("main", "main_img_progress_bg.png", 560, 34,
                 "country star bar track (\"Slider_Progress\"): nine-slice (17, 0, w-34, h)",
                 [](cairo_t* cr, double w, double h) { bar(cr, w, h, false); });
    cat.addFrame("main", "main_img_progress_bar.png", 560, 34, "country star bar fill: nine-slice (17, 0, w-34, h)",
                 [](cairo_t* cr, double w, double h) { bar(cr, w, h, true); });
    // Two digits end the name, first the box and then its state: main_img_box_20.png is box 2
    // closed and main_img_box_21.png is box 2 opened.
    for (int box = 1; box <= 3; ++box)
        for (int open = 0; open <= 1; ++open)
            cat.addFrame("main", "main_img_box_" + std::to_string(box) + std::to_string(open) + ".png", 110, 100,
                         "star box " + std::to_string(box) + (open ? ", opened" : ", closed"),
                         [=](cairo_t* cr, double w, double h) { chest(cr, w, h, box, open == 1); });
    for (int box = 1; box <= 3; ++box) {
        // Coins of boxes 1 to 3 in order; box 2 takes coins[1] and shows "+20". The file name
        // holds only the box number, so a changed amount repaints the picture under the same name.
        const int coins[] = {15, 20, 30};
        const int value = coins[box - 1];
        cat.addFrame("main", "main_img_box_value_" + std::to_string(box) + ".png", 220, 80,
                     "coins in star box " + std::to_string(box) + ": " + std::to_string(value),
                     [=](cairo_t* cr, double w, double h) { coinValue(cr, w, h, "+" + std::to_string(value)); });
    }
    cat.addFrame("main", "main_img_box_open.png", 340, 300, "open chest in the star-box pop-up (\"Node_Box\")",
                 [](cairo_t* cr, double w, double h) { openChest(cr, w, h, 2); });
    cat.addFrame("main", "main_img_box_tip.png", 240, 96, "hint bubble above a star box (\"Img_BoxTip%d\")",
                 [](cairo_t* cr, double w, double h) { speechBubble(cr, w, h, hex(0xffffff)); });
    cat.addFrame("main", "main_btn_claim.png", 220, 70, "\"Claim\" link of the star-box pop-up (\"ImgBtn_Claim\", English)",
                 claimLink);
    cat.addFrame("main", "main_btn_claim3.png", 340, 108,
                 "claim-three-times video button (\"ImgBtn_Claim3\"); caption area right of the icon",
                 [=](cairo_t* cr, double w, double h) {
                     button(cr, w, h, green);
                     icon(cr, Icon::Video, 64, h * 0.44, 52);
                 });
    cat.addFrame("main", "main_text_claim3.png", 220, 60, "caption \"Claim x3\" (English)",
                 [=](cairo_t* cr, double w, double h) { caption(cr, "Claim x3", w, h, 40, darker(green, 0.45)); });
    cat.addFrame("main", "main_btn_pullrod.png", 140, 140, "slot reel entry of a country row (\"ImgBtn_PullRod\")",
                 [](cairo_t* cr, double w, double h) {
                     // The callback gets the point (70, 63). At size 100 the machine then reaches
                     // from x = 34 to x = 118 and stays inside the panel, which runs from about 8
                     // to 132.
                     bigIconButton(cr, w, h, hex(palette::kPink),
                                   [](cairo_t* c, double x, double y) { slotMachineIcon(c, x, y, 100); });
                 });
    cat.addFrame("main", "main_btn_turntable.png", 140, 140, "lucky wheel entry of a country row (\"ImgBtn_TurnTable\")",
                 [](cairo_t* cr, double w, double h) {
                     bigIconButton(cr, w, h, hex(palette::kBlue),
                                   [](cairo_t* c, double x, double y) { wheelIcon(c, x, y, 104); });
                 });
    cat.addFrame("main", "main_btn_animal.png", 140, 140, "animal collection entry of a country row (\"ImgBtn_Animal\")",
                 [](cairo_t* cr, double w, double h) {
                     bigIconButton(cr, w, h, hex(palette::kGreen),
                                   [](cairo_t* c, double x, double y) { paw(c, x, y + 4, 70, hex(0xffffff)); });
                 });
    // The slice is (95, 0, 10, 84): it takes the full height, so the ribbon is made to grow in
    // width only. Its round ends have a radius of 34 and are finished by x = 38, long before the
    // stretched strip.
    cat.addFrame(
        "main", "main_img_title_bg.png", 200, 84, "ribbon behind the country name: nine-slice (w/2-5, 0, 10, h)",
        [](cairo_t* cr, double w, double h) {
            fillSolid(cr, [=](cairo_t* c) { roundedRect(c, 4, 6, w - 8, h - 16, (h - 16) / 2); }, {0.12, 0.06, 0.32, 0.6});
            strokePath(cr, [=](cairo_t* c) { roundedRect(c, 5.5, 7.5, w - 11, h - 19, (h - 19) / 2); }, 3, {1, 1, 1, 0.7});
        });

    // world map
    for (int country = 1; country <= 4; ++country) {
        cat.addFrame("map", "map_img_country_" + std::to_string(country) + ".png", 300, 300,
                     std::string("country card on the map: ") + countryName(country), [=](cairo_t* cr, double w, double h) {
                         softShadow(cr, [=](cairo_t* c) { circle(c, w / 2, h / 2, w * 0.44); }, 0, 8, 12, {0.05, 0.1, 0.3, 0.45});
                         fillSolid(
                             cr, [=](cairo_t* c) { circle(c, w / 2, h / 2, w * 0.45); }, hex(0xffffff));
                         // The clip keeps the scenery inside the circle. Cairo can only narrow a
                         // clip, so the state is saved first and restored afterwards; otherwise
                         // the border below would lose its outer half.
                         cairo_save(cr);
                         circle(cr, w / 2, h / 2, w * 0.41);
                         cairo_clip(cr);
                         scenery(cr, country, w, h, 0);
                         cairo_restore(cr);
                         // Painted after the restore, on the same radius as the clip, so the line
                         // covers the scenery's cut edge. With w = 300 the scenery ends at 123 and
                         // the white disc at 135, which leaves about 10 units of white outside the
                         // border.
                         strokePath(
                             cr, [=](cairo_t* c) { circle(c, w / 2, h / 2, w * 0.41); }, 4, countryColor(country));
                     });
        cat.addFrame("map", "map_text_country_" + std::to_string(country) + ".png", 320, 60,
                     std::string("country name \"") + countryName(country) + "\" (English)",
                     [=](cairo_t* cr, double w, double h) {
                         caption(cr, countryName(country), w, h, 40, darker(countryColor(country), 0.45));
                     });
        cat.addFrame("map", "map_text_city_" + std::to_string(country) + ".png", 320, 48,
                     std::string("city name \"") + cityName(country) + "\" (English)", [=](cairo_t* cr, double w, double h) {
                         caption(cr, cityName(country), w, h, 30, {0.1, 0.1, 0.3, 0.8});
                     });
    }
    // The track and the two progress rings share their size, centre, radius and thickness so that
    // they lie exactly on one another. Change one and the other two must change as well.
    cat.addFrame("map", "map_img_progress_bg.png", 130, 130, "track of a country's unlock ring (\"Img_ProgressBg\")",
                 [](cairo_t* cr, double w, double h) {
                     fillSolid(cr, [=](cairo_t* c) { circle(c, w / 2, h / 2, w * 0.46); }, {0.1, 0.05, 0.3, 0.55});
                     ring(cr, w / 2, h / 2, w * 0.46, 14, {1, 1, 1, 0.3}, {1, 1, 1, 0.2});
                 });
    // The ring is painted as a full circle. How much of it shows is left to the radial timer named
    // in the description, not to the picture.
    cat.addFrame("map", "map_img_progress1.png", 130, 130, "unlock ring, first half (radial timer)",
                 [](cairo_t* cr, double w, double h) { ring(cr, w / 2, h / 2, w * 0.46, 14, hex(0xfff07a), hex(0xff9d2e)); });
    cat.addFrame("map", "map_img_progress2.png", 130, 130, "unlock ring, second half (radial timer)",
                 [](cairo_t* cr, double w, double h) { ring(cr, w / 2, h / 2, w * 0.46, 14, hex(0x9ef59a), hex(0x1fb87a)); });
    cat.addFrame("map", "map_img_clear.png", 140, 140, "badge of a country with every song unlocked (\"Img_Clear\")",
                 [](cairo_t* cr, double w, double h) {
                     lightRays(cr, w, h, {1, 0.9, 0.4, 0.7}, 12);
                     softShadow(cr, [=](cairo_t* c) { circle(c, w / 2, h / 2, w * 0.32); }, 0, 3, 6, {0, 0, 0, 0.35});
                     // The gradient spans the whole picture while the disc covers only 0.18 h to
                     // 0.82 h, so the disc shows the middle of the colour range and never quite
                     // reaches either end.
                     fillVertical(
                         cr, [=](cairo_t* c) { circle(c, w / 2, h / 2, w * 0.32); }, 0, h, hex(0x8ef0a0), hex(0x1fb87a));
                     icon(cr, Icon::Check, w / 2, h / 2, w * 0.42);
                 });
    cat.addFrame("map", "map_btn_set.png", 88, 88, "settings button (\"ImgBtn_Set\")",
                 [](cairo_t* cr, double w, double h) { roundButton(cr, w, h, hex(palette::kPurple), Icon::Gear); });
    cat.addFrame("map", "map_text_title.png", 420, 84, "title \"World Tour\" (English)",
                 [=](cairo_t* cr, double w, double h) { caption(cr, "World Tour", w, h, 58, darker(purple, 0.3)); });
    // The slice is (95, 45, 10, 10). The plate's corners end at y = 30 above and begin again at y
    // = 66 below, so the stretched middle from 45 to 55 touches neither.
    cat.addFrame("map", "map_img_label_bg.png", 200, 100,
                 "plate under a country's name and percent: nine-slice (w/2-5, h/2-5, 10, 10)",
                 [](cairo_t* cr, double w, double h) {
                     fillSolid(cr, [=](cairo_t* c) { roundedRect(c, 4, 4, w - 8, h - 12, 26); }, {0.1, 0.05, 0.3, 0.55});
                 });

    // favourites
    cat.addFrame("favorite", "favorite_img_none.png", 320, 280, "empty favourites: a heart with notes (\"Node_None\")",
                 [](cairo_t* cr, double w, double h) {
                     // One heart outline is used for the shadow and the fill, which keeps the two
                     // in step when its size or place is changed.
                     auto shape = [=](cairo_t* c) { heart(c, w / 2, h * 0.52, w * 0.62); };
                     softShadow(cr, shape, 0, 8, 12, {0.3, 0, 0.3, 0.35});
                     fillVertical(cr, shape, 0, h, hex(0xffb3cf), hex(0xff5fa2));
                     musicNote(cr, w * 0.5, h * 0.5, h * 0.3, {1, 1, 1, 0.95}, true);
                     sparkle(cr, w * 0.86, h * 0.2, 16);
                     sparkle(cr, w * 0.14, h * 0.3, 12);
                 });
    cat.addFrame("favorite", "favorite_btn_go.png", 300, 104, "button to the song list (\"ImgBtn_Go\"); caption laid on top",
                 [=](cairo_t* cr, double w, double h) { button(cr, w, h, green); });
    cat.addFrame("favorite", "favorite_text_go.png", 240, 64, "caption \"Find Songs\" (English)",
                 [=](cairo_t* cr, double w, double h) { caption(cr, "Find Songs", w, h, 40, darker(green, 0.45)); });
    cat.addFrame("favorite", "favorite_text_content.png", 620, 110,
                 "\"No favourite songs yet. Tap the heart on a song to add it here.\" (English)",
                 [](cairo_t* cr, double w, double h) {
                     caption(cr, "No favourite songs yet.", w, h * 0.55, 40, hex(0x3a2a88));
                     cairo_save(cr);
                     // caption() takes a box size but no position, so the origin is moved down by
                     // half the height to place the second line. The restore keeps that shift from
                     // reaching later drawing.
                     cairo_translate(cr, 0, h * 0.5);
                     caption(cr, "Tap the heart on a song to add it here.", w, h * 0.5, 30, hex(0x3a2a88));
                     cairo_restore(cr);
                 });

    // star-unlock pop-up
    cat.addFrame("starunlock", "starunlock_btn_ok.png", 280, 104, "OK button (\"btn_ok\")",
                 [=](cairo_t* cr, double w, double h) { button(cr, w, h, green, "OK"); });
    cat.addFrame("starunlock", "starunlock_text_title.png", 600, 90, "title \"New Songs Unlocked!\"",
                 [](cairo_t* cr, double w, double h) {
                     TextStyle st;
                     st.size = 54;
                     st.fill = hex(0xfff59a);
                     st.fillBottom = hex(0xffa62b);
                     st.outline = hex(0x5a2fc9);
                     st.outlineWidth = 5;
                     st.shadow = {0, 0, 0, 0.4};
                     st.shadowDy = 4;
                     // The width handed over is w - 10, which keeps 5 units free on both sides, as
                     // much as the outline is wide.
                     drawText(cr, "New Songs Unlocked!", w / 2, h / 2, w - 10, st);
                 });
    cat.addFrame("starunlock", "starunlock_img_stars.png", 300, 110, "three stars above the title",
                 [](cairo_t* cr, double w, double h) {
                     // With w = 300 the centres are at 60, 150 and 240. Sizes of 34, 48 and 34
                     // leave 8 units between neighbours, since 60 + 34 = 94 and 150 - 48 = 102.
                     // The larger middle star also sits higher, which gives the row its arch.
                     starIcon(cr, w * 0.2, h * 0.6, 34, true);
                     starIcon(cr, w * 0.5, h * 0.42, 48, true);
                     starIcon(cr, w * 0.8, h * 0.6, 34, true);
                 });
}

} // namespace artgen
