// The game's recurring motifs and palette.
#include "tools/artgen/Motifs.h"

#include <algorithm>
#include <cmath>

namespace artgen {

namespace {

const Rgba kWhite{1, 1, 1, 1};
const Rgba kShadow{0.1, 0.05, 0.25, 0.35};

// Deterministic noise so that a picture is the same on every build.
struct Rand {
    unsigned state;
    // The multiplication spreads neighbouring seeds far apart: seeds 1 and 2 start at states
    // 2654448106 and 1013916571. Unsigned arithmetic wraps at 32 bits, which the generator relies
    // on.
    explicit Rand(unsigned seed) : state(seed * 2654435761u + 12345u) {}
    double next()
    {
        state = state * 1664525u + 1013904223u;
        // The upper 24 bits divided by 2^24 give a value from 0 up to, but not including, 1.
        return (state >> 8) / 16777216.0;
    }
    // Takes one number from the sequence. Adding, removing or moving a call shifts all numbers
    // drawn after it from the same generator, so the rest of the picture changes too.
    double range(double a, double b) { return a + (b - a) * next(); }
};

// Strokes one straight segment through strokePath; the icons, whiskers and water lines are built
// on it.
void line(cairo_t* cr, double x0, double y0, double x1, double y1, double width, const Rgba& c)
{
    strokePath(cr, [=](cairo_t* k) {
        cairo_move_to(k, x0, y0);
        cairo_line_to(k, x1, y1);
    }, width, c);
}

} // namespace

Rgba countryColor(int country)
{
    // Countries count from 1 to 4. Any other number gets the palette purple, so callers need no
    // check of their own.
    switch (country) {
    case 1: return hex(0x4f8cf0);
    case 2: return hex(0x33b877);
    case 3: return hex(0xf0a132);
    case 4: return hex(0xa36ad8);
    default: return hex(palette::kPurple);
    }
}

Rgba tileColor(int id)
{
    // Ids 2, 3 and 4 have colours of their own; 1 and anything else share the dark one. tileAccent
    // splits the ids the same way, so a new tile needs a case in both.
    switch (id) {
    case 2: return hex(0xff4f97);
    case 3: return hex(0x2f7bf5);
    case 4: return hex(0x1fbf8a);
    default: return hex(0x2a2c4a);
    }
}

Rgba tileAccent(int id)
{
    switch (id) {
    case 2: return hex(0xffb8dc);
    case 3: return hex(0x9fdcff);
    case 4: return hex(0xa8f7d8);
    default: return hex(0x6fd3ff);
    }
}

const char* countryName(int country)
{
    // The empty entry at index 0 lets the country number serve as the index directly. The range
    // test comes before the lookup, and a number outside 1 to 4 gives an empty string instead of a
    // null pointer.
    static const char* names[] = {"", "United States", "Brazil", "Thailand", "Japan"};
    return (country >= 1 && country <= 4) ? names[country] : "";
}

const char* cityName(int country)
{
    static const char* names[] = {"", "New York", "Rio de Janeiro", "Bangkok", "Tokyo"};
    return (country >= 1 && country <= 4) ? names[country] : "";
}

// Builds the coin from the back to the front. The face has radius 0.94 r and sits 0.06 r higher
// than the dark disk, so both touch at the top (cy - r) while 0.12 r of the dark disk shows at the
// bottom and reads as the coin's thickness.
void coin(cairo_t* cr, double cx, double cy, double r)
{
    auto disk = [=](cairo_t* c) { circle(c, cx, cy, r); };
    fillSolid(cr, disk, hex(0xd9861a));
    auto face = [=](cairo_t* c) { circle(c, cx, cy - r * 0.06, r * 0.94); };
    fillVertical(cr, face, cy - r, cy + r, hex(0xffe27a), hex(0xf7b52c));
    auto inner = [=](cairo_t* c) { circle(c, cx, cy - r * 0.06, r * 0.68); };
    strokePath(cr, inner, std::max(1.0, r * 0.09), hex(0xe39a1f, 0.9));
    auto emboss = [=](cairo_t* c) { star(c, cx, cy - r * 0.06, r * 0.42, r * 0.2); };
    // The dark star is the same shape 0.04 r lower than the light one. It is painted first so that
    // just its lower edge shows and the star seems raised.
    fillSolid(cr, [=](cairo_t* c) { star(c, cx, cy - r * 0.02, r * 0.42, r * 0.2); }, hex(0xd9861a, 0.8));
    fillVertical(cr, emboss, cy - r * 0.5, cy + r * 0.4, hex(0xfff4c2), hex(0xffc83d));
    auto shine = [=](cairo_t* c) { ellipse(c, cx - r * 0.35, cy - r * 0.48, r * 0.22, r * 0.12); };
    fillSolid(cr, shine, {1, 1, 1, 0.7});
}

// With 6 coins the rows take 4 and 2. With 12 the pyramid uses up 10 and the last two lie in
// front. With 0 coins just the ground shadow is drawn.
void coinPile(cairo_t* cr, double cx, double cy, double size, int coins)
{
    // A pyramid: rows of 4, 3, 2, 1 from the bottom, then the rest lying in front.
    const double r = size * 0.15;
    softShadow(cr, [=](cairo_t* c) { ellipse(c, cx, cy + size * 0.36, size * 0.42, size * 0.08); }, 0, 0, size * 0.05, kShadow);
    int placed = 0;
    for (int row = 0; row < 4 && placed < coins; ++row) {
        const int inRow = std::min(4 - row, coins - placed);
        // Subtracting half of (inRow - 1) centres a row whatever its count: four coins sit at
        // -1.5, -0.5, 0.5 and 1.5 steps, two at -0.5 and 0.5. A step of 1.55 r is less than a
        // coin's width, so neighbours overlap.
        for (int i = 0; i < inRow; ++i) coin(cr, cx + (i - (inRow - 1) / 2.0) * r * 1.55, cy + size * 0.24 - row * r * 1.05, r);
        placed += inRow;
    }
    // Left-over coins alternate left and right and move outward: offsets -0.8 r, 1.2 r, -1.6 r and
    // so on. The row loop's count is carried on in placed, so the total drawn equals coins.
    for (int i = 0; placed < coins; ++i, ++placed) coin(cr, cx + (i % 2 ? 1 : -1) * r * (0.8 + i * 0.4), cy + size * 0.3, r * 0.9);
}

// An unfilled star uses emptyTint for its body and a lighter tone of it for the rim, then returns.
// A filled one ignores emptyTint and uses fixed gold tones: a dark star of full size, a smaller
// bright one slightly above it, and a pale one for the shine.
void starIcon(cairo_t* cr, double cx, double cy, double r, bool filled, const Rgba& emptyTint)
{
    auto shape = [=](cairo_t* c) { star(c, cx, cy + r * 0.06, r, r * 0.5); };
    if (!filled) {
        fillSolid(cr, shape, emptyTint);
        strokePath(cr, shape, std::max(1.0, r * 0.08), withAlpha(lighter(emptyTint, 0.5), 0.6));
        return;
    }
    softShadow(cr, shape, 0, r * 0.08, r * 0.2, kShadow);
    fillSolid(cr, shape, hex(0xe08a12));
    auto face = [=](cairo_t* c) { star(c, cx, cy, r * 0.9, r * 0.45); };
    fillVertical(cr, face, cy - r, cy + r, hex(0xfff07a), hex(0xffb21f));
    auto shine = [=](cairo_t* c) { star(c, cx - r * 0.05, cy - r * 0.1, r * 0.45, r * 0.22); };
    fillSolid(cr, shine, {1, 1, 1, 0.35});
}

void sparkle(cairo_t* cr, double cx, double cy, double r, const Rgba& color)
{
    // The halo is painted before the star so that the star's arms stay crisp on top of it.
    glow(cr, [=](cairo_t* c) { circle(c, cx, cy, r * 0.35); }, r * 0.5, withAlpha(color, 0.8));
    fillSolid(cr, [=](cairo_t* c) { star(c, cx, cy, r, r * 0.18, 4); }, color);
}

// All coordinates are fractions of s around the centre (cx, cy), so an icon scales as a whole and
// stays roughly within s / 2 of the centre. The main shape takes col; most cut-out details are
// translucent black, which darkens whatever col is instead of needing a second colour. None draws
// nothing.
void icon(cairo_t* cr, Icon which, double cx, double cy, double s, const Rgba& col)
{
    // Shared stroke width, so the line icons look equally heavy: s = 100 gives 13, and the cases
    // scale it by a factor of their own.
    const double lw = s * 0.13;
    switch (which) {
    case Icon::None: break;
    case Icon::Play:
        fillSolid(cr, [=](cairo_t* c) {
            cairo_move_to(c, cx - s * 0.28, cy - s * 0.36);
            cairo_line_to(c, cx + s * 0.38, cy);
            cairo_line_to(c, cx - s * 0.28, cy + s * 0.36);
            cairo_close_path(c);
        }, col);
        break;
    case Icon::Video:
        fillSolid(cr, [=](cairo_t* c) { roundedRect(c, cx - s * 0.45, cy - s * 0.3, s * 0.62, s * 0.6, s * 0.12); }, col);
        fillSolid(cr, [=](cairo_t* c) {
            cairo_move_to(c, cx + s * 0.2, cy - s * 0.05);
            cairo_line_to(c, cx + s * 0.48, cy - s * 0.25);
            cairo_line_to(c, cx + s * 0.48, cy + s * 0.25);
            cairo_line_to(c, cx + s * 0.2, cy + s * 0.05);
            cairo_close_path(c);
        }, col);
        // This triangle stays green whatever col is, so it stands out on the camera body.
        fillSolid(cr, [=](cairo_t* c) {
            cairo_move_to(c, cx - s * 0.24, cy - s * 0.15);
            cairo_line_to(c, cx + s * 0.02, cy);
            cairo_line_to(c, cx - s * 0.24, cy + s * 0.15);
            cairo_close_path(c);
        }, withAlpha(hex(palette::kGreen), 1));
        break;
    case Icon::Pause:
        line(cr, cx - s * 0.16, cy - s * 0.3, cx - s * 0.16, cy + s * 0.3, lw * 1.6, col);
        line(cr, cx + s * 0.16, cy - s * 0.3, cx + s * 0.16, cy + s * 0.3, lw * 1.6, col);
        break;
    case Icon::Metronome: {
        // A practice run: the body, and its arm with a weight, leaning to one side.
        fillSolid(cr, [=](cairo_t* c) {
            cairo_move_to(c, cx - s * 0.36, cy + s * 0.44);
            cairo_line_to(c, cx + s * 0.36, cy + s * 0.44);
            cairo_line_to(c, cx + s * 0.14, cy - s * 0.44);
            cairo_line_to(c, cx - s * 0.14, cy - s * 0.44);
            cairo_close_path(c);
        }, col);
        const Rgba arm = hex(palette::kInk);
        line(cr, cx, cy + s * 0.3, cx + s * 0.34, cy - s * 0.5, lw * 0.9, arm);
        // The weight has to lie on the arm: at 0.2 s to the right, the line from (0, 0.3 s) to
        // (0.34 s, -0.5 s) is at -0.17 s. Moving an end of the arm means working out this point
        // again.
        fillSolid(cr, [=](cairo_t* c) { circle(c, cx + s * 0.2, cy - s * 0.17, s * 0.1); }, arm);
        break;
    }
    case Icon::Close:
        line(cr, cx - s * 0.28, cy - s * 0.28, cx + s * 0.28, cy + s * 0.28, lw * 1.3, col);
        line(cr, cx + s * 0.28, cy - s * 0.28, cx - s * 0.28, cy + s * 0.28, lw * 1.3, col);
        break;
    case Icon::Back:
    case Icon::Left:
        // Back and Left share this chevron; Back gets a shaft as well. Right and Next below are
        // the same pair mirrored.
        strokePath(cr, [=](cairo_t* c) {
            cairo_move_to(c, cx + s * 0.1, cy - s * 0.32);
            cairo_line_to(c, cx - s * 0.22, cy);
            cairo_line_to(c, cx + s * 0.1, cy + s * 0.32);
        }, lw * 1.3, col);
        if (which == Icon::Back) line(cr, cx - s * 0.2, cy, cx + s * 0.34, cy, lw * 1.2, col);
        break;
    case Icon::Right:
    case Icon::Next:
        strokePath(cr, [=](cairo_t* c) {
            cairo_move_to(c, cx - s * 0.1, cy - s * 0.32);
            cairo_line_to(c, cx + s * 0.22, cy);
            cairo_line_to(c, cx - s * 0.1, cy + s * 0.32);
        }, lw * 1.3, col);
        if (which == Icon::Next) line(cr, cx - s * 0.34, cy, cx + s * 0.2, cy, lw * 1.2, col);
        break;
    case Icon::Home:
        fillSolid(cr, [=](cairo_t* c) {
            cairo_move_to(c, cx, cy - s * 0.4);
            cairo_line_to(c, cx + s * 0.42, cy - s * 0.02);
            cairo_line_to(c, cx + s * 0.3, cy - s * 0.02);
            cairo_line_to(c, cx + s * 0.3, cy + s * 0.36);
            cairo_line_to(c, cx + s * 0.08, cy + s * 0.36);
            cairo_line_to(c, cx + s * 0.08, cy + s * 0.12);
            cairo_line_to(c, cx - s * 0.08, cy + s * 0.12);
            cairo_line_to(c, cx - s * 0.08, cy + s * 0.36);
            cairo_line_to(c, cx - s * 0.3, cy + s * 0.36);
            cairo_line_to(c, cx - s * 0.3, cy - s * 0.02);
            cairo_line_to(c, cx - s * 0.42, cy - s * 0.02);
            cairo_close_path(c);
        }, col);
        break;
    case Icon::Replay:
        // Angles grow clockwise on the screen because y points down. The arc runs from -45 to 261
        // degrees, which leaves a gap of 54 degrees at the upper right, and the arrowhead is
        // placed at the arc's start point.
        strokePath(cr, [=](cairo_t* c) { cairo_arc(c, cx, cy, s * 0.3, -M_PI * 0.25, M_PI * 1.45); }, lw * 1.2, col);
        fillSolid(cr, [=](cairo_t* c) {
            const double ax = cx + s * 0.3 * std::cos(-M_PI * 0.25), ay = cy + s * 0.3 * std::sin(-M_PI * 0.25);
            cairo_move_to(c, ax - s * 0.2, ay - s * 0.08);
            cairo_line_to(c, ax + s * 0.12, ay - s * 0.16);
            cairo_line_to(c, ax + s * 0.04, ay + s * 0.16);
            cairo_close_path(c);
        }, col);
        break;
    case Icon::Share:
        line(cr, cx - s * 0.22, cy, cx + s * 0.22, cy - s * 0.24, lw, col);
        line(cr, cx - s * 0.22, cy, cx + s * 0.22, cy + s * 0.24, lw, col);
        // Naming std::pair in the first element gives the list its type; the other two then need
        // just braces. The dots come after the lines to cover their ends.
        for (const auto& dot : {std::pair{cx - s * 0.22, cy}, {cx + s * 0.22, cy - s * 0.24}, {cx + s * 0.22, cy + s * 0.24}})
            fillSolid(cr, [=](cairo_t* c) { circle(c, dot.first, dot.second, s * 0.13); }, col);
        break;
    case Icon::Gear:
        fillSolid(cr, [=](cairo_t* c) {
            // Eight teeth, 45 degrees apart, are added in a turned coordinate system.
            // cairo_restore undoes the turn but keeps the path built so far. The teeth reach from
            // 0.24 s to 0.44 s and the disk to 0.32 s, so they overlap and fill as one shape.
            for (int i = 0; i < 8; ++i) {
                const double a = i * M_PI / 4;
                cairo_save(c);
                cairo_translate(c, cx, cy);
                cairo_rotate(c, a);
                cairo_rectangle(c, -s * 0.08, -s * 0.44, s * 0.16, s * 0.2);
                cairo_restore(c);
            }
            circle(c, cx, cy, s * 0.32);
        }, col);
        fillSolid(cr, [=](cairo_t* c) { circle(c, cx, cy, s * 0.13); }, {0, 0, 0, 0.25});
        break;
    case Icon::Lock:
        // From pi to 2 pi is the upper half of the circle, as y points down. The two legs below
        // continue it to 0.02 s under the centre, where the body, drawn afterwards from -0.02 s,
        // covers their ends.
        strokePath(cr, [=](cairo_t* c) { cairo_arc(c, cx, cy - s * 0.08, s * 0.2, M_PI, 2 * M_PI); }, lw, col);
        line(cr, cx - s * 0.2, cy - s * 0.08, cx - s * 0.2, cy + s * 0.02, lw, col);
        line(cr, cx + s * 0.2, cy - s * 0.08, cx + s * 0.2, cy + s * 0.02, lw, col);
        fillSolid(cr, [=](cairo_t* c) { roundedRect(c, cx - s * 0.32, cy - s * 0.02, s * 0.64, s * 0.44, s * 0.08); }, col);
        fillSolid(cr, [=](cairo_t* c) { circle(c, cx, cy + s * 0.18, s * 0.06); }, {0, 0, 0, 0.3});
        break;
    case Icon::Check:
        strokePath(cr, [=](cairo_t* c) {
            cairo_move_to(c, cx - s * 0.3, cy);
            cairo_line_to(c, cx - s * 0.08, cy + s * 0.22);
            cairo_line_to(c, cx + s * 0.32, cy - s * 0.24);
        }, lw * 1.4, col);
        break;
    case Icon::Heart:
        fillSolid(cr, [=](cairo_t* c) { heart(c, cx, cy + s * 0.04, s * 0.9); }, col);
        break;
    case Icon::Note:
        musicNote(cr, cx, cy, s, col, true);
        break;
    case Icon::Map:
        fillSolid(cr, [=](cairo_t* c) {
            cairo_move_to(c, cx, cy + s * 0.42);
            cairo_curve_to(c, cx - s * 0.2, cy + s * 0.1, cx - s * 0.32, cy - s * 0.02, cx - s * 0.32, cy - s * 0.14);
            // The arc starts where the left curve ended, 0.32 s left of the centre and 0.14 s
            // above it, and ends where the right curve begins. Changing its radius or centre
            // without the curves would put a kink into the pin.
            cairo_arc(c, cx, cy - s * 0.14, s * 0.32, M_PI, 2 * M_PI);
            cairo_curve_to(c, cx + s * 0.32, cy - s * 0.02, cx + s * 0.2, cy + s * 0.1, cx, cy + s * 0.42);
            cairo_close_path(c);
        }, col);
        fillSolid(cr, [=](cairo_t* c) { circle(c, cx, cy - s * 0.14, s * 0.12); }, {0, 0, 0, 0.25});
        break;
    case Icon::List:
        for (int i = 0; i < 3; ++i) {
            const double y = cy - s * 0.26 + i * s * 0.26;
            fillSolid(cr, [=](cairo_t* c) { circle(c, cx - s * 0.3, y, s * 0.07); }, col);
            line(cr, cx - s * 0.12, y, cx + s * 0.36, y, lw, col);
        }
        break;
    case Icon::Tile:
        // two tiles side by side, the front one carrying a paw
        fillSolid(cr, [=](cairo_t* c) { roundedRect(c, cx - s * 0.36, cy - s * 0.3, s * 0.34, s * 0.66, s * 0.07); }, withAlpha(col, col.a * 0.55));
        fillSolid(cr, [=](cairo_t* c) { roundedRect(c, cx - s * 0.1, cy - s * 0.42, s * 0.44, s * 0.82, s * 0.09); }, col);
        paw(cr, cx + s * 0.12, cy, s * 0.32, {0, 0, 0, 0.28});
        break;
    case Icon::Calendar:
        fillSolid(cr, [=](cairo_t* c) { roundedRect(c, cx - s * 0.38, cy - s * 0.3, s * 0.76, s * 0.68, s * 0.1); }, col);
        fillSolid(cr, [=](cairo_t* c) { cairo_rectangle(c, cx - s * 0.38, cy - s * 0.14, s * 0.76, s * 0.05); }, {0, 0, 0, 0.25});
        // Stepping from -1 to 1 by 2 visits just the left and the right side; the same loop is
        // used for mirrored parts throughout the drawings below.
        for (int i = -1; i <= 1; i += 2) line(cr, cx + i * s * 0.2, cy - s * 0.4, cx + i * s * 0.2, cy - s * 0.22, lw, col);
        fillSolid(cr, [=](cairo_t* c) { star(c, cx, cy + s * 0.13, s * 0.16, s * 0.07); }, {0, 0, 0, 0.25});
        break;
    case Icon::Paw: paw(cr, cx, cy, s, col); break;
    case Icon::Gift: giftBox(cr, cx, cy, s, col); break;
    case Icon::Sound:
        fillSolid(cr, [=](cairo_t* c) {
            cairo_move_to(c, cx - s * 0.4, cy - s * 0.12);
            cairo_line_to(c, cx - s * 0.2, cy - s * 0.12);
            cairo_line_to(c, cx + s * 0.04, cy - s * 0.34);
            cairo_line_to(c, cx + s * 0.04, cy + s * 0.34);
            cairo_line_to(c, cx - s * 0.2, cy + s * 0.12);
            cairo_line_to(c, cx - s * 0.4, cy + s * 0.12);
            cairo_close_path(c);
        }, col);
        // Both waves share one centre at the speaker's mouth and open 0.8 radians, about 46
        // degrees, up and down.
        strokePath(cr, [=](cairo_t* c) { cairo_arc(c, cx + s * 0.04, cy, s * 0.2, -0.8, 0.8); }, lw * 0.8, col);
        strokePath(cr, [=](cairo_t* c) { cairo_arc(c, cx + s * 0.04, cy, s * 0.36, -0.8, 0.8); }, lw * 0.8, col);
        break;
    case Icon::Vibrate:
        fillSolid(cr, [=](cairo_t* c) { roundedRect(c, cx - s * 0.17, cy - s * 0.34, s * 0.34, s * 0.68, s * 0.07); }, col);
        fillSolid(cr, [=](cairo_t* c) { roundedRect(c, cx - s * 0.11, cy - s * 0.26, s * 0.22, s * 0.44, s * 0.03); }, {0, 0, 0, 0.25});
        for (int i = -1; i <= 1; i += 2) {
            strokePath(cr, [=](cairo_t* c) {
                cairo_move_to(c, cx + i * s * 0.28, cy - s * 0.2);
                cairo_line_to(c, cx + i * s * 0.36, cy - s * 0.1);
                cairo_line_to(c, cx + i * s * 0.28, cy);
                cairo_line_to(c, cx + i * s * 0.36, cy + s * 0.1);
                cairo_line_to(c, cx + i * s * 0.28, cy + s * 0.2);
            }, lw * 0.6, col);
        }
        break;
    case Icon::Language:
        strokePath(cr, [=](cairo_t* c) { circle(c, cx, cy, s * 0.36); }, lw * 0.8, col);
        strokePath(cr, [=](cairo_t* c) { ellipse(c, cx, cy, s * 0.15, s * 0.36); }, lw * 0.7, col);
        line(cr, cx - s * 0.36, cy, cx + s * 0.36, cy, lw * 0.7, col);
        break;
    // The filled star has fixed gold tones, so col has no effect here. Icon::Rate is the star that
    // takes the colour.
    case Icon::Star: starIcon(cr, cx, cy, s * 0.45, true); break;
    case Icon::Shield:
        fillSolid(cr, [=](cairo_t* c) {
            cairo_move_to(c, cx, cy - s * 0.42);
            cairo_line_to(c, cx + s * 0.34, cy - s * 0.28);
            cairo_curve_to(c, cx + s * 0.34, cy + s * 0.12, cx + s * 0.18, cy + s * 0.32, cx, cy + s * 0.44);
            cairo_curve_to(c, cx - s * 0.18, cy + s * 0.32, cx - s * 0.34, cy + s * 0.12, cx - s * 0.34, cy - s * 0.28);
            cairo_close_path(c);
        }, col);
        // Calls itself for the check mark at half size. Check does not call icon again, so the
        // nesting ends there.
        icon(cr, Icon::Check, cx, cy, s * 0.5, {0, 0, 0, 0.3});
        break;
    case Icon::Rate:
        fillSolid(cr, [=](cairo_t* c) { star(c, cx, cy + s * 0.04, s * 0.44, s * 0.2); }, col);
        break;
    }
}

// Draws a pill-shaped button over the whole picture. For h = 100 the pad is 10 and the panel runs
// from y = 6 to 90, and its corner radius of 42 is half its height. Without text the icon sits in
// the middle; with text the icon goes to the left end and the text is centred in what remains.
void button(cairo_t* cr, double w, double h, const Rgba& color, const std::string& text, Icon ic, double textSize)
{
    const double pad = std::max(4.0, h * 0.1);
    glossyPanel(cr, pad, pad * 0.6, w - 2 * pad, h - 1.6 * pad, (h - 1.6 * pad) / 2, color);
    const double bodyH = h - 1.6 * pad;
    // Content is centred at 0.46 of the body height, a little above the true middle: 44.64 for h =
    // 100.
    const double cy = pad * 0.6 + bodyH * 0.46;
    const double iconSize = bodyH * 0.56;
    if (text.empty()) {
        icon(cr, ic, w / 2, cy, iconSize);
        return;
    }
    double left = pad + bodyH * 0.3;
    if (ic != Icon::None) {
        icon(cr, ic, left + iconSize * 0.5, cy, iconSize);
        // The text area starts behind the icon. For a 300 by 100 button with an icon, left moves
        // from 35.2 to 84.6 and right is 264.8, so the text is centred at 174.7 with 180.2 to fit
        // into. Without an icon it starts at 35.2.
        left += iconSize * 1.05;
    }
    const double right = w - pad - bodyH * 0.3;
    TextStyle st;
    // A textSize of 0 or less means automatic: 0.46 of the body height, 38.64 for h = 100.
    st.size = textSize > 0 ? textSize : bodyH * 0.46;
    st.outline = darker(color, 0.45);
    st.outlineWidth = std::max(1.5, st.size * 0.08);
    drawText(cr, text, (left + right) / 2, cy, right - left, st);
}

void roundButton(cairo_t* cr, double w, double h, const Rgba& color, Icon ic)
{
    // The shorter side sets the diameter, so the button stays a circle in an oblong picture. A 100
    // by 100 picture gives d = 88 at x = 6 and y = 4, raised by 0.02 h from the middle.
    const double d = std::min(w, h) * 0.88;
    const double x = (w - d) / 2, y = (h - d) / 2 - h * 0.02;
    glossyPanel(cr, x, y, d, d, d / 2, color);
    icon(cr, ic, w / 2, y + d * 0.46, d * 0.5);
}

void caption(cairo_t* cr, const std::string& text, double w, double h, double size, const Rgba& rim, const Rgba& fill)
{
    TextStyle st;
    st.size = size;
    st.fill = fill;
    st.outline = rim;
    // Small text keeps a rim of at least 1.5; from a size of about 17 on, the 0.09 share takes
    // over.
    st.outlineWidth = std::max(1.5, size * 0.09);
    st.shadow = {0, 0, 0, 0.3};
    st.shadowDy = size * 0.06;
    drawText(cr, text, w / 2, h / 2, w - 4, st);
}

void flag(cairo_t* cr, int country, double x, double y, double w, double h)
{
    // The clip keeps every part inside the given rectangle, and the matching restore at the end
    // removes it again. A case must therefore leave the switch with break; returning early would
    // leave the caller clipped. An unknown country draws nothing.
    cairo_save(cr);
    cairo_rectangle(cr, x, y, w, h);
    cairo_clip(cr);
    switch (country) {
    case 1: {
        // Even stripes are red, so red is both first and last, seven against six white. The extra
        // 0.5 of height closes hairline gaps between stripes; the next stripe paints over it, and
        // the clip cuts it off at the bottom.
        for (int i = 0; i < 13; ++i) {
            fillSolid(cr, [=](cairo_t* c) { cairo_rectangle(c, x, y + i * h / 13, w, h / 13 + 0.5); }, i % 2 ? kWhite : hex(0xd9334a));
        }
        // The blue field is exactly seven stripes high, so its lower edge meets a stripe border.
        const double cw = w * 0.46, ch = h * 7 / 13;
        fillSolid(cr, [=](cairo_t* c) { cairo_rectangle(c, x, y, cw, ch); }, hex(0x2a3f8f));
        for (int r = 0; r < 4; ++r)
            for (int k = 0; k < 5; ++k) {
                // Odd rows are shifted by 0.09 of the field's width, which staggers the stars. The
                // largest factors are 0.97 across and 0.86 down, so all star centres stay inside
                // the field.
                const double sx = x + cw * (0.12 + k * 0.19 + (r % 2) * 0.09), sy = y + ch * (0.14 + r * 0.24);
                fillSolid(cr, [=](cairo_t* c) { star(c, sx, sy, ch * 0.07, ch * 0.03); }, kWhite);
            }
        break;
    }
    case 2:
        fillSolid(cr, [=](cairo_t* c) { cairo_rectangle(c, x, y, w, h); }, hex(0x1f9e4a));
        fillSolid(cr, [=](cairo_t* c) {
            cairo_move_to(c, x + w * 0.5, y + h * 0.1);
            cairo_line_to(c, x + w * 0.92, y + h * 0.5);
            cairo_line_to(c, x + w * 0.5, y + h * 0.9);
            cairo_line_to(c, x + w * 0.08, y + h * 0.5);
            cairo_close_path(c);
        }, hex(0xffd43b));
        fillSolid(cr, [=](cairo_t* c) { circle(c, x + w * 0.5, y + h * 0.5, h * 0.24); }, hex(0x233f95));
        // The band is the top part of a larger circle whose centre lies lower, at 0.78 h. It ends
        // about 0.23 h to either side of the middle, just within the disk's radius of 0.24 h.
        strokePath(cr, [=](cairo_t* c) { cairo_arc(c, x + w * 0.5, y + h * 0.78, h * 0.36, -M_PI * 0.72, -M_PI * 0.28); },
                   h * 0.05, kWhite);
        break;
    case 3: {
        // Relative stripe heights. They add up to 6, the divisor used in the loop, so the middle
        // stripe is a third of the flag; change the divisor along with the weights.
        const double bands[] = {1, 1, 2, 1, 1};
        const Rgba colors[] = {hex(0xd9334a), kWhite, hex(0x2a3f8f), kWhite, hex(0xd9334a)};
        double yy = y;
        for (int i = 0; i < 5; ++i) {
            const double bh = h * bands[i] / 6;
            fillSolid(cr, [=](cairo_t* c) { cairo_rectangle(c, x, yy, w, bh + 0.5); }, colors[i]);
            yy += bh;
        }
        break;
    }
    case 4:
        fillSolid(cr, [=](cairo_t* c) { cairo_rectangle(c, x, y, w, h); }, kWhite);
        fillSolid(cr, [=](cairo_t* c) { circle(c, x + w / 2, y + h / 2, h * 0.3); }, hex(0xe0243f));
        break;
    default: break;
    }
    cairo_restore(cr);
}

// Stacks a shadow, a white disk, the flag cut to a circle, a gloss over the upper half and a ring
// in the country's colour.
void flagBadge(cairo_t* cr, int country, double cx, double cy, double r)
{
    softShadow(cr, [=](cairo_t* c) { circle(c, cx, cy, r); }, 0, r * 0.08, r * 0.15, kShadow);
    fillSolid(cr, [=](cairo_t* c) { circle(c, cx, cy, r); }, kWhite);
    cairo_save(cr);
    circle(cr, cx, cy, r * 0.84);
    cairo_clip(cr);
    // The flag reaches 1.3 r sideways and 0.86 r up and down, more than the clip radius of 0.84 r,
    // so it fills the circle without gaps. The save and restore inside flag() bring back this
    // round clip, not an unclipped state.
    flag(cr, country, cx - r * 1.3, cy - r * 0.86, r * 2.6, r * 1.72);
    fillVertical(cr, [=](cairo_t* c) { cairo_rectangle(c, cx - r, cy - r, 2 * r, r); }, cy - r, cy, {1, 1, 1, 0.35}, {1, 1, 1, 0});
    cairo_restore(cr);
    // Drawn after the restore, because the round clip would cut away the outer half of this
    // stroke.
    strokePath(cr, [=](cairo_t* c) { circle(c, cx, cy, r * 0.84); }, r * 0.05, darker(countryColor(country), 0.1));
}

// --- animals: 1 dog, 2 cat, 3 rabbit, 4 bear, 5 panda, 6 fox, 7 pig, 8 frog, 9 lion, 10 koala, 11 penguin

namespace {

// Colours of one animal as 0xRRGGBB. Besides the face, fur also tints the body and muzzle the
// belly in animalFull. inner is mostly the inside of the ears, but the pig's ears are filled with
// it completely.
struct Look {
    unsigned fur, muzzle, inner, nose;
};

// The default is the penguin, number 11. Any unknown id gets its colours too, but not its white
// face, beak or feet, because those are drawn on an explicit test for 11.
Look lookOf(int id)
{
    switch (id) {
    case 1: return {0xd9a066, 0xfff1dc, 0x9b6136, 0x3a2418};
    case 2: return {0xffa94d, 0xfff3e0, 0xffc2c2, 0xe56b7a};
    case 3: return {0xf7f4fa, 0xffffff, 0xffb3c7, 0xf06a8c};
    case 4: return {0xa86f45, 0xe9c9a3, 0x7c4e2e, 0x3a2418};
    case 5: return {0xffffff, 0xffffff, 0x2d2d3a, 0x2d2d3a};
    case 6: return {0xff8a3d, 0xfff6ea, 0x5b3522, 0x3a2418};
    case 7: return {0xffb3c1, 0xff8fa7, 0xff8fa7, 0xd45a78};
    case 8: return {0x7ed957, 0xd8f5a8, 0x5fb53a, 0x2f6b1f};
    case 9: return {0xffd166, 0xfff2c4, 0xe08e2b, 0x6b3f1d};
    case 10: return {0xa9b4c6, 0xe6ebf2, 0xf6c9d6, 0x3a3a4a};
    default: return {0x34344a, 0xffffff, 0x34344a, 0xffa62b};
    }
}

// Draws what sticks out behind the head: ears, the frog's eye bumps or the lion's mane. animalFace
// calls it before it paints the head, so the inner parts are covered and need no exact edge. (cx,
// cy) is the middle of the head and R its scale. The penguin has no case, so it gets nothing here.
void ears(cairo_t* cr, int id, double cx, double cy, double R, const Look& k)
{
    const Rgba fur = hex(k.fur), inner = hex(k.inner), rim = darker(hex(k.fur), 0.35);
    // Draws a shape on both sides, filled and then outlined. The shape receives -1 for left and 1
    // for right and multiplies its x offsets by it to mirror itself. It is used for the fill and
    // again for the outline, so it should add a path and do nothing else.
    auto both = [&](const std::function<void(cairo_t*, double)>& shape, const Rgba& fill) {
        for (int side = -1; side <= 1; side += 2) {
            fillSolid(cr, [&](cairo_t* c) { shape(c, side); }, fill);
            strokePath(cr, [&](cairo_t* c) { shape(c, side); }, R * 0.05, withAlpha(rim, 0.7));
        }
    };
    switch (id) {
    case 1: // floppy
        both([=](cairo_t* c, double s) { ellipse(c, cx + s * R * 0.92, cy + R * 0.05, R * 0.3, R * 0.62); }, hex(0x8a5632));
        break;
    case 2:
    case 6: { // pointed
        // The fox has higher ears than the cat: tips at 1.55 R against 1.35 R. The inner triangle
        // ends 0.22 R below the tip for both, so a rim of fur remains.
        const double tall = id == 6 ? 1.55 : 1.35;
        both([=](cairo_t* c, double s) {
            cairo_move_to(c, cx + s * R * 0.25, cy - R * 0.75);
            cairo_line_to(c, cx + s * R * 0.78, cy - R * tall);
            cairo_line_to(c, cx + s * R * 0.95, cy - R * 0.35);
            cairo_close_path(c);
        }, fur);
        for (int s = -1; s <= 1; s += 2)
            fillSolid(cr, [=](cairo_t* c) {
                cairo_move_to(c, cx + s * R * 0.4, cy - R * 0.72);
                cairo_line_to(c, cx + s * R * 0.76, cy - R * (tall - 0.22));
                cairo_line_to(c, cx + s * R * 0.84, cy - R * 0.48);
                cairo_close_path(c);
            }, inner);
        break;
    }
    case 3: // long
        both([=](cairo_t* c, double s) {
            // Moving and then turning lets the ellipse be described upright around its own middle.
            // The turn of 0.18 radians, about 10 degrees, takes the sign of the side, so both ears
            // lean outward. The inner ear below has to use the same angle and x offset.
            cairo_save(c);
            cairo_translate(c, cx + s * R * 0.42, cy - R * 1.05);
            cairo_rotate(c, s * 0.18);
            ellipse(c, 0, 0, R * 0.26, R * 0.58);
            cairo_restore(c);
        }, fur);
        for (int s = -1; s <= 1; s += 2)
            fillSolid(cr, [=](cairo_t* c) {
                cairo_save(c);
                cairo_translate(c, cx + s * R * 0.42, cy - R * 1.02);
                cairo_rotate(c, s * 0.18);
                ellipse(c, 0, 0, R * 0.13, R * 0.44);
                cairo_restore(c);
            }, inner);
        break;
    case 4:
    case 5:
    case 10: { // round
        // The koala's ears are larger and sit further out than those of the bear and the panda.
        // The panda's are dark and have no inner part.
        const double er = id == 10 ? R * 0.48 : R * 0.32;
        const double ex = id == 10 ? R * 0.9 : R * 0.75;
        const Rgba outer = id == 5 ? hex(0x2d2d3a) : fur;
        both([=](cairo_t* c, double s) { circle(c, cx + s * ex, cy - R * 0.72, er); }, outer);
        if (id != 5)
            for (int s = -1; s <= 1; s += 2) fillSolid(cr, [=](cairo_t* c) { circle(c, cx + s * ex, cy - R * 0.72, er * 0.55); }, inner);
        break;
    }
    case 7: // pig
        both([=](cairo_t* c, double s) {
            cairo_move_to(c, cx + s * R * 0.35, cy - R * 0.8);
            cairo_line_to(c, cx + s * R * 0.85, cy - R * 1.1);
            cairo_line_to(c, cx + s * R * 0.88, cy - R * 0.5);
            cairo_close_path(c);
        }, inner);
        break;
    case 8: // frog eyes sit on top
        // animalFace puts the frog's eyes at the same offsets, 0.5 R to the side and 0.72 R up;
        // change both places together.
        both([=](cairo_t* c, double s) { circle(c, cx + s * R * 0.5, cy - R * 0.72, R * 0.36); }, fur);
        break;
    case 9: // mane
        // Fourteen tufts lie about 25.7 degrees apart on a ring around the head. An even count is
        // needed for the two oranges to alternate all the way round; with an odd one the first and
        // the last tuft would match.
        for (int i = 0; i < 14; ++i) {
            const double a = i * 2 * M_PI / 14;
            fillSolid(cr, [=](cairo_t* c) { circle(c, cx + std::cos(a) * R * 1.02, cy + std::sin(a) * R * 0.98, R * 0.36); },
                      i % 2 ? hex(0xe07a1f) : hex(0xf0922b));
        }
        break;
    default: break;
    }
}

} // namespace

Rgba animalColor(int id) { return hex(lookOf(id).fur); }

// Paints the head in layers, and the order matters: ears, head, face markings, outline, muzzle,
// eyes, cheeks, and last the nose and mouth. All offsets are in R. A size of 100 gives R = 34 and
// a head about 73 wide and 65 high; ears and mane reach beyond that.
void animalFace(cairo_t* cr, int id, double cx, double cy, double size)
{
    const Look k = lookOf(id);
    const double R = size * 0.34;
    const Rgba fur = hex(k.fur), rim = darker(fur, 0.38);
    ears(cr, id, cx, cy, R, k);
    auto head = [=](cairo_t* c) { ellipse(c, cx, cy, R * 1.08, R * 0.96); };
    fillVertical(cr, head, cy - R, cy + R, lighter(fur, 0.25), fur);
    if (id == 11) { // penguin: white face mask
        fillSolid(cr, [=](cairo_t* c) {
            // The path starts at a notch in the forehead and runs round to it again, which gives
            // the mask its two rounded lobes. It is filled before the head's outline is stroked,
            // so the outline stays on top.
            cairo_move_to(c, cx, cy - R * 0.35);
            cairo_curve_to(c, cx - R * 0.3, cy - R * 0.8, cx - R * 0.98, cy - R * 0.5, cx - R * 0.88, cy + R * 0.2);
            cairo_curve_to(c, cx - R * 0.7, cy + R * 0.85, cx + R * 0.7, cy + R * 0.85, cx + R * 0.88, cy + R * 0.2);
            cairo_curve_to(c, cx + R * 0.98, cy - R * 0.5, cx + R * 0.3, cy - R * 0.8, cx, cy - R * 0.35);
            cairo_close_path(c);
        }, kWhite);
    }
    if (id == 6) { // fox cheeks
        // Starts and ends at the side of the head and passes under the nose, so the lower face
        // turns light. The points are mirrored about cx and have to be changed in pairs.
        fillSolid(cr, [=](cairo_t* c) {
            cairo_move_to(c, cx - R * 1.06, cy + R * 0.05);
            cairo_curve_to(c, cx - R * 0.6, cy + R * 0.1, cx - R * 0.2, cy + R * 0.2, cx, cy + R * 0.1);
            cairo_curve_to(c, cx + R * 0.2, cy + R * 0.2, cx + R * 0.6, cy + R * 0.1, cx + R * 1.06, cy + R * 0.05);
            cairo_curve_to(c, cx + R * 0.8, cy + R * 0.8, cx - R * 0.8, cy + R * 0.8, cx - R * 1.06, cy + R * 0.05);
            cairo_close_path(c);
        }, hex(k.muzzle));
    }
    // Stroked after the penguin and fox markings because those reach close to the edge of the head
    // and would cover part of the line.
    strokePath(cr, head, R * 0.06, withAlpha(rim, 0.75));
    // The other animals have no patch here: the fox and the penguin already got their markings
    // above, the pig gets a snout below, and the rabbit, panda and frog go without.
    if (id == 1 || id == 4 || id == 9 || id == 10 || id == 2)
        fillSolid(cr, [=](cairo_t* c) { ellipse(c, cx, cy + R * 0.38, R * 0.46, R * 0.34); }, hex(k.muzzle));
    // The dark patches go under the eyes. Turning them by 0.5 radians against the side makes each
    // slope down and outward.
    if (id == 5)
        for (int s = -1; s <= 1; s += 2)
            fillSolid(cr, [=](cairo_t* c) {
                cairo_save(c);
                cairo_translate(c, cx + s * R * 0.4, cy - R * 0.02);
                cairo_rotate(c, -s * 0.5);
                ellipse(c, 0, 0, R * 0.25, R * 0.33);
                cairo_restore(c);
            }, hex(0x2d2d3a));
    // Eyes: frog eyes sit in the bumps, the others on the face.
    const double eyeY = id == 8 ? cy - R * 0.72 : cy - R * 0.06;
    // The frog's values match the bumps drawn by ears(); the other animals share one eye position.
    const double eyeX = id == 8 ? R * 0.5 : R * 0.4;
    for (int s = -1; s <= 1; s += 2) {
        const double ex = cx + s * eyeX;
        if (id == 8) fillSolid(cr, [=](cairo_t* c) { circle(c, ex, eyeY, R * 0.24); }, kWhite);
        // On the panda's dark patch a dark eye would not show, so the panda gets a white eyeball
        // here and the pupil in the next step. The frog's white eyeball was drawn just before.
        fillSolid(cr, [=](cairo_t* c) { ellipse(c, ex, eyeY, R * 0.12, R * 0.15); }, id == 5 ? kWhite : hex(0x1e1a2e));
        if (id == 5) fillSolid(cr, [=](cairo_t* c) { ellipse(c, ex, eyeY, R * 0.08, R * 0.1); }, hex(0x1e1a2e));
        // The highlight is not mirrored: it sits up and to the right in both eyes, as if from one
        // light.
        fillSolid(cr, [=](cairo_t* c) { circle(c, ex + R * 0.04, eyeY - R * 0.06, R * 0.05); }, kWhite);
    }
    for (int s = -1; s <= 1; s += 2)
        fillSolid(cr, [=](cairo_t* c) { ellipse(c, cx + s * R * 0.68, cy + R * 0.3, R * 0.16, R * 0.1); }, {1, 0.45, 0.55, 0.45});
    const Rgba nose = hex(k.nose);
    // Pig, frog, penguin and koala have shapes of their own. The remaining animals share the
    // default nose and mouth, and cat, rabbit and fox get whiskers too.
    switch (id) {
    case 7: // snout
        fillSolid(cr, [=](cairo_t* c) { ellipse(c, cx, cy + R * 0.34, R * 0.36, R * 0.25); }, hex(k.muzzle));
        strokePath(cr, [=](cairo_t* c) { ellipse(c, cx, cy + R * 0.34, R * 0.36, R * 0.25); }, R * 0.04, darker(hex(k.muzzle), 0.2));
        for (int s = -1; s <= 1; s += 2) fillSolid(cr, [=](cairo_t* c) { ellipse(c, cx + s * R * 0.13, cy + R * 0.34, R * 0.06, R * 0.1); }, nose);
        break;
    case 8: // frog smile
        // With y pointing down, the angles from 36 to 144 degrees are the lower part of the
        // circle, so the curve smiles.
        strokePath(cr, [=](cairo_t* c) { cairo_arc(c, cx, cy + R * 0.02, R * 0.55, M_PI * 0.2, M_PI * 0.8); }, R * 0.07, nose);
        break;
    case 11: // beak
        fillSolid(cr, [=](cairo_t* c) {
            cairo_move_to(c, cx - R * 0.2, cy + R * 0.16);
            cairo_line_to(c, cx + R * 0.2, cy + R * 0.16);
            cairo_line_to(c, cx, cy + R * 0.45);
            cairo_close_path(c);
        }, nose);
        break;
    case 10:
        fillSolid(cr, [=](cairo_t* c) { ellipse(c, cx, cy + R * 0.25, R * 0.2, R * 0.27); }, nose);
        break;
    default:
        fillSolid(cr, [=](cairo_t* c) { ellipse(c, cx, cy + R * 0.22, R * 0.14, R * 0.1); }, nose);
        // Two mirrored curves meet 0.32 R below the middle, exactly at the lower edge of the nose
        // (0.22 R + 0.1 R), so the mouth hangs from the nose.
        strokePath(cr, [=](cairo_t* c) {
            cairo_move_to(c, cx - R * 0.18, cy + R * 0.42);
            cairo_curve_to(c, cx - R * 0.1, cy + R * 0.5, cx, cy + R * 0.45, cx, cy + R * 0.32);
            cairo_curve_to(c, cx, cy + R * 0.45, cx + R * 0.1, cy + R * 0.5, cx + R * 0.18, cy + R * 0.42);
        }, R * 0.05, darker(nose, 0.1));
        if (id == 2 || id == 6 || id == 3)
            for (int s = -1; s <= 1; s += 2)
                for (int w = -1; w <= 1; w += 2)
                    line(cr, cx + s * R * 0.5, cy + R * (0.3 + w * 0.06), cx + s * R * 1.0, cy + R * (0.26 + w * 0.14), R * 0.025,
                         withAlpha(hex(0x5a4a5a), 0.6));
        break;
    }
}

// Draws a sitting figure: body, belly, feet and arms, then the face of animalFace on top. In a 200
// by 300 picture s is 200, the body has radius 54 around y = 210 and the face has size 140 around
// y = 123.
void animalFull(cairo_t* cr, int id, double w, double h)
{
    const double s = std::min(w, h * 0.95);
    const double cx = w / 2;
    const Look k = lookOf(id);
    const Rgba fur = hex(k.fur), rim = darker(fur, 0.38);
    const double bodyY = h * 0.7, bodyR = s * 0.27;
    softShadow(cr, [=](cairo_t* c) { ellipse(c, cx, h * 0.95, s * 0.32, s * 0.045); }, 0, 0, s * 0.03, kShadow);
    // tail, arms and feet sit behind or beside the body
    if (id == 6 || id == 9 || id == 2)
        fillSolid(cr, [=](cairo_t* c) { ellipse(c, cx + bodyR * 1.05, bodyY + bodyR * 0.2, bodyR * 0.45, bodyR * 0.22); }, id == 6 ? fur : darker(fur, 0.1));
    auto body = [=](cairo_t* c) { ellipse(c, cx, bodyY, bodyR, bodyR * 0.92); };
    // The penguin's gradient ends in a darker tone of its own, and its belly below is solid white;
    // the others end in plain fur and take the muzzle colour for the belly.
    fillVertical(cr, body, bodyY - bodyR, bodyY + bodyR, lighter(fur, 0.2), id == 11 ? hex(0x2a2a3c) : fur);
    fillSolid(cr, [=](cairo_t* c) { ellipse(c, cx, bodyY + bodyR * 0.16, bodyR * 0.62, bodyR * 0.64); }, id == 11 ? kWhite : hex(k.muzzle, 0.9));
    strokePath(cr, body, s * 0.012, withAlpha(rim, 0.6));
    // Feet and arms come after the body and its outline, so they lie in front of it.
    for (int side = -1; side <= 1; side += 2) {
        fillSolid(cr, [=](cairo_t* c) { ellipse(c, cx + side * bodyR * 0.5, bodyY + bodyR * 0.86, bodyR * 0.3, bodyR * 0.16); },
                  id == 11 ? hex(0xffa62b) : darker(fur, 0.08));
        fillSolid(cr, [=](cairo_t* c) {
            cairo_save(c);
            cairo_translate(c, cx + side * bodyR * 0.9, bodyY - bodyR * 0.05);
            cairo_rotate(c, side * 0.5);
            ellipse(c, 0, 0, bodyR * 0.16, bodyR * 0.36);
            cairo_restore(c);
        }, id == 5 ? hex(0x2d2d3a) : darker(fur, 0.06));
    }
    // Painted last so that the head covers the top of the body. The two overlap as long as the
    // width is at least about 0.61 of the height.
    animalFace(cr, id, cx, h * 0.41, s * 0.7);
}

void headPicture(cairo_t* cr, int id, double w, double h, bool shadow)
{
    // Ears reach 0.54 of the face size above its middle and the lion's mane 0.47 below.
    const double size = std::min(w * 0.95, h / 1.06);
    // The offset 5 and the softness 8 are fixed, while the ellipse scales with the face, so the
    // shadow looks relatively stronger on small pictures. The middle of the face lies a little
    // above that of the shadow, at 0.54 h.
    if (shadow) softShadow(cr, [=](cairo_t* c) { ellipse(c, w / 2, h * 0.58, size * 0.4, size * 0.34); }, 0, 5, 8, kShadow);
    // The tighter side sets the size: 100 by 106 gives 95 from the width, 200 by 106 gives 100
    // from the height. The centre is below the middle because ears need more room than chins.
    animalFace(cr, id, w / 2, h * 0.54, size);
}

void paw(cairo_t* cr, double cx, double cy, double size, const Rgba& color)
{
    // The pad and the four toes form one path, so the shadow and the gradient run over the whole
    // paw instead of starting anew in each part. Toe positions are fractions of size from the
    // centre.
    auto shape = [=](cairo_t* c) {
        ellipse(c, cx, cy + size * 0.14, size * 0.24, size * 0.2);
        const double toes[4][2] = {{-0.3, -0.1}, {-0.11, -0.3}, {0.11, -0.3}, {0.3, -0.1}};
        for (auto& t : toes) ellipse(c, cx + t[0] * size, cy + t[1] * size, size * 0.1, size * 0.12);
    };
    softShadow(cr, shape, 0, size * 0.04, size * 0.06, kShadow);
    fillVertical(cr, shape, cy - size * 0.4, cy + size * 0.36, lighter(color, 0.25), color);
}

void chest(cairo_t* cr, double w, double h, int level, bool open)
{
    // Levels 2 and 3 have their own wood colour; every other level is drawn like level 1.
    const Rgba wood = level == 3 ? hex(0x9b5de5) : level == 2 ? hex(0x3d8bff) : hex(0xe07a2f);
    const Rgba band = hex(0xffd33d);
    const double x = w * 0.1, bw = w * 0.8;
    const double lidTop = h * 0.22, lidBottom = h * 0.48, bottom = h * 0.9;
    softShadow(cr, [=](cairo_t* c) { ellipse(c, w / 2, bottom, bw * 0.5, h * 0.05); }, 0, 0, h * 0.04, kShadow);
    // The order of drawing depends on the state. An open lid, the glow and the coins come before
    // the base, which then hides their lower parts; a closed lid comes after the base and lies
    // over its upper edge.
    if (open) {
        // the lid stands open behind the chest, its inside towards us
        auto lid = [=](cairo_t* c) {
            cairo_move_to(c, x - w * 0.02, lidBottom);
            cairo_line_to(c, x + bw + w * 0.02, lidBottom);
            cairo_line_to(c, x + bw - w * 0.04, h * 0.1);
            cairo_curve_to(c, x + bw * 0.7, h * 0.04, x + bw * 0.3, h * 0.04, x + w * 0.04, h * 0.1);
            cairo_close_path(c);
        };
        fillVertical(cr, lid, h * 0.06, lidBottom, wood, darker(wood, 0.35));
        strokePath(cr, lid, h * 0.025, darker(wood, 0.45));
        glow(cr, [=](cairo_t* c) { ellipse(c, w / 2, lidBottom, bw * 0.4, h * 0.1); }, h * 0.12, {1, 0.95, 0.5, 0.95});
        // Five coins are spread from 0.2 to 0.8 of the chest's width, every second one raised by
        // 0.05 h. The base drawn next starts 0.02 h above lidBottom and covers roughly their lower
        // halves, so they seem to lie inside.
        for (int i = 0; i < 5; ++i) coin(cr, x + bw * (0.2 + i * 0.15), lidBottom - h * 0.01 - (i % 2) * h * 0.05, h * 0.08);
    }
    auto base = [=](cairo_t* c) { roundedRect(c, x, lidBottom - h * 0.02, bw, bottom - lidBottom + h * 0.02, h * 0.06); };
    fillVertical(cr, base, lidBottom, bottom, lighter(wood, 0.15), darker(wood, 0.15));
    strokePath(cr, base, h * 0.025, darker(wood, 0.45));
    if (!open) {
        // The lid is 0.02 w wider on either side and reaches 0.04 h below lidBottom, while the
        // base starts 0.02 h above it. This overlap hides the seam.
        auto lid = [=](cairo_t* c) { roundedRect(c, x - w * 0.02, lidTop, bw + w * 0.04, lidBottom - lidTop + h * 0.04, h * 0.1); };
        fillVertical(cr, lid, lidTop, lidBottom, lighter(wood, 0.3), wood);
        strokePath(cr, lid, h * 0.025, darker(wood, 0.45));
    }
    // Left edges of the two bands. The second has the band's width subtracted, so its right edge
    // is as far from the right side (0.18 bw) as the first band's left edge is from the left.
    for (double bx : {x + bw * 0.18, x + bw * 0.82 - w * 0.07})
        fillSolid(cr, [=](cairo_t* c) { cairo_rectangle(c, bx, open ? lidBottom : lidTop, w * 0.07, bottom - (open ? lidBottom : lidTop)); }, band);
    // The lock reaches from 0.06 h above the seam to 0.11 h below it, and so has to follow the
    // lid, the base and the bands.
    auto lock = [=](cairo_t* c) { roundedRect(c, w / 2 - w * 0.08, lidBottom - h * 0.06, w * 0.16, h * 0.17, h * 0.04); };
    fillVertical(cr, lock, lidBottom - h * 0.06, lidBottom + h * 0.11, hex(0xfff08a), hex(0xf2a81d));
    strokePath(cr, lock, h * 0.02, hex(0xb86f0e));
}

// The ribbons are drawn first so that the disk covers their upper ends. They hang down to 1.12 r
// below cy, while the disk reaches just 0.87 r above it, so the medal is not centred on cy.
void medal(cairo_t* cr, double cx, double cy, double r)
{
    for (int s = -1; s <= 1; s += 2)
        fillSolid(cr, [=](cairo_t* c) {
            cairo_move_to(c, cx + s * r * 0.15, cy - r * 0.3);
            cairo_line_to(c, cx + s * r * 0.65, cy + r * 1.0);
            cairo_line_to(c, cx + s * r * 0.35, cy + r * 0.9);
            cairo_line_to(c, cx + s * r * 0.25, cy + r * 1.12);
            cairo_line_to(c, cx - s * r * 0.15, cy - r * 0.1);
            cairo_close_path(c);
        }, s < 0 ? hex(palette::kRed) : hex(palette::kBlue));
    softShadow(cr, [=](cairo_t* c) { circle(c, cx, cy - r * 0.15, r * 0.72); }, 0, r * 0.06, r * 0.12, kShadow);
    // The same centre and radius as the shadow above; they belong together.
    coin(cr, cx, cy - r * 0.15, r * 0.72);
}

// The centre (cx, cy) lies just under the lid. The box is painted before the lid, which is wider
// and overlaps it by 0.04 s.
void giftBox(cairo_t* cr, double cx, double cy, double s, const Rgba& color)
{
    auto box = [=](cairo_t* c) { roundedRect(c, cx - s * 0.36, cy - s * 0.06, s * 0.72, s * 0.44, s * 0.06); };
    auto lid = [=](cairo_t* c) { roundedRect(c, cx - s * 0.42, cy - s * 0.22, s * 0.84, s * 0.2, s * 0.06); };
    softShadow(cr, box, 0, s * 0.04, s * 0.06, kShadow);
    fillVertical(cr, box, cy - s * 0.06, cy + s * 0.38, lighter(color, 0.15), darker(color, 0.1));
    fillVertical(cr, lid, cy - s * 0.22, cy - s * 0.02, lighter(color, 0.3), color);
    const Rgba ribbon = hex(palette::kYellow);
    // The ribbon is 0.6 s long, exactly from the top of the lid to the bottom of the box.
    fillSolid(cr, [=](cairo_t* c) { cairo_rectangle(c, cx - s * 0.07, cy - s * 0.22, s * 0.14, s * 0.6); }, ribbon);
    // Two turned ellipses form the bow's loops; their inner ends meet over the ribbon.
    for (int side = -1; side <= 1; side += 2)
        fillSolid(cr, [=](cairo_t* c) {
            cairo_save(c);
            cairo_translate(c, cx + side * s * 0.13, cy - s * 0.3);
            cairo_rotate(c, side * 0.5);
            ellipse(c, 0, 0, s * 0.15, s * 0.08);
            cairo_restore(c);
        }, ribbon);
}

void musicNote(cairo_t* cr, double cx, double cy, double s, const Rgba& color, bool twin)
{
    auto shape = [=](cairo_t* c) {
        // The twin form has two heads, two stems and a slanted beam joining the stem tops; the
        // single form has a head, a stem and a curved flag. Everything goes into one path that is
        // filled once, so a translucent colour does not get denser where the parts overlap.
        if (twin) {
            ellipse(c, cx - s * 0.22, cy + s * 0.26, s * 0.15, s * 0.11);
            ellipse(c, cx + s * 0.24, cy + s * 0.18, s * 0.15, s * 0.11);
            cairo_rectangle(c, cx - s * 0.1, cy - s * 0.34, s * 0.07, s * 0.6);
            cairo_rectangle(c, cx + s * 0.36, cy - s * 0.42, s * 0.07, s * 0.6);
            // The beam's corners use the outer edges of the stems, -0.1 s and 0.43 s, and their
            // top ends. If a stem moves, these points have to move with it.
            cairo_move_to(c, cx - s * 0.1, cy - s * 0.34);
            cairo_line_to(c, cx + s * 0.43, cy - s * 0.42);
            cairo_line_to(c, cx + s * 0.43, cy - s * 0.28);
            cairo_line_to(c, cx - s * 0.1, cy - s * 0.2);
            cairo_close_path(c);
        } else {
            ellipse(c, cx - s * 0.08, cy + s * 0.24, s * 0.2, s * 0.15);
            cairo_rectangle(c, cx + s * 0.05, cy - s * 0.4, s * 0.08, s * 0.64);
            cairo_move_to(c, cx + s * 0.13, cy - s * 0.4);
            cairo_curve_to(c, cx + s * 0.25, cy - s * 0.25, cx + s * 0.4, cy - s * 0.2, cx + s * 0.3, cy);
            cairo_curve_to(c, cx + s * 0.3, cy - s * 0.15, cx + s * 0.2, cy - s * 0.2, cx + s * 0.13, cy - s * 0.22);
            cairo_close_path(c);
        }
    };
    fillSolid(cr, shape, color);
}

// Fills a star of wedges with a gradient that reaches zero alpha at the radius, so the rays fade
// out without an edge, and then adds a soft glow in the middle. The radius is half the shorter
// side. With rays at 0 just the glow is drawn.
void lightRays(cairo_t* cr, double w, double h, const Rgba& color, int rays)
{
    const double cx = w / 2, cy = h / 2, r = std::min(w, h) / 2;
    cairo_pattern_t* p = cairo_pattern_create_radial(cx, cy, 0, cx, cy, r);
    cairo_pattern_add_color_stop_rgba(p, 0, color.r, color.g, color.b, color.a);
    cairo_pattern_add_color_stop_rgba(p, 0.6, color.r, color.g, color.b, color.a * 0.35);
    cairo_pattern_add_color_stop_rgba(p, 1, color.r, color.g, color.b, 0);
    cairo_new_path(cr);
    for (int i = 0; i < rays; ++i) {
        // A ray covers 0.4 of its share of the circle and the rest is gap. With 14 rays the share
        // is 25.7 degrees and the ray 10.3.
        const double a0 = i * 2 * M_PI / rays, a1 = a0 + M_PI / rays * 0.8;
        cairo_move_to(cr, cx, cy);
        cairo_arc(cr, cx, cy, r, a0, a1);
        cairo_close_path(cr);
    }
    cairo_set_source(cr, p);
    cairo_fill(cr);
    // The pattern was created here and has to be released here; the context holds a reference of
    // its own while it is the source.
    cairo_pattern_destroy(p);
    fillRadial(cr, [=](cairo_t* c) { circle(c, cx, cy, r * 0.5); }, cx, cy, r * 0.5, withAlpha(color, color.a * 0.8), withAlpha(color, 0));
}

// r is the outer radius and t the thickness, with the gradient running from a at the top to b at
// the bottom.
void ring(cairo_t* cr, double cx, double cy, double r, double t, const Rgba& a, const Rgba& b)
{
    cairo_pattern_t* p = cairo_pattern_create_linear(cx, cy - r, cx, cy + r);
    cairo_pattern_add_color_stop_rgba(p, 0, a.r, a.g, a.b, a.a);
    cairo_pattern_add_color_stop_rgba(p, 1, b.r, b.g, b.b, b.a);
    // Clears any earlier path; cairo_arc would otherwise connect its current point to the ring
    // with a line.
    cairo_new_path(cr);
    // A stroke spreads half its width to both sides, so the path lies t / 2 inside: r = 50 and t =
    // 10 give a path at 45 and a ring from 40 to 50.
    cairo_arc(cr, cx, cy, r - t / 2, 0, 2 * M_PI);
    cairo_set_line_width(cr, t);
    cairo_set_source(cr, p);
    cairo_stroke(cr);
    cairo_pattern_destroy(p);
}

void card(cairo_t* cr, double x, double y, double w, double h, double r, const Rgba& top, const Rgba& bottom, double rim)
{
    auto outer = [=](cairo_t* c) { roundedRect(c, x, y, w, h, r); };
    // The minimum values keep the shadow visible on small cards.
    softShadow(cr, outer, 0, std::max(2.0, h * 0.02), std::max(4.0, std::min(w, h) * 0.04), kShadow);
    fillSolid(cr, outer, kWhite);
    // Taking the rim off the corner radius keeps inner and outer corners concentric, so the white
    // border is equally wide all round: r = 20 and rim = 6 give 14. The lower bound of 1 applies
    // when the rim is as large as the radius.
    auto inner = [=](cairo_t* c) { roundedRect(c, x + rim, y + rim, w - 2 * rim, h - 2 * rim, std::max(1.0, r - rim)); };
    fillVertical(cr, inner, y, y + h, top, bottom);
}

const std::vector<int>& coinPrices()
{
    // In ascending order: steps of 10 up to 100, steps of 50 up to 1000, then wider ones. The list
    // is static, so the returned reference stays valid for the rest of the run.
    static const std::vector<int> prices = {10, 20, 30, 40, 50, 60, 70, 80, 90, 100, 150, 200, 250, 300, 350, 400, 450,
                                            500, 550, 600, 650, 700, 750, 800, 850, 900, 950, 1000, 1200, 1500, 2000, 2500, 3000};
    return prices;
}

void coinValue(cairo_t* cr, double w, double h, const std::string& text)
{
    // The coin has a fixed place and size, from x = 16 to 72, while the text scales with the
    // width. Its area starts at 0.3 w, so it keeps clear of the coin from a width of 240 on.
    coin(cr, 44, h / 2, 28);
    TextStyle st;
    st.size = 52;
    st.fill = hex(0xfff3a0);
    st.fillBottom = hex(0xffb52e);
    st.outline = hex(0x7a3d0a);
    st.outlineWidth = 4;
    drawText(cr, text, w * 0.62, h / 2, w * 0.64, st);
}

void difficultyMarks(cairo_t* cr, double w, double h, int level)
{
    static const unsigned colors[] = {0x33c97a, 0xff9d2e, 0xff4d5e};
    // The clamp protects the table lookup. Level 0 picks the first colour but lights no bar, as
    // the loop compares with the level itself; 4 and above light all three in the last colour.
    const Rgba on = hex(colors[std::clamp(level, 1, 3) - 1]);
    fillSolid(cr, [=](cairo_t* c) { roundedRect(c, 1, 1, w - 2, h - 2, (h - 2) / 2); }, {0.1, 0.05, 0.3, 0.14});
    for (int i = 0; i < 3; ++i) {
        // Bars are 18 wide and 26 apart, so the group runs from 36 left of the middle to 34 right
        // of it. These widths are fixed; just the heights follow h.
        const double bx = w * 0.5 - 36 + i * 26;
        // Heights are 0.34, 0.52 and 0.7 of h. All bars stand on the line at 0.82 h, so the
        // tallest one ends at 0.12 h.
        const double bh = h * (0.34 + i * 0.18);
        auto shape = [=](cairo_t* c) { roundedRect(c, bx, h * 0.82 - bh, 18, bh, 4); };
        if (i < level) fillVertical(cr, shape, h * 0.82 - bh, h * 0.82, lighter(on, 0.3), on);
        else fillSolid(cr, shape, {0.1, 0.05, 0.3, 0.18});
    }
}

void speechBubble(cairo_t* cr, double w, double h, const Rgba& col)
{
    auto shape = [=](cairo_t* c) {
        roundedRect(c, 4, 4, w - 8, h * 0.72, 18);
        // The tail starts at 0.72 h, 4 above the lower edge of the body, so the two join without a
        // gap: for h = 100 the body spans 4 to 76 and the tail 72 to 96. Both are in one path and
        // share one shadow and one fill.
        cairo_move_to(c, w / 2 - 14, h * 0.72);
        cairo_line_to(c, w / 2, h - 4);
        cairo_line_to(c, w / 2 + 14, h * 0.72);
        cairo_close_path(c);
    };
    softShadow(cr, shape, 0, 3, 5, {0, 0, 0, 0.3});
    fillSolid(cr, shape, col);
}

void claimLink(cairo_t* cr, double w, double h)
{
    caption(cr, "Claim", w, h, 40, hex(0x3a2a88));
    // The underline is centred: it starts at 0.28 w and is 0.44 w long. It is drawn separately
    // from the text, so its length does not follow the word.
    fillSolid(cr, [=](cairo_t* c) { roundedRect(c, w * 0.28, h * 0.82, w * 0.44, 4, 2); }, {1, 1, 1, 0.8});
}

void tripleCoinButton(cairo_t* cr, double w, double h)
{
    const Rgba purple = hex(palette::kPurple);
    button(cr, w, h, purple);
    // The video icon, the coin and the text are placed by hand, as button() lays out just one icon
    // and one text. Their height of 0.44 h is close to the content centre that button() uses.
    icon(cr, Icon::Video, 76, h * 0.44, 56);
    coin(cr, w * 0.5, h * 0.44, 24);
    TextStyle st;
    st.size = 50;
    st.fill = hex(0xfff59a);
    st.fillBottom = hex(0xffb52e);
    st.outline = darker(purple, 0.45);
    st.outlineWidth = 4;
    drawText(cr, "x3", w * 0.7, h * 0.44, 110, st);
}

void openChest(cairo_t* cr, double w, double h, int level)
{
    lightRays(cr, w, h, {1, 0.9, 0.45, 0.8}, 14);
    cairo_save(cr);
    // chest() draws from the origin, so the origin is moved instead. The chest takes 0.7 of the
    // width and 0.72 of the height and leaves a margin in which the rays, painted before it, stay
    // visible.
    cairo_translate(cr, w * 0.15, h * 0.18);
    chest(cr, w * 0.7, h * 0.72, level, true);
    cairo_restore(cr);
}

// --- scenery

namespace {

void cloud(cairo_t* cr, double cx, double cy, double s, double alpha)
{
    // All three puffs are in one path and filled once; separate translucent fills would show where
    // they overlap.
    fillSolid(cr, [=](cairo_t* c) {
        ellipse(c, cx, cy, s * 0.5, s * 0.22);
        circle(c, cx - s * 0.18, cy - s * 0.1, s * 0.2);
        circle(c, cx + s * 0.12, cy - s * 0.16, s * 0.26);
    }, {1, 1, 1, alpha});
}

void palm(cairo_t* cr, double x, double ground, double s, const Rgba& col)
{
    strokePath(cr, [=](cairo_t* c) {
        cairo_move_to(c, x, ground);
        cairo_curve_to(c, x + s * 0.1, ground - s * 0.5, x + s * 0.05, ground - s * 0.8, x + s * 0.15, ground - s);
    }, s * 0.06, col);
    for (int i = 0; i < 6; ++i) {
        // Six leaves fan out over the upper half, from -180 degrees (left) to 0 (right) in steps
        // of 36. A leaf is described pointing up, hence the extra quarter turn. The leaves start
        // at the point where the trunk's curve ends, x + 0.15 s and s above the ground.
        const double a = -M_PI + i * M_PI / 5;
        fillSolid(cr, [=](cairo_t* c) {
            cairo_save(c);
            cairo_translate(c, x + s * 0.15, ground - s);
            cairo_rotate(c, a + M_PI / 2);
            ellipse(c, 0, -s * 0.22, s * 0.06, s * 0.24);
            cairo_restore(c);
        }, col);
    }
}

void sakura(cairo_t* cr, double x, double ground, double s, const Rgba& trunk, const Rgba& bloom)
{
    strokePath(cr, [=](cairo_t* c) {
        cairo_move_to(c, x, ground);
        cairo_line_to(c, x, ground - s * 0.5);
        cairo_move_to(c, x, ground - s * 0.4);
        cairo_line_to(c, x - s * 0.2, ground - s * 0.65);
        cairo_move_to(c, x, ground - s * 0.45);
        cairo_line_to(c, x + s * 0.22, ground - s * 0.7);
    }, s * 0.05, trunk);
    // The seed comes from place and size, so two trees in a scene differ without a seed having to
    // be passed in. x * 13 + s must not be negative, since converting such a value to unsigned is
    // undefined.
    Rand rnd(static_cast<unsigned>(x * 13 + s));
    for (int i = 0; i < 9; ++i)
        fillSolid(cr, [&](cairo_t* c) { circle(c, x + rnd.range(-0.3, 0.3) * s, ground - s * rnd.range(0.55, 0.9), s * rnd.range(0.12, 0.2)); },
                  withAlpha(lighter(bloom, rnd.range(0, 0.3)), 0.92));
}

void stupa(cairo_t* cr, double x, double ground, double s, const Rgba& col)
{
    // Two steps, a bell and a spire share one path. s is the full height up to the tip; the base
    // is 0.6 s wide. The spire begins 0.02 s below the top of the bell, so no gap shows between
    // them.
    fillSolid(cr, [=](cairo_t* c) {
        cairo_rectangle(c, x - s * 0.3, ground - s * 0.12, s * 0.6, s * 0.12);
        cairo_rectangle(c, x - s * 0.24, ground - s * 0.2, s * 0.48, s * 0.1);
        cairo_move_to(c, x - s * 0.22, ground - s * 0.2);
        cairo_curve_to(c, x - s * 0.22, ground - s * 0.48, x - s * 0.05, ground - s * 0.52, x, ground - s * 0.56);
        cairo_curve_to(c, x + s * 0.05, ground - s * 0.52, x + s * 0.22, ground - s * 0.48, x + s * 0.22, ground - s * 0.2);
        cairo_close_path(c);
        cairo_move_to(c, x - s * 0.05, ground - s * 0.54);
        cairo_line_to(c, x, ground - s);
        cairo_line_to(c, x + s * 0.05, ground - s * 0.54);
        cairo_close_path(c);
    }, col);
}

void torii(cairo_t* cr, double x, double ground, double s, const Rgba& col)
{
    // The posts stand from 0.28 s to 0.36 s on either side of x. The lower bar is straight; the
    // top beam is curved, with ends higher than its middle, and reaches further out than the bar.
    fillSolid(cr, [=](cairo_t* c) {
        cairo_rectangle(c, x - s * 0.36, ground - s * 0.8, s * 0.08, s * 0.8);
        cairo_rectangle(c, x + s * 0.28, ground - s * 0.8, s * 0.08, s * 0.8);
        cairo_rectangle(c, x - s * 0.44, ground - s * 0.66, s * 0.88, s * 0.07);
        cairo_move_to(c, x - s * 0.56, ground - s * 0.92);
        cairo_curve_to(c, x - s * 0.2, ground - s * 0.84, x + s * 0.2, ground - s * 0.84, x + s * 0.56, ground - s * 0.92);
        cairo_line_to(c, x + s * 0.5, ground - s * 0.8);
        cairo_curve_to(c, x + s * 0.2, ground - s * 0.76, x - s * 0.2, ground - s * 0.76, x - s * 0.5, ground - s * 0.8);
        cairo_close_path(c);
    }, col);
}

void treeRow(cairo_t* cr, double w, double ground, double u, const Rgba& col, unsigned seed)
{
    Rand rnd(seed);
    // Starts a little before the left edge and runs past the right one, so that no gap opens at
    // the borders. The random step makes the spacing uneven. The caller's seed fixes the row,
    // independent of the scene's own generator.
    for (double x = -u * 0.05; x < w + u * 0.05; x += u * rnd.range(0.07, 0.11)) {
        const double r = u * rnd.range(0.035, 0.06);
        fillSolid(cr, [=](cairo_t* c) { cairo_rectangle(c, x - r * 0.12, ground - r, r * 0.24, r); }, darker(col, 0.3));
        // The crown's lower edge is 0.4 r above the ground and the trunk is r high, so the crown
        // covers the trunk's upper part and has to be drawn after it.
        fillSolid(cr, [=](cairo_t* c) { circle(c, x, ground - r * 1.4, r); }, col);
        fillSolid(cr, [=](cairo_t* c) { circle(c, x - r * 0.3, ground - r * 1.7, r * 0.45); }, withAlpha(lighter(col, 0.25), 0.7));
    }
}

// y is the top edge of the hull: the hull lies below it and both sails above. The hull is s wide
// and the main sail reaches 0.85 s up.
void sailboat(cairo_t* cr, double x, double y, double s, const Rgba& hull)
{
    fillSolid(cr, [=](cairo_t* c) {
        cairo_move_to(c, x - s * 0.5, y);
        cairo_line_to(c, x + s * 0.5, y);
        cairo_line_to(c, x + s * 0.35, y + s * 0.18);
        cairo_line_to(c, x - s * 0.35, y + s * 0.18);
        cairo_close_path(c);
    }, hull);
    fillSolid(cr, [=](cairo_t* c) {
        cairo_move_to(c, x, y - s * 0.05);
        cairo_line_to(c, x, y - s * 0.85);
        cairo_line_to(c, x + s * 0.4, y - s * 0.08);
        cairo_close_path(c);
        cairo_move_to(c, x - s * 0.04, y - s * 0.1);
        cairo_line_to(c, x - s * 0.04, y - s * 0.6);
        cairo_line_to(c, x - s * 0.34, y - s * 0.1);
        cairo_close_path(c);
    }, {1, 1, 1, 0.95});
}

void lantern(cairo_t* cr, double x, double y, double s)
{
    glow(cr, [=](cairo_t* c) { ellipse(c, x, y, s * 0.3, s * 0.4); }, s * 0.4, {1, 0.7, 0.3, 0.8});
    fillVertical(cr, [=](cairo_t* c) { roundedRect(c, x - s * 0.28, y - s * 0.4, s * 0.56, s * 0.8, s * 0.2); }, y - s * 0.4, y + s * 0.4,
                 hex(0xffe08a), hex(0xff8a3d));
}

void pagoda(cairo_t* cr, double x, double ground, double s, const Rgba& col)
{
    for (int i = 0; i < 4; ++i) {
        // Four storeys of 0.22 s stand exactly on one another, with y as the top of the current
        // one: 0.22, 0.44, 0.66 and 0.88 s above the ground. half shrinks from 0.36 s to 0.18 s,
        // so the tower narrows. The pole at the end starts from the highest of these tops.
        const double y = ground - s * (0.22 + i * 0.22), half = s * (0.36 - i * 0.06);
        fillSolid(cr, [=](cairo_t* c) {
            cairo_rectangle(c, x - half * 0.6, y, half * 1.2, s * 0.22);
            cairo_move_to(c, x - half * 1.25, y + s * 0.02);
            cairo_curve_to(c, x - half * 0.6, y - s * 0.02, x - half * 0.3, y - s * 0.08, x, y - s * 0.1);
            cairo_curve_to(c, x + half * 0.3, y - s * 0.08, x + half * 0.6, y - s * 0.02, x + half * 1.25, y + s * 0.02);
            cairo_close_path(c);
        }, col);
    }
    fillSolid(cr, [=](cairo_t* c) { cairo_rectangle(c, x - s * 0.015, ground - s * 1.08, s * 0.03, s * 0.2); }, col);
}

} // namespace

// Fills the whole picture from back to front: sky, stars and moon or sun, clouds, hills, the
// country's landmarks, and a soft band at the bottom. The variant changes the light: 0 has a high
// sun, 1 a low and larger one, 2 is night. Pass 0, 1 or 2, because the sky colours wrap with % 3
// but later tests and tints use the number as it is.
void scenery(cairo_t* cr, int country, double w, double h, int variant)
{
    static const unsigned skyTop[3] = {0x6fc3ff, 0xff8c8c, 0x5b4bc4};
    static const unsigned skyBottom[3] = {0xdaf2ff, 0xffd59a, 0xf59ac0};
    const Rgba top = hex(skyTop[variant % 3]), bottom = hex(skyBottom[variant % 3]);
    fillVertical(cr, [=](cairo_t* c) { cairo_rectangle(c, 0, 0, w, h); }, 0, h, top, bottom);
    // Landmarks are measured in u rather than in w and h, so they keep their proportions in any
    // format: 360 by 640 gives 360, 1280 by 720 gives 540. Their positions still use w and h and
    // spread with the picture.
    const double u = std::min(w, h * 0.75); // scale unit of the scene
    // One generator serves stars, clouds and landmarks in turn, and the country and variant fix
    // its seed: country 2 with variant 1 gives 70. The night variant uses up numbers for the stars
    // first, so its clouds lie elsewhere than by day.
    Rand rnd(static_cast<unsigned>(country * 31 + variant * 7 + 1));
    if (variant == 2) {
        for (int i = 0; i < 60; ++i) {
            const double sx = rnd.range(0, w), sy = rnd.range(0, h * 0.55), sr = rnd.range(0.6, 2.2) * u / 360;
            fillSolid(cr, [=](cairo_t* c) { circle(c, sx, sy, sr); }, {1, 1, 1, rnd.range(0.4, 0.95)});
        }
        glow(cr, [=](cairo_t* c) { circle(c, w * 0.78, h * 0.16, u * 0.07); }, u * 0.08, {1, 0.95, 0.85, 0.8});
        fillSolid(cr, [=](cairo_t* c) { circle(c, w * 0.78, h * 0.16, u * 0.07); }, hex(0xfff6dc));
        // A disk in the sky's top colour, shifted up and to the right, covers part of the moon and
        // leaves a crescent. It has to follow the moon and its glow.
        fillSolid(cr, [=](cairo_t* c) { circle(c, w * 0.81, h * 0.15, u * 0.06); }, withAlpha(top, 0.9));
    } else {
        const double sy = variant == 0 ? h * 0.16 : h * 0.42;
        const double sr = variant == 0 ? u * 0.09 : u * 0.16;
        const Rgba sun = variant == 0 ? hex(0xfff1a8) : hex(0xffb36b);
        glow(cr, [=](cairo_t* c) { circle(c, w * 0.74, sy, sr); }, sr * 0.9, withAlpha(lighter(sun, 0.3), 0.9));
        fillSolid(cr, [=](cairo_t* c) { circle(c, w * 0.74, sy, sr); }, sun);
    }
    // Clouds are drawn over the stars, moon and sun, and are much fainter at night.
    for (int i = 0; i < 4; ++i) cloud(cr, rnd.range(0, w), rnd.range(h * 0.08, h * 0.38), u * rnd.range(0.25, 0.45), variant == 2 ? 0.18 : 0.6);

    const Rgba tint = countryColor(country);
    // Three depths are mixed from the country's colour and the sky: far takes in the lower sky as
    // well, mid is for the landmarks, near is the darkest, for the foreground. near is darkened by
    // 0.25, 0.37 and 0.49 as the variant goes from 0 to 2.
    const Rgba far = mix(mix(bottom, tint, 0.35), top, 0.25);
    const Rgba mid = mix(darker(tint, 0.1), top, 0.25 + 0.1 * variant);
    const Rgba near = darker(mix(tint, top, 0.15), 0.25 + 0.12 * variant);
    const double horizon = h * 0.7;
    // far hills
    fillSolid(cr, [=](cairo_t* c) {
        cairo_move_to(c, 0, h);
        cairo_line_to(c, 0, horizon - u * 0.1);
        for (int i = 0; i <= 6; ++i) {
            const double x = w * i / 6.0;
            // (i * 37) % 3 runs through 0, 1, 2, so the curves end 0.08, 0.14 and 0.2 u above the
            // horizon in turn and the ridge looks uneven without using random numbers. The first
            // curve's control points lie left of the picture, so just its end matters.
            cairo_curve_to(c, x - w / 12, horizon - u * 0.22, x - w / 24, horizon - u * 0.16, x, horizon - u * (0.08 + 0.06 * ((i * 37) % 3)));
        }
        cairo_line_to(c, w, h);
        cairo_close_path(c);
    }, withAlpha(far, 0.9));

    switch (country) {
    case 1: { // skyline
        double x = -u * 0.02;
        // Buildings are added until the right edge is passed, and the last one may run over it.
        // They reach 0.05 u below the horizon, where the row of trees covers the line they stand
        // on. Those higher than 0.36 u get a mast.
        while (x < w) {
            const double bw = u * rnd.range(0.07, 0.14), bh = u * rnd.range(0.15, 0.48);
            fillSolid(cr, [=](cairo_t* c) { cairo_rectangle(c, x, horizon - bh, bw, bh + u * 0.05); }, mid);
            if (bh > u * 0.36) fillSolid(cr, [=](cairo_t* c) { cairo_rectangle(c, x + bw * 0.45, horizon - bh - u * 0.06, bw * 0.1, u * 0.06); }, mid);
            const Rgba lit = variant == 2 ? hex(0xffe58a, 0.9) : withAlpha(lighter(mid, 0.35), 0.7);
            // Windows stand in rows 0.04 u apart and in three columns, at 0.15, 0.45 and 0.75 of
            // the building's width. About 65 percent are painted, since the random value has to
            // exceed 0.35; the others stay in the wall's colour.
            for (double wy = horizon - bh + u * 0.02; wy < horizon - u * 0.02; wy += u * 0.04)
                for (double wx = x + bw * 0.15; wx < x + bw * 0.8; wx += bw * 0.3)
                    if (rnd.next() > 0.35) fillSolid(cr, [=](cairo_t* c) { cairo_rectangle(c, wx, wy, bw * 0.14, u * 0.018); }, lit);
            x += bw + u * 0.01;
        }
        // The fixed seed 5 gives the same tree row in all variants, apart from its colour.
        treeRow(cr, w, horizon + u * 0.03, u, mix(hex(0x4fb86a), near, 0.3), 5);
        // torch of the statue on the left
        const double lx = w * 0.14;
        fillSolid(cr, [=](cairo_t* c) {
            cairo_rectangle(c, lx - u * 0.04, horizon - u * 0.16, u * 0.08, u * 0.16);
            cairo_move_to(c, lx - u * 0.025, horizon - u * 0.16);
            cairo_line_to(c, lx - u * 0.015, horizon - u * 0.36);
            cairo_line_to(c, lx + u * 0.025, horizon - u * 0.36);
            cairo_line_to(c, lx + u * 0.03, horizon - u * 0.16);
            cairo_close_path(c);
            circle(c, lx, horizon - u * 0.39, u * 0.03);
            cairo_rectangle(c, lx + u * 0.01, horizon - u * 0.47, u * 0.012, u * 0.1);
        }, darker(mid, 0.2));
        break;
    }
    case 2: { // sugarloaf and the bay
        // Returns a path function for a hill with middle x, half-width bw and height bh. The inner
        // lambda copies these values, because it is used after hump() has returned.
        auto hump = [=](double x, double bw, double bh) {
            return [=](cairo_t* c) {
                cairo_move_to(c, x - bw, horizon + u * 0.02);
                cairo_curve_to(c, x - bw * 0.8, horizon - bh, x - bw * 0.2, horizon - bh * 1.1, x + bw * 0.1, horizon - bh);
                cairo_curve_to(c, x + bw * 0.5, horizon - bh * 0.9, x + bw * 0.8, horizon - bh * 0.4, x + bw, horizon + u * 0.02);
                cairo_close_path(c);
            };
        };
        fillSolid(cr, hump(w * 0.25, u * 0.3, u * 0.45), mid);
        fillSolid(cr, hump(w * 0.72, u * 0.22, u * 0.62), mid);
        fillSolid(cr, hump(w * 0.92, u * 0.16, u * 0.3), mid);
        // the statue on the highest peak
        const double px = w * 0.72 + u * 0.02, py = horizon - u * 0.62;
        fillSolid(cr, [=](cairo_t* c) {
            cairo_rectangle(c, px - u * 0.008, py - u * 0.07, u * 0.016, u * 0.07);
            cairo_rectangle(c, px - u * 0.04, py - u * 0.058, u * 0.08, u * 0.012);
        }, darker(mid, 0.25));
        // The water comes after the hills and covers their lower edges, which reach 0.02 u below
        // the horizon.
        fillVertical(cr, [=](cairo_t* c) { cairo_rectangle(c, 0, horizon, w, h - horizon); }, horizon, h,
                     mix(hex(0x3fc1e0), top, 0.2), mix(hex(0x1e88b8), tint, 0.2));
        for (int i = 0; i < 8; ++i) {
            // The height of a wave line is regular, from 0.15 to 0.85 of the water; just its x is
            // random, so the lines never bunch up vertically.
            const double wy = horizon + (h - horizon) * (0.15 + i * 0.1), wx = rnd.range(0, w);
            line(cr, wx, wy, wx + u * 0.12, wy, u * 0.008, {1, 1, 1, 0.45});
        }
        sailboat(cr, w * 0.42, horizon + (h - horizon) * 0.28, u * 0.16, darker(near, 0.1));
        palm(cr, w * 0.06, h * 0.98, u * 0.45, near);
        palm(cr, w * 0.95, h, u * 0.38, near);
        break;
    }
    case 3: { // temples on the river
        // One large temple in the middle and two smaller pairs, placed symmetrically at 0.28 and
        // 0.72 and at 0.1 and 0.9 of the width. All stand on the horizon, where the river begins.
        stupa(cr, w * 0.5, horizon, u * 0.55, mid);
        stupa(cr, w * 0.28, horizon, u * 0.38, mid);
        stupa(cr, w * 0.72, horizon, u * 0.38, mid);
        stupa(cr, w * 0.1, horizon, u * 0.24, mid);
        stupa(cr, w * 0.9, horizon, u * 0.24, mid);
        fillVertical(cr, [=](cairo_t* c) { cairo_rectangle(c, 0, horizon, w, h - horizon); }, horizon, h,
                     mix(hex(0xf2c46d), top, 0.3), mix(hex(0xb86b2d), tint, 0.3));
        for (int i = 0; i < 8; ++i) {
            const double wy = horizon + (h - horizon) * (0.12 + i * 0.1), wx = rnd.range(0, w);
            line(cr, wx, wy, wx + u * 0.1, wy, u * 0.008, {1, 1, 1, 0.4});
        }
        // Lanterns appear at night alone. They use the generator last, so they do not disturb
        // anything else. Since u is at most 0.75 h, the lower limit of their height range is at
        // least 0.4 h and the range is never reversed.
        if (variant == 2)
            for (int i = 0; i < 7; ++i) lantern(cr, rnd.range(w * 0.05, w * 0.95), rnd.range(h * 0.1, horizon - u * 0.4), u * rnd.range(0.025, 0.045));
        fillSolid(cr, [=](cairo_t* c) {
            const double bx = w * 0.6, by = horizon + (h - horizon) * 0.3, bl = u * 0.22;
            cairo_move_to(c, bx - bl, by - u * 0.02);
            cairo_curve_to(c, bx - bl * 0.5, by + u * 0.03, bx + bl * 0.5, by + u * 0.03, bx + bl, by - u * 0.04);
            cairo_line_to(c, bx + bl * 0.8, by + u * 0.01);
            cairo_curve_to(c, bx, by + u * 0.05, bx - bl * 0.6, by + u * 0.03, bx - bl, by - u * 0.02);
            cairo_close_path(c);
        }, darker(near, 0.1));
        palm(cr, w * 0.04, h, u * 0.4, near);
        palm(cr, w * 0.93, h * 0.98, u * 0.46, near);
        break;
    }
    // Country 4 and every number without a case of its own end up here, so an unknown country
    // still gets a complete scene, with the fallback tint of countryColor.
    default: { // Fuji, torii and blossoms
        const double fx = w * 0.56;
        fillSolid(cr, [=](cairo_t* c) {
            cairo_move_to(c, fx - u * 0.75, horizon + u * 0.02);
            cairo_curve_to(c, fx - u * 0.4, horizon - u * 0.2, fx - u * 0.16, horizon - u * 0.44, fx - u * 0.08, horizon - u * 0.52);
            cairo_line_to(c, fx + u * 0.08, horizon - u * 0.52);
            cairo_curve_to(c, fx + u * 0.16, horizon - u * 0.44, fx + u * 0.4, horizon - u * 0.2, fx + u * 0.75, horizon + u * 0.02);
            cairo_close_path(c);
        }, mid);
        fillSolid(cr, [=](cairo_t* c) {
            // The snow cap begins with the same two summit points as the mountain, 0.08 u to
            // either side at a height of 0.52 u; they have to change together. The remaining
            // points form its jagged lower edge.
            cairo_move_to(c, fx - u * 0.08, horizon - u * 0.52);
            cairo_line_to(c, fx + u * 0.08, horizon - u * 0.52);
            cairo_line_to(c, fx + u * 0.2, horizon - u * 0.38);
            cairo_line_to(c, fx + u * 0.1, horizon - u * 0.4);
            cairo_line_to(c, fx + u * 0.04, horizon - u * 0.35);
            cairo_line_to(c, fx - u * 0.04, horizon - u * 0.4);
            cairo_line_to(c, fx - u * 0.12, horizon - u * 0.36);
            cairo_line_to(c, fx - u * 0.2, horizon - u * 0.38);
            cairo_close_path(c);
        }, mix(kWhite, top, 0.15));
        // Drawn before the meadow, which starts at the horizon and covers the pagoda's foot 0.02 u
        // below it. The gate and the trees come after the meadow because they stand in the
        // foreground on it.
        pagoda(cr, w * 0.12, horizon + u * 0.02, u * 0.42, mix(mid, hex(0x2a1f4a), 0.35));
        fillVertical(cr, [=](cairo_t* c) { cairo_rectangle(c, 0, horizon, w, h - horizon); }, horizon, h,
                     mix(hex(0x9ad77a), top, 0.3), mix(hex(0x4f9a58), tint, 0.3));
        // The gate's red is mixed with the foreground colour by 0, 0.25 or 0.5 depending on the
        // variant, so it is bright by day and subdued at night.
        torii(cr, w * 0.2, h * 0.93, u * 0.36, mix(hex(0xe8423f), near, 0.25 * variant));
        sakura(cr, w * 0.86, h * 0.98, u * 0.5, near, hex(0xffb7d0));
        sakura(cr, w * 0.02, h * 0.96, u * 0.36, near, hex(0xffc4d8));
        break;
    }
    }
    // a soft band of ground at the bottom keeps the lower screen calm behind the tiles
    fillVertical(cr, [=](cairo_t* c) { cairo_rectangle(c, 0, horizon + (h - horizon) * 0.55, w, h); }, horizon + (h - horizon) * 0.55, h,
                 withAlpha(near, 0), withAlpha(near, 0.55));
}

} // namespace artgen
