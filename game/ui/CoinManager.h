// Coin rewards and purchases. A reward is credited to the user record the moment it starts; the
// coins that fly into the screen's counter while it counts up are only its picture.
#pragma once

#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"
#include "engine/base/RefPtr.h"

#include <functional>
#include <string>

namespace engine {
class Node;
class Text;
} // namespace engine

namespace melodrift {

class CoinManager : public engine::Ref {
public:
    static constexpr int kCoinSprites = 12;
    static constexpr float kLaunchInterval = 0.1f;
    static constexpr float kCountInterval = 0.015f;
    static constexpr int kCoinZOrder = 106;

    static CoinManager& getInstance();
    void init();

    // Credits amount now and shows it: coins burst from start (world) and fly to target while
    // counter counts from coinsBefore (negative: the total before this reward) up by amount.
    // A reward started while another is showing takes over its picture.
    void showAddCoin(const std::string& coinImage, engine::Node* parent, int amount, const engine::Vec2& start,
                     engine::Node* target, engine::Text* counter, std::function<void()> onDone, int coinsBefore);
    // The same picture for coins the caller has already stored with what they came with; a
    // negative coinsBefore is the stored total less amount.
    void showStoredCoin(const std::string& coinImage, engine::Node* parent, int amount, const engine::Vec2& start,
                        engine::Node* target, engine::Text* counter, std::function<void()> onDone, int coinsBefore);
    void createCoinSprite(float dt);
    void onCoinFlyActionDone(engine::Node* coin, bool last);
    void delayPlayAddCoinEffect();
    void updateCoinNum(float dt);
    // The screen is leaving: no more coins, counting or completion for it.
    void resetUINodes();
    void initAddCoinData();

    // Spends price when the user has that many coins; false and nothing changed otherwise.
    bool coinCost(int price);
    enum class Purchase { Bought, TooFewCoins, NotSaved };
    // Spends price and stores what it buys in one transaction: unlock makes its own writes and
    // may refuse (false). The coins and the unlock land together or neither does.
    Purchase buyWithCoins(int price, const std::function<bool()>& unlock);
    // The "-price" flash beside root's "Text_Coin", which is refreshed and returned (null if absent).
    engine::Text* showCoinCost(engine::Node* root, int price);

private:
    CoinManager() = default;
    bool spendCoins(int price);

    std::string m_coinImage;
    // The screen's nodes are not owned: a replaced screen takes them away.
    engine::WeakRef<engine::Node> m_parent;
    int m_amount = 0;
    engine::Vec2 m_startPoint;
    engine::WeakRef<engine::Node> m_target;
    engine::Vec2 m_targetPoint;
    engine::WeakRef<engine::Text> m_counter;
    std::function<void()> m_onDone;
    int m_coinsLeft = 0;
    int m_counted = 0;
    int m_coinsBefore = 0;
    // Coins still flying from a reward that another replaced belong to no reward.
    unsigned m_reward = 0;
};

} // namespace melodrift
