// Full-screen backgrounds and the big country pictures: files of their own, loaded by name.
#include "tools/artgen/Catalogue.h"
#include "tools/artgen/Motifs.h"

#include <cmath>
#include <string>

namespace artgen {

namespace {

// The menu backdrop: a violet gradient with soft bokeh and drifting notes.
void menuBackdrop(cairo_t* cr, double w, double h, unsigned top, unsigned bottom, unsigned seed)
{
    // The gradient fills the whole canvas first, and the bokeh and notes are then drawn
    // translucently over it.
    fillVertical(cr, [=](cairo_t* c) { cairo_rectangle(c, 0, 0, w, h); }, 0, h, hex(top), hex(bottom));
    unsigned s = seed;
    // A small linear congruential generator: unsigned overflow wraps, the low 8 bits are dropped
    // and the other 24 are divided by 2^24, giving values from 0 up to but not including 1. Seed 7
    // first yields about 0.239, so the first circle sits near x = 172 on a 720 wide canvas. The
    // state is captured by reference, so adding, removing or reordering a call shifts everything
    // drawn after it.
    auto rnd = [&s]() {
        s = s * 1664525u + 1013904223u;
        return (s >> 8) / 16777216.0;
    };
    for (int i = 0; i < 26; ++i) {
        const double x = rnd() * w, y = rnd() * h, r = 20 + rnd() * 90;
        // The path and the gradient share one centre and radius, so the glow reaches zero alpha
        // right at the circle's rim and shows no hard edge. The centre alpha lies between 0.04 and
        // 0.2.
        fillRadial(cr, [=](cairo_t* c) { circle(c, x, y, r); }, x, y, r, {1, 1, 1, 0.16 * rnd() + 0.04}, {1, 1, 1, 0});
    }
    for (int i = 0; i < 12; ++i) {
        const double x = rnd() * w, y = rnd() * h, size = 30 + rnd() * 40;
        cairo_save(cr);
        cairo_translate(cr, x, y);
        // The tilt stays within 0.4 radians either way. Moving the origin to the note first makes
        // it turn about its own position, and the save and restore stop the transforms from adding
        // up.
        cairo_rotate(cr, (rnd() - 0.5) * 0.8);
        musicNote(cr, 0, 0, size, {1, 1, 1, 0.1 + rnd() * 0.1}, i % 3 == 0);
        cairo_restore(cr);
    }
}

void mapBackdrop(cairo_t* cr, double w, double h)
{
    fillVertical(cr, [=](cairo_t* c) { cairo_rectangle(c, 0, 0, w, h); }, 0, h, hex(0x4cc3f0), hex(0x2a7fd8));
    for (int i = 0; i < 40; ++i) {
        // Rows are evenly spaced while x steps by 137 and wraps at the width: 0, 137, ... 685,
        // then 102. This scatters the waves without random numbers.
        const double y = h * (i + 0.5) / 40, x = std::fmod(i * 137.0, w);
        strokePath(cr, [=](cairo_t* c) {
            cairo_move_to(c, x, y);
            cairo_curve_to(c, x + 12, y - 6, x + 24, y - 6, x + 36, y);
        }, 3, {1, 1, 1, 0.25});
    }
    // islands under the four country cards, joined by a dotted route
    const double spots[4][2] = {{0.3, 0.8}, {0.7, 0.62}, {0.3, 0.43}, {0.7, 0.25}};
    for (int i = 0; i < 4; ++i) {
        const double x = spots[i][0] * w, y = spots[i][1] * h;
        // The sand goes down first; the smaller green ellipse, 10 pixels higher, leaves it visible
        // as a beach along the lower side.
        fillSolid(cr, [=](cairo_t* c) { ellipse(c, x, y + 70, 190, 80); }, hex(0xf7e3a6));
        fillSolid(cr, [=](cairo_t* c) { ellipse(c, x, y + 60, 170, 66); }, mix(hex(0x7fd37a), countryColor(i + 1), 0.3));
    }
    // The dash pattern is part of the cairo state, so it is set inside a save and restore to keep
    // it off later strokes.
    cairo_save(cr);
    const double dash[] = {2, 22};
    cairo_set_dash(cr, dash, 2, 0);
    strokePath(cr, [=](cairo_t* c) {
        cairo_move_to(c, spots[0][0] * w, spots[0][1] * h);
        for (int i = 1; i < 4; ++i) {
            const double x0 = spots[i - 1][0] * w, y0 = spots[i - 1][1] * h, x1 = spots[i][0] * w, y1 = spots[i][1] * h;
            // Both control points lie at the middle height, one above each end, so each leg leaves
            // and arrives vertically and the legs join without a kink.
            cairo_curve_to(c, x0, (y0 + y1) / 2, x1, (y0 + y1) / 2, x1, y1);
        }
    }, 10, {1, 1, 1, 0.85});
    cairo_restore(cr);
}

} // namespace

void addScenePictures(Catalogue& cat)
{
    for (int country = 1; country <= 4; ++country) {
        for (int layer = 1; layer <= 3; ++layer) {
            const std::string name = "BgImages/game_bg_" + std::to_string(country) + std::to_string(layer) + ".jpg";
            const char* look[] = {"", "day", "sunset", "dusk"};
            // The lambda copies country and layer because it runs only when main.cpp renders the
            // picture, after these loops have ended. The file name holds country then layer, both
            // from 1, while scenery gets the layer from 0: game_bg_23.jpg is country 2 with
            // variant 2.
            cat.addFile("bg", name, 720, 1280,
                        std::string("play background of ") + countryName(country) + ", layer " + std::to_string(layer) + " (" + look[layer] +
                            "); each star fades one layer out",
                        [=](cairo_t* cr, double w, double h) { scenery(cr, country, w, h, layer - 1); });
        }
    }
    cat.addFile("bg", "BgImages/menu_bg.jpg", 720, 1280, "background of the menu scenes (\"Img_Bg\")",
                [](cairo_t* cr, double w, double h) { menuBackdrop(cr, w, h, 0x6b4cf0, 0xb46ff0, 7); });
    cat.addFile("bg", "BgImages/reward_bg.jpg", 720, 1280, "background of the result screens",
                [](cairo_t* cr, double w, double h) {
                    menuBackdrop(cr, w, h, 0x4a36c9, 0xe86fb3, 11);
                    lightRays(cr, w, w, {1, 0.9, 0.6, 0.25}, 18);
                });
    cat.addFile("bg", "BgImages/launch_bg.jpg", 720, 1280, "background of the loading and download screens",
                [](cairo_t* cr, double w, double h) { menuBackdrop(cr, w, h, 0x5236e0, 0xff7eb6, 3); });
    cat.addFile("bg", "BgImages/novice_bg.jpg", 720, 1280, "background of the first-run screen",
                [](cairo_t* cr, double w, double h) { menuBackdrop(cr, w, h, 0x2f2a7a, 0x8a4fd8, 5); });
    // These centres are the spots table of mapBackdrop multiplied by 720 x 1280 and rounded, so
    // 0.62 * 1280 = 793.6 reads 794. Change both together.
    cat.addFile("bg", "BgImages/map_bg.jpg", 720, 1280,
                "world map sea with four islands for the country cards, centred at (216, 1024), (504, 794), (216, 550), (504, 320) "
                "from the top-left",
                mapBackdrop);
    for (int country = 1; country <= 4; ++country) {
        cat.addFile("country", "Images/main_img_country" + std::to_string(country) + ".jpg", 720, 659,
                    std::string("country row of the song list: ") + countryName(country),
                    [=](cairo_t* cr, double w, double h) { scenery(cr, country, w, h, 0); });
        cat.addFile("country", "Images/animaltile_img_country" + std::to_string(country) + ".jpg", 720, 640,
                    std::string("animal collection backdrop: ") + countryName(country),
                    [=](cairo_t* cr, double w, double h) { scenery(cr, country, w, h, 1); });
    }
}

} // namespace artgen
