// The star-unlock pop-up: its table fits one to four songs and scrolls beyond, its rows start
// their song, and nothing beneath it takes a touch.
#include "game/menus/StarUnlockLayer.h"

#include "engine/ui/ImageView.h"
#include "game/menus/SongDataCell.h"
#include "tests/game/gameplay/ResultFixture.h"

namespace {

using namespace engine;
using melodrift::SongData;
using melodrift::SongDataManager;
using melodrift::StarUnlockLayer;

// Stages the pop-up on a bare scene and checks its layout and its hold on touches. The fixture's
// open() fills a layer with the first songs of the catalogue, adds it to a fresh scene and lets
// half a second pass, so the tests measure a settled pop-up. One test measures the table for
// several song counts, the other taps through the layer before and after closing it.
class StarUnlockLayerTest : public tests::ResultFixture {
protected:
    StarUnlockLayer* open(int songCount)
    {
        Scene* scene = stage(Scene::create());
        std::vector<SongData> songs;
        for (int i = 0; i < songCount; ++i) {
            SongData song = SongDataManager::getInstance().getSongDataByIndex(i);
            // Only the local copy is unlocked; nothing here saves it to the song database.
            song.IsUnlock = true;
            songs.push_back(song);
        }
        StarUnlockLayer* layer = StarUnlockLayer::create();
        layer->reloadSongs(songs);
        scene->addChild(layer);
        advance(0.5f);
        return layer;
    }
};

TEST_F(StarUnlockLayerTest, TableFitsUpToFourSongsAroundTheLightAndScrollsBeyond)
{
    struct Case {
        int songs;
        float height;
    };
    // The expected heights are 145 for one song, 300 for two and 590 for four, each middle row
    // adding 145; from five songs on the height stays at 560.
    for (const Case c : {Case{1, 145.f}, Case{2, 155.f + 257.f - 112.f}, Case{4, 155.f + 2 * 145.f + 257.f - 112.f},
                         Case{5, 560.f}, Case{8, 560.f}}) {
        StarUnlockLayer* layer = open(c.songs);
        TableView* table = layer->getTableView();
        ASSERT_NE(table, nullptr);
        EXPECT_FLOAT_EQ(table->getViewSize().height, c.height) << c.songs;
        const Node* light = findIn(layer->getRoot(), "img_light");
        // The table's position plus half its height is its middle, which must stay level with the
        // light whatever the height.
        EXPECT_FLOAT_EQ(table->getPositionY() + c.height / 2.f, light->getPositionY()) << c.songs;
        EXPECT_EQ(table->getNumberOfCells(), c.songs);
        auto* first = dynamic_cast<melodrift::SongDataCell*>(table->cellAtIndex(0));
        ASSERT_NE(first, nullptr) << c.songs;
        EXPECT_TRUE(first->getIsStartUnlockCell());
        // The pop-up offers the song to play; its practice is for the song list (the first
        // songs' music ships with the game, so the button would otherwise show).
        const Node* practice = findIn(first->getRowRoot(), "ImgBtn_Practice");
        ASSERT_NE(practice, nullptr);
        EXPECT_FALSE(practice->isVisible()) << c.songs;
    }
}

TEST_F(StarUnlockLayerTest, TouchesBeneathReachNothingAndOkCloses)
{
    Scene* scene = stage(Scene::create());
    ImageView* under = ImageView::create();
    under->setContentSize({200, 200});
    under->setPosition(100, 100);
    under->setTouchEnabled(true);
    int taps = 0;
    under->addClickEventListener([&taps](Ref*) { ++taps; });
    scene->addChild(under);
    StarUnlockLayer* layer = StarUnlockLayer::create();
    layer->reloadSongs({SongDataManager::getInstance().getSongDataByIndex(0)});
    scene->addChild(layer);
    advance(0.5f);
    tap(100, 100);
    EXPECT_EQ(taps, 0);

    // Closing takes the layer out of the scene, so this reference keeps it alive for the
    // getParent() check that follows.
    const RefPtr<StarUnlockLayer> held(layer);
    tapNode(findIn(layer->getRoot(), "btn_ok"));
    advance(0.5f);
    EXPECT_EQ(held->getParent(), nullptr);
    // The same tap now counts, which shows that the view could be touched all along and that the
    // layer had held the first tap back.
    tap(100, 100);
    EXPECT_EQ(taps, 1);
}

} // namespace
