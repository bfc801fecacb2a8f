// Drawing primitives shared by every picture: colours, rounded shapes, gradients, soft shadows
// and text through pango.
#include "tools/artgen/Canvas.h"

#include <pango/pangocairo.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace artgen {

namespace {

// Latin text is set in Noto Sans Bold; fontconfig falls back per script for CJK and Thai.
const char* kFontFamilies = "Noto Sans, DejaVu Sans, Noto Sans CJK JP, Noto Sans Thai";

// Blurs in place, rows first and then columns, with a running sum that makes the cost per pixel
// independent of the radius. Edge pixels are repeated beyond the border. With radius 1 the row 0 0
// 255 0 0 becomes 0 85 85 85 0.
void boxBlurA8(unsigned char* data, int w, int h, int stride, int radius)
{
    if (radius < 1) return;
    // Results wait here until the row or column is finished, because the running sum still has to
    // subtract original values from pixels already passed.
    std::vector<unsigned char> line(static_cast<size_t>(std::max(w, h)));
    const int window = 2 * radius + 1;
    for (int y = 0; y < h; ++y) {
        unsigned char* row = data + y * stride;
        int sum = 0;
        for (int x = -radius; x <= radius; ++x) sum += row[std::clamp(x, 0, w - 1)];
        for (int x = 0; x < w; ++x) {
            line[x] = static_cast<unsigned char>(sum / window);
            // Moves the window one pixel to the right: the pixel entering is added and the one
            // leaving is subtracted, both clamped to the row.
            sum += row[std::min(x + radius + 1, w - 1)] - row[std::max(x - radius, 0)];
        }
        std::copy(line.begin(), line.begin() + w, row);
    }
    for (int x = 0; x < w; ++x) {
        int sum = 0;
        for (int y = -radius; y <= radius; ++y) sum += data[std::clamp(y, 0, h - 1) * stride + x];
        for (int y = 0; y < h; ++y) {
            line[y] = static_cast<unsigned char>(sum / window);
            sum += data[std::min(y + radius + 1, h - 1) * stride + x] - data[std::max(y - radius, 0) * stride + x];
        }
        for (int y = 0; y < h; ++y) data[y * stride + x] = line[y];
    }
}

// The blurred alpha of a shape, in device pixels of the target surface.
cairo_surface_t* blurredMask(cairo_t* cr, const PathFn& path, double blur)
{
    // The mask has the target's size and copies its matrix, so the path covers the same device
    // pixels as it would on the target. The caller owns the returned surface and must destroy it.
    cairo_surface_t* target = cairo_get_target(cr);
    const int w = cairo_image_surface_get_width(target);
    const int h = cairo_image_surface_get_height(target);
    cairo_surface_t* mask = cairo_image_surface_create(CAIRO_FORMAT_A8, w, h);
    cairo_t* m = cairo_create(mask);
    cairo_matrix_t matrix;
    cairo_get_matrix(cr, &matrix);
    cairo_set_matrix(m, &matrix);
    path(m);
    cairo_set_source_rgba(m, 0, 0, 0, 1);
    cairo_fill(m);
    cairo_destroy(m);
    // Cairo needs a flush before its pixels are touched directly, and mark_dirty afterwards so
    // that it notices the change.
    cairo_surface_flush(mask);
    // Three box passes come close to a Gaussian blur and together spread about as far as blur. A
    // blur of 3 gives three passes of radius 1; anything below 1.5 rounds to 0 and leaves the edge
    // sharp.
    const int radius = static_cast<int>(std::lround(blur / 3.0));
    for (int pass = 0; pass < 3; ++pass)
        boxBlurA8(cairo_image_surface_get_data(mask), w, h, cairo_image_surface_get_stride(mask), radius);
    cairo_surface_mark_dirty(mask);
    return mask;
}

// Fills the path with a two-stop gradient and releases the pattern.
void fillGradient(cairo_t* cr, const PathFn& path, cairo_pattern_t* p, const Rgba& from, const Rgba& to)
{
    cairo_pattern_add_color_stop_rgba(p, 0, from.r, from.g, from.b, from.a);
    cairo_pattern_add_color_stop_rgba(p, 1, to.r, to.g, to.b, to.a);
    // Drops any path left on the context, which would otherwise be filled along with this one.
    cairo_new_path(cr);
    path(cr);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
}

} // namespace

// Reads the colour as 0xRRGGBB, so 0xff8000 gives red 1, green about 0.5 and blue 0.
Rgba hex(unsigned rgb, double alpha)
{
    return {((rgb >> 16) & 0xff) / 255.0, ((rgb >> 8) & 0xff) / 255.0, (rgb & 0xff) / 255.0, alpha};
}

// t = 0 gives a and t = 1 gives b, alpha included. t is not clamped, so values outside that range
// extrapolate.
Rgba mix(const Rgba& a, const Rgba& b, double t)
{
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

// The white end takes the alpha of c, so only the colour moves and the transparency stays.
Rgba lighter(const Rgba& c, double t) { return mix(c, {1, 1, 1, c.a}, t); }
Rgba darker(const Rgba& c, double t) { return mix(c, {0, 0, 0, c.a}, t); }
Rgba withAlpha(const Rgba& c, double alpha) { return {c.r, c.g, c.b, alpha}; }

void setColor(cairo_t* cr, const Rgba& c) { cairo_set_source_rgba(cr, c.r, c.g, c.b, c.a); }

void roundedRect(cairo_t* cr, double x, double y, double w, double h, double r)
{
    // Limits the radius to half the shorter side, so opposite corners cannot overlap. A 100 by 20
    // box with radius 30 gets 10 and has fully round ends.
    r = std::min({r, w / 2, h / 2});
    // Without a new sub-path, the first arc would be joined by a line to wherever the previous
    // shape ended. The straight sides come from cairo linking each arc to the one before.
    cairo_new_sub_path(cr);
    cairo_arc(cr, x + w - r, y + r, r, -M_PI / 2, 0);
    cairo_arc(cr, x + w - r, y + h - r, r, 0, M_PI / 2);
    cairo_arc(cr, x + r, y + h - r, r, M_PI / 2, M_PI);
    cairo_arc(cr, x + r, y + r, r, M_PI, 1.5 * M_PI);
    cairo_close_path(cr);
}

void circle(cairo_t* cr, double cx, double cy, double r)
{
    cairo_new_sub_path(cr);
    cairo_arc(cr, cx, cy, r, 0, 2 * M_PI);
    cairo_close_path(cr);
}

void ellipse(cairo_t* cr, double cx, double cy, double rx, double ry)
{
    // Draws a unit circle under a scaled matrix. The path survives the restore, while the scale
    // does not, so a later stroke keeps an even width. rx and ry must not be zero, since cairo
    // rejects such a scale.
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_scale(cr, rx, ry);
    cairo_new_sub_path(cr);
    cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
    cairo_close_path(cr);
    cairo_restore(cr);
}

void star(cairo_t* cr, double cx, double cy, double outer, double inner, int points, double turn)
{
    cairo_new_sub_path(cr);
    for (int i = 0; i < points * 2; ++i) {
        // Starts at the top, as y grows downwards, and alternates outer and inner corners. Five
        // points give ten corners, 36 degrees apart.
        const double a = -M_PI / 2 + turn + i * M_PI / points;
        const double r = (i % 2 == 0) ? outer : inner;
        if (i == 0) cairo_move_to(cr, cx + r * std::cos(a), cy + r * std::sin(a));
        else cairo_line_to(cr, cx + r * std::cos(a), cy + r * std::sin(a));
    }
    cairo_close_path(cr);
}

void heart(cairo_t* cr, double cx, double cy, double s)
{
    cairo_new_sub_path(cr);
    // Starts at the bottom tip, curves up the left side to the notch between the lobes, and
    // mirrors that curve down the right.
    cairo_move_to(cr, cx, cy + s * 0.42);
    cairo_curve_to(cr, cx - s * 0.62, cy - s * 0.02, cx - s * 0.42, cy - s * 0.52, cx, cy - s * 0.22);
    cairo_curve_to(cr, cx + s * 0.42, cy - s * 0.52, cx + s * 0.62, cy - s * 0.02, cx, cy + s * 0.42);
    cairo_close_path(cr);
}

// Outside y0 to y1 the nearest end colour continues, which is cairo's default for gradients, so
// the path may reach past them.
void fillVertical(cairo_t* cr, const PathFn& path, double y0, double y1, const Rgba& top, const Rgba& bottom)
{
    fillGradient(cr, path, cairo_pattern_create_linear(0, y0, 0, y1), top, bottom);
}

void fillRadial(cairo_t* cr, const PathFn& path, double cx, double cy, double r, const Rgba& inner, const Rgba& outer)
{
    fillGradient(cr, path, cairo_pattern_create_radial(cx, cy, 0, cx, cy, r), inner, outer);
}

void fillSolid(cairo_t* cr, const PathFn& path, const Rgba& c)
{
    cairo_new_path(cr);
    path(cr);
    setColor(cr, c);
    cairo_fill(cr);
}

void strokePath(cairo_t* cr, const PathFn& path, double width, const Rgba& c)
{
    cairo_new_path(cr);
    path(cr);
    setColor(cr, c);
    cairo_set_line_width(cr, width);
    // Round joins keep sharp corners, such as those of stars and letters, from growing long
    // spikes.
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_stroke(cr);
}

void softShadow(cairo_t* cr, const PathFn& path, double dx, double dy, double blur, const Rgba& color)
{
    cairo_surface_t* mask = blurredMask(cr, path, blur);
    cairo_save(cr);
    // The mask is already in device pixels, so the matrix must be reset or it would be transformed
    // twice. It follows that dx, dy and blur are device pixels too and do not scale with the
    // drawing.
    cairo_identity_matrix(cr);
    setColor(cr, color);
    cairo_mask_surface(cr, mask, dx, dy);
    cairo_restore(cr);
    cairo_surface_destroy(mask);
}

void glow(cairo_t* cr, const PathFn& path, double blur, const Rgba& color) { softShadow(cr, path, 0, 0, blur, color); }

void glossyPanel(cairo_t* cr, double x, double y, double w, double h, double r, const Rgba& base, bool shadow)
{
    auto body = [=](cairo_t* c) { roundedRect(c, x, y, w, h, r); };
    if (shadow) softShadow(cr, body, 0, h * 0.04 + 2, std::max(4.0, h * 0.06), {0, 0, 0, 0.35});
    // The dark body has the full height and the lighter one over it stops short, so a strip at the
    // bottom stays visible as the rim: 6 pixels for a height of 100.
    fillSolid(cr, body, darker(base, 0.28));
    auto inner = [=](cairo_t* c) { roundedRect(c, x, y, w, h - std::max(3.0, h * 0.06), r); };
    fillVertical(cr, inner, y, y + h, lighter(base, 0.22), base);
    // The sheen keeps this distance from the sides, and its corner radius shrinks by the same
    // amount to follow the panel's curve. A 200 by 100 panel gets an inset of 6 and a sheen 188
    // wide and 42 high.
    const double inset = std::max(2.0, std::min(w, h) * 0.06);
    auto sheen = [=](cairo_t* c) { roundedRect(c, x + inset, y + inset * 0.7, w - 2 * inset, h * 0.42, std::max(1.0, r - inset)); };
    fillVertical(cr, sheen, y, y + h * 0.5, {1, 1, 1, 0.42}, {1, 1, 1, 0.04});
}

double drawText(cairo_t* cr, const std::string& text, double cx, double cy, double maxWidth, const TextStyle& style)
{
    PangoLayout* layout = pango_cairo_create_layout(cr);
    PangoFontDescription* font = pango_font_description_from_string(kFontFamilies);
    pango_font_description_set_weight(font, style.bold ? PANGO_WEIGHT_BOLD : PANGO_WEIGHT_NORMAL);
    if (style.italic) pango_font_description_set_style(font, PANGO_STYLE_ITALIC);
    // An absolute size is in pixels rather than points, so the result does not depend on a screen
    // resolution setting.
    pango_font_description_set_absolute_size(font, style.size * PANGO_SCALE);
    pango_layout_set_font_description(layout, font);
    if (style.letterSpacing != 0) {
        PangoAttrList* attrs = pango_attr_list_new();
        pango_attr_list_insert(attrs, pango_attr_letter_spacing_new(static_cast<int>(style.letterSpacing * PANGO_SCALE)));
        pango_layout_set_attributes(layout, attrs);
        pango_attr_list_unref(attrs);
    }
    pango_layout_set_alignment(layout, PANGO_ALIGN_CENTER);
    pango_layout_set_text(layout, text.c_str(), -1);
    PangoRectangle ink, logical;
    pango_layout_get_pixel_extents(layout, &ink, &logical);
    // The outline sticks out on both sides, so its room is taken off first. With maxWidth 200 and
    // outline 4, text 240 wide is scaled by 192 / 240 = 0.8. If no room remains, the text keeps
    // its full size.
    const double room = maxWidth - 2 * style.outlineWidth;
    const double scale = (logical.width > room && room > 0) ? room / logical.width : 1.0;

    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_scale(cr, scale, scale);
    // Centre on the ink box vertically so that captions sit optically centred.
    cairo_translate(cr, -logical.width / 2.0 - logical.x, -(ink.y + ink.height / 2.0));
    auto textPath = [&](cairo_t* c) { pango_cairo_layout_path(c, layout); };
    // Shadow, outline and fill are painted in this order, each over the last. The offset is
    // multiplied by scale by hand because softShadow ignores the matrix.
    if (style.shadow.a > 0) softShadow(cr, textPath, 0, style.shadowDy * scale, 3, style.shadow);
    // A stroke is centred on the letter's edge, so half of it falls inside and is covered by the
    // fill. Doubling the width leaves outlineWidth showing outside.
    if (style.outlineWidth > 0) strokePath(cr, textPath, style.outlineWidth * 2, style.outline);
    if (style.fillBottom.r >= 0) fillVertical(cr, textPath, ink.y, ink.y + ink.height, style.fill, style.fillBottom);
    else fillSolid(cr, textPath, style.fill);
    cairo_restore(cr);

    pango_font_description_free(font);
    // textPath refers to this layout, so it can be released only after the last drawing call.
    g_object_unref(layout);
    // The outline is not included in the returned width.
    return logical.width * scale;
}

} // namespace artgen
