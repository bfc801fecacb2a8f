// The favourites list: a song liked on the main list shows here in catalogue order, un-liking it
// here takes it off (in the database too), and an empty list sends the player to the main list.
#include "tests/game/menus/MenuFixture.h"

#include "game/core/JsonManager.h"
#include "game/menus/FavoriteScene.h"
#include "game/menus/MainScene.h"
#include "game/menus/SongDataCell.h"

namespace {

using melodrift::FavoriteScene;
using melodrift::LocalDataManager;
using melodrift::MainScene;
using melodrift::SongDataCell;

class Favourites : public tests::MenuFixture {
protected:
    // The main list's row of a first-country song (SongIdx 1..30) while it is in view.
    static SongDataCell* mainRow(int songIdx)
    {
        return dynamic_cast<SongDataCell*>(running<MainScene>()->getTableView()->cellAtIndex(songIdx));
    }

    static SongDataCell* favouriteRow(int row)
    {
        return dynamic_cast<SongDataCell*>(running<FavoriteScene>()->getTableView()->cellAtIndex(row));
    }

    static bool likedInDatabase(int songId) { return LocalDataManager::getInstance().loadSongRecordById(songId).IsLike; }
};

TEST_F(Favourites, LikedSongsShowInCatalogueOrderAndUnlikingTakesThemOff)
{
    ASSERT_EQ(launch(ToList), 0);
    // Liked out of order; the list keeps the catalogue's.
    for (int songIdx : {3, 1, 2}) {
        ASSERT_NE(mainRow(songIdx), nullptr);
        tap(find("ImgBtn_Like", mainRow(songIdx)->getRowRoot()));
        EXPECT_TRUE(likedInDatabase(mainRow(songIdx)->getSong().SongId));
    }
    tapNamed("ImgBtn_Favorite");
    FavoriteScene* favourites = running<FavoriteScene>();
    ASSERT_NE(favourites, nullptr);
    frames(60);
    ASSERT_EQ(favourites->getSongs().size(), 3u);
    for (int row = 0; row < 3; ++row) EXPECT_EQ(favourites->getSongs()[row].SongIdx, row + 1);
    engine::TableView* table = favourites->getTableView();
    EXPECT_FLOAT_EQ(favourites->tableCellSizeForIndex(table, 0).height, 155.f);
    EXPECT_FLOAT_EQ(favourites->tableCellSizeForIndex(table, 1).height, 145.f);
    EXPECT_FLOAT_EQ(favourites->tableCellSizeForIndex(table, 2).height, 257.f);
    EXPECT_TRUE(favouriteRow(2)->getIsLastCell());
    EXPECT_FALSE(favouriteRow(1)->getIsLastCell());
    EXPECT_TRUE(table->isTouchEnabled()) << "the rows have flown in";
    EXPECT_FALSE(shown(find("Node_None")));

    // Un-liking the middle song; the last one left alone is no longer raised as the last row.
    const int middle = favourites->getSongs()[1].SongId;
    tap(find("ImgBtn_Like", favouriteRow(1)->getRowRoot()));
    EXPECT_FALSE(likedInDatabase(middle));
    ASSERT_EQ(favourites->getSongs().size(), 2u);
    EXPECT_EQ(favourites->getSongs()[1].SongIdx, 3);
    tap(find("ImgBtn_Like", favouriteRow(1)->getRowRoot()));
    ASSERT_EQ(favourites->getSongs().size(), 1u);
    EXPECT_FLOAT_EQ(favourites->tableCellSizeForIndex(table, 0).height, 155.f);
    EXPECT_FALSE(favouriteRow(0)->getIsLastCell());

    // The last one: the empty state at once.
    tap(find("ImgBtn_Like", favouriteRow(0)->getRowRoot()));
    EXPECT_TRUE(favourites->getSongs().empty());
    EXPECT_FALSE(table->isVisible());
    EXPECT_TRUE(shown(find("Node_None")));
    for (int songIdx = 1; songIdx <= 3; ++songIdx)
        EXPECT_FALSE(likedInDatabase(melodrift::SongDataManager::getInstance().getSongDataByIndex(songIdx - 1).SongId));
    tapNamed("ImgBtn_Go");
    EXPECT_NE(running<MainScene>(), nullptr);
}

TEST_F(Favourites, WithNothingLikedTheListIsEmptyAndItsTextsFollowTheLanguage)
{
    for (const auto& [language, english] : {std::pair{"en", true}, std::pair{"ru", false}}) {
        SCOPED_TRACE(language);
        freshData(std::string("data_") + language);
        m_options.lang = language;
        ASSERT_EQ(launch(std::string(ToList) + "tap-node ImgBtn_Favorite\nwait-scene FavoriteScene 2\n"
                                               "expect-node Node_None visible\n"),
                  0);
        EXPECT_EQ(shown(find("Img_Content")), english);
        EXPECT_EQ(shown(find("Text_Content")), !english);
        if (!english) {
            EXPECT_EQ(textOf("Text_Content"), melodrift::JsonManager::getInstance().getMultyLanString("favorite_text1"));
            EXPECT_EQ(textOf("Text_Title", find("ImgBtn_Go")),
                      melodrift::JsonManager::getInstance().getMultyLanString("favorite_go"));
            EXPECT_NE(textOf("Text_Content"), "");
        }
        m_runner.reset();
    }
}

} // namespace
