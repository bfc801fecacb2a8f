// Pictures of the timing rows in the settings, the calibration screen and the result's timing
// line: captions are labels laid on top in every language.
#include "tools/artgen/Catalogue.h"
#include "tools/artgen/Motifs.h"

namespace artgen {

namespace {

// A round button with a bar, or a cross of two bars, in white.
void stepButton(cairo_t* cr, double w, double h, const Rgba& color, bool plus)
{
    // The button is drawn without an icon of its own and the bars are laid over it afterwards.
    roundButton(cr, w, h, color, Icon::None);
    // Both measures follow the width: a 64 pixel button gets a bar about 23 long and 7 thick. Half
    // the thickness as corner radius rounds the ends fully.
    const double bar = w * 0.36, thick = w * 0.11;
    const Rgba white = hex(0xffffff);
    fillSolid(cr, [=](cairo_t* c) { roundedRect(c, w / 2 - bar / 2, h * 0.46 - thick / 2, bar, thick, thick / 2); }, white);
    // The upright bar is the first one with its sides swapped about the same centre, at 0.46 of
    // the height, and in the same white, so the cross shows no seam.
    if (plus)
        fillSolid(cr, [=](cairo_t* c) { roundedRect(c, w / 2 - thick / 2, h * 0.46 - bar / 2, thick, bar, thick / 2); }, white);
}

} // namespace

// Registers the frames of the timing atlas. The drawing lambdas run later, when the atlas is
// rendered, so they keep copies of the colours and table values.
void addTimingPictures(Catalogue& cat)
{
    const Rgba green = hex(palette::kGreen), purple = hex(palette::kPurple), blue = hex(palette::kBlue);
    const char* kT = "timing";
    cat.addFrame(kT, "timing_img_cell.png", 660, 96, "row of the timing settings (\"Img_Cell\")",
                 [](cairo_t* cr, double w, double h) { card(cr, 6, 5, w - 12, h - 14, 28, hex(0xffffff), hex(0xf1eaff), 0); });
    cat.addFrame(kT, "timing_btn_minus.png", 64, 64, "smaller offset (\"ImgBtn_AudioMinus\", \"ImgBtn_VisualMinus\")",
                 [=](cairo_t* cr, double w, double h) { stepButton(cr, w, h, purple, false); });
    cat.addFrame(kT, "timing_btn_plus.png", 64, 64, "larger offset (\"ImgBtn_AudioPlus\", \"ImgBtn_VisualPlus\")",
                 [=](cairo_t* cr, double w, double h) { stepButton(cr, w, h, purple, true); });
    // The file names are spelled out here, so unlike the numbered rows of the settings the entries
    // can be reordered without changing any picture.
    const struct {
        const char* name;
        const char* what;
        Icon ic;
        unsigned color;
    } icons[] = {{"timing_img_icon_audio.png", "icon of the audio offset row", Icon::Note, palette::kOrange},
                 {"timing_img_icon_visual.png", "icon of the visual offset row", Icon::Tile, palette::kTeal},
                 {"timing_img_icon_calibrate.png", "icon of the calibration row", Icon::Play, palette::kPink}};
    for (const auto& i : icons) {
        const Icon ic = i.ic;
        const Rgba col = hex(i.color);
        cat.addFrame(kT, i.name, 72, 72, i.what, [=](cairo_t* cr, double w, double h) {
            // The same panel geometry as the 72 pixel comfort icons in the settings pictures; keep
            // them equal if the rows are to match.
            glossyPanel(cr, 4, 4, w - 8, h - 10, 20, col);
            icon(cr, ic, w / 2, h * 0.45, w * 0.5);
        });
    }
    cat.addFrame(kT, "timing_btn_apply.png", 150, 52, "apply the run's timing to the visual offset (\"ImgBtn_Apply\")",
                 [=](cairo_t* cr, double w, double h) { button(cr, w, h, green); });
    cat.addFrame(kT, "timing_btn_start.png", 320, 104, "start the calibration clicks (\"ImgBtn_Start\")",
                 [=](cairo_t* cr, double w, double h) { button(cr, w, h, green); });
    // Same size as the start button, so one can take the other's place without moving the layout.
    cat.addFrame(kT, "timing_btn_save.png", 320, 104, "keep the calibrated audio offset (\"ImgBtn_Save\")",
                 [=](cairo_t* cr, double w, double h) { button(cr, w, h, blue); });
    cat.addFrame(kT, "timing_img_ring.png", 340, 340, "ring round the calibration's tap count (\"Img_Ring\")",
                 [=](cairo_t* cr, double w, double h) {
                     // The disc is translucent, from alpha 0.25 in the middle to 0.45 at the rim,
                     // so what lies behind shows through. Its radius of 156.4 leaves 13.6 pixels
                     // clear to the frame's edge.
                     fillRadial(cr, [=](cairo_t* c) { circle(c, w / 2, h / 2, w * 0.46); }, w / 2, h / 2, w * 0.46,
                                withAlpha(lighter(purple, 0.5), 0.25), withAlpha(purple, 0.45));
                     // Drawn after the disc so that the ring lies on top of its outer part.
                     ring(cr, w / 2, h / 2, w * 0.44, w * 0.04, lighter(purple, 0.6), lighter(purple, 0.2));
                 });
}

} // namespace artgen
