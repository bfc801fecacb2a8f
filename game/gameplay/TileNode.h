// One tile of the play field: the start tile or a chart tile (short, or long and held). It draws
// itself in the player's colour and head, judges its own taps and reports to the play scene.
#pragma once

#include "engine/base/RefPtr.h"
#include "engine/input/EventListener.h"
#include "engine/scene/Node.h"
#include "game/storage/SongTileData.h"

#include <functional>
#include <optional>

namespace engine {
class ImageView;
class Sprite;
class Touch;
} // namespace engine

namespace melodrift {

class TileNode : public engine::Node {
public:
    using TileCallback = std::function<void(TileNode*)>;
    using CheckCallback = std::function<bool(TileNode*)>;
    using StateCallback = std::function<void()>;
    using ScoreCallback = std::function<void(int)>;
    using ShiftCallback = std::function<float(double eventTime)>;
    static constexpr float MissedMarkFadeSeconds = 0.3f;

    static TileNode* create(const SongTileData& data);
    static TileNode* create(TileTypeEnum type);

    void addListener();
    void removeListener();
    bool hasListener() const { return m_listener != nullptr; }
    void enableStartMode();
    // step: how far the field moved down this frame.
    void longTileUpdate(float step);
    void doTouchComplete();
    void setOpacity(uint8_t opacity) override;
    void onExit() override;

    // Draws the tile again in the palette now chosen: the setting changed while it was shown.
    void refreshLook();
    // The row was missed: the tile blinks, or, with reduced motion or the safe palette, a steady
    // mark fades in over it instead (with the safe palette alone it blinks with the mark).
    void showMissed();
    bool isMissed() const { return m_missed; }

    // Read by the autoplayer to know when a hold is over.
    bool isTouchComplete() const { return m_complete; }
    bool isFullyHeld() const { return m_fullyHeld; }

    // How far the field has moved down at an input event's time since the tile was placed: a
    // touch is tested against where the tile was when it happened.
    void setFieldShift(ShiftCallback value) { m_fieldShift = std::move(value); }
    // The time stamp of the touch or key that played the tile.
    double getTapTime() const { return m_tapTime; }

    virtual TileTypeEnum getBlockType() const { return m_BlockType; }
    virtual void setBlockType(TileTypeEnum value) { m_BlockType = value; }
    virtual const SongTileData& getTileData() const { return m_TileData; }
    virtual void setTileData(const SongTileData& value) { m_TileData = value; }
    virtual bool getIsPlayed() const { return m_IsPlayed; }
    virtual void setIsPlayed(bool value) { m_IsPlayed = value; }
    virtual bool getEnableTouch() const { return m_EnableTouch; }
    virtual void setEnableTouch(bool value) { m_EnableTouch = value; }
    virtual float getTotalHeight() const { return m_TotalHeight; }
    virtual void setTotalHeight(float value) { m_TotalHeight = value; }
    virtual bool getIsStartTile() const { return m_IsStartTile; }
    virtual void setIsStartTile(bool value) { m_IsStartTile = value; }
    virtual TileCallback getTouchStartCallback() const { return m_TouchStartCallback; }
    virtual void setTouchStartCallback(TileCallback value) { m_TouchStartCallback = std::move(value); }
    virtual CheckCallback getTouchCheckCallback() const { return m_TouchCheckCallback; }
    virtual void setTouchCheckCallback(CheckCallback value) { m_TouchCheckCallback = std::move(value); }
    virtual TileCallback getTouchEndCallback() const { return m_TouchEndCallback; }
    virtual void setTouchEndCallback(TileCallback value) { m_TouchEndCallback = std::move(value); }
    virtual StateCallback getShowGameState() const { return m_ShowGameState; }
    virtual void setShowGameState(StateCallback value) { m_ShowGameState = std::move(value); }
    virtual ScoreCallback getShowGameScore() const { return m_ShowGameScore; }
    virtual void setShowGameScore(ScoreCallback value) { m_ShowGameScore = std::move(value); }

    // Judges a tap at a point in node space; public so tests can aim exactly.
    void TouchBeginImp(const engine::Vec2& point);

    // A column key pressed at eventTime: taken like a touch on the pitch line when the tile's
    // touch area covered the line then, and judged by how far the tile was from its place on
    // the line. False when the tile was not there (or takes no touches).
    bool pressKey(double eventTime);
    // The key is up: a hold it started ends.
    void releaseKey();

protected:
    TileNode() = default;
    bool init() override;

private:
    void initView();
    void initStartTile();
    void initNormalTile();
    // The layout with its body in the player's colour and the head on top; false without a layout.
    bool buildBody(float& headHeight);
    // The body and the held part in the palette in use, for the tile's state.
    void loadBody();
    void loadPressFill();
    // A tapped tile (or a long one held to its top) fades back, or turns slate in the safe palette.
    void showPlayedLook();
    void showMissedMark(bool eased);
    void showStartMarker();
    engine::Rect hitArea() const;
    engine::Vec2 touchPoint(const engine::Touch* touch) const;
    bool onTouchBegan(engine::Touch* touch);
    void takeTap(const engine::Vec2& point, double eventTime, std::optional<float> keyDistance);
    void onTouchMoved(engine::Touch* touch);
    void onTouchEnded(engine::Touch* touch);

    bool m_touching = false;
    bool m_complete = false;
    bool m_fullyHeld = false;
    engine::RefPtr<engine::EventListenerTouchOneByOne> m_listener;
    engine::Node* m_root = nullptr;
    engine::ImageView* m_pressFill = nullptr;
    engine::Sprite* m_holdMarker = nullptr;
    float m_markerOffset = 0.f;
    bool m_dotShown = false;
    bool m_playedLook = false;
    bool m_missed = false;
    engine::ImageView* m_missedMark = nullptr;
    engine::Node* m_dotNode = nullptr;
    ShiftCallback m_fieldShift;
    double m_tapTime = 0.0;
    // The field's move between its last placing and the tap, which the hold has already.
    float m_tapShift = 0.f;
    float m_holdCatchUp = 0.f;
    // Set while a key's tap is judged.
    std::optional<float> m_keyDistance;

    TileTypeEnum m_BlockType = TileTypeNormal;
    SongTileData m_TileData;
    bool m_IsPlayed = false;
    bool m_EnableTouch = true;
    float m_TotalHeight = 0.f;
    bool m_IsStartTile = false;
    TileCallback m_TouchStartCallback;
    CheckCallback m_TouchCheckCallback;
    TileCallback m_TouchEndCallback;
    StateCallback m_ShowGameState;
    ScoreCallback m_ShowGameScore;
};

} // namespace melodrift
