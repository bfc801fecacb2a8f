// Drawing primitives shared by every picture: colours, rounded shapes, gradients, soft shadows
// and text through pango, so that all pictures share one look.
#pragma once

#include <cairo.h>

#include <functional>
#include <string>

namespace artgen {

struct Rgba {
    double r = 0, g = 0, b = 0, a = 1;
};

Rgba hex(unsigned rgb, double alpha = 1.0);
Rgba mix(const Rgba& a, const Rgba& b, double t);
Rgba lighter(const Rgba& c, double t);
Rgba darker(const Rgba& c, double t);
Rgba withAlpha(const Rgba& c, double alpha);

using PathFn = std::function<void(cairo_t*)>;

void setColor(cairo_t* cr, const Rgba& c);
void roundedRect(cairo_t* cr, double x, double y, double w, double h, double r);
void circle(cairo_t* cr, double cx, double cy, double r);
void ellipse(cairo_t* cr, double cx, double cy, double rx, double ry);
void star(cairo_t* cr, double cx, double cy, double outer, double inner, int points = 5, double turn = 0);
void heart(cairo_t* cr, double cx, double cy, double size);

// Fill the path that `path` builds with a top-to-bottom gradient between y0 and y1.
void fillVertical(cairo_t* cr, const PathFn& path, double y0, double y1, const Rgba& top, const Rgba& bottom);
void fillRadial(cairo_t* cr, const PathFn& path, double cx, double cy, double r, const Rgba& inner, const Rgba& outer);
void fillSolid(cairo_t* cr, const PathFn& path, const Rgba& c);
void strokePath(cairo_t* cr, const PathFn& path, double width, const Rgba& c);

// A blurred copy of the shape under it, offset by (dx, dy); the blur radius is in pixels.
void softShadow(cairo_t* cr, const PathFn& path, double dx, double dy, double blur, const Rgba& color);
// A soft glow around the shape (a shadow that is not offset), painted additively in look.
void glow(cairo_t* cr, const PathFn& path, double blur, const Rgba& color);

// A glossy rounded panel: shadow, gradient body, top sheen and a darker rim.
void glossyPanel(cairo_t* cr, double x, double y, double w, double h, double r, const Rgba& base, bool shadow = true);

struct TextStyle {
    double size = 32;
    Rgba fill{1, 1, 1, 1};
    Rgba fillBottom{-1, 0, 0, 0}; // r < 0: plain fill
    Rgba outline{0, 0, 0, 0};
    double outlineWidth = 0;
    Rgba shadow{0, 0, 0, 0};
    double shadowDy = 0;
    bool bold = true;
    bool italic = false;
    double letterSpacing = 0;
};

// Centres the text on (cx, cy), shrinking it to fit maxWidth; returns the width drawn.
double drawText(cairo_t* cr, const std::string& text, double cx, double cy, double maxWidth, const TextStyle& style);

} // namespace artgen
