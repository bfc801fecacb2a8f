// A frame of the song list: a 124-row table (row heights 659, 145, 153, 257) scrolling 20
// points a frame, rows rebuilt as they come into view, drawn offscreen. With a tiny frame SDL's
// software rasteriser has almost no pixels to fill, so the figure is the engine's own work
// (table layout, visiting, vertices, batching); the full-size run adds the pixel filling.
#include "engine/render/Renderer.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Director.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/TableView.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextAtlas.h"

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace {

using namespace engine;

// Row 0 is the tall one; after it three heights repeat, so rows 1, 2 and 3 are 145, 153 and 257,
// and row 4 is 145 again. The 123 rows after the first make 41 rounds of 555, which with 659 gives
// 23414 points of list.
float rowHeight(int idx)
{
    static constexpr float pattern[] = {145.f, 153.f, 257.f};
    return idx == 0 ? 659.f : pattern[(idx - 1) % 3];
}

void addPicture(const std::string& name, int w, int h, Color4B colour)
{
    std::vector<uint8_t> pixels(static_cast<size_t>(w) * h * 4);
    for (size_t i = 0; i < pixels.size(); i += 4) {
        pixels[i] = colour.r;
        pixels[i + 1] = colour.g;
        pixels[i + 2] = colour.b;
        pixels[i + 3] = colour.a;
    }
    TextureCache::getInstance().addTexture(name, Texture2D::createWithRGBA(pixels.data(), w, h));
}

class SongRows : public TableViewDataSource {
public:
    int numberOfCellsInTableView(TableView*) override { return 124; }
    Size tableCellSizeForIndex(TableView*, int idx) override { return {720.f, rowHeight(idx)}; }
    // A reused cell still holds its former row's children, so they are cleared before the new ones
    // go in; without that, rows would pile up on each other as the list scrolls. Both the reused
    // and the new cell get all four children built afresh, which is part of the work being timed.
    TableViewCell* tableCellAtIndex(TableView* table, int idx) override
    {
        TableViewCell* cell = table->dequeueCell();
        if (!cell) cell = TableViewCell::create();
        cell->removeAllChildren();
        const float h = rowHeight(idx);
        ImageView* bg = ImageView::create("bench_row.png");
        bg->setScale9Enabled(true);
        bg->setCapInsets({20.f, 20.f, 24.f, 24.f});
        // Ten points shorter than the row and centred in it, so a 145-point row shows a 135-point
        // panel with 5 points free above and below.
        bg->setContentSize({680.f, h - 10.f});
        bg->setPosition(360.f, h / 2.f);
        cell->addChild(bg);
        Text* title = Text::create("Song number " + std::to_string(idx), "DejaVu Sans", 30.f);
        title->setPosition(250.f, h / 2.f + 20.f);
        cell->addChild(title);
        // The 200 x 30 digit picture holds ten glyphs of 20 x 30, starting at "0". Scores reach
        // 123 * 1375 = 169125.
        TextAtlas* score = TextAtlas::create(std::to_string(idx * 1375), "bench_digits.png", 20, 30, "0");
        score->setPosition(250.f, h / 2.f - 25.f);
        cell->addChild(score);
        ImageView* play = ImageView::create("bench_button.png");
        play->setPosition(620.f, h / 2.f);
        play->setTouchEnabled(true);
        cell->addChild(play);
        return cell;
    }
};

void scrollFrames(benchmark::State& state, Size frame)
{
    Director& director = Director::getInstance();
    director.reset();
    Renderer::getInstance().start("offscreen", frame);
    director.setFrameSize(frame);
    addPicture("bench_row.png", 64, 64, {40, 60, 90, 255});
    addPicture("bench_button.png", 80, 80, {240, 200, 40, 255});
    addPicture("bench_digits.png", 200, 30, {255, 255, 255, 255});
    // The table is given a pointer to this local, so it has to outlive the scene; the director is
    // reset below before it goes out of scope.
    SongRows rows;
    Scene* scene = Scene::create();
    TableView* table = TableView::create(&rows, {720.f, 1280.f});
    table->setBounceable(false);
    scene->addChild(table);
    director.runWithScene(scene);
    director.mainLoop(1.f / 60.f);
    table->reloadData();
    const float top = table->minContainerOffset().y;
    float y = top;
    for (auto _ : state) {
        y += 20.f;
        // Past offset 0 the list jumps back to where it began, so any number of iterations keeps
        // it moving.
        if (y > 0.f) y = top;
        table->setContentOffset({0.f, y});
        director.mainLoop(1.f / 60.f);
    }
    // Read before the reset, while the scene still holds the table.
    state.counters["live_rows"] = static_cast<double>(table->getLiveCellCount());
    director.reset();
    Renderer::getInstance().start("none", frame);
}

// 9 x 16 keeps the shape of 720 x 1280 at an eightieth of each side: 144 pixels against 921600.
void BM_TableScrollTinyFrame(benchmark::State& state) { scrollFrames(state, {9.f, 16.f}); }
void BM_TableScrollFullFrame(benchmark::State& state) { scrollFrames(state, {720.f, 1280.f}); }

BENCHMARK(BM_TableScrollTinyFrame)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TableScrollFullFrame)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
