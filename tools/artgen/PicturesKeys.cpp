// Pictures of the key and gamepad settings: the settings bar's keyboard button, the column key
// caps, and the frame round the button a gamepad has in focus. Captions are labels on top.
#include "tools/artgen/Catalogue.h"
#include "tools/artgen/Motifs.h"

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
}

} // namespace artgen
