// Shelf packing of picture rectangles into one atlas image.
#include "tools/artgen/AtlasPacker.h"

#include <algorithm>
#include <numeric>

namespace artgen {

namespace {

// Height used by the shelves at this width, or -1 when an item is wider than the atlas.
int shelfLayout(std::vector<PackItem>& items, const std::vector<size_t>& order, int width, int padding)
{
    // x and y are where the next item goes, and shelf is the tallest height on the current shelf.
    int x = padding, y = padding, shelf = 0;
    for (size_t i : order) {
        PackItem& it = items[i];
        if (it.width + 2 * padding > width) return -1;
        // With width 256 and padding 2, items 100, 100 and 50 wide start at 2 and 104; the third
        // would need 206 + 50 + 2 = 258, so it opens a new shelf.
        if (x + it.width + padding > width) {
            y += shelf + padding;
            x = padding;
            shelf = 0;
        }
        it.x = x;
        it.y = y;
        x += it.width + padding;
        shelf = std::max(shelf, it.height);
    }
    return y + shelf + padding;
}

} // namespace

PackResult packShelves(std::vector<PackItem>& items, int maxSize, int padding)
{
    // Indices are sorted instead of the items, so the caller's order survives.
    std::vector<size_t> order(items.size());
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) {
        if (items[a].height != items[b].height) return items[a].height > items[b].height;
        return items[a].width > items[b].width;
    });
    PackResult best;
    long bestArea = -1;
    for (int width = 256; width <= maxSize; width += 64) {
        const int height = shelfLayout(items, order, width, padding);
        if (height < 0 || height > maxSize) continue;
        const long area = static_cast<long>(width) * height;
        // On equal areas the narrower width, tried first, is kept.
        if (bestArea < 0 || area < bestArea) {
            bestArea = area;
            best = {true, width, height};
        }
    }
    // The items still hold positions from the last width tried, so the winning layout is run
    // again.
    if (best.ok) shelfLayout(items, order, best.width, padding);
    return best;
}

} // namespace artgen
