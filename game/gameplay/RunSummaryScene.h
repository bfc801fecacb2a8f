// Where the return button before a run leads until the song list exists: the score, the stars
// and the coins of the run on a plain screen.
#pragma once

#include "engine/scene/Scene.h"

namespace melodrift {

class RunSummaryScene : public engine::Scene {
public:
    // starDelay: how long the result would wait before revealing the stars; kept for the hand-over.
    static RunSummaryScene* createScene(float starDelay);
    float getStarDelay() const { return m_starDelay; }

protected:
    RunSummaryScene() = default;
    bool init() override;

private:
    float m_starDelay = 0.f;
};

} // namespace melodrift
