// Pictures of the desktop host's stand-ins for the Java half: simulated ad creatives, the ad
// overlay's close button, badge and countdown, the banner and the consent dialog.
#include "tools/artgen/Catalogue.h"
#include "tools/artgen/Motifs.h"

#include <string>

namespace artgen {

namespace {

// Registers the ad pictures in the catalogue under one group name. Each addFrame call passes a
// file name, a size, a description and a callback that paints with the cairo context, width and
// height it receives. The three full-screen adverts share creative(), fed from a small table; the
// others are painted by lambdas built from the canvas and motif helpers. Callbacks capture by
// value, so they don't depend on locals of addAdPictures still existing.
const char* kAd = "ad";

// The text pointers refer to string literals, which last for the whole program, so a copy held by
// a callback stays valid.
struct Creative {
    const char* title;
    const char* line;
    unsigned top, bottom;
    int country;
    int animal;
};

// A made-up advert: a scene, a mascot, a title and an install button.
void creative(cairo_t* cr, double w, double h, const Creative& c)
{
    fillVertical(cr, [=](cairo_t* k) { roundedRect(k, 0, 0, w, h, 40); }, 0, h, hex(c.top), hex(c.bottom));
    cairo_save(cr);
    // The window is clipped before the origin moves, so its path is in picture coordinates. At 640
    // x 768 it is 592 wide and about 430 high, from (24, 24).
    roundedRect(cr, 24, 24, w - 48, h * 0.56, 30);
    cairo_clip(cr);
    cairo_translate(cr, 24, 24);
    scenery(cr, c.country, w - 48, h * 0.56, 1);
    // Ends the clip and the shift; without this the mascot and texts would be cut to the scene
    // window.
    cairo_restore(cr);
    cairo_save(cr);
    // Centres the 260-pixel mascot: it spans y 230 to 490 at full size, so its feet may pass the
    // scene's lower edge at 454.
    cairo_translate(cr, w * 0.5 - 130, h * 0.3);
    animalFull(cr, c.animal, 260, 260);
    cairo_restore(cr);
    caption(cr, c.title, w, h * 1.38, 64, darker(hex(c.bottom), 0.45));
    TextStyle st;
    st.size = 30;
    st.fill = {1, 1, 1, 0.92};
    drawText(cr, c.line, w / 2, h * 0.8, w - 60, st);
    cairo_save(cr);
    // The button draws from its own origin, so the shift centres it: 320 - 150 = 170, and it ends
    // at y 753 of 768.
    cairo_translate(cr, w / 2 - 150, h * 0.85);
    button(cr, 300, 100, hex(palette::kGreen), "Install");
    cairo_restore(cr);
}

} // namespace

void addAdPictures(Catalogue& cat)
{
    const Creative creatives[] = {{"Puzzle Garden", "Grow flowers, match petals, relax.", 0x7fd37a, 0x1f9e6a, 4, 3},
                                  {"Star Racer", "Race the comets across the galaxy!", 0x6a8cff, 0x3a2fc9, 1, 6},
                                  {"Cookie Town", "Bake, serve and build your sweet town.", 0xffb36b, 0xe0577a, 3, 7}};
    for (int i = 1; i <= 3; ++i) {
        // A copy per pass gives each callback its own advert instead of a reference into the local
        // table.
        const Creative c = creatives[i - 1];
        cat.addFrame(kAd, "ad_img_creative_" + std::to_string(i) + ".png", 640, 768,
                     std::string("simulated full-screen ad ") + std::to_string(i) + ": \"" + c.title + "\" (desktop host)",
                     [=](cairo_t* cr, double w, double h) { creative(cr, w, h, c); });
    }
    cat.addFrame(kAd, "ad_img_banner.png", 720, 112, "simulated banner ad (desktop host)",
                 [](cairo_t* cr, double w, double h) {
                     fillVertical(cr, [=](cairo_t* c) { cairo_rectangle(c, 0, 0, w, h); }, 0, h, hex(0xffffff), hex(0xe9e2ff));
                     fillSolid(cr, [=](cairo_t* c) { cairo_rectangle(c, 0, 0, w, 3); }, hex(0xc9bde6));
                     cairo_save(cr);
                     cairo_translate(cr, 16, 8);
                     animalFull(cr, 2, 96, 96);
                     cairo_restore(cr);
                     TextStyle st;
                     st.size = 32;
                     st.fill = hex(palette::kInk);
                     // The text area runs from x 151 to 511, between the cat, which ends at 112,
                     // and the button, which starts at 530.
                     drawText(cr, "Cat Cafe - play free now", w * 0.46, h / 2, w * 0.5, st);
                     cairo_save(cr);
                     cairo_translate(cr, w - 190, 16);
                     button(cr, 170, 80, hex(palette::kGreen), "Get");
                     cairo_restore(cr);
                 });
    cat.addFrame(kAd, "ad_btn_close.png", 88, 88, "close button of the ad overlay (\"ImgBtn_AdClose\")",
                 [](cairo_t* cr, double w, double h) { roundButton(cr, w, h, hex(0x5a5670), Icon::Close); });
    cat.addFrame(kAd, "ad_img_badge.png", 84, 44, "\"AD\" badge in a corner of a simulated ad",
                 [](cairo_t* cr, double w, double h) {
                     fillSolid(cr, [=](cairo_t* c) { roundedRect(c, 2, 2, w - 4, h - 4, 10); }, hex(0xffc928));
                     TextStyle st;
                     st.size = 28;
                     st.fill = hex(palette::kInk);
                     drawText(cr, "AD", w / 2, h / 2, w - 8, st);
                 });
    cat.addFrame(kAd, "ad_img_bar_bg.png", 640, 20, "countdown track of the ad overlay (\"Node_AdCountdown\")",
                 [](cairo_t* cr, double w, double h) { fillSolid(cr, [=](cairo_t* c) { roundedRect(c, 0, 0, w, h, h / 2); }, {1, 1, 1, 0.25}); });
    cat.addFrame(kAd, "ad_img_bar.png", 640, 20, "countdown fill of the ad overlay",
                 [](cairo_t* cr, double w, double h) {
                     // The same frame size as the track with a 2-pixel inset, so the track stays
                     // visible as a thin border around the fill.
                     fillVertical(cr, [=](cairo_t* c) { roundedRect(c, 2, 2, w - 4, h - 4, (h - 4) / 2); }, 0, h, hex(0xfff07a), hex(0xff9d2e));
                 });
    cat.addFrame(kAd, "ad_img_reward.png", 300, 64, "\"Reward after the video\" note (desktop host)",
                 [](cairo_t* cr, double w, double h) {
                     fillSolid(cr, [=](cairo_t* c) { roundedRect(c, 2, 4, w - 4, h - 8, (h - 8) / 2); }, {0, 0, 0, 0.5});
                     icon(cr, Icon::Gift, 36, h / 2, 36, hex(palette::kPink));
                     TextStyle st;
                     st.size = 26;
                     // The text area runs from x 60 to 276; the gift icon, 36 wide around x 36,
                     // ends at 54.
                     drawText(cr, "Reward after the video", w * 0.56, h / 2, w - 84, st);
                 });
    // The stretched middle starts at 140 / 2 - 5 = 65. The rounded corners end at 8 + 32 = 40,
    // inside the fixed borders, so stretching doesn't distort them.
    cat.addFrame(kAd, "ad_img_consent_bg.png", 140, 140, "consent dialog panel (desktop host): nine-slice (w/2-5, h/2-5, 10, 10)",
                 [](cairo_t* cr, double w, double h) { card(cr, 8, 6, w - 16, h - 16, 32, hex(0xffffff), hex(0xf4f0ff), 0); });
    cat.addFrame(kAd, "ad_img_consent_icon.png", 120, 120, "shield at the top of the consent dialog",
                 [](cairo_t* cr, double w, double h) {
                     glossyPanel(cr, 8, 8, w - 16, h - 20, 34, hex(palette::kBlue));
                     icon(cr, Icon::Shield, w / 2, h * 0.44, w * 0.55);
                 });
}

} // namespace artgen
