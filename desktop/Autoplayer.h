// Plays the running song like a perfect player: taps the start tile, taps every tile at the
// pitch line when its time comes, holds long tiles to their top and taps every bonus block.
// Given a column presser, it plays the chart's tiles with column presses instead (keys, a pad).
#pragma once

#include "engine/base/Geometry.h"
#include "engine/base/RefPtr.h"
#include "engine/input/InputEvents.h"

#include <array>
#include <functional>
#include <map>

namespace melodrift {
class GameScene;
class TileNode;
} // namespace melodrift

namespace desktop {

class Autoplayer {
public:
    // Touch ids of the autoplayer, clear of the mouse, fingers and column keys.
    static constexpr int kFirstTouchId = 1000;

    Autoplayer() = default;
    ~Autoplayer();
    Autoplayer(const Autoplayer&) = delete;
    Autoplayer& operator=(const Autoplayer&) = delete;

    // Looks at the field at the start of every frame, before the frame's input is read.
    void attach();
    void detach();
    // One look: queues this frame's touches.
    void step();

    // Presses (true) or releases a column's key or button, stamped (0: now).
    using ColumnPresser = std::function<void(int column, bool pressed, double stamp)>;
    void setColumnPresser(ColumnPresser presser) { m_presser = std::move(presser); }

private:
    void playTiles(melodrift::GameScene& scene);
    void playBonus(melodrift::GameScene& scene);
    void releaseHolds(bool all);
    // Plays a due tile by its column; false when it stands in none.
    bool pressColumn(melodrift::TileNode& tile, double stamp);
    // stamp 0: now.
    void touch(engine::TouchPhase phase, int id, engine::Vec2 at, double stamp = 0.0);

    int m_listenerId = 0;
    int m_nextId = kFirstTouchId;
    std::map<int, engine::WeakRef<melodrift::TileNode>> m_holds;
    std::map<int, engine::Vec2> m_holdPoints;
    ColumnPresser m_presser;
    // The long tile each column's press holds.
    std::array<engine::WeakRef<melodrift::TileNode>, 4> m_columnHolds;
    std::array<bool, 4> m_columnHeld{};
};

} // namespace desktop
