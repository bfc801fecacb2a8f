// The list of every picture the game names, and the order in which the families register.
#include "tools/artgen/Catalogue.h"

#include <algorithm>
#include <cstdio>

namespace artgen {

// Collects pictures as entries that pair a name, size and description with a drawing function;
// nothing is drawn while they are added. Frames carry the name of their atlas, which is also their
// group, while standalone files and character maps leave the atlas empty. buildCatalogue passes
// one catalogue through the picture families in a fixed order, and groups() lists group names in
// the order in which entries first use them.
void Catalogue::addFrame(const std::string& atlas, const std::string& name, int w, int h, const std::string& what, DrawFn draw)
{
    m_pictures.push_back({name, w, h, atlas, atlas, what, std::move(draw), "", 0, 0});
}

void Catalogue::addFile(const std::string& group, const std::string& path, int w, int h, const std::string& what, DrawFn draw)
{
    m_pictures.push_back({path, w, h, "", group, what, std::move(draw), "", 0, 0});
}

void Catalogue::addCharMap(const std::string& group, const std::string& path, const std::string& order, int cellW, int cellH,
                           const std::string& what, std::function<void(cairo_t*, char, double, double)> drawCell)
{
    // The values are captured by copy because the function is stored and runs after this call has
    // returned.
    auto draw = [order, cellW, cellH, drawCell](cairo_t* cr, double, double) {
        for (size_t i = 0; i < order.size(); ++i) {
            cairo_save(cr);
            cairo_rectangle(cr, i * cellW, 0, cellW, cellH);
            // The clip keeps a glyph from spilling into the next cell, and the translate lets
            // drawCell work from its own origin.
            cairo_clip(cr);
            cairo_translate(cr, i * cellW, 0);
            drawCell(cr, order[i], cellW, cellH);
            cairo_restore(cr);
        }
    };
    m_pictures.push_back({path, static_cast<int>(order.size()) * cellW, cellH, "", group, what, draw, order, cellW, cellH});
}

std::vector<std::string> Catalogue::groups() const
{
    std::vector<std::string> out;
    for (const auto& p : m_pictures)
        if (std::find(out.begin(), out.end(), p.group) == out.end()) out.push_back(p.group);
    return out;
}

Catalogue buildCatalogue()
{
    Catalogue cat;
    addCommonPictures(cat);
    addScenePictures(cat);
    addGamePictures(cat);
    addResultPictures(cat);
    addMenuPictures(cat);
    addChallengePictures(cat);
    addBonusPictures(cat);
    addSettingPictures(cat);
    addAdPictures(cat);
    addTimingPictures(cat);
    addKeyPictures(cat);
    addCharMaps(cat);
    return cat;
}

std::string twoDigits(int n)
{
    char buf[16];
    // Pads to at least two digits: 7 gives 07, and 123 stays 123.
    std::snprintf(buf, sizeof buf, "%.2d", n);
    return buf;
}

} // namespace artgen
