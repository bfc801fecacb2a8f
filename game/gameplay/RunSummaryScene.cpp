// Reads the run from the session state, as the result screen will.
#include "game/gameplay/RunSummaryScene.h"

#include "engine/scene/Director.h"
#include "engine/ui/Text.h"
#include "game/app/GameManager.h"

#include <cstdio>

namespace melodrift {

RunSummaryScene* RunSummaryScene::createScene(float starDelay)
{
    auto* scene = new RunSummaryScene();
    scene->m_starDelay = starDelay;
    return createAndInit(scene);
}

bool RunSummaryScene::init()
{
    if (!Scene::init()) return false;
    const engine::Size win = engine::Director::getInstance().getWinSize();
    setContentSize(win);
    const GameManager& game = GameManager::getInstance();
    struct Line {
        const char* name;
        const char* pattern;
        int value;
    };
    // Each pattern takes exactly one int, since the loop below passes it the line's value and
    // nothing else.
    const Line lines[] = {{"Text_Score", "Score %d", game.getGameScore()},
                          {"Text_Star", "Stars %d", game.getStarNum()},
                          {"Text_Coin", "Coins %d", game.getCoinNum()}};
    // The first line stands at 60% of the height and each next one 90 lower: on a height of 1280
    // that is 768, 678 and 588.
    float y = win.height * 0.6f;
    for (const Line& line : lines) {
        char text[64];
        std::snprintf(text, sizeof text, line.pattern, line.value);
        engine::Text* label = engine::Text::create(text, "DejaVu Sans", 48.f);
        // A label that could not be made leaves no gap, because y moves down only after one has
        // been added.
        if (!label) continue;
        label->setName(line.name);
        label->setPosition(win.width * 0.5f, y);
        addChild(label);
        y -= 90.f;
    }
    return true;
}

} // namespace melodrift
