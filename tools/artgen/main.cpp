// artgen: draws every picture of the game, packs the atlases with their frame maps, and writes
// them encoded into the content folder; it can also write plain previews and the picture list.
#include "tools/artgen/AtlasPacker.h"
#include "tools/artgen/Catalogue.h"
#include "tools/artgen/ImageWriter.h"

#include <cstdio>
#include <cstring>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

using artgen::Picture;

const int kAtlasMaxSize = 2048;
const int kAtlasPadding = 2;
const int kJpegQuality = 90;

struct Options {
    std::string outDir;
    std::string previewDir;
    std::string docFile;
    std::vector<std::string> groups;
    bool listGroups = false;
};

void usage()
{
    std::fprintf(stderr,
                 "usage: artgen --out DIR [--group NAME]... [--preview DIR]\n"
                 "       artgen --doc FILE      writes the picture list\n"
                 "       artgen --groups        prints the group names\n");
}

bool parseArgs(int argc, char** argv, Options& opt)
{
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        auto next = [&](std::string& into) {
            if (i + 1 >= argc) return false;
            into = argv[++i];
            return true;
        };
        std::string value;
        if (a == "--out" && next(opt.outDir)) continue;
        if (a == "--preview" && next(opt.previewDir)) continue;
        if (a == "--doc" && next(opt.docFile)) continue;
        if (a == "--group" && next(value)) {
            opt.groups.push_back(value);
            continue;
        }
        if (a == "--groups") {
            opt.listGroups = true;
            continue;
        }
        return false;
    }
    return opt.listGroups || !opt.docFile.empty() || !opt.outDir.empty();
}

bool endsWith(const std::string& s, const std::string& tail)
{
    return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

cairo_surface_t* render(const Picture& p)
{
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, p.width, p.height);
    cairo_t* cr = cairo_create(s);
    p.draw(cr, p.width, p.height);
    cairo_destroy(cr);
    cairo_surface_flush(s);
    return s;
}

bool checkCatalogue(const artgen::Catalogue& cat)
{
    std::set<std::string> names;
    bool ok = true;
    for (const auto& p : cat.pictures()) {
        if (!names.insert(p.name).second) {
            std::fprintf(stderr, "artgen: picture %s is registered twice\n", p.name.c_str());
            ok = false;
        }
        if (!p.atlas.empty() && !endsWith(p.name, ".png")) {
            std::fprintf(stderr, "artgen: atlas frame %s is not a png\n", p.name.c_str());
            ok = false;
        }
        if (p.width <= 0 || p.height <= 0 || p.width > kAtlasMaxSize - 2 * kAtlasPadding || p.height > kAtlasMaxSize) {
            std::fprintf(stderr, "artgen: picture %s has a bad size\n", p.name.c_str());
            ok = false;
        }
    }
    return ok;
}

std::string framePlist(const std::string& atlas, const std::vector<const Picture*>& pics,
                       const std::vector<artgen::PackItem>& items, int w, int h)
{
    std::ostringstream out;
    out << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
           "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" \"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
           "<plist version=\"1.0\">\n<dict>\n  <key>frames</key>\n  <dict>\n";
    for (size_t i = 0; i < pics.size(); ++i) {
        out << "    <key>" << pics[i]->name << "</key>\n    <dict>\n"
            << "      <key>x</key><integer>" << items[i].x << "</integer>\n"
            << "      <key>y</key><integer>" << items[i].y << "</integer>\n"
            << "      <key>width</key><integer>" << items[i].width << "</integer>\n"
            << "      <key>height</key><integer>" << items[i].height << "</integer>\n    </dict>\n";
    }
    out << "  </dict>\n  <key>metadata</key>\n  <dict>\n"
        << "    <key>textureFileName</key><string>" << atlas << ".png</string>\n"
        << "    <key>width</key><integer>" << w << "</integer>\n"
        << "    <key>height</key><integer>" << h << "</integer>\n  </dict>\n</dict>\n</plist>\n";
    return out.str();
}

// Previews sit on a dark checker so that white and translucent pictures show.
bool writePreview(cairo_surface_t* sheet, const std::string& path)
{
    const int w = cairo_image_surface_get_width(sheet), h = cairo_image_surface_get_height(sheet);
    cairo_surface_t* view = cairo_image_surface_create(CAIRO_FORMAT_RGB24, w, h);
    cairo_t* cr = cairo_create(view);
    for (int y = 0; y < h; y += 32)
        for (int x = 0; x < w; x += 32) {
            const double v = ((x + y) / 32) % 2 ? 0.36 : 0.3;
            cairo_set_source_rgb(cr, v, v, v + 0.04);
            cairo_rectangle(cr, x, y, 32, 32);
            cairo_fill(cr);
        }
    cairo_set_source_surface(cr, sheet, 0, 0);
    cairo_paint(cr);
    cairo_destroy(cr);
    const bool ok = artgen::writeIfChanged(path, artgen::encodePng(view));
    cairo_surface_destroy(view);
    return ok;
}

bool writeAtlas(const std::string& atlas, const std::vector<const Picture*>& pics, const Options& opt)
{
    std::vector<artgen::PackItem> items;
    for (const Picture* p : pics) items.push_back({p->width, p->height, 0, 0});
    const artgen::PackResult packed = artgen::packShelves(items, kAtlasMaxSize, kAtlasPadding);
    if (!packed.ok) {
        std::fprintf(stderr, "artgen: atlas %s does not fit in %dx%d\n", atlas.c_str(), kAtlasMaxSize, kAtlasMaxSize);
        return false;
    }
    cairo_surface_t* sheet = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, packed.width, packed.height);
    cairo_t* cr = cairo_create(sheet);
    for (size_t i = 0; i < pics.size(); ++i) {
        cairo_surface_t* s = render(*pics[i]);
        // Each picture's edge pixels go on one pixel into the padding: a picture stretched over
        // the window keeps its colour to its edge instead of fading into the transparent gap,
        // wherever the packing puts it.
        cairo_pattern_t* edge = cairo_pattern_create_for_surface(s);
        cairo_pattern_set_extend(edge, CAIRO_EXTEND_PAD);
        cairo_matrix_t at;
        cairo_matrix_init_translate(&at, -items[i].x, -items[i].y);
        cairo_pattern_set_matrix(edge, &at);
        cairo_set_source(cr, edge);
        cairo_rectangle(cr, items[i].x - 1, items[i].y - 1, pics[i]->width + 2, pics[i]->height + 2);
        cairo_fill(cr);
        cairo_pattern_destroy(edge);
        cairo_surface_destroy(s);
    }
    cairo_destroy(cr);
    cairo_surface_flush(sheet);
    const artgen::Bytes png = artgen::encodePng(sheet);
    bool ok = artgen::writeIfChanged(opt.outDir + "/atlas/" + atlas + ".png", artgen::encodeForGame(png)) &&
              artgen::writeIfChanged(opt.outDir + "/atlas/" + atlas + ".plist", framePlist(atlas, pics, items, packed.width, packed.height));
    if (ok && !opt.previewDir.empty()) ok = writePreview(sheet, opt.previewDir + "/" + atlas + ".png");
    cairo_surface_destroy(sheet);
    return ok;
}

bool writeFile(const Picture& p, const Options& opt)
{
    cairo_surface_t* s = render(p);
    const artgen::Bytes plain = endsWith(p.name, ".jpg") ? artgen::encodeJpeg(s, kJpegQuality) : artgen::encodePng(s);
    cairo_surface_destroy(s);
    if (plain.empty()) {
        std::fprintf(stderr, "artgen: could not encode %s\n", p.name.c_str());
        return false;
    }
    bool ok = artgen::writeIfChanged(opt.outDir + "/" + p.name, artgen::encodeForGame(plain));
    if (ok && !opt.previewDir.empty()) ok = artgen::writeIfChanged(opt.previewDir + "/" + p.name, plain);
    return ok;
}

bool writeGroup(const artgen::Catalogue& cat, const std::string& group, const Options& opt)
{
    std::vector<const Picture*> pics;
    for (const auto& p : cat.pictures())
        if (p.group == group) pics.push_back(&p);
    if (pics.empty()) {
        std::fprintf(stderr, "artgen: no group named %s\n", group.c_str());
        return false;
    }
    if (!pics.front()->atlas.empty()) return writeAtlas(group, pics, opt);
    for (const Picture* p : pics)
        if (!writeFile(*p, opt)) return false;
    return true;
}

std::string pictureList(const artgen::Catalogue& cat)
{
    std::ostringstream out;
    out << "# Pictures\n\n"
           "Every picture of the game, drawn by `tools/artgen` at build time into the build's content folder.\n"
           "This file is written by `artgen --doc docs/pictures.md`; do not edit it by hand, change the tool.\n\n"
           "- Atlas frames live in `atlas/NAME.png` with the frame map `atlas/NAME.plist`\n"
           "  (docs/atlas-format.md). A layout that shows a frame names its atlas plist.\n"
           "- Pictures marked `file` are files of their own at the path given, relative to the content folder;\n"
           "  those under `Images/` are found by their bare name too (`Images` is a search path).\n"
           "- Every png and jpg is stored with the trailer-and-XOR encoding; the game's decode hook undoes it.\n"
           "- Sizes are pixels at the 720 x 1280 design resolution (content scale factor 1).\n"
           "- Nine-slice pictures are drawn so that the cap insets the code uses keep their corners intact.\n\n";
    out << "## Number char-maps\n\n"
           "Bitmap-font number labels (\"AtlasLabel_...\" nodes) read these files: one row of equal cells, the\n"
           "characters in the order given, left to right.\n\n"
           "| file | characters | cell (w x h) | used for |\n|---|---|---|---|\n";
    for (const auto& p : cat.pictures())
        if (!p.charOrder.empty())
            out << "| `" << p.name << "` | `" << p.charOrder << "` | " << p.cellWidth << "x" << p.cellHeight << " | " << p.what << " |\n";
    out << "\n## Coin prices\n\n"
           "Price pictures (`main_btn_coin_%d.png`, `animaltile_text_%d.png`) exist for these prices only;\n"
           "song and element prices in SongList.csv and db/ElementList.csv must be one of them:\n\n";
    std::string prices;
    for (const auto& p : cat.pictures())
        if (p.name.rfind("main_btn_coin_", 0) == 0) prices += (prices.empty() ? "" : ", ") + p.name.substr(14, p.name.size() - 18);
    out << prices << ".\n\n## All pictures\n\n";
    std::string group;
    for (const auto& p : cat.pictures()) {
        if (p.group != group) {
            group = p.group;
            if (!p.atlas.empty()) out << "\n### Atlas `atlas/" << group << ".plist`\n\n";
            else out << "\n### Files: " << group << "\n\n";
            out << "| name | size | where | shows |\n|---|---|---|---|\n";
        }
        out << "| `" << p.name << "` | " << p.width << "x" << p.height << " | " << (p.atlas.empty() ? "file" : p.atlas) << " | " << p.what << " |\n";
    }
    return out.str();
}

} // namespace

int main(int argc, char** argv)
{
    Options opt;
    if (!parseArgs(argc, argv, opt)) {
        usage();
        return 2;
    }
    const artgen::Catalogue cat = artgen::buildCatalogue();
    if (!checkCatalogue(cat)) return 1;
    if (opt.listGroups) {
        for (const auto& g : cat.groups()) std::printf("%s\n", g.c_str());
        return 0;
    }
    if (!opt.docFile.empty()) return artgen::writeIfChanged(opt.docFile, pictureList(cat)) ? 0 : 1;
    const std::vector<std::string> groups = opt.groups.empty() ? cat.groups() : opt.groups;
    for (const auto& g : groups)
        if (!writeGroup(cat, g, opt)) return 1;
    return 0;
}
