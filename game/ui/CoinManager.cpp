// The reward effect runs on the Director's scheduler; the user record is written before any of
// it, so nothing that happens to the screen can lose or repeat a reward.
#include "game/ui/CoinManager.h"

#include "engine/actions/CompositeActions.h"
#include "engine/actions/InstantActions.h"
#include "engine/actions/IntervalActions.h"
#include "engine/scene/Director.h"
#include "engine/scene/NodeSearch.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/Text.h"
#include "game/core/AccessibilitySettings.h"
#include "game/core/AudioManager.h"
#include "game/core/Helpers.h"
#include "game/storage/LocalDataManager.h"
#include "game/ui/CommonActions.h"
#include "game/ui/UIHelper.h"

#include <algorithm>
#include <cstdio>
#include <vector>

namespace melodrift {

namespace {

// The two keys name this manager's timers on the scheduler; each must be stopped with the key it
// was started under.
constexpr const char* kLaunchKey = "createCoinSprite";
constexpr const char* kCountKey = "updateCoinNum";
// The coin whose flight starts the count-up (the third launched).
constexpr int kCountUpCoin = CoinManager::kCoinSprites - 3;

engine::Scheduler& scheduler() { return engine::Director::getInstance().getScheduler(); }

} // namespace

// Built on first use and not deleted, so the scheduled and queued callbacks may hold the manager
// by raw pointer.
CoinManager& CoinManager::getInstance()
{
    static CoinManager* instance = [] {
        auto* manager = new CoinManager();
        manager->init();
        return manager;
    }();
    return *instance;
}

void CoinManager::init() { initAddCoinData(); }

// Leaves m_reward alone on purpose: were it set back, coins still flying from an earlier reward
// could match a later one's number.
void CoinManager::initAddCoinData()
{
    m_coinImage.clear();
    m_parent = {};
    m_amount = 0;
    m_startPoint = {};
    m_target = {};
    m_targetPoint = {};
    m_counter = {};
    m_onDone = nullptr;
    m_coinsLeft = 0;
    m_counted = 0;
    m_coinsBefore = 0;
}

// With 100 coins stored, an amount of 30 and coinsBefore -1, before is 100, the record becomes 130
// and the counter runs from 100 to 130. The old total has to be read before the amount is added.
void CoinManager::showAddCoin(const std::string& coinImage, engine::Node* parent, int amount, const engine::Vec2& start,
                              engine::Node* target, engine::Text* counter, std::function<void()> onDone, int coinsBefore)
{
    LocalDataManager& local = LocalDataManager::getInstance();
    UserData user = local.getCurUserData();
    const int before = coinsBefore < 0 ? user.Coin : coinsBefore;
    user.Coin += amount;
    local.updateUserData(user);
    showStoredCoin(coinImage, parent, amount, start, target, counter, std::move(onDone), before);
}

// Replaces the state of whatever reward was showing, its completion included, which is then not
// called. Null nodes are allowed: without a parent no coins appear, and without a counter nothing
// is written.
void CoinManager::showStoredCoin(const std::string& coinImage, engine::Node* parent, int amount, const engine::Vec2& start,
                                 engine::Node* target, engine::Text* counter, std::function<void()> onDone, int coinsBefore)
{
    m_coinImage = coinImage;
    m_parent = parent;
    m_amount = amount;
    m_startPoint = start;
    m_targetPoint = {};
    if (target) {
        // The target's position is in its parent's space. The world point is fixed once here, so
        // the coins fly to where the target was when the reward began.
        engine::Node* holder = target->getParent();
        m_targetPoint = holder ? holder->convertToWorldSpace(target->getPosition()) : target->getPosition();
    }
    m_target = target;
    m_counter = counter;
    m_onDone = std::move(onDone);
    m_coinsLeft = kCoinSprites;
    m_counted = 0;

    // The amount is already in the stored total here, so it is taken off again: 130 stored less 30
    // starts the count at 100.
    m_coinsBefore = coinsBefore < 0 ? LocalDataManager::getInstance().getCurUserData().Coin - amount : coinsBefore;

    // Must come before the first coin, which copies the number. Coins of the reward before keep
    // the older one and are told apart by it.
    ++m_reward;
    // The first coin leaves at once and the timer sends the other eleven, so with 0.1 s between
    // them the last starts after about 1.1 s.
    createCoinSprite(0.f);
    scheduler().schedule([this](float dt) { createCoinSprite(dt); }, this, kLaunchInterval, false, kLaunchKey);
}

// Each call launches one coin, with left running from 11 down to 0. It sets both the coin's
// waiting time and its role: 9 starts the count-up and 0 ends the reward.
void CoinManager::createCoinSprite(float)
{
    if (m_coinsLeft <= 0) return;
    const int left = --m_coinsLeft;
    // Stopped before the parent is looked at, so the timer also runs out when the screen has gone.
    if (left <= 0) scheduler().unschedule(kLaunchKey, this);
    engine::Node* parent = m_parent.get();
    if (!parent) return;
    engine::Sprite* coin = UIHelper::getInstance().createSpriteByFrameName(m_coinImage);
    if (!coin) {
        // Without its picture the reward still counts up and ends, so its screen is not left
        // waiting for a completion that never comes.
        if (left == kCountUpCoin) delayPlayAddCoinEffect();
        if (left <= 0) onCoinFlyActionDone(nullptr, true);
        return;
    }
    const float scale = engine::Director::getInstance().getContentScaleFactor();
    coin->setScale(scale);
    coin->setOpacity(0);
    // With reduced motion the coins do not burst and fly: each comes up on the counter and fades
    // there, in the same time.
    const bool calm = AccessibilitySettings::getReducedMotion();
    coin->setPosition(calm ? m_targetPoint : m_startPoint);
    parent->addChild(coin, kCoinZOrder);

    const float burstX = static_cast<float>(RandomValue(200, -100));
    const float burstY = static_cast<float>(RandomValue(200, -100));
    const unsigned reward = m_reward;
    // Coins land in launch order, 0.05 s apart. One leaves at (11 - left) * 0.1 s, spends 0.35 s
    // on the burst, waits left * 0.05 s and flies for 0.25 s: left 11 lands near 1.15 s, left 0
    // near 1.7 s.
    std::vector<engine::FiniteTimeAction*> steps = {
        calm ? static_cast<engine::FiniteTimeAction*>(
                   engine::Sequence::create(engine::FadeIn::create(0.2f), engine::DelayTime::create(0.15f)))
             : engine::Spawn::create(engine::MoveBy::create(0.35f, engine::Vec2(burstX, burstY)), engine::FadeIn::create(0.2f)),
        engine::DelayTime::create(static_cast<float>(left) * 0.05f),
    };
    if (left == kCountUpCoin) {
        steps.push_back(engine::CallFunc::create([this, reward] {
            if (reward == m_reward) delayPlayAddCoinEffect();
        }));
    }
    if (calm) steps.push_back(engine::FadeOut::create(0.25f));
    else
        steps.push_back(
            engine::Spawn::create(engine::MoveTo::create(0.25f, m_targetPoint), engine::ScaleTo::create(0.25f, 0.7f * scale)));
    // The last coin of a replaced reward carries an old number, so it is removed like the others
    // but cannot finish the reward now showing.
    steps.push_back(engine::CallFuncN::create(
        [this, reward, last = left <= 0](engine::Node* node) { onCoinFlyActionDone(node, last && reward == m_reward); }));
    coin->runAction(engine::Sequence::create(steps));
}

// Coins land faster than the 0.2 s bump of the target takes, so each landing stops the running
// bump and starts again from scale 1. The bump and the removal happen for every coin, the reset
// and the completion only for the last.
void CoinManager::onCoinFlyActionDone(engine::Node* coin, bool last)
{
    if (engine::Node* target = m_target.get()) {
        target->stopAllActions();
        target->setScale(1.f);
        target->runAction(CommonZoomAction(1.f));
    }
    if (coin) coin->removeFromParent();
    if (!last) return;
    // Reset first: the callback may start the next reward.
    std::function<void()> done = std::move(m_onDone);
    initAddCoinData();
    if (done) done();
}

void CoinManager::delayPlayAddCoinEffect()
{
    scheduler().schedule([this](float dt) { updateCoinNum(dt); }, this, kCountInterval, false, kCountKey);
    AudioManager::getInstance().playAudio("coin_reward_many.mp3", false, -1);
}

void CoinManager::updateCoinNum(float)
{
    // Up to 40 coins count one by one, larger rewards by a tenth: 250 takes ten ticks of 25. The
    // division rounds down, so 45 goes by 4 and the twelfth tick, which would reach 48, is held at
    // 45.
    const int step = m_amount <= 40 ? 1 : m_amount / 10;
    m_counted = std::min(m_counted + step, m_amount);
    if (engine::Text* counter = m_counter.get()) counter->setString(Int2String(m_coinsBefore + m_counted));
    // The coins were stored when the reward started; the count is only what the player sees.
    if (m_counted >= m_amount) scheduler().unschedule(kCountKey, this);
}

// The timers are left to run out by themselves: coins are still counted down without a parent, and
// the count-up goes on without a counter.
void CoinManager::resetUINodes()
{
    m_parent = {};
    m_target = {};
    m_counter = {};
    m_onDone = nullptr;
}

// A price equal to the total is accepted and leaves 0. It makes no sound, so each caller can play
// one when its own purchase is complete.
bool CoinManager::spendCoins(int price)
{
    LocalDataManager& local = LocalDataManager::getInstance();
    UserData user = local.getCurUserData();
    if (user.Coin < price) return false;
    user.Coin -= price;
    local.updateUserData(user);
    return true;
}

bool CoinManager::coinCost(int price)
{
    if (!spendCoins(price)) return false;
    AudioManager::getInstance().playAudio("unlock_song.mp3", false, -1);
    return true;
}

// A false from the transaction alone does not say why, so tooFew is noted inside it to tell a
// short purse from a refused unlock or a failed store.
CoinManager::Purchase CoinManager::buyWithCoins(int price, const std::function<bool()>& unlock)
{
    bool tooFew = false;
    const bool stored = LocalDataManager::getInstance().runTransaction([&] {
        tooFew = !spendCoins(price);
        // With too few coins unlock is not called at all.
        return !tooFew && unlock();
    });
    if (tooFew) return Purchase::TooFewCoins;
    if (!stored) return Purchase::NotSaved;
    // Played only after the transaction has succeeded, so a purchase that was not stored stays
    // silent.
    AudioManager::getInstance().playAudio("unlock_song.mp3", false, -1);
    return Purchase::Bought;
}

engine::Text* CoinManager::showCoinCost(engine::Node* root, int price)
{
    engine::Text* coinText = UIHelper::getInstance().initText(root, "Text_Coin");
    if (!coinText) return nullptr;
    if (engine::Text* cost = UIHelper::getInstance().initText(coinText, "Text_CostCoin")) {
        // CoinCostAction moves the label up and fades it out, so a second purchase must stop it
        // and restore opacity and height, or the flash would start invisible and higher each time.
        cost->stopAllActions();
        cost->setOpacity(255);
        cost->setPositionY(coinText->getContentSize().height / 2.f);
        char text[16];
        std::snprintf(text, sizeof text, "-%d", price);
        cost->setString(text);
        cost->runAction(CoinCostAction());
    }
    // Shows the stored total as it is now, so the price has to be spent before this is called.
    coinText->setString(Int2String(LocalDataManager::getInstance().getCurUserData().Coin));
    return coinText;
}

} // namespace melodrift
