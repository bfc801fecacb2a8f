// The tile skin shop as a player uses it: buying at the edge of the price, a purchase the database
// refuses half-way, the colour and head won by the first two songs, switching between owned items,
// the hints of locked ones, and the play field drawn with what was chosen.
#include "tests/game/menus/CollectionFixture.h"

#include "engine/ui/ImageView.h"
#include "game/core/JsonManager.h"
#include "game/gameplay/GameScene.h"
#include "game/gameplay/TileNode.h"
#include "game/menus/MainScene.h"
#include "game/menus/TileSelectScene.h"

#include <algorithm>

namespace {

using melodrift::ElementTypeColor;
using melodrift::ElementTypeHead;
using melodrift::LocalDataManager;
using melodrift::TileSelectScene;

// Drives the shop through real launches and checks each action in several places at once: the
// stored records, the shop's own selection, the pictures and texts on screen, and the analytics
// events. Tests with several cases give each its own data and end its game before the next launch.
// Item ids count from 1 while the shop's indexes count from 0, so getColorItem(2) is colour 3.
// This price also stands as plain text in some expectations, such as "-300", which must change
// along with it.
constexpr int kColor3Price = 300;
constexpr int kHead2Price = 200;

// Gives the text the game itself holds for a key, so the tip checks don't depend on the wording.
std::string lan(const char* key) { return melodrift::JsonManager::getInstance().getMultyLanString(key); }

// An absent root, an absent node and a node that is no image all give an empty string, so a
// comparison with a file name fails without a crash.
std::string picture(engine::Node* root, const std::string& name)
{
    auto* view = dynamic_cast<engine::ImageView*>(root ? engine::seekNodeByName(root, name) : nullptr);
    return view ? view->getTextureFile() : "";
}

class TileShop : public tests::CollectionFixture {
protected:
    // Writes an owned item straight into the database, as setup before the shop opens. Ownership
    // and the in-use flag are separate: with the default the item is owned but not in use, which
    // storedElement() reads back as "1|0".
    static void ownElement(int eId, int eType, int inUse = 0)
    {
        melodrift::ElementData element;
        element.eId = eId;
        element.eType = eType;
        element.IsUnlock = 1;
        element.IsInUse = inUse;
        LocalDataManager::getInstance().insertElementRecord(element);
    }
};

TEST_F(TileShop, AColourIsBoughtForItsExactPriceAndNotForOneCoinLess)
{
    struct Case {
        int coins;
        bool bought;
    };
    // With 299 coins the purchase is refused; 300 leaves 0 and 301 leaves 1.
    for (const Case c : {Case{kColor3Price - 1, false}, Case{kColor3Price, true}, Case{kColor3Price + 1, true}}) {
        SCOPED_TRACE(c.coins);
        // Data named after the coins keeps a colour bought in one case from being owned already in
        // the next.
        freshData("data" + std::to_string(c.coins));
        ASSERT_EQ(launch(ToShop, [&] { seedUser(c.coins); }), 0) << log();
        TileSelectScene* shop = running<TileSelectScene>();
        ASSERT_NE(shop, nullptr);
        ASSERT_EQ(shop->getSelectedColor(), 0);
        tap(shop->getColorItem(2));
        const std::string color3 = "{\"Tiles_color_id\":3}";
        if (c.bought) {
            const int left = c.coins - kColor3Price;
            EXPECT_EQ(storedCoins(), std::to_string(left) + "\n");
            EXPECT_EQ(storedElement(3, ElementTypeColor), "1|1\n");
            // Colour 1 stays owned and only gives up its in-use flag, so exactly one of the two
            // colours is marked.
            EXPECT_EQ(storedElement(1, ElementTypeColor), "1|0\n");
            EXPECT_EQ(stored("select BlockColorId from UserRecord"), "3\n");
            EXPECT_EQ(shop->getSelectedColor(), 2);
            EXPECT_EQ(badge(shop->getColorItem(2)), "animaltile_img_type_0.png");
            EXPECT_EQ(badge(shop->getColorItem(0)), "") << "an owned colour not in use shows no badge";
            EXPECT_EQ(picture(shop->getRoot(), "Img_Body"), "animaltile_img_color3.png");
            EXPECT_EQ(find("Text_Coin", shop->getRoot())->getAutomationText(), std::to_string(left));
            EXPECT_EQ(find("Text_CostCoin", shop->getRoot())->getAutomationText(), "-300");
            // The list is compared whole, so the order counts too: the tap, the attempt to pay,
            // the payment, then the item coming into use.
            EXPECT_EQ(eventsSince("show_Tiles"),
                      (std::vector<std::string>{"click_product " + color3, "coin_unlock " + color3,
                                                "coin_unlock_sucess " + color3, "unlock_product " + color3}));
        } else {
            EXPECT_EQ(storedCoins(), std::to_string(c.coins) + "\n");
            // An empty result means that there is no row for the colour at all, not a row marked
            // as locked.
            EXPECT_EQ(storedElement(3, ElementTypeColor), "");
            EXPECT_EQ(stored("select BlockColorId from UserRecord"), "1\n");
            EXPECT_EQ(shop->getSelectedColor(), 0);
            EXPECT_EQ(badge(shop->getColorItem(2)), "animaltile_img_type_2.png");
            ASSERT_NE(shop->getGetCoinFrame(), nullptr);
            EXPECT_TRUE(shop->getGetCoinFrame()->isVisible());
            EXPECT_EQ(tipText(), lan("tip_text3")) << "the player is told why";
            // The attempt is logged even when the coins fall short; the offer of free coins then
            // takes the place of the success events.
            EXPECT_EQ(eventsSince("show_Tiles"),
                      (std::vector<std::string>{"click_product " + color3, "coin_unlock " + color3, "show_Freecoin {}",
                                                "adv_btn_exposure {\"Position\":\"AddCoins\"}"}));
        }
        // Ends this case's game, runner first and then app, before the next launch; the shop
        // pointer must not be used after this.
        m_runner.reset();
        m_app.reset();
    }
}

TEST_F(TileShop, APurchaseTheDatabaseRefusesKeepsTheCoinsAndTheLock)
{
    ASSERT_EQ(launch(ToShop,
                     [&] {
                         seedUser(kColor3Price);
                         // The table has to exist before a trigger can be attached to it, and at
                         // this point the shop has not yet opened to need it.
                         LocalDataManager::getInstance().createElementRecordTable();
                         // The coins are written first; the unlock after them fails.
                         stored("create trigger refuse before insert on ElementRecord "
                                "begin select raise(abort, 'refused'); end;");
                     }),
              0)
        << log();
    TileSelectScene* shop = running<TileSelectScene>();
    ASSERT_NE(shop, nullptr);
    tap(shop->getColorItem(2));
    // In SQLite, raise(abort) undoes only the failing insert, not earlier statements of an open
    // transaction. The full 300 therefore shows that the purchase itself took back the coins it
    // had written.
    EXPECT_EQ(storedCoins(), "300\n");
    EXPECT_EQ(storedElement(3, ElementTypeColor), "");
    LocalDataManager& local = LocalDataManager::getInstance();
    // The copies in memory must agree with the database: the user's coins, the element's lock and
    // the list the shop draws from.
    EXPECT_EQ(local.getCurUserData().Coin, kColor3Price);
    EXPECT_EQ(local.getElementData(3, ElementTypeColor, 0).IsUnlock, 0);
    EXPECT_EQ(shop->getColors()[2].IsUnlock, 0);
    EXPECT_EQ(shop->getSelectedColor(), 0);
    EXPECT_EQ(badge(shop->getColorItem(2)), "animaltile_img_type_2.png");
    EXPECT_EQ(find("Text_Coin", shop->getRoot())->getAutomationText(), "300");
    EXPECT_EQ(tipText(), "") << "the coins were enough";
    // An attempt may be logged, but no event may report a payment that didn't last.
    for (const std::string& event : eventsSince("show_Tiles")) EXPECT_EQ(event.find("coin_unlock_sucess"), std::string::npos);
}

TEST_F(TileShop, TheFirstAndSecondSongsWinColourTwoAndHeadFourWhenScored)
{
    struct Case {
        int firstScore;
        int secondScore;
    };
    // Just one of the two songs has a score in each case, so each prize is shown to depend on its
    // own song: the first on 10001, the second on 50.
    for (const Case c : {Case{1, 0}, Case{0, 1}}) {
        SCOPED_TRACE(c.firstScore);
        freshData("data" + std::to_string(c.firstScore));
        ASSERT_EQ(launch(ToShop,
                         [&] {
                             seedUser(0);
                             seedScored(10001, c.firstScore);
                             seedScored(50, c.secondScore);
                         }),
                  0)
            << log();
        TileSelectScene* shop = running<TileSelectScene>();
        ASSERT_NE(shop, nullptr);
        const bool color = c.firstScore > 0;
        const bool head = c.secondScore > 0;
        // A prize given on the way to the shop is owned but not put in use, hence "1|0"; without a
        // score no row is written.
        EXPECT_EQ(storedElement(2, ElementTypeColor), color ? "1|0\n" : "");
        EXPECT_EQ(storedElement(4, ElementTypeHead), head ? "1|0\n" : "");
        EXPECT_EQ(badge(shop->getColorItem(1)), color ? "" : "animaltile_img_type_5.png");
        // Owned heads that are not in use carry a badge of their own, whereas owned colours in
        // that state show none; a prize still locked shows the same badge in both tables.
        EXPECT_EQ(badge(shop->getHeadItem(3)), head ? "animaltile_img_type_1.png" : "animaltile_img_type_5.png");
        EXPECT_EQ(storedCoins(), "0\n") << "won, not bought";
        m_runner.reset();
        m_app.reset();
    }
}

TEST_F(TileShop, ANewPlayerOwnsColourTwoAfterTheFirstSongAndHeadFourAfterTheSecond)
{
    // Starts from empty preferences and seeds no user, so that the launch goes through the novice
    // scene; autoplay then plays both songs without input.
    preferences("{}");
    m_options.autoplay = true;
    // The first result's reward is claimed (colour 2, straight into song 2), the second's closed;
    // home after a song offers the daily sign-in first.
    ASSERT_EQ(launch("wait-scene NoviceScene 3\n"
                     "wait 1\n"
                     "tap-node ImgBtn_Play\n"
                     "wait-scene GameRewardScene 120\n"
                     "wait 2\n"
                     "tap-node ImgBtn_Claim\n"
                     "wait-scene GameScene 5\n"
                     "wait-scene GameRewardScene 180\n"
                     "wait 2\n"
                     "expect-node Node_Reward visible\n"
                     "tap-node ImgBtn_Close\n"
                     "tap-node ImgBtn_Home\n"
                     "wait-scene MainScene 3\n"
                     "wait 2\n"
                     "key back\n"
                     "wait 1\n"
                     "tap-node ImgBtn_Tile\n"
                     "wait-scene TileSelectScene 3\n"
                     "frames 5\n"),
              0)
        << log();
    TileSelectScene* shop = running<TileSelectScene>();
    ASSERT_NE(shop, nullptr);
    EXPECT_EQ(storedElement(2, ElementTypeColor), "1|1\n");
    EXPECT_EQ(storedElement(4, ElementTypeHead), "1|1\n") << "closing the reward keeps it, marked in use";
    // The user's record holds the actual choice. Claiming made colour 2 the chosen one, while
    // closing the second reward left head 1 chosen even though head 4 is flagged as in use.
    EXPECT_EQ(stored("select BlockColorId, BlockHeadId from UserRecord"), "2|1\n");
    EXPECT_EQ(shop->getSelectedColor(), 1);
    EXPECT_EQ(shop->getSelectedHead(), 0);
    EXPECT_EQ(badge(shop->getHeadItem(3)), "animaltile_img_type_1.png");
    EXPECT_EQ(stored("select count(*) from SongRecord where BestScore > 0"), "2\n");
    // Nothing was bought: the coins are what the two runs paid.
    const std::vector<std::string> events = tests::analyticsEvents(dataFile("analytics.jsonl"));
    // Finding the text at position 0 is a test for a prefix, so this counts both the attempts to
    // pay and the successful payments, over the whole run and not just since the shop opened.
    EXPECT_EQ(std::count_if(events.begin(), events.end(), [](const std::string& e) { return e.rfind("coin_unlock", 0) == 0; }),
              0);
}

TEST_F(TileShop, SwitchingToAnOwnedHeadMovesTheSelectionAndTappingItAgainDoesNothing)
{
    ASSERT_EQ(launch(ToShop,
                     [&] {
                         seedUser(0);
                         ownElement(2, ElementTypeHead);
                         // Won and closed on the result screen: owned and marked in use, not chosen.
                         ownElement(4, ElementTypeHead, 1);
                     }),
              0)
        << log();
    TileSelectScene* shop = running<TileSelectScene>();
    ASSERT_NE(shop, nullptr);
    // Head 4 carries the in-use flag, yet the selection is head 1: the flag alone doesn't decide
    // what the shop shows as selected.
    ASSERT_EQ(shop->getSelectedHead(), 0);
    tap(shop->getColorItem(0));
    tap(shop->getHeadItem(0));
    EXPECT_EQ(eventsSince("show_Tiles"), std::vector<std::string>{}) << "the items in use";

    tap(shop->getHeadItem(1));
    // The second tap finds the head already selected, so the single event expected below also
    // proves that it did nothing.
    tap(shop->getHeadItem(1));
    EXPECT_EQ(eventsSince("show_Tiles"), std::vector<std::string>{"unlock_product {\"Tiles_dog_id\":2}"});
    EXPECT_EQ(stored("select BlockHeadId from UserRecord"), "2\n");
    EXPECT_EQ(storedElement(1, ElementTypeHead), "1|0\n");
    EXPECT_EQ(storedElement(2, ElementTypeHead), "1|1\n");
    // Choosing head 2 clears the flag on head 4 as well as on head 1, so clearing only the
    // previously selected head would not be enough.
    EXPECT_EQ(storedElement(4, ElementTypeHead), "1|0\n") << "one head in use";
    EXPECT_EQ(badge(shop->getHeadItem(0)), "animaltile_img_type_1.png");
    EXPECT_EQ(badge(shop->getHeadItem(1)), "animaltile_img_type_0.png");
    EXPECT_EQ(picture(shop->getRoot(), "Img_Head"), "animaltile_img_head2.png");
}

TEST_F(TileShop, ALockedItemSaysHowToGetIt)
{
    struct Case {
        const char* what;
        bool head;
        int index;
        const char* tipKey;
    };
    const Case cases[] = {
        {"colour 2, first song", false, 1, "tip_text5"},
        {"head 4, second song", true, 3, "tip_text6"},
        {"colour 4, no video loaded", false, 3, "tip_text1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The letter keeps head 4 and colour 4 apart, as both have index 3: the names are
        // "data1c", "data3h" and "data3c".
        freshData(std::string("data") + std::to_string(c.index) + (c.head ? "h" : "c"));
        // Has to be set before the launch; with no ads to load, colour 4 can only answer that no
        // video is ready.
        m_options.ads = "none";
        ASSERT_EQ(launch(ToShop, [&] { seedUser(0); }), 0) << log();
        TileSelectScene* shop = running<TileSelectScene>();
        ASSERT_NE(shop, nullptr);
        tap(c.head ? shop->getHeadItem(c.index) : shop->getColorItem(c.index));
        EXPECT_EQ(tipText(), lan(c.tipKey));
        // Guards the line above, since a missing tip and a missing text would both be empty and
        // compare as equal.
        EXPECT_NE(lan(c.tipKey), "");
        EXPECT_EQ(c.head ? shop->getSelectedHead() : shop->getSelectedColor(), 0);
        m_runner.reset();
        m_app.reset();
    }
}

TEST_F(TileShop, TheLastRowHoldsTwoHeads)
{
    ASSERT_EQ(launch(ToShop, [&] { seedUser(0); }), 0) << log();
    TileSelectScene* shop = running<TileSelectScene>();
    ASSERT_NE(shop, nullptr);
    // Offset zero brings the end of the table into view, and the frames after it let the cells be
    // laid out again.
    shop->getHeadTable()->setContentOffset(engine::Vec2(0.f, 0.f), false);
    frames(2);
    // An item whose row is out of view has no node, so getHeadItem() gives null and its result
    // needs a check before use.
    for (int index = 0; index < 6; ++index) EXPECT_EQ(shop->getHeadItem(index), nullptr) << index << " is scrolled away";
    ASSERT_NE(shop->getHeadItem(9), nullptr);
    ASSERT_NE(shop->getHeadItem(10), nullptr);
    EXPECT_EQ(picture(shop->getHeadItem(10), "Img_Icon"), "animaltile_img_head11.png");
    EXPECT_EQ(badge(shop->getHeadItem(10)), "animaltile_img_type_2.png");
    // A row has three places. Index 10 falls in the fourth row (10 / 3 = 3) at the second place
    // (10 % 3 = 1), so the third place stays empty and must be hidden.
    EXPECT_FALSE(find("Img_Element3", shop->getHeadItem(10)->getParent())->isVisible()) << "no twelfth head";
}

TEST_F(TileShop, ThePlayFieldDrawsTheColourAndHeadJustBought)
{
    // The coins cover both purchases exactly: 500 less 300 for the colour leaves 200, and the head
    // takes the rest.
    ASSERT_EQ(launch(ToShop, [&] { seedUser(kColor3Price + kHead2Price); }), 0) << log();
    TileSelectScene* shop = running<TileSelectScene>();
    ASSERT_NE(shop, nullptr);
    tap(shop->getColorItem(2));
    tap(shop->getHeadItem(1));
    EXPECT_EQ(storedCoins(), "0\n");
    EXPECT_EQ(stored("select BlockColorId, BlockHeadId from UserRecord"), "3|2\n");

    tap(find("ImgBtn_All", shop->getRoot()));
    frames(40);
    ASSERT_NE(running<melodrift::MainScene>(), nullptr);
    // Looks for a play button that is shown, as the plain search by name could stop at a hidden
    // one.
    tap(engine::seekShownNodeByName(engine::Director::getInstance().getRunningScene(), "ImgBtn_Play"));
    frames(10);
    auto* game = running<melodrift::GameScene>();
    ASSERT_NE(game, nullptr);
    // Stops the test before the first and second rows are read below, which would be invalid with
    // fewer rows.
    ASSERT_GE(game->getTileRows().size(), 2u);
    // The first row holds the start tile and the second the first tile of the chart; they use
    // different body pictures, so the bought colour is checked on both. The rows own the tiles,
    // and these pointers only borrow them.
    melodrift::TileNode* start = game->getTileRows().front().front().get();
    melodrift::TileNode* chart = game->getTileRows()[1].front().get();
    EXPECT_EQ(picture(start, "Img_TileBg"), "game_img_body_start_3.png");
    EXPECT_EQ(picture(chart, "Img_TileBg"), "game_img_body_normal_3.png");
    EXPECT_EQ(picture(chart, "Img_TileHead"), "game_img_animal_head_2.png");
}

} // namespace
