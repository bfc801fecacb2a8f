// The play scene's pictures (tiles, heads, claws, stars, the pitch line, the bonus round) and
// the relive pop-up's.
#include "tools/artgen/Catalogue.h"
#include "tools/artgen/Motifs.h"

#include <cmath>
#include <string>

namespace artgen {

namespace {

// Registers the pictures of the "game" and "relive" atlases with a Catalogue, each as a name, a
// size, a description and a painting callback. addGamePictures is the entry point: it first adds
// the colour-blind-safe tiles, then loops over tile colours, animal heads and countries, adds the
// single pictures, and ends with the relive pop-up. The functions before it hold the drawings that
// are long or used by several frames. Callbacks capture loop values by copy and paint from back to
// front. Tile drawings depend on their quoted nine-slice: corners and ornaments have to lie in the
// end caps, and what crosses the stretched rows must look the same all along.
const char* kGame = "game";
// Used for the block at the end of addGamePictures, whose pictures go to a separate atlas.
const char* kRelive = "relive";

// A tile body: rounded gradient with a lit top edge and a darker foot, kept inside the caps.
void tileBody(cairo_t* cr, double w, double h, const Rgba& base, double top, double foot)
{
    // Inset by 1 on each side with a radius of 16, so the corners end at 17 from the top and
    // bottom. The caps quoted for these tiles are at least 20 high, which keeps the rounding out
    // of the stretched rows.
    auto body = [=](cairo_t* c) { roundedRect(c, 1, 1, w - 2, h - 2, 16); };
    // The dark layer covers the full body; what the lighter face leaves uncovered at the bottom
    // becomes the foot.
    fillSolid(cr, body, darker(base, 0.35));
    // foot is not a height in pixels: the face is shortened by 0.3 of it, so 8 gives a foot of 2.4
    // and 6 gives 1.8.
    auto face = [=](cairo_t* c) { roundedRect(c, 1, 1, w - 2, h - 2 - foot * 0.3, 16); };
    fillVertical(cr, face, 0, h, lighter(base, top), darker(base, 0.08));
    // The lit edge occupies rows 6 to 16, inside a top cap of 20, so it keeps its thickness when
    // the tile is stretched.
    fillVertical(cr, [=](cairo_t* c) { roundedRect(c, 8, 6, w - 16, 10, 5); }, 6, 16, {1, 1, 1, 0.45}, {1, 1, 1, 0.05});
    // A streak down the left side, from row 18 to row 298 of 320. It has the same width along its
    // length, so stretching only makes it longer. The height must be above 40 or the streak has no
    // length.
    fillSolid(cr, [=](cairo_t* c) { roundedRect(c, 6, 18, 5, h - 40, 2.5); }, {1, 1, 1, 0.16});
}

// Draws one judgement word, with top and bottom as packed RGB values for the text gradient. Size,
// outline and shadow offset are fractions of h: at 96 they are about 59.5, 5.8 and 4.8. Words
// drawn in frames of equal height therefore match in style.
void judgement(cairo_t* cr, double w, double h, const std::string& word, unsigned top, unsigned bottom)
{
    TextStyle st;
    st.size = h * 0.62;
    st.fill = hex(top);
    st.fillBottom = hex(bottom);
    st.outline = {1, 1, 1, 1};
    st.outlineWidth = h * 0.06;
    st.shadow = {0.1, 0.05, 0.3, 0.5};
    st.shadowDy = h * 0.05;
    st.italic = true;
    // The width passed with the text is w - 10, 320 of 330, which keeps a margin for the outline.
    drawText(cr, word, w / 2, h / 2, w - 10, st);
}

// Draws the floating ornament for a country number. Numbers 1 to 3 have their own case, and 4
// takes the default branch, as would a number outside the range, so a fifth country shows blossoms
// until it gets a case.
void effectShape(cairo_t* cr, int country, double w, double h)
{
    // The radius of 0.42 of the width, about 40 of 96, leaves nearly 8 free around the shape.
    const double cx = w / 2, cy = h / 2, r = w * 0.42;
    switch (country) {
    case 1:
        // The glow is built on a star of 0.7 of the radius and painted first, so the full-size
        // star lies over its core and the light shows around it.
        glow(cr, [=](cairo_t* c) { star(c, cx, cy, r * 0.7, r * 0.3); }, r * 0.3, {0.7, 0.85, 1, 0.9});
        fillVertical(cr, [=](cairo_t* c) { star(c, cx, cy, r, r * 0.42); }, cy - r, cy + r, hex(0xffffff), hex(0x9cc8ff));
        break;
    case 2:
        // Two curves join the lower left tip to the upper right one, the first bulging up and to
        // the left, the second down and to the right; y grows downwards in cairo.
        fillVertical(cr, [=](cairo_t* c) {
            cairo_move_to(c, cx - r * 0.9, cy + r * 0.9);
            cairo_curve_to(c, cx - r, cy - r * 0.2, cx + r * 0.1, cy - r * 1.0, cx + r * 0.9, cy - r * 0.9);
            cairo_curve_to(c, cx + r * 0.9, cy + r * 0.1, cx + r * 0.1, cy + r * 0.9, cx - r * 0.9, cy + r * 0.9);
            cairo_close_path(c);
        }, cy - r, cy + r, hex(0x9cf07a), hex(0x1fa35a));
        // The vein runs between the same tips but stops at 0.85 of the radius instead of 0.9, so
        // that it does not poke out of the leaf.
        strokePath(cr, [=](cairo_t* c) {
            cairo_move_to(c, cx - r * 0.85, cy + r * 0.85);
            cairo_curve_to(c, cx - r * 0.2, cy + r * 0.1, cx + r * 0.3, cy - r * 0.4, cx + r * 0.85, cy - r * 0.85);
        }, r * 0.06, {1, 1, 1, 0.6});
        break;
    case 3:
        // Eight petals in steps of 45 degrees. Each is drawn pointing up from the origin and
        // turned into place; save and restore undo the turn, so the angles do not add up.
        for (int i = 0; i < 8; ++i) {
            cairo_save(cr);
            cairo_translate(cr, cx, cy);
            cairo_rotate(cr, i * M_PI / 4);
            // The ellipse spans from -r to -0.1 r. Its gradient lives in the turned coordinates,
            // so each petal is pale at the tip and darker towards the centre, whichever way it
            // points.
            fillVertical(cr, [=](cairo_t* c) { ellipse(c, 0, -r * 0.55, r * 0.22, r * 0.45); }, -r, 0, hex(0xffe3f0), hex(0xff8fc0));
            cairo_restore(cr);
        }
        // Painted last to hide the inner ends of the petals, which stop at 0.1 of the radius and
        // so lie under this disc of 0.22.
        fillSolid(cr, [=](cairo_t* c) { circle(c, cx, cy, r * 0.22); }, hex(0xffd34d));
        break;
    default:
        // Five petals, 72 degrees apart, with the same save, turn and restore as the lotus.
        for (int i = 0; i < 5; ++i) {
            cairo_save(cr);
            cairo_translate(cr, cx, cy);
            cairo_rotate(cr, i * 2 * M_PI / 5);
            fillVertical(cr, [=](cairo_t* c) {
                cairo_move_to(c, 0, 0);
                cairo_curve_to(c, -r * 0.5, -r * 0.3, -r * 0.4, -r * 0.9, -r * 0.08, -r);
                // This point lies at 0.86 of the radius between two tips at the full radius, which
                // makes the small notch in the petal's end.
                cairo_line_to(c, 0, -r * 0.86);
                cairo_line_to(c, r * 0.08, -r);
                cairo_curve_to(c, r * 0.4, -r * 0.9, r * 0.5, -r * 0.3, 0, 0);
                cairo_close_path(c);
            }, -r, 0, hex(0xffd6e6), hex(0xff9cc2));
            cairo_restore(cr);
        }
        fillSolid(cr, [=](cairo_t* c) { circle(c, cx, cy, r * 0.12); }, hex(0xffe066));
        break;
    }
}

// Paints the hand from path functions for its parts. A single thick outline goes round the joined
// shape first; the fills then cover its inner half, so no outline is left between the parts.
void hand(cairo_t* cr, double w, double h)
{
    // Index finger up, the other three curled beside it and the thumb laid across them.
    auto finger = [=](cairo_t* c) { roundedRect(c, w * 0.36, h * 0.03, w * 0.2, h * 0.58, w * 0.1); };
    auto palm = [=](cairo_t* c) { roundedRect(c, w * 0.24, h * 0.42, w * 0.6, h * 0.52, w * 0.2); };
    // Returns the path of curled finger i, with 0 at the top. The step of 0.115 of the height is
    // less than the finger's 0.14, so neighbours overlap: at 144 high they start at about 52, 68
    // and 85 and are 20 high.
    auto curled = [=](int i) {
        return [=](cairo_t* c) { roundedRect(c, w * 0.52, h * (0.36 + i * 0.115), w * 0.34, h * 0.14, w * 0.07); };
    };
    auto thumb = [=](cairo_t* c) {
        cairo_save(c);
        // The ellipse is built around the origin, so it turns about its own middle. Path points
        // are transformed as they are added, so restoring the matrix here does not move the thumb,
        // and the caller fills it in unturned coordinates.
        cairo_translate(c, w * 0.36, h * 0.68);
        cairo_rotate(c, -0.55);
        ellipse(c, 0, 0, w * 0.2, h * 0.075);
        cairo_restore(c);
    };
    // Collects the parts into one path, for the shadow and the outline.
    auto all = [=](cairo_t* c) {
        finger(c);
        palm(c);
        for (int i = 0; i < 3; ++i) curled(i)(c);
        thumb(c);
    };
    softShadow(cr, all, 3, 5, 8, {0, 0, 0, 0.35});
    // Half of the 7 wide line falls outside the shape and stays visible. The fingertip starts at
    // about 4.3, so the outer 3.5 just fit in the frame; a thicker line would be cut at the top.
    strokePath(cr, all, 7, hex(0x5a3fd6));
    // The parts share these colours and the gradient range from 0 to h, so two parts have the same
    // tone wherever they meet at the same height.
    const Rgba top = hex(0xfff3e8), bottom = hex(0xffcfae);
    fillVertical(cr, palm, 0, h, top, bottom);
    // The curled fingers go over the palm and get a thin line of their own, since they would
    // otherwise merge with it.
    for (int i = 0; i < 3; ++i) {
        fillVertical(cr, curled(i), 0, h, top, bottom);
        strokePath(cr, curled(i), 2, hex(0xe0a07e));
    }
    // Follows the curled fingers because it overlaps them by about 5: it reaches to 67 while they
    // begin at 62. It has no line of its own, so it runs smoothly into the palm.
    fillVertical(cr, finger, 0, h, top, bottom);
    // Comes last of the parts, so the thumb lies across the finger and the curled ones.
    fillVertical(cr, thumb, 0, h, top, bottom);
    strokePath(cr, thumb, 2, hex(0xe0a07e));
    // A light patch just below the fingertip, from about 7 to 16 down.
    fillSolid(cr, [=](cairo_t* c) { roundedRect(c, w * 0.4, h * 0.05, w * 0.12, h * 0.06, w * 0.05); }, {1, 1, 1, 0.8});
}

// The colour-blind-safe tiles: flat fills on two luminance levels, light (tap, held part, bonus)
// and middle (hold, start, tapped, missed), each at least 3:1 from the dark field plate and from
// every colour of the other level; tiles of one level are told apart by their pattern instead.
namespace safe {
const unsigned kTap = 0xf4f1e6;
const unsigned kHeld = 0xfff8d6;
// The darkest of the light level. Against the brightest of the middle level, kMissed, the
// luminances are about 0.744 and 0.194, so (0.744 + 0.05) / (0.194 + 0.05) gives about 3.25. That
// is the tightest pair, and darkening this or brightening kMissed soon breaks the 3:1 rule.
const unsigned kBonus = 0xf0e442;
// The four middle colours are close in luminance, so stripes, chevrons, a hollow frame and a cross
// tell their tiles apart.
const unsigned kHold = 0x0072b2;
const unsigned kStart = 0x7b52d3;
const unsigned kTapped = 0x667089;
const unsigned kMissed = 0xd9480f;
// Not a tile fill: it draws the dark rims that set the held part and the coin block apart from the
// plain light tile.
const unsigned kInk = 0x0b0e1c;
} // namespace safe

// Fills a tile with one flat colour. A gradient would spread the tile over several luminances and
// undo the two-level scheme. The corners end at 15 from the edge, inside caps of 20.
void safeBody(cairo_t* cr, double w, double h, unsigned fill)
{
    fillSolid(cr, [=](cairo_t* c) { roundedRect(c, 1, 1, w - 2, h - 2, 14); }, hex(fill));
}

// Adds one set of tiles without colour variants. Normal, held, start and coin block tiles have the
// same size and nine-slice as their coloured counterparts in addGamePictures, so a change of size
// or slice has to be made in both places.
void addSafeTiles(Catalogue& cat)
{
    cat.addFrame(kGame, "game_img_safe_normal.png", 170, 320, "colour-blind-safe tile to tap: plain light body, nine-slice (0, 20, w, h-40)",
                 [](cairo_t* cr, double w, double h) { safeBody(cr, w, h, safe::kTap); });
    cat.addFrame(kGame, "game_img_safe_long.png", 170, 320,
                 "colour-blind-safe tile to hold: blue with three light stripes along it (they survive the stretch), nine-slice (0, 20, w, h-40)",
                 [](cairo_t* cr, double w, double h) {
                     safeBody(cr, w, h, safe::kHold);
                     // The stripes start at 0.14, 0.44 and 0.74 of the width and are 0.12 wide, so
                     // the last ends at 0.86 and the margins match. They run from 8 to h - 8,
                     // through both caps, with no change along the way.
                     for (int i = 0; i < 3; ++i)
                         fillSolid(cr, [=](cairo_t* c) { cairo_rectangle(c, w * (0.14 + i * 0.3), 8, w * 0.12, h - 16); }, hex(0x5aa9dc));
                 });
    cat.addFrame(kGame, "game_img_safe_press.png", 170, 320, "colour-blind-safe held part of a hold tile: light, with a dark rim, nine-slice (0, 20, w, h-45)",
                 [](cairo_t* cr, double w, double h) {
                     safeBody(cr, w, h, safe::kHeld);
                     // The 5 wide line is centred 5 from the edge and covers 2.5 to 7.5, leaving a
                     // thin light border outside it. Its corners end at 16, above the stretched
                     // rows that begin at 20.
                     strokePath(cr, [=](cairo_t* c) { roundedRect(c, 5, 5, w - 10, h - 10, 11); }, 5, hex(safe::kInk));
                 });
    cat.addFrame(kGame, "game_img_safe_start.png", 170, 320, "colour-blind-safe start tile: violet with white chevrons, nine-slice (0, 80, w, h-200)",
                 [](cairo_t* cr, double w, double h) {
                     safeBody(cr, w, h, safe::kStart);
                     for (int i = 0; i < 3; ++i)
                         strokePath(cr, [=](cairo_t* c) {
                             // Gives peaks at 228, 250 and 272 in a tile of 320. The slice
                             // stretches rows 80 to 200, so the chevrons sit in the bottom cap and
                             // keep their angle and spacing, however long the tile gets.
                             const double y = h - 92 + i * 22;
                             cairo_move_to(c, w / 2 - 22, y + 12);
                             cairo_line_to(c, w / 2, y);
                             cairo_line_to(c, w / 2 + 22, y + 12);
                         }, 6, hex(0xffffff));
                 });
    cat.addFrame(kGame, "game_img_safe_tapped.png", 170, 320, "colour-blind-safe tapped tile: slate grey with a hollow light frame, nine-slice (0, 20, w, h-40)",
                 [](cairo_t* cr, double w, double h) {
                     safeBody(cr, w, h, safe::kTapped);
                     // The corners of this frame end at 17 from the edge, 9 of inset plus 8 of
                     // radius, still within the cap of 20.
                     strokePath(cr, [=](cairo_t* c) { roundedRect(c, 9, 9, w - 18, h - 18, 8); }, 3, hex(0xc9cedb));
                 });
    cat.addFrame(kGame, "game_img_safe_missed.png", 170, 320, "mark of a missed tile: vermilion with a white cross (laid over the tile, no blinking needed)",
                 [](cairo_t* cr, double w, double h) {
                     safeBody(cr, w, h, safe::kMissed);
                     strokePath(cr, [=](cairo_t* c) {
                         // The vertical reach also uses w, not h, which makes the cross as high as
                         // it is wide: 42.5 to 127.5 across and 117.5 to 202.5 down at 170 by 320.
                         // The second move starts a separate stroke, so the two bars are not
                         // joined at their ends.
                         cairo_move_to(c, w * 0.25, h * 0.5 - w * 0.25);
                         cairo_line_to(c, w * 0.75, h * 0.5 + w * 0.25);
                         cairo_move_to(c, w * 0.75, h * 0.5 - w * 0.25);
                         cairo_line_to(c, w * 0.25, h * 0.5 + w * 0.25);
                     }, 12, hex(0xffffff));
                 });
    cat.addFrame(kGame, "game_img_coin_block_safe.png", 170, 100, "colour-blind-safe coin block of the bonus round: yellow with a dark rim, nine-slice (0, 20, w, 45)",
                 [](cairo_t* cr, double w, double h) {
                     safeBody(cr, w, h, safe::kBonus);
                     // A line of 6, centred 4 from the edge, covers 1 to 7, so its outside
                     // coincides with the edge of the body.
                     strokePath(cr, [=](cairo_t* c) { roundedRect(c, 4, 4, w - 8, h - 8, 12); }, 6, hex(safe::kInk));
                 });
}

} // namespace

// Fills two atlases in one call: the play scene's frames under kGame, then the pop-up's under
// kRelive.
void addGamePictures(Catalogue& cat)
{
    addSafeTiles(cat);
    // Four frames per colour: start body, normal body, held part and guide line. The colour number
    // ends the file name, so the range here fixes which names exist.
    for (int color = 1; color <= 4; ++color) {
        const Rgba base = tileColor(color);
        const Rgba accent = tileAccent(color);
        cat.addFrame(kGame, "game_img_body_start_" + std::to_string(color) + ".png", 170, 320,
                     "start tile body, colour " + std::to_string(color) + ": nine-slice (0, 80, w, h-200)",
                     [=](cairo_t* cr, double w, double h) {
                         // Mixing the tile colour half and half with purple sets the start tile
                         // apart from an ordinary tile of the same colour.
                         tileBody(cr, w, h, mix(base, hex(palette::kPurple), 0.5), 0.3, 8);
                         glow(cr, [=](cairo_t* c) { roundedRect(c, 10, 10, w - 20, h - 20, 12); }, 14, withAlpha(accent, 0.35));
                         // The three chevrons point up and fade downwards, with alphas of 0.5,
                         // 0.36 and 0.22. A fourth at the same step would be down to 0.08.
                         for (int i = 0; i < 3; ++i)
                             strokePath(cr, [=](cairo_t* c) {
                                 // Peaks at 228, 250 and 272 of 320, in the bottom cap that begins
                                 // at 200, so stretching the tile does not bend them.
                                 const double y = h - 92 + i * 22;
                                 cairo_move_to(c, w / 2 - 18, y + 10);
                                 cairo_line_to(c, w / 2, y);
                                 cairo_line_to(c, w / 2 + 18, y + 10);
                             }, 5, {1, 1, 1, 0.5 - i * 0.14});
                         // One sparkle at row 40 and one at row 260, on either side of the
                         // stretched rows 80 to 200, so both stay round.
                         sparkle(cr, w * 0.8, 40, 11);
                         sparkle(cr, w * 0.2, h - 60, 9, {1, 1, 1, 0.8});
                     });
        cat.addFrame(kGame, "game_img_body_normal_" + std::to_string(color) + ".png", 170, 320,
                     "tile body, colour " + std::to_string(color) + ": nine-slice (0, 20, w, h-40)",
                     [=](cairo_t* cr, double w, double h) { tileBody(cr, w, h, base, 0.22, 6); });
        cat.addFrame(kGame, "game_img_body_press_" + std::to_string(color) + ".png", 170, 320,
                     "held part of a long tile, colour " + std::to_string(color) + ": nine-slice (0, 20, w, h-45)",
                     [=](cairo_t* cr, double w, double h) {
                         auto body = [=](cairo_t* c) { roundedRect(c, 1, 1, w - 2, h - 2, 16); };
                         // Runs from a nearly opaque, lightened accent at the top to the plain
                         // accent at the bottom.
                         fillVertical(cr, body, 0, h, withAlpha(lighter(accent, 0.5), 0.95), accent);
                         strokePath(cr, [=](cairo_t* c) { roundedRect(c, 4, 4, w - 8, h - 8, 13); }, 4, {1, 1, 1, 0.8});
                     });
        cat.addFrame(kGame, "game_img_line_" + std::to_string(color) + ".png", 16, 40,
                     "guide line along a long tile, colour " + std::to_string(color) + " (stretched in height)",
                     [=](cairo_t* cr, double w, double h) {
                         // A soft band over the middle half of the width, 4 to 12 of 16, under a
                         // brighter core from about 6.7 to 9.3. The core is painted second, or the
                         // band would dull it.
                         fillSolid(cr, [=](cairo_t* c) { roundedRect(c, w * 0.25, 0, w * 0.5, h, w * 0.25); }, withAlpha(lighter(base, 0.6), 0.75));
                         fillSolid(cr, [=](cairo_t* c) { cairo_rectangle(c, w * 0.42, 0, w * 0.16, h); }, {1, 1, 1, 0.9});
                     });
    }
    cat.addFrame(kGame, "game_tile_long_top.png", 178, 120, "top edge of the held part of a long tile (anchor middle top)",
                 [](cairo_t* cr, double w, double h) {
                     // Fades from 0.85 at the top to nothing at row 120, so the lower edge of the
                     // picture does not show. At 178 wide it is 8 wider than a tile of 170.
                     fillVertical(cr, [=](cairo_t* c) { cairo_rectangle(c, 0, 0, w, h); }, 0, h, {1, 1, 1, 0.85}, {1, 1, 1, 0});
                     glow(cr, [=](cairo_t* c) { roundedRect(c, 8, 2, w - 16, 10, 5); }, 8, {1, 1, 1, 1});
                     fillSolid(cr, [=](cairo_t* c) { roundedRect(c, 8, 2, w - 16, 10, 5); }, {1, 1, 1, 1});
                 });
    // The empty first entry lets the head number serve as the index. The names appear in the
    // descriptions only; a twelfth head needs a name here as well as a larger loop limit.
    static const char* animals[] = {"", "dog", "cat", "rabbit", "bear", "panda", "fox", "pig", "frog", "lion", "koala", "penguin"};
    for (int head = 1; head <= 11; ++head) {
        const Rgba fur = animalColor(head);
        cat.addFrame(kGame, "game_img_animal_head_" + std::to_string(head) + ".png", 150, 136, std::string("tile head ") + std::to_string(head) + ": " + animals[head],
                     [=](cairo_t* cr, double w, double h) { headPicture(cr, head, w, h, true); });
        // The last digit is the kind of claw and the digits before it are the head: claw_11 is
        // kind 1 of head 1, claw_111 is kind 1 of head 11. The names cannot collide as long as the
        // kind stays one digit.
        cat.addFrame(kGame, "game_img_animal_claw_" + std::to_string(head) + "1.png", 84, 84, std::string("paw at the ends of a long tile, ") + animals[head],
                     [=](cairo_t* cr, double w, double h) {
                         // A larger white paw under a coloured one of 0.74 of the width leaves a
                         // pale border, here about 7 or 8 on a side. The upper paw sits 1 lower.
                         paw(cr, w / 2, h / 2, w * 0.92, {1, 1, 1, 0.95});
                         paw(cr, w / 2, h / 2 + 1, w * 0.74, lighter(fur, 0.1));
                     });
        cat.addFrame(kGame, "game_img_animal_claw_" + std::to_string(head) + "2.png", 56, 56, std::string("hold dot that climbs a long tile, ") + animals[head],
                     [=](cairo_t* cr, double w, double h) {
                         glow(cr, [=](cairo_t* c) { circle(c, w / 2, h / 2, w * 0.3); }, 8, {1, 1, 1, 0.9});
                         // The gradient starts at 0.42 and 0.4 of the frame, up and to the left of
                         // the disc's centre, which makes the dot look like a lit ball.
                         fillRadial(cr, [=](cairo_t* c) { circle(c, w / 2, h / 2, w * 0.32); }, w * 0.42, h * 0.4, w * 0.34, {1, 1, 1, 1}, lighter(fur, 0.2));
                         paw(cr, w / 2, h / 2 + 1, w * 0.38, darker(fur, 0.15));
                     });
        cat.addFrame(kGame, "game_img_animal_claw_" + std::to_string(head) + "3.png", 104, 104, std::string("pulsing ring under the hold dot, ") + animals[head],
                     [=](cairo_t* cr, double w, double h) {
                         glow(cr, [=](cairo_t* c) { circle(c, w / 2, h / 2, w * 0.34); }, 10, withAlpha(lighter(fur, 0.4), 0.8));
                         // A radius of 41.6 and a width of 6 stay clear of the frame's half size
                         // of 52, so the ring is not cut off.
                         ring(cr, w / 2, h / 2, w * 0.4, 6, {1, 1, 1, 0.9}, withAlpha(lighter(fur, 0.3), 0.9));
                     });
    }
    for (int country = 1; country <= 4; ++country) {
        // Index 0 is a placeholder, since countries count from 1. The words describe what
        // effectShape draws for the same number, so the two have to be kept in step.
        static const char* kinds[] = {"", "star", "palm leaf", "lotus", "cherry blossom"};
        cat.addFrame(kGame, "game_img_effect_" + std::to_string(country) + ".png", 96, 96,
                     std::string("floating background effect of ") + countryName(country) + ": " + kinds[country],
                     [=](cairo_t* cr, double w, double h) { effectShape(cr, country, w, h); });
    }
    cat.addFrame(kGame, "game_img_star.png", 72, 72, "earned star (progress stars, best stars)",
                 [](cairo_t* cr, double w, double h) { starIcon(cr, w / 2, h / 2, w * 0.44, true); });
    // Slightly smaller than the earned star, 0.4 against 0.44 of the same 72, so a filled star
    // centred on this place covers it.
    cat.addFrame(kGame, "game_img_star_bg.png", 72, 72, "empty star place (\"Img_CurStar%d\", \"Img_HisStar%d\" before they fill)",
                 [](cairo_t* cr, double w, double h) { starIcon(cr, w / 2, h / 2, w * 0.4, false, {0.1, 0.05, 0.3, 0.4}); });
    cat.addFrame(kGame, "game_img_star_shadow.png", 128, 128, "burst behind a star as it lands (\"Img_StarShadow%d\")",
                 [](cairo_t* cr, double w, double h) {
                     lightRays(cr, w, h, {1, 0.9, 0.4, 0.9}, 12);
                     ring(cr, w / 2, h / 2, w * 0.3, 5, {1, 1, 0.8, 0.9}, {1, 0.8, 0.3, 0.6});
                 });
    cat.addFrame(kGame, "game_btn_pause.png", 88, 88, "round pause button of a running song (\"ImgBtn_Pause\", top left, where the return button stood before the start)",
                 [](cairo_t* cr, double w, double h) { roundButton(cr, w, h, hex(palette::kPurple), Icon::Pause); });
    cat.addFrame(kGame, "game_img_pitch_line.png", 720, 32, "the pitch line (\"Img_Line\")",
                 [](cairo_t* cr, double w, double h) {
                     // The glow starts from a bar of 6 and the solid line after it is 4, both
                     // centred on the same height, so the light shows evenly above and below.
                     glow(cr, [=](cairo_t* c) { cairo_rectangle(c, 0, h / 2 - 3, w, 6); }, 12, {0.75, 0.9, 1, 0.9});
                     fillSolid(cr, [=](cairo_t* c) { cairo_rectangle(c, 0, h / 2 - 2, w, 4); }, {1, 1, 1, 0.95});
                 });
    cat.addFrame(kGame, "game_img_pitch_light.png", 720, 220, "flash on the pitch line after an exact tap (\"Node_PitchLight\")",
                 [](cairo_t* cr, double w, double h) {
                     fillRadial(cr, [=](cairo_t* c) { cairo_rectangle(c, 0, 0, w, h); }, w / 2, h / 2, w * 0.55, {1, 1, 1, 0.6}, {0.6, 0.8, 1, 0});
                     cairo_save(cr);
                     // Squeezes the vertical axis by h / w, about 0.31 here, so the square of w by
                     // w drawn next lands exactly on the frame and its circular gradient becomes
                     // an ellipse 720 wide and 220 high. The restore afterwards takes the squeeze
                     // off again.
                     cairo_scale(cr, 1, h / w);
                     fillRadial(cr, [=](cairo_t* c) { cairo_rectangle(c, 0, 0, w, w); }, w / 2, w / 2, w / 2, {1, 1, 1, 0.5}, {1, 1, 1, 0});
                     cairo_restore(cr);
                 });
    cat.addFrame(kGame, "game_img_top_bg.png", 720, 210, "shade under the score at the top of the play field",
                 [](cairo_t* cr, double w, double h) {
                     // Both ends have the same colour and differ in alpha alone, 0.6 to 0, so the
                     // shade runs out without a lower edge.
                     fillVertical(cr, [=](cairo_t* c) { cairo_rectangle(c, 0, 0, w, h); }, 0, h, {0.08, 0.04, 0.22, 0.6}, {0.08, 0.04, 0.22, 0});
                 });
    cat.addFrame(kGame, "game_img_column_line.png", 4, 64, "thin divider between the four columns (stretched in height)",
                 [](cairo_t* cr, double w, double h) { fillSolid(cr, [=](cairo_t* c) { cairo_rectangle(c, 1, 0, w - 2, h); }, {1, 1, 1, 0.35}); });
    // The line covers the middle 2 of 4 pixels, with a clear column on either side. It is the same
    // from top to bottom, so it can be stretched to the height of the field.
    cat.addFrame(kGame, "game_img_progress_bg.png", 440, 24, "song progress track (\"Slider_Progress\"), nine-slice (12, 0, w-24, h)",
                 [](cairo_t* cr, double w, double h) {
                     // The radius of h / 2 is 12, the same as the end caps of the slice, so the
                     // round ends keep their shape at different lengths.
                     fillSolid(cr, [=](cairo_t* c) { roundedRect(c, 0, 0, w, h, h / 2); }, {0.1, 0.05, 0.3, 0.5});
                     // An inset of 1 for a line of 2 puts the outside of the line right on the
                     // frame's edge, where nothing of it is cut off.
                     strokePath(cr, [=](cairo_t* c) { roundedRect(c, 1, 1, w - 2, h - 2, h / 2 - 1); }, 2, {1, 1, 1, 0.35});
                 });
    cat.addFrame(kGame, "game_img_progress_bar.png", 440, 24, "song progress fill, nine-slice (12, 0, w-24, h)",
                 [](cairo_t* cr, double w, double h) {
                     // Inset by 3 within the same 440 by 24 as the track, so a rim of the track
                     // stays visible around it. The ends are 3 plus a radius of 9, which again
                     // fills a cap of 12.
                     fillVertical(cr, [=](cairo_t* c) { roundedRect(c, 3, 3, w - 6, h - 6, (h - 6) / 2); }, 0, h, hex(0xfff07a), hex(0xff9d2e));
                     // The gloss starts at 8 with a radius of 2, so its rounding ends at 10, still
                     // inside the cap.
                     fillSolid(cr, [=](cairo_t* c) { roundedRect(c, 8, 5, w - 16, 4, 2); }, {1, 1, 1, 0.6});
                 });
    cat.addFrame(kGame, "game_img_progress_light.png", 72, 72, "glow at the head of the progress bar (\"Img_Progress_Light\")",
                 [](cairo_t* cr, double w, double h) {
                     // The gradient reaches alpha 0 at the radius of the disc itself, so the glow
                     // has no visible border.
                     fillRadial(cr, [=](cairo_t* c) { circle(c, w / 2, h / 2, w / 2); }, w / 2, h / 2, w / 2, {1, 1, 0.85, 1}, {1, 0.7, 0.2, 0});
                 });
    cat.addFrame(kGame, "game_img_progress_head.png", 44, 44, "spark riding the progress bar (\"Node_Light\")",
                 [](cairo_t* cr, double w, double h) { sparkle(cr, w / 2, h / 2, w * 0.48, {1, 0.98, 0.8, 1}); });
    cat.addFrame(kGame, "game_img_particle.png", 32, 32, "soft round particle (\"Particle_Light\")",
                 [](cairo_t* cr, double w, double h) {
                     fillRadial(cr, [=](cairo_t* c) { circle(c, w / 2, h / 2, w / 2); }, w / 2, h / 2, w / 2, {1, 1, 1, 1}, {1, 1, 1, 0});
                 });
    // The three judgements share one frame size and one helper, so they come out equally tall and
    // differ in word and colours.
    cat.addFrame(kGame, "game_img_state_1.png", 330, 96, "judgement \"PERFECT\" (\"Node_PlayState1\")",
                 [](cairo_t* cr, double w, double h) { judgement(cr, w, h, "PERFECT", 0xfff27a, 0xff9d1f); });
    cat.addFrame(kGame, "game_img_state_2.png", 330, 96, "judgement \"GREAT\" (\"Node_PlayState2\")",
                 [](cairo_t* cr, double w, double h) { judgement(cr, w, h, "GREAT", 0x9ee7ff, 0x3d8bff); });
    cat.addFrame(kGame, "game_img_state_3.png", 330, 96, "judgement \"GOOD\" (\"Node_PlayState3\")",
                 [](cairo_t* cr, double w, double h) { judgement(cr, w, h, "GOOD", 0xb6f7a0, 0x2fb865); });
    cat.addFrame(kGame, "game_img_start.png", 156, 64, "caption \"START\" on the start tile (\"Img_Start\", English)",
                 [](cairo_t* cr, double w, double h) { caption(cr, "START", w, h, 40, hex(0x3a2a88)); });
    cat.addFrame(kGame, "game_img_hand.png", 120, 144, "pointing hand of the first run (\"Img_Hand\"), fingertip at the top middle",
                 [](cairo_t* cr, double w, double h) { hand(cr, w, h); });
    cat.addFrame(kGame, "game_img_bonus_title.png", 480, 180, "bonus round banner (\"Img_Bonus\")",
                 [](cairo_t* cr, double w, double h) {
                     // Rays first, coins next, word last. The word gets 0.72 of the width, 67 to
                     // 413 of 480, while the left coin reaches to about 86, so the text must come
                     // after the coins to lie over them.
                     lightRays(cr, w, h * 1.6, {1, 0.9, 0.4, 0.6}, 16);
                     coin(cr, w * 0.12, h * 0.62, h * 0.16);
                     coin(cr, w * 0.88, h * 0.6, h * 0.14);
                     TextStyle st;
                     st.size = h * 0.52;
                     st.fill = hex(0xfff59a);
                     st.fillBottom = hex(0xff9d1f);
                     st.outline = hex(0x7a2fc9);
                     st.outlineWidth = h * 0.05;
                     st.shadow = {0.1, 0.05, 0.3, 0.5};
                     st.shadowDy = 5;
                     drawText(cr, "BONUS", w / 2, h * 0.5, w * 0.72, st);
                 });
    cat.addFrame(kGame, "game_img_coin_block.png", 170, 100, "falling coin block of the bonus round: nine-slice (0, 20, w, 45)",
                 [](cairo_t* cr, double w, double h) {
                     auto body = [=](cairo_t* c) { roundedRect(c, 1, 1, w - 2, h - 2, 16); };
                     fillSolid(cr, body, hex(0xc97a12));
                     // The face stops at 93 while the dark body beneath goes on to 99, which
                     // leaves a foot of 6.
                     fillVertical(cr, [=](cairo_t* c) { roundedRect(c, 1, 1, w - 2, h - 8, 16); }, 0, h, hex(0xffe27a), hex(0xf5a623));
                     // The inner line follows the shorter face, not the body: it ends at 90, 3
                     // above the foot.
                     strokePath(cr, [=](cairo_t* c) { roundedRect(c, 6, 6, w - 12, h - 16, 11); }, 2, {1, 1, 1, 0.6});
                 });
    cat.addFrame(kGame, "game_img_coin_block2.png", 170, 320, "shine laid over a coin block (stretched over it)",
                 [](cairo_t* cr, double w, double h) {
                     for (int i = 0; i < 3; ++i)
                         fillSolid(cr, [=](cairo_t* c) {
                             // The bands start at 0.1, 0.45 and 0.8 of the width and lean right by
                             // 0.38 of it on the way up. The last one leaves the frame before it
                             // reaches the top and is cut by the right edge.
                             const double x = w * (0.1 + i * 0.35);
                             cairo_move_to(c, x, h);
                             cairo_line_to(c, x + w * 0.12, h);
                             cairo_line_to(c, x + w * 0.5, 0);
                             cairo_line_to(c, x + w * 0.38, 0);
                             cairo_close_path(c);
                         }, {1, 1, 1, 0.16});
                 });
    cat.addFrame(kGame, "game_img_coin_icon.png", 96, 96, "coin on a coin block and the coin that flies to the bonus counter",
                 [](cairo_t* cr, double w, double h) { coin(cr, w / 2, h / 2, w * 0.42); });

    // relive pop-up
    const Rgba green = hex(palette::kGreen), orange = hex(palette::kOrange);
    // Dial, holder and countdown ring have the same 300 by 300 frame and the same centre, so they
    // line up when placed on one spot.
    cat.addFrame(kRelive, "relive_img_circle.png", 300, 300, "countdown dial behind the ring (\"Img_Circle\")",
                 [](cairo_t* cr, double w, double h) {
                     softShadow(cr, [=](cairo_t* c) { circle(c, w / 2, h / 2, w * 0.44); }, 0, 5, 10, {0, 0, 0, 0.35});
                     fillVertical(cr, [=](cairo_t* c) { circle(c, w / 2, h / 2, w * 0.44); }, 0, h, hex(0x8a6bff), hex(0x4b32c9));
                     ring(cr, w / 2, h / 2, w * 0.44, 14, {1, 1, 1, 0.25}, {1, 1, 1, 0.1});
                 });
    // Radius 0.42 of the width and thickness 22 are the same as for the countdown ring that
    // follows. They must be changed as a pair, or the ring no longer runs in its track.
    cat.addFrame(kRelive, "relive_img_time_bg.png", 300, 300, "holder of the countdown ring (\"Img_TimeProgress\")",
                 [](cairo_t* cr, double w, double h) { ring(cr, w / 2, h / 2, w * 0.42, 22, {0, 0, 0, 0.25}, {0, 0, 0, 0.15}); });
    // The picture holds the complete ring; how much of it is shown is left to the radial timer.
    cat.addFrame(kRelive, "relive_img_time_progress.png", 300, 300, "countdown ring, drawn as a radial timer",
                 [](cairo_t* cr, double w, double h) { ring(cr, w / 2, h / 2, w * 0.42, 22, hex(0xffe066), hex(0xff5fa2)); });
    // Pairs with the song-progress ring below in the same way: both use 0.44 of the width and a
    // thickness of 24.
    cat.addFrame(kRelive, "relive_img_song_bg.png", 320, 320, "track of the song-progress ring (\"Img_SongProgress\")",
                 [](cairo_t* cr, double w, double h) { ring(cr, w / 2, h / 2, w * 0.44, 24, {0, 0, 0, 0.22}, {0, 0, 0, 0.12}); });
    cat.addFrame(kRelive, "relive_img_song_progress.png", 320, 320, "song-progress ring, drawn as a radial timer",
                 [](cairo_t* cr, double w, double h) { ring(cr, w / 2, h / 2, w * 0.44, 24, hex(0x8ef0a0), hex(0x22b8c9)); });
    cat.addFrame(kRelive, "relive_btn_ad.png", 420, 124, "continue-with-video button (\"ImgBtn_AD\"); caption area right of the icon",
                 [=](cairo_t* cr, double w, double h) {
                     button(cr, w, h, green);
                     // Fixed in pixels like the icon of the get-coin button: 58 wide around x =
                     // 78, it ends near 107, and the caption goes to the right of that.
                     icon(cr, Icon::Video, 78, h * 0.44, 58);
                 });
    cat.addFrame(kRelive, "relive_btn_coin.png", 420, 124, "continue-with-coins button (\"ImgBtn_Coin\"); price and coin symbol laid on top",
                 [=](cairo_t* cr, double w, double h) { button(cr, w, h, orange); });
    cat.addFrame(kRelive, "relive_img_coin.png", 60, 60, "coin symbol beside the relive price (\"Img_Symble\")",
                 [](cairo_t* cr, double w, double h) { coin(cr, w / 2, h / 2, w * 0.42); });
    cat.addFrame(kRelive, "relive_btn_cancel.png", 84, 84, "decline button (\"ImgBtn_Cancel\")",
                 [](cairo_t* cr, double w, double h) { roundButton(cr, w, h, hex(0x9a8fc0), Icon::Close); });
    cat.addFrame(kRelive, "relive_text_continue.png", 260, 64, "caption \"Continue\" on the video button (English)",
                 [=](cairo_t* cr, double w, double h) { caption(cr, "Continue", w, h, 42, darker(green, 0.45)); });
    cat.addFrame(kRelive, "relive_text_title1.png", 500, 84, "title \"Continue?\" of the countdown (English)",
                 [](cairo_t* cr, double w, double h) { caption(cr, "Continue?", w, h, 60, hex(0x4b32c9)); });
    // Size, frame and colour equal those of the first title, so one can replace the other without
    // a shift.
    cat.addFrame(kRelive, "relive_text_title2.png", 500, 84, "title \"So close!\" of the confirm stage (English)",
                 [](cairo_t* cr, double w, double h) { caption(cr, "So close!", w, h, 60, hex(0x4b32c9)); });
    // A smaller size than the titles, 34 against 60, because a whole sentence has to fit in 560.
    cat.addFrame(kRelive, "relive_text_subtitle.png", 560, 60, "\"Keep going and finish the song!\" above the progress ring (English)",
                 [](cairo_t* cr, double w, double h) { caption(cr, "Keep going and finish the song!", w, h, 34, hex(0x4b32c9)); });
    cat.addFrame(kRelive, "relive_img_percent.png", 44, 60, "percent sign after the progress number (\"Img_Percent\")",
                 [](cairo_t* cr, double w, double h) {
                     // Only size and outline are set here, so fill and shadow keep the defaults of
                     // TextStyle. The size is a fixed 46 and does not follow the frame's height.
                     TextStyle st;
                     st.size = 46;
                     st.outline = hex(0x2a8f5a);
                     st.outlineWidth = 3.5;
                     drawText(cr, "%", w / 2, h / 2, w, st);
                 });
}

} // namespace artgen
