// Every touch goes through the input queue as a player's would, so an autoplayed run exercises
// the same judging, holding and bonus code; the taps land on the pitch line, the best spot, and
// carry the moment their row was due, as a perfect player's time stamps would.
#include "desktop/Autoplayer.h"

#include "engine/input/ColumnKeys.h"
#include "engine/input/InputQueue.h"
#include "engine/platform/Clock.h"
#include "engine/scene/Director.h"
#include "game/core/GameManager.h"
#include "game/gameplay/GameScene.h"
#include "game/gameplay/PlayField.h"

#include <algorithm>

namespace desktop {

using melodrift::GameScene;
using melodrift::TileNode;

// The frame listener holds a plain pointer to this object, so it has to be removed before the
// object goes away.
Autoplayer::~Autoplayer() { detach(); }

void Autoplayer::attach()
{
    // A nonzero id means attached, so a second call does not add a second listener that would play
    // each frame twice.
    if (m_listenerId) return;
    m_listenerId = engine::Director::getInstance().addFrameListener([this](float) { step(); });
}

// Setting the id back to 0 makes a repeated call harmless and lets attach() work again.
void Autoplayer::detach()
{
    if (!m_listenerId) return;
    engine::Director::getInstance().removeFrameListener(m_listenerId);
    m_listenerId = 0;
}

void Autoplayer::touch(engine::TouchPhase phase, int id, engine::Vec2 at, double stamp)
{
    engine::InputQueue::getInstance().push(engine::TouchEvent{phase, id, at, stamp});
}

// Holds are looked at before new tiles, so the release of a finished long tile is queued ahead of
// this frame's taps. When no game scene is running, every hold is let go, as its tile can no
// longer be followed.
void Autoplayer::step()
{
    auto* scene = dynamic_cast<GameScene*>(engine::Director::getInstance().getRunningScene());
    if (!scene) {
        releaseHolds(true);
        return;
    }
    releaseHolds(false);
    if (melodrift::GameManager::getInstance().getCurGameState() == melodrift::GameStateBonus) playBonus(*scene);
    else playTiles(*scene);
}

// Ends the holds of both ways of playing: column presses first, then touches. A hold ends when its
// tile reports completion, when the tile is gone and its weak reference gives null, or at once
// when `all` is set.
void Autoplayer::releaseHolds(bool all)
{
    for (size_t column = 0; column < m_columnHolds.size(); ++column) {
        if (!m_columnHeld[column]) continue;
        TileNode* tile = m_columnHolds[column].get();
        if (!all && tile && !tile->isTouchComplete()) continue;
        m_presser(static_cast<int>(column), false, 0.0);
        m_columnHeld[column] = false;
        m_columnHolds[column] = engine::WeakRef<TileNode>();
    }
    for (auto it = m_holds.begin(); it != m_holds.end();) {
        TileNode* tile = it->second.get();
        if (all || !tile || tile->isTouchComplete()) {
            // The touch ends where it began. The stored point must be read and erased while `it`
            // still supplies the id, so the erase from m_holds comes last and yields the next
            // entry.
            touch(engine::TouchPhase::Ended, it->first, m_holdPoints[it->first]);
            m_holdPoints.erase(it->first);
            it = m_holds.erase(it);
        } else {
            ++it;
        }
    }
}

void Autoplayer::playTiles(GameScene& scene)
{
    const float pitch = melodrift::GameManager::getInstance().getPitchLineY();
    const melodrift::GameClock& clock = scene.getClock();
    const double now = engine::Clock::getInstance().monotonic();
    for (const GameScene::TileRow& row : scene.getTileRows()) {
        for (const auto& tile : row) {
            if (tile->getIsPlayed() || !tile->getEnableTouch() || !tile->hasListener()) continue;
            // These tiles wait for the player and have no due time to watch for, so they are
            // tapped as soon as they can be, stamped with the current time.
            const bool waiting = tile->getBlockType() == melodrift::TileTypeStart || tile->getIsStartTile();
            const engine::Size size = tile->getContentSize();
            engine::Vec2 at;
            double stamp = now;
            if (waiting) {
                // A marked row waiting higher up is tapped as low on itself as a player would.
                const float lineInTile = tile->convertToNodeSpace(engine::Vec2(0.f, pitch)).y;
                // Limits the tap to one and a half rows above the tile's lower edge and to one
                // unit below its top. With rows of 200, a tile 800 high allows up to 299 and one
                // 200 high up to 199. The inner max in the next line keeps the upper bound from
                // falling below the lower one, which std::clamp requires.
                const float highest = std::min(size.height, melodrift::playfield::rowHeight() * 1.5f) - 1.f;
                const float inTile = std::clamp(lineInTile, 1.f, std::max(1.f, highest));
                at = tile->convertToWorldSpace(engine::Vec2(size.width * 0.5f, inTile));
            } else {
                // On the pitch line at the moment its row's time came: the best tap, however
                // the frames fell.
                const double due = GameScene::rowTime(*tile);
                if (clock.timeAt(now) < due) continue;
                at = engine::Vec2(tile->convertToWorldSpace(engine::Vec2(size.width * 0.5f, 0.f)).x, pitch);
                // A row due at 10.000 and first seen by a frame at 10.012 is stamped 10.000. The
                // min keeps a stamp from lying in the future.
                stamp = std::min(now, clock.monotonicAt(due));
                // With a presser set, the column press replaces the touch. A tile that stands in
                // no column falls through and is touched instead.
                if (m_presser && pressColumn(*tile, stamp)) continue;
            }
            const int id = m_nextId++;
            touch(engine::TouchPhase::Began, id, at, stamp);
            // A long tile keeps its touch down and is remembered for releaseHolds() to end. For
            // other tiles both ends of the tap are queued now with the same stamp.
            if (tile->getTileData().IsLong && tile->getBlockType() == melodrift::TileTypeNormal) {
                m_holds[id] = engine::WeakRef<TileNode>(tile.get());
                m_holdPoints[id] = at;
            } else {
                touch(engine::TouchPhase::Ended, id, at, stamp);
            }
        }
    }
}

bool Autoplayer::pressColumn(TileNode& tile, double stamp)
{
    for (int column = 0; column < engine::ColumnKeys::kColumns; ++column) {
        // An exact comparison of floats: it finds the column only if the tile's x is the very
        // value columnX() gives. The column found also indexes the four-slot hold arrays, so
        // kColumns must not exceed four.
        if (tile.getPositionX() != melodrift::playfield::columnX(column)) continue;
        const auto index = static_cast<size_t>(column);
        // A column still held for a long tile lets go before its next tile.
        if (m_columnHeld[index]) m_presser(column, false, stamp);
        m_presser(column, true, stamp);
        // Only a long tile leaves the column held. For a short one the flag is cleared, the
        // reference emptied and the release sent straight after the press.
        m_columnHeld[index] = tile.getTileData().IsLong && tile.getBlockType() == melodrift::TileTypeNormal;
        m_columnHolds[index] = engine::WeakRef<TileNode>(m_columnHeld[index] ? &tile : nullptr);
        if (!m_columnHeld[index]) m_presser(column, false, stamp);
        return true;
    }
    return false;
}

// Taps each visible block in every frame until it is hidden or taken from its parent; no record is
// kept of blocks already tapped.
void Autoplayer::playBonus(GameScene& scene)
{
    const float top = melodrift::playfield::height();
    for (const auto& block : scene.getBonusBlocks()) {
        if (!block->isVisible() || !block->getParent()) continue;
        const engine::Vec2 centre = block->getParent()->convertToWorldSpace(
            block->getPosition() + engine::Vec2(0.f, block->getContentSize().height * 0.5f));
        // Leaves out blocks whose centre is below the field or in its top tenth: in a field 1280
        // high, those above 1152.
        if (centre.y > top * 0.9f || centre.y < 0.f) continue;
        const int id = m_nextId++;
        touch(engine::TouchPhase::Began, id, centre);
        touch(engine::TouchPhase::Ended, id, centre);
    }
}

} // namespace desktop
