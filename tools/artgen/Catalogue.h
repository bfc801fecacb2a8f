// The list of every picture the game names: its name, size, where it goes (an atlas or a file of
// its own), what it shows, and the function that draws it.
#pragma once

#include <cairo.h>

#include <functional>
#include <string>
#include <vector>

namespace artgen {

using DrawFn = std::function<void(cairo_t* cr, double w, double h)>;

struct Picture {
    std::string name; // frame name, or the file's path inside the content folder
    int width = 0;
    int height = 0;
    std::string atlas; // empty: written as a file of its own
    std::string group; // what is drawn together: the atlas, or a folder of single files
    std::string what;
    DrawFn draw;
    // Number char-maps: the characters left to right, one cell each.
    std::string charOrder;
    int cellWidth = 0;
    int cellHeight = 0;
};

class Catalogue {
public:
    void addFrame(const std::string& atlas, const std::string& name, int w, int h, const std::string& what, DrawFn draw);
    void addFile(const std::string& group, const std::string& path, int w, int h, const std::string& what, DrawFn draw);
    void addCharMap(const std::string& group, const std::string& path, const std::string& order, int cellW, int cellH,
                    const std::string& what, std::function<void(cairo_t*, char c, double w, double h)> drawCell);

    const std::vector<Picture>& pictures() const { return m_pictures; }
    std::vector<std::string> groups() const;

private:
    std::vector<Picture> m_pictures;
};

// Every picture of the game, registered family by family.
void addCommonPictures(Catalogue& cat);
void addGamePictures(Catalogue& cat);
void addResultPictures(Catalogue& cat);
void addMenuPictures(Catalogue& cat);
void addChallengePictures(Catalogue& cat);
void addBonusPictures(Catalogue& cat);
void addSettingPictures(Catalogue& cat);
void addScenePictures(Catalogue& cat);
void addCharMaps(Catalogue& cat);
void addAdPictures(Catalogue& cat);
void addTimingPictures(Catalogue& cat);
void addKeyPictures(Catalogue& cat);

Catalogue buildCatalogue();

// Two digits at least, for the numbered frames that are named "..._01" and on.
std::string twoDigits(int n);

} // namespace artgen
