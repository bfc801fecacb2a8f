// Packs picture rectangles into one atlas image with shelves: tallest first, left to right,
// trying a few widths and keeping the smallest area that fits the size limit.
#pragma once

#include <vector>

namespace artgen {

struct PackItem {
    int width = 0;
    int height = 0;
    int x = 0; // filled in by the packer
    int y = 0;
};

struct PackResult {
    bool ok = false;
    int width = 0;
    int height = 0;
};

// `padding` pixels are kept free around every item and at the atlas edges.
PackResult packShelves(std::vector<PackItem>& items, int maxSize, int padding);

} // namespace artgen
