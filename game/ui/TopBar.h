// The top bar of the menu scenes: the coin and star counters and the free-coins video button,
// with the same rules on every scene that has it.
#pragma once

namespace engine {
class Node;
} // namespace engine

namespace melodrift {

class BaseScene;

class TopBar {
public:
    // "Text_Coin", "Text_Star" (stars earned minus spent) and the video button with the videos
    // left since launch, under root.
    static void showCoinAndStar(engine::Node* root);
    // The coin counter's tap: the free-coin frame flying coins into this bar.
    static void showGetCoinFrame(BaseScene& scene, engine::Node* root);
    // The video button's tap, first half: false, with the "More Coins" dialog on the scene,
    // once the launch's videos are used up.
    static bool hasCoinVideoLeft(BaseScene& scene);
    // Second half: the 35-coin video; the counters are shown again after the reward.
    static void showCoinVideo(BaseScene& scene, engine::Node* root);
};

} // namespace melodrift
