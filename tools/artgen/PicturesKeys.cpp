// Pictures of the key and gamepad settings: the settings bar's keyboard button, the column key
// caps, the frame round the button a gamepad has in focus, and the pad's hint of each column on
// the play field. Captions are labels on top.
#include "tools/artgen/Catalogue.h"
#include "tools/artgen/Motifs.h"

#include <algorithm>
#include <string>

namespace artgen {

namespace {

// A small keyboard: a white board with three rows of dark keys and a space bar.
void keyboard(cairo_t* cr, double cx, double cy, double size)
{
    const double w = size, h = size * 0.62, x = cx - w / 2, y = cy - h / 2;
    fillSolid(
        cr, [=](cairo_t* c) { roundedRect(c, x, y, w, h, h * 0.14); }, hex(0xffffff));
    const Rgba key = hex(palette::kInk);
    const double gap = w * 0.05, kw = (w - gap * 6) / 5, kh = (h - gap * 5) / 4;
    for (int row = 0; row < 3; ++row) {
        for (int col = 0; col < 5; ++col) {
            const double kx = x + gap + col * (kw + gap), ky = y + gap + row * (kh + gap);
            fillSolid(
                cr, [=](cairo_t* c) { roundedRect(c, kx, ky, kw, kh, kh * 0.25); }, key);
        }
    }
    const double by = y + gap + 3 * (kh + gap);
    fillSolid(
        cr, [=](cairo_t* c) { roundedRect(c, x + gap + kw + gap, by, kw * 3 + gap * 2, kh, kh * 0.25); }, key);
}

// Where column 0-3 sits on a pad, the d-pad and the face buttons alike: left, down, up, right
// (y grows downwards).
constexpr double kPadPlaces[4][2] = {{-1, 0}, {0, 1}, {0, -1}, {1, 0}};

// A column's pad hint: the d-pad with the arm that plays it lit, and the four face buttons in
// their diamond with the one in the same place lit. No letters: makes of pad name them apart.
void padColumn(cairo_t* cr, double w, double h, int column)
{
    // Amber on dark ink, rimmed white: it reads over the light sky and the dark tiles alike.
    const Rgba ink = hex(palette::kInk), lit = hex(0xffa000), rim = {1, 1, 1, 1};
    const double cy = h / 2;
    // The d-pad: a cross of four arms round a centre square.
    const double dx = w * 0.27, half = h * 0.15, reach = h * 0.44;
    const auto arm = [=](cairo_t* c, int place, double grow) {
        const double ax = kPadPlaces[place][0], ay = kPadPlaces[place][1];
        const double x0 = dx + (ax == 0 ? -half : std::min(0.0, ax * reach)), y0 = cy + (ay == 0 ? -half : std::min(0.0, ay * reach));
        const double aw = ax == 0 ? half * 2 : reach, ah = ay == 0 ? half * 2 : reach;
        roundedRect(c, x0 - grow, y0 - grow, aw + grow * 2, ah + grow * 2, half * 0.5 + grow);
    };
    for (int place = 0; place < 4; ++place)
        fillSolid(cr, [=](cairo_t* c) { arm(c, place, 3); }, rim);
    for (int place = 0; place < 4; ++place)
        fillSolid(cr, [=](cairo_t* c) { arm(c, place, 0); }, place == column ? lit : ink);
    // The face buttons.
    const double fx = w * 0.73, r = h * 0.14, spread = h * 0.29;
    for (int place = 0; place < 4; ++place) {
        const double bx = fx + kPadPlaces[place][0] * spread, by = cy + kPadPlaces[place][1] * spread;
        fillSolid(cr, [=](cairo_t* c) { circle(c, bx, by, r + 3); }, rim);
        fillSolid(cr, [=](cairo_t* c) { circle(c, bx, by, r); }, place == column ? lit : ink);
    }
}

} // namespace

void addKeyPictures(Catalogue& cat)
{
    const Rgba purple = hex(palette::kPurple), blue = hex(palette::kBlue), yellow = hex(palette::kYellow);
    cat.addFrame("setting", "setting_btn_keys.png", 88, 88, "round button opening the column keys (\"ImgBtn_Keys\")",
                 [=](cairo_t* cr, double w, double h) {
                     roundButton(cr, w, h, purple, Icon::None);
                     keyboard(cr, w / 2, h * 0.46, w * 0.52);
                 });
    cat.addFrame("setting", "keys_img_cap.png", 156, 200, "key cap of a column (\"ImgBtn_Column%d\")",
                 [](cairo_t* cr, double w, double h) { card(cr, 6, 5, w - 12, h - 14, 26, hex(0xffffff), hex(0xe4dcff), 4); });
    cat.addFrame("setting", "keys_img_cap_wait.png", 156, 200, "key cap of the column waiting for its new key",
                 [=](cairo_t* cr, double w, double h) { card(cr, 6, 5, w - 12, h - 14, 26, lighter(yellow, 0.5), yellow, 4); });
    cat.addFrame("setting", "keys_btn_reset.png", 360, 104, "button putting back D F J K (\"ImgBtn_Reset\")",
                 [=](cairo_t* cr, double w, double h) { button(cr, w, h, blue); });
    // Nine-sliced round whatever button the pad is on, on every screen.
    cat.addFrame("common", "base_img_focus.png", 64, 64, "frame round the button a gamepad has in focus (nine-slice, insets 24)",
                 [=](cairo_t* cr, double w, double h) {
                     strokePath(
                         cr, [=](cairo_t* c) { roundedRect(c, 4, 4, w - 8, h - 8, 20); }, 7, hex(palette::kInk));
                     strokePath(
                         cr, [=](cairo_t* c) { roundedRect(c, 4, 4, w - 8, h - 8, 20); }, 4, yellow);
                 });
    static const char* kArms[] = {"left", "down", "up", "right"};
    static const char* kFaces[] = {"left", "bottom", "top", "right"};
    for (int column = 0; column < 4; ++column) {
        cat.addFrame("common", "base_img_pad_column" + std::to_string(column + 1) + ".png", 150, 72,
                     std::string("gamepad hint under column ") + std::to_string(column + 1) + " before the start and under the key caps (\"Img_PadColumn" +
                         std::to_string(column + 1) + "\"): the d-pad's " + kArms[column] + " arm and the " + kFaces[column] +
                         " face button lit",
                     [=](cairo_t* cr, double w, double h) { padColumn(cr, w, h, column); });
    }
}

} // namespace artgen
