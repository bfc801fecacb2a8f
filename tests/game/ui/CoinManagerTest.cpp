// The coin counter: rewards stored at once and counted up on screen, costs, and screens that go
// before the count ends.
#include "game/ui/CoinManager.h"

#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Text.h"
#include "game/core/AccessibilitySettings.h"
#include "game/storage/LocalDataManager.h"
#include "tests/support/GameSandbox.h"
#include "tests/support/UiFixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

namespace {

using engine::Node;
using engine::Text;
using melodrift::CoinManager;
using melodrift::LocalDataManager;
using melodrift::UserData;

constexpr const char* kCoin = "fixture_star.png"; // a frame the fixture puts in the cache

// A screen with a coin icon and a counter, a user with `coins` in a real database.
class CoinManagerTest : public testsupport::UiFixture {
protected:
    void SetUp() override
    {
        UiFixture::SetUp();
        // Saved before setCoins changes the balance, so that TearDown can put the same user back
        // as the current one.
        m_savedUser = local().getCurUserData();
        setCoins(100);
        buildScreen(stage());
        CoinManager::getInstance().init();
    }
    void TearDown() override
    {
        // The manager is one instance shared by the tests, so it is initialised again here while
        // the fixture's screen is still up, before the base class takes its turn.
        CoinManager::getInstance().init();
        UiFixture::TearDown();
        local().setCurUserData(m_savedUser);
    }

    static LocalDataManager& local() { return LocalDataManager::getInstance(); }
    static void setCoins(int coins)
    {
        UserData user = local().getCurUserData();
        // storedCoins reads the record with id 1, so the user must carry that id here, or the two
        // helpers would look at different records.
        user.id = 1;
        user.Coin = coins;
        local().updateUserData(user);
    }
    // What a fresh start of the app would read.
    static int storedCoins() { return local().loadUserRecordById(1).Coin; }

    // Points the fixture at a new icon and counter as well as a new screen. A test that replaces
    // the scene must call this again before its next reward, because the old pointers belong to
    // the screen that went.
    void buildScreen(engine::Scene* screen)
    {
        m_screen = screen;
        m_icon = Node::create();
        m_icon->setPosition(600.f, 1200.f);
        m_screen->addChild(m_icon);
        m_counter = Text::create("100", "", 24.f);
        m_screen->addChild(m_counter);
    }
    // With coinsBefore left at -1 the count runs up to the stored total, 100 to 130 for a reward
    // of 30. With 7 it runs from 7 to 37, whatever is stored.
    void reward(int amount, int coinsBefore = -1, const std::string& picture = kCoin)
    {
        CoinManager::getInstance().showAddCoin(
            picture, m_screen, amount, {360.f, 640.f}, m_icon, m_counter, [this] { ++m_done; }, coinsBefore);
    }
    // Turns seconds into whole frames at 60 a second: 0.95 s is 57 frames. Rounding keeps a
    // product that falls just short of a whole number from losing a frame.
    static void runFor(float seconds) { frames(static_cast<int>(std::lround(seconds * 60.f))); }
    int flyingCoins() const
    {
        int count = 0;
        // Coins are recognised by their z-order alone, and the comparison adds 1 or 0. Only direct
        // children of the screen are looked at.
        for (Node* child : m_screen->getChildren()) count += child->getLocalZOrder() == CoinManager::kCoinZOrder;
        return count;
    }

    tests::GameSandbox m_sandbox;
    UserData m_savedUser;
    engine::Scene* m_screen = nullptr;
    Node* m_icon = nullptr;
    Text* m_counter = nullptr;
    int m_done = 0;
};

TEST_F(CoinManagerTest, RewardIsStoredAtItsStartAndCountedUpAfterOneSecond)
{
    reward(30);
    // Killing the app now keeps the reward.
    EXPECT_EQ(storedCoins(), 130);
    EXPECT_EQ(local().getCurUserData().Coin, 130);

    // The checks close in on the end of the reward: 57 frames leave the old number up, 99 frames
    // (1.65 s) show the full one, and the callback comes by frame 105 (1.75 s).
    runFor(0.95f);
    EXPECT_EQ(m_counter->getString(), "100");
    EXPECT_GT(flyingCoins(), 0);
    runFor(0.7f);
    EXPECT_EQ(m_counter->getString(), "130");
    EXPECT_EQ(m_done, 0);
    runFor(0.1f);
    EXPECT_EQ(m_done, 1);
    EXPECT_EQ(flyingCoins(), 0);
    // A further second shows that neither the callback nor the credit happens twice.
    runFor(1.0f);
    EXPECT_EQ(m_done, 1);
    EXPECT_EQ(storedCoins(), 130);
}

TEST_F(CoinManagerTest, WithReducedMotionTheCoinsShowOnTheCounterWithoutFlyingAndEndAsTimed)
{
    melodrift::AccessibilitySettings::setReducedMotion(true);
    reward(30);
    EXPECT_EQ(storedCoins(), 130);
    const engine::Vec2 icon = m_icon->getPosition();
    // Collects the distinct places where coins were seen after each frame. One entry means that
    // they stood still, and an empty set fails too, so coins must have appeared.
    std::set<std::pair<float, float>> places;
    for (int frame = 0; frame < 200 && m_done == 0; ++frame) {
        frames(1);
        for (Node* child : m_screen->getChildren())
            if (child->getLocalZOrder() == CoinManager::kCoinZOrder)
                places.insert({child->getPositionX(), child->getPositionY()});
    }
    EXPECT_EQ(places, (std::set<std::pair<float, float>>{{icon.x, icon.y}})) << "every coin on the counter, still";
    EXPECT_EQ(m_done, 1);
    EXPECT_EQ(m_counter->getString(), "130");
    melodrift::AccessibilitySettings::setReducedMotion(false);
}

TEST_F(CoinManagerTest, CountUpStepsAndEnds)
{
    // amount, counter after the first tick, counter at the end; coinsBefore 7 is shown as given.
    const std::vector<std::tuple<int, std::string, std::string>> cases = {
        {30, "8", "37"}, {100, "17", "107"}, {45, "11", "52"}, {0, "7", "7"}};
    // The stored balance goes 100, 130, 230, 275, 275 through the cases, while the shown count
    // starts again at 7 in each.
    int stored = 100;
    for (const auto& [amount, first, last] : cases) {
        SCOPED_TRACE(amount);
        // The label is cleared so that the wait below can stop at the first number written, with
        // 120 frames (2 s) as its limit.
        m_counter->setString("");
        reward(amount, 7);
        stored += amount;
        EXPECT_EQ(storedCoins(), stored);
        for (int frame = 0; frame < 120 && m_counter->getString().empty(); ++frame) frames(1);
        // The first frame of the count runs one tick at most at 60 frames a second.
        EXPECT_EQ(m_counter->getString(), first);
        runFor(1.0f);
        EXPECT_EQ(m_counter->getString(), last);
        EXPECT_EQ(flyingCoins(), 0);
    }
    // The reward of 0 calls back as well, which makes four.
    EXPECT_EQ(m_done, 4);
    EXPECT_EQ(storedCoins(), stored);
}

TEST_F(CoinManagerTest, ScreenReplacedBeforeTheCountKeepsTheRewardOnce)
{
    for (bool screenSaysGoodbye : {true, false}) {
        SCOPED_TRACE(screenSaysGoodbye);
        // Read again in each round, since the first one leaves 140 behind.
        const int before = storedCoins();
        reward(40);
        // Half a second is before the count begins, so the counter still has its whole run ahead
        // when the screen goes.
        runFor(0.5f);
        // A leaving screen forgets the reward's nodes; one that does not is simply destroyed.
        if (screenSaysGoodbye) CoinManager::getInstance().resetUINodes();
        engine::Scene* next = engine::Scene::create();
        engine::Director::getInstance().replaceScene(next);
        runFor(3.0f);
        EXPECT_EQ(storedCoins(), before + 40);
        EXPECT_EQ(m_done, 0);
        buildScreen(next);
    }
}

TEST_F(CoinManagerTest, MissingCoinPictureStillCountsAndCompletes)
{
    reward(25, -1, "no_such_coin.png");
    EXPECT_EQ(storedCoins(), 125);
    runFor(2.0f);
    EXPECT_EQ(flyingCoins(), 0);
    EXPECT_EQ(m_counter->getString(), "125");
    EXPECT_EQ(m_done, 1);
    EXPECT_EQ(storedCoins(), 125);
}

TEST_F(CoinManagerTest, SecondRewardDuringTheCountCreditsBoth)
{
    reward(30);
    // 72 frames fall inside the count, after its start at one second and before its end. The check
    // below makes sure that it has begun.
    runFor(1.2f);
    ASSERT_NE(m_counter->getString(), "100");
    reward(20);
    EXPECT_EQ(storedCoins(), 150);
    // The first reward's last coin lands meanwhile; it no longer ends anything.
    runFor(1.0f);
    // 2.2 s after the first reward its own callback would have been due by now. The second is just
    // 1 s old, so its coins are still out.
    EXPECT_EQ(m_done, 0);
    EXPECT_GT(flyingCoins(), 0);
    runFor(2.0f);
    // The second takes over the picture from the first's stored total.
    EXPECT_EQ(m_counter->getString(), "150");
    EXPECT_EQ(m_done, 1);
    EXPECT_EQ(flyingCoins(), 0);
    EXPECT_EQ(storedCoins(), 150);
}

TEST_F(CoinManagerTest, CostSpendsOnlyWhatThereIs)
{
    auto& coins = CoinManager::getInstance();
    // One more than the balance is refused and takes nothing, while the exact balance is accepted
    // and leaves 0. A cost of 0 passes even then.
    EXPECT_FALSE(coins.coinCost(101));
    EXPECT_EQ(storedCoins(), 100);
    EXPECT_TRUE(coins.coinCost(100));
    EXPECT_EQ(storedCoins(), 0);
    EXPECT_EQ(local().getCurUserData().Coin, 0);
    EXPECT_TRUE(coins.coinCost(0));
    EXPECT_FALSE(coins.coinCost(1));
}

TEST_F(CoinManagerTest, CostFlashBesideTheCounter)
{
    auto& coins = CoinManager::getInstance();
    Node* bar = Node::create();
    m_screen->addChild(bar);
    EXPECT_EQ(coins.showCoinCost(bar, 50), nullptr);

    Text* total = Text::create("100", "", 24.f);
    total->setName("Text_Coin");
    bar->addChild(total);
    // The cost is charged before it is shown, and 40 is what remains of 100.
    ASSERT_TRUE(coins.coinCost(60));
    EXPECT_EQ(coins.showCoinCost(bar, 60), total);
    EXPECT_EQ(total->getString(), "40");

    // The flash label is looked for under the total. The call above did without it, so a bar may
    // lack one.
    Text* flash = Text::create("", "", 20.f);
    flash->setName("Text_CostCoin");
    flash->setOpacity(0);
    total->addChild(flash);
    coins.showCoinCost(bar, 60);
    EXPECT_EQ(flash->getString(), "-60");
    EXPECT_EQ(flash->getOpacity(), 255);
    EXPECT_FLOAT_EQ(flash->getPositionY(), total->getContentSize().height / 2.f);
    // 18 frames outlast the 0.25 s of the flash, which by then has faded from 255 to 0 and risen
    // by 25 from the middle of the counter.
    runFor(0.3f);
    EXPECT_EQ(flash->getOpacity(), 0);
    EXPECT_FLOAT_EQ(flash->getPositionY(), total->getContentSize().height / 2.f + 25.f);
}

} // namespace
