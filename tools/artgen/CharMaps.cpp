// The number char-maps of the bitmap-font labels: one row of equal cells, digits 0-9.
#include "tools/artgen/Catalogue.h"
#include "tools/artgen/Motifs.h"

#include <string>

namespace artgen {

namespace {

// The characters go into the sheet in this order. A lookup by digit value works only while '0'
// comes first and the order has no gaps.
const char* kDigits = "0123456789";

// All measures follow the cell height, so the five sheets look alike at any size: a 66-pixel cell
// gives text size 56.76, outline 4.62 and shadow offset 2.64.
TextStyle digitStyle(double cellH, unsigned top, unsigned bottom, unsigned rim)
{
    TextStyle st;
    st.size = cellH * 0.86;
    st.fill = hex(top);
    st.fillBottom = hex(bottom);
    st.outline = hex(rim);
    st.outlineWidth = cellH * 0.07;
    st.shadow = {0.05, 0.02, 0.2, 0.45};
    st.shadowDy = cellH * 0.04;
    return st;
}

void addDigits(Catalogue& cat, const std::string& path, int cellW, int cellH, const std::string& what, unsigned top, unsigned bottom,
               unsigned rim)
{
    const TextStyle st = digitStyle(cellH, top, bottom, rim);
    // The style is captured by value because the drawing function may run after this call has
    // returned and its locals are gone.
    cat.addCharMap("fonts", path, kDigits, cellW, cellH, what, [st](cairo_t* cr, char c, double w, double h) {
        drawText(cr, std::string(1, c), w / 2, h / 2, w, st);
    });
}

} // namespace

void addCharMaps(Catalogue& cat)
{
    // Cells are about 0.73 times as wide as high; ten cells of 48 by 66 make a 480 by 66 row.
    addDigits(cat, "fonts/num_score.png", 48, 66, "score in the play scene (\"AtlasLabel_Score\")", 0xffffff, 0xe6ddff, 0x4b32c9);
    addDigits(cat, "fonts/num_combo.png", 34, 46, "streak count under a judgement (\"AtlasLabel_Count\")", 0xfff59a, 0xffb52e, 0x5a2fc9);
    addDigits(cat, "fonts/num_time.png", 80, 110, "relive countdown (\"AtlasLabel_Time\")", 0xffffff, 0xffe0f0, 0xd9336f);
    addDigits(cat, "fonts/num_percent.png", 44, 60, "relive progress percent (\"AtlasLabel_Progress\")", 0xffffff, 0xe0fff0, 0x2a8f5a);
    addDigits(cat, "fonts/num_result.png", 60, 82, "score on the result screens (\"AtlasLabel_Score\")", 0xfff59a, 0xffa62b, 0x5a2fc9);
}

} // namespace artgen
