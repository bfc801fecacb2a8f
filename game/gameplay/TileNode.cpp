// A tile never moves itself: the play scene moves it and calls longTileUpdate with the step, so
// a held tile's fill climbs exactly as fast as the field scrolls.
#include "game/gameplay/TileNode.h"

#include "engine/actions/EaseActions.h"
#include "engine/actions/IntervalActions.h"
#include "engine/input/EventDispatcher.h"
#include "engine/input/Touch.h"
#include "engine/layout/LayoutReader.h"
#include "engine/scene/NodeSearch.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Text.h"
#include "game/core/AccessibilitySettings.h"
#include "game/core/GDataManager.h"
#include "game/core/GameManager.h"
#include "game/core/JsonManager.h"
#include "game/gameplay/PlayField.h"
#include "game/storage/LocalDataManager.h"
#include "game/ui/CommonActions.h"
#include "game/ui/UIHelper.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>

namespace melodrift {

namespace {

constexpr char kLayout[] = "TileNode.csb";
// Height of the hold dot above the fill, per head; the eleventh head shares the last value.
constexpr std::array<float, 11> kDotOffsets = {11, 11, 9, 14, 14, 17, 17, 17, 17, 17, 17};

// The pattern has to hold exactly one %d; a name longer than 95 characters would be cut.
std::string frameName(const char* pattern, int id)
{
    char name[96];
    std::snprintf(name, sizeof name, pattern, id);
    return name;
}

// Null for a missing root, a missing node or a node of another type, so callers need just one
// check.
template <typename T> T* seek(engine::Node* root, const char* name)
{
    return root ? dynamic_cast<T*>(engine::seekNodeByName(root, name)) : nullptr;
}

// Loads a frame into a nine-slice view with insets measured from the frame's own size.
void setNineSlice(engine::ImageView* view, const std::string& frame, float top, float trimmed, const engine::Size& size)
{
    if (!view) return;
    view->loadTexture(frame, engine::TextureResType::Plist);
    const engine::Size image = view->getTextureSize();
    view->setScale9Enabled(true);
    // top is where the stretched middle begins, trimmed the height of both fixed edges together. A
    // frame 100 high with 20 and 40 stretches the 60 from 20 to 80; the floor of 1 keeps a middle
    // in a frame shorter than its edges.
    view->setCapInsets(engine::Rect(0.f, top, image.width, std::max(1.f, image.height - trimmed)));
    view->ignoreContentAdaptWithSize(false);
    view->setContentSize(size);
}

bool usesLabels() { return LocalDataManager::getInstance().getCurUserData().LanguageId != 0; }

} // namespace

TileNode* TileNode::create(const SongTileData& data)
{
    auto* tile = new TileNode();
    // Type and data are set before createAndInit, because the view is built from both.
    tile->m_BlockType = TileTypeNormal;
    tile->m_TileData = data;
    return createAndInit(tile);
}

TileNode* TileNode::create(TileTypeEnum type)
{
    auto* tile = new TileNode();
    tile->m_BlockType = type;
    return createAndInit(tile);
}

bool TileNode::init()
{
    if (!Node::init()) return false;
    initView();
    // A layout that did not load leaves m_root null, and the tile reports failure instead of
    // standing there without a body.
    return m_root != nullptr;
}

void TileNode::initView()
{
    // The size comes first: the body, the missed mark and the start marker are all laid out from
    // getContentSize. Data without a height gives a tile one row high.
    const float height = m_TileData.Height > 0.f ? m_TileData.Height : playfield::rowHeight();
    setContentSize(engine::Size(playfield::tileWidth(), height));
    if (m_BlockType == TileTypeStart) initStartTile();
    else initNormalTile();
}

// Shared by both kinds of tile. headHeight gets the head's scaled height, or 0 when the layout has
// no head; on false it is left as it was.
bool TileNode::buildBody(float& headHeight)
{
    m_root = engine::LayoutReader::createNode(kLayout);
    if (!m_root) return false;
    const UserData user = LocalDataManager::getInstance().getCurUserData();
    const engine::Size size = getContentSize();
    loadBody();
    addChild(m_root);
    headHeight = 0.f;
    if (auto* head = seek<engine::ImageView>(m_root, "Img_TileHead")) {
        head->loadTexture(frameName("game_img_animal_head_%d.png", user.BlockHeadId), engine::TextureResType::Plist);
        head->setPosition(size.width * 0.5f, size.height - 15.f);
        headHeight = head->getContentSize().height * head->getScaleY();
    }
    return true;
}

void TileNode::loadBody()
{
    const bool safe = AccessibilitySettings::getSafePalette();
    const int color = LocalDataManager::getInstance().getCurUserData().BlockColorId;
    const bool start = m_BlockType == TileTypeStart;
    std::string frame;
    // The safe palette goes before the player's colour, and within it a played tile before its
    // kind. Only the ordinary frames are numbered by colour.
    if (safe && m_playedLook) frame = "game_img_safe_tapped.png";
    else if (safe && start) frame = "game_img_safe_start.png";
    else if (safe) frame = m_TileData.IsLong ? "game_img_safe_long.png" : "game_img_safe_normal.png";
    else frame = frameName(start ? "game_img_body_start_%d.png" : "game_img_body_normal_%d.png", color);
    setNineSlice(seek<engine::ImageView>(m_root, "Img_TileBg"), frame, start ? 80.f : 20.f, start ? 200.f : 40.f,
                 getContentSize());
    // A played tile fades to 60 only in the ordinary palette; the safe one has a frame of its own
    // for it and stays opaque.
    if (m_root) m_root->setOpacity(m_playedLook && !safe ? 60 : 255);
}

void TileNode::loadPressFill()
{
    // The fill is picked up when a long tile is pressed, so for other tiles there is nothing to
    // do.
    if (!m_pressFill) return;
    const bool safe = AccessibilitySettings::getSafePalette();
    // The height reached so far is carried over, so a change of palette in the middle of a hold
    // does not lose it.
    const float height = m_pressFill->getContentSize().height;
    const std::string frame =
        safe ? std::string("game_img_safe_press.png")
             : frameName("game_img_body_press_%d.png", LocalDataManager::getInstance().getCurUserData().BlockColorId);
    setNineSlice(m_pressFill, frame, 20.f, 45.f, engine::Size(playfield::tileWidth(), height));
    // Slate of its own once played: a fill the whole tile high would read as a tile still to tap.
    m_pressFill->setVisible(!(m_playedLook && safe));
}

void TileNode::showPlayedLook()
{
    // Set before the two loads, which both choose their look by it.
    m_playedLook = true;
    loadBody();
    loadPressFill();
}

void TileNode::refreshLook()
{
    if (!m_root) return;
    loadBody();
    loadPressFill();
    // The mark comes back without its fade, as the miss itself is not new.
    if (m_missed) showMissedMark(false);
}

void TileNode::showMissed()
{
    m_missed = true;
    // A missed tile takes neither taps nor keys any more, since both check this flag first.
    setEnableTouch(false);
    if (!AccessibilitySettings::getReducedMotion()) runAction(engine::Blink::create(1.0f, 4));
    showMissedMark(true);
}

void TileNode::showMissedMark(bool eased)
{
    // Either setting is enough for the mark: without the blink, or without the usual colours, it
    // is what shows the miss. With both off, a mark made earlier is hidden.
    const bool shown = AccessibilitySettings::getReducedMotion() || AccessibilitySettings::getSafePalette();
    if (!shown) {
        if (m_missedMark) m_missedMark->setVisible(false);
        return;
    }
    // Made on first need and kept, so later calls only show it again.
    if (!m_missedMark) {
        m_missedMark = engine::ImageView::create();
        if (!m_missedMark) return;
        setNineSlice(m_missedMark, "game_img_safe_missed.png", 20.f, 40.f, getContentSize());
        m_missedMark->setAnchorPoint(engine::Vec2(0.f, 0.f));
        addChild(m_missedMark, 2);
    }
    m_missedMark->setVisible(true);
    // A fade still running would go on changing the opacity set below.
    m_missedMark->stopAllActions();
    if (!eased) {
        m_missedMark->setOpacity(255);
        return;
    }
    m_missedMark->setOpacity(0);
    m_missedMark->runAction(engine::EaseSineOut::create(engine::FadeIn::create(MissedMarkFadeSeconds)));
}

void TileNode::initStartTile()
{
    m_IsStartTile = true;
    float headHeight = 0.f;
    if (!buildBody(headHeight)) return;
    const engine::Size size = getContentSize();
    if (engine::Node* start = engine::seekNodeByName(m_root, "Node_Start")) {
        start->setPositionY(size.height * 0.5f);
        start->setVisible(true);
    }
    showStartMarker();
    const float scale = engine::Director::getInstance().getContentScaleFactor();
    m_TotalHeight = size.height + headHeight * scale + 2.f * GDataManager::getInstance().getOffset();

    // A player with no stored step counts as being at step 1 and sees the hand.
    if (LocalDataManager::getInstance().getUserIntValue("novice_step", 1) == 1) {
        if (engine::Node* novice = engine::seekNodeByName(m_root, "Node_Novice")) {
            novice->setPosition(size.width * 0.5f, size.height * 0.5f);
            novice->setVisible(true);
            if (engine::Node* hand = engine::seekNodeByName(novice, "Img_Hand")) hand->runAction(NoviceRightHandAction());
        }
    }
}

void TileNode::initNormalTile()
{
    float headHeight = 0.f;
    if (!buildBody(headHeight)) return;
    const engine::Size size = getContentSize();
    if (engine::Node* start = engine::seekNodeByName(m_root, "Node_Start")) {
        start->setVisible(false);
        // Hidden for now, but placed for enableStartMode: half a row above the bottom, so on a
        // long tile it marks the end to be tapped, not the middle.
        start->setPositionY(playfield::rowHeight() * 0.5f);
    }
    m_TotalHeight = size.height + headHeight + 2.f * GDataManager::getInstance().getOffset();

    if (!m_TileData.IsLong) return;
    const UserData user = LocalDataManager::getInstance().getCurUserData();
    float clawY = 0.f;
    if (auto* claw = seek<engine::ImageView>(m_root, "Img_Claw")) {
        // The digit after %d is part of the file name: head 3 loads claw_31 here, and claw_32 and
        // claw_33 for the hold's dot and shadow.
        claw->loadTexture(frameName("game_img_animal_claw_%d1.png", user.BlockHeadId), engine::TextureResType::Plist);
        claw->setVisible(true);
        clawY = claw->getPositionY();
    }
    if (auto* line = seek<engine::ImageView>(m_root, "Img_Line")) {
        line->loadTexture(frameName("game_img_line_%d.png", user.BlockColorId), engine::TextureResType::Plist);
        line->setVisible(true);
        line->ignoreContentAdaptWithSize(false);
        // The line leaves the claw's height free at both ends: a tile 900 high with its claw at 60
        // gets a line of 780.
        line->setContentSize(engine::Size(line->getContentSize().width, size.height - 2.f * clawY));
    }
}

void TileNode::showStartMarker()
{
    engine::Node* start = engine::seekNodeByName(m_root, "Node_Start");
    if (!start) return;
    start->setVisible(true);
    engine::Text* title = UIHelper::getInstance().initText(start, "Text_Title");
    engine::Node* image = engine::seekNodeByName(start, "Img_Start");
    const bool labels = usesLabels();
    // Just one of the two is shown: the image for language 0, the text for the others. The hop
    // below goes to the one shown.
    if (title) title->setVisible(labels);
    if (image) image->setVisible(!labels);
    if (labels && title) title->setString(JsonManager::getInstance().getMultyLanString("text_start"));
    // The hop returns to where it started, so a second start mode must not stack another one.
    if (engine::Node* hopping = labels ? static_cast<engine::Node*>(title) : image) {
        hopping->stopAllActions();
        hopping->runAction(GameStartAction());
    }
}

void TileNode::addListener()
{
    if (m_listener) return;
    m_listener = engine::EventListenerTouchOneByOne::create();
    // A touch this tile takes still reaches the other listeners.
    m_listener->setSwallowTouches(false);
    m_listener->onTouchBegan = [this](engine::Touch* touch) { return onTouchBegan(touch); };
    m_listener->onTouchMoved = [this](engine::Touch* touch) { onTouchMoved(touch); };
    m_listener->onTouchEnded = [this](engine::Touch* touch) { onTouchEnded(touch); };
    // A cancelled touch ends the hold like a release, so what was held until then still counts.
    m_listener->onTouchCancelled = [this](engine::Touch* touch) { onTouchEnded(touch); };
    engine::EventDispatcher::getInstance().addEventListenerWithSceneGraphPriority(m_listener.get(), this);
}

void TileNode::removeListener()
{
    // Both the end of a tap and onExit come here; the second call finds no listener and does
    // nothing.
    if (!m_listener) return;
    // Nothing may call back into a tile that has let go of its touch.
    m_listener->onTouchBegan = nullptr;
    m_listener->onTouchMoved = nullptr;
    m_listener->onTouchEnded = nullptr;
    m_listener->onTouchCancelled = nullptr;
    engine::EventDispatcher::getInstance().removeEventListener(m_listener.get());
    m_listener = nullptr;
}

void TileNode::enableStartMode()
{
    if (m_BlockType != TileTypeNormal) return;
    // Only this flag changes, not the block type, so the tap that starts the run again is still
    // judged and scored like any other.
    m_IsStartTile = true;
    // A relived row is to be tapped again: its miss mark would hide the start marker.
    m_missed = false;
    if (m_missedMark) m_missedMark->setVisible(false);
    showStartMarker();
}

engine::Rect TileNode::hitArea() const
{
    const float step = playfield::columnStep();
    const float height = getContentSize().height;
    if (m_BlockType == TileTypeStart) return engine::Rect(0.f, 0.f, step, height);
    const float row = playfield::rowHeight();
    // The area is wider than the tile by a tenth of a column on each side and taller by half a row
    // at both ends. On a 720 by 1280 field a tile one row high takes y from -160 to 480.
    return engine::Rect(-0.1f * step, -row * 0.5f, 1.2f * step, height + row);
}

engine::Vec2 TileNode::touchPoint(const engine::Touch* touch) const
{
    // The tile layer already carries the screen's offset: a touch needs no shift of its own.
    engine::Vec2 point = convertToNodeSpace(touch->getLocation());
    // Corrects the point for the time the touch happened rather than the time it is handled;
    // without a shift function the tile's present place counts.
    if (m_fieldShift) point.y += m_fieldShift(touch->getTimestamp());
    return point;
}

bool TileNode::onTouchBegan(engine::Touch* touch)
{
    if (!m_EnableTouch) return false;
    const engine::Vec2 point = touchPoint(touch);
    if (!hitArea().containsPoint(point)) return false;
    takeTap(point, touch->getTimestamp(), std::nullopt);
    // True even when takeTap turned the tap down. The later phases then do nothing, because they
    // check m_touching.
    return true;
}

bool TileNode::pressKey(double eventTime)
{
    // A finished tile has let go of its listener, so it refuses keys as well as touches.
    if (!m_EnableTouch || !m_listener) return false;
    engine::Vec2 line = convertToNodeSpace(engine::Vec2(0.f, GameManager::getInstance().getPitchLineY()));
    // A key has no place of its own across the screen, so it presses the middle of the column at
    // the pitch line.
    line.x = playfield::columnStep() * 0.5f;
    if (m_fieldShift) line.y += m_fieldShift(eventTime);
    // A row marked to start the run again waits wherever a pause left it, often far above the
    // line: its column's key starts it as a tap on it does.
    const bool waitsToStart = m_IsStartTile && m_BlockType == TileTypeNormal;
    if (!waitsToStart && !hitArea().containsPoint(line)) return false;
    // A tile is on time when the line crosses it half a row above its bottom edge, where the
    // start tile stands.
    takeTap(line, eventTime, std::fabs(line.y - playfield::rowHeight() * 0.5f));
    return true;
}

void TileNode::releaseKey()
{
    // Letting go of the key ends a hold just as lifting the finger does; without a hold it does
    // nothing.
    if (m_touching) doTouchComplete();
}

// Touches and keys meet here. keyDistance is set for keys only and takes the place of the distance
// measured from the point.
void TileNode::takeTap(const engine::Vec2& point, double eventTime, std::optional<float> keyDistance)
{
    if (m_IsStartTile) {
        if (engine::Node* start = engine::seekNodeByName(m_root, "Node_Start")) start->setVisible(false);
    }
    if (GDataManager::getInstance().getIsNovice()) {
        if (engine::Node* novice = engine::seekNodeByName(m_root, "Node_Novice")) novice->setVisible(false);
    }
    // The tile may be removed by its own callbacks; keep it alive to the end of the tap.
    engine::RefPtr<TileNode> keep(this);
    // Shift and key distance hold for this one tap and are cleared after it, so the next touch
    // cannot be judged by a key's distance.
    m_tapTime = eventTime;
    m_tapShift = m_fieldShift ? m_fieldShift(eventTime) : 0.f;
    m_keyDistance = keyDistance;
    TouchBeginImp(point);
    m_tapShift = 0.f;
    m_keyDistance.reset();
}

void TileNode::TouchBeginImp(const engine::Vec2& point)
{
    // A second finger on a tile already held changes nothing.
    if (m_touching) return;
    // The callback may refuse the tap. It is asked before any state changes, so a refused tile can
    // still be tapped.
    if (m_TouchCheckCallback && !m_TouchCheckCallback(this)) return;
    const float row = playfield::rowHeight();
    // A long tile has to be caught near its lower end: with rows of 320, a tap above 512 is
    // ignored.
    if (m_TileData.IsLong && point.y > row * 1.6f) return;
    m_IsPlayed = true;
    m_touching = true;

    if (m_BlockType == TileTypeNormal) {
        GameManager& game = GameManager::getInstance();
        // Where the line was on the tile when the tap happened, like the tap's own point.
        engine::Vec2 pitch = convertToNodeSpace(engine::Vec2(playfield::width() * 0.5f, game.getPitchLineY()));
        pitch.y += m_tapShift;
        // A key presses the line itself: it is judged by where the tile was instead.
        const float distance = m_keyDistance ? *m_keyDistance : std::fabs(pitch.y - point.y);
        GamePlayState state = GamePlayStateOther;
        int points = 1;
        // With rows of 320, up to 80 from the line is best and gives 3 points, below 120 is good
        // and gives 2, and anything further gives 1.
        if (distance <= row * 0.25f) {
            state = GamePlayStateBest;
            points = 3;
        } else if (distance < row * 0.375f) {
            state = GamePlayStateGood;
            points = 2;
        }
        if (m_ShowGameScore) m_ShowGameScore(points);

        if (m_TileData.IsLong) {
            m_pressFill = seek<engine::ImageView>(m_root, "Img_Press");
            if (m_pressFill) {
                m_pressFill->setContentSize(engine::Size(playfield::tileWidth(), 0.f));
                loadPressFill();
            }
            m_holdMarker = engine::Sprite::createWithSpriteFrameName("game_tile_long_top.png");
            float markerY = 0.f;
            if (m_holdMarker) {
                // Scaled to the column's width; the floor of 1 avoids dividing by zero for an
                // empty frame.
                const float scale = playfield::columnStep() / std::max(1.f, m_holdMarker->getContentSize().width);
                m_holdMarker->setOpacity(0);
                m_holdMarker->setScale(scale);
                // Anchored at its top edge, so the marker's y is also the height of the fill.
                m_holdMarker->setAnchorPoint(engine::Vec2(0.5f, 1.f));
                m_markerOffset = 120.f * scale;
                const float height = getContentSize().height;
                // The fill starts a little above the finger, but at most 1.25 rows up. With rows
                // of 320 and an offset of 120, a tap at 100 starts it at 220, and one at 350 would
                // give 470 and is cut to 400. A tap near the top starts from the tile's height,
                // under the same limit.
                if (point.y < 0.f) markerY = m_markerOffset;
                else if (point.y >= m_TileData.Height - m_markerOffset) markerY = height;
                else markerY = point.y + m_markerOffset;
                markerY = std::min(markerY, row * 1.25f);
                // The point was shifted back to the time of the tap; the first longTileUpdate
                // undoes that once, so the fill catches up with the field.
                m_holdCatchUp = -m_tapShift;
                m_holdMarker->setPosition(getContentSize().width * 0.5f, markerY);
                addChild(m_holdMarker, 1);
            }
            if (m_pressFill) m_pressFill->setContentSize(engine::Size(playfield::tileWidth(), markerY));
        } else {
            showPlayedLook();
        }

        // The count is a streak: the same grade again raises it, another grade starts it at 1.
        if (state == game.getGamePlayState()) {
            game.updateStateCount();
        } else {
            game.setGamePlayState(state);
            game.setStateCount(1);
        }
        if (m_ShowGameState) {
            // Taken out and cleared before the call, so it runs once for this tile even if the
            // call leads back here.
            StateCallback show = std::move(m_ShowGameState);
            m_ShowGameState = nullptr;
            show();
        }
    } else {
        // The start tile has no timing to judge: no points, no streak, only its played look.
        showPlayedLook();
    }
    // Last, so the callback finds the score and the streak already brought up to date.
    if (m_TouchStartCallback) m_TouchStartCallback(this);
}

void TileNode::onTouchMoved(engine::Touch* touch)
{
    if (!m_touching) return;
    // Sliding out of the area ends the hold like a release; moves inside it change nothing. The
    // area travels with the tile, so the same screen point can fall outside it later.
    if (hitArea().containsPoint(touchPoint(touch))) return;
    m_touching = false;
    doTouchComplete();
}

void TileNode::onTouchEnded(engine::Touch*)
{
    if (m_touching) doTouchComplete();
}

void TileNode::longTileUpdate(float step)
{
    if (!m_touching || m_complete || !m_TileData.IsLong) return;
    const float height = getContentSize().height;
    float y = (m_holdMarker ? m_holdMarker->getPositionY() : 0.f) + step + m_holdCatchUp;
    m_holdCatchUp = 0.f;
    const bool top = y >= height;
    if (top) {
        // Tells doTouchComplete that the hold was complete, which gives the tile its played look.
        m_fullyHeld = true;
        y = height;
    }
    // Sized before the release is scored, so a tile held to its top counts its full height.
    if (m_holdMarker) m_holdMarker->setPositionY(y);
    if (m_pressFill) m_pressFill->setContentSize(engine::Size(playfield::tileWidth(), y));

    const int head = LocalDataManager::getInstance().getCurUserData().BlockHeadId;
    if (!m_dotShown) {
        // Set even when the layout has no dot, so the search is made once per tile and not every
        // frame.
        m_dotShown = true;
        m_dotNode = engine::seekNodeByName(m_root, "Node_Dot");
        if (m_dotNode) {
            m_dotNode->setVisible(true);
            if (auto* dot = seek<engine::ImageView>(m_dotNode, "Img_Dot"))
                dot->loadTexture(frameName("game_img_animal_claw_%d2.png", head), engine::TextureResType::Plist);
            if (auto* shadow = seek<engine::ImageView>(m_dotNode, "Img_Shadow"))
                shadow->loadTexture(frameName("game_img_animal_claw_%d3.png", head), engine::TextureResType::Plist);
            UIHelper::getInstance().playStudioAnimation(m_dotNode, kLayout, "ShadowPlay", true, nullptr);
        }
    }
    if (m_dotNode) {
        // Heads outside 1 to 11 take the nearest entry: 0 uses the first, 12 the last.
        const float offset = kDotOffsets[static_cast<size_t>(std::clamp(head, 1, 11) - 1)];
        m_dotNode->setPosition(playfield::tileWidth() * 0.5f, (m_pressFill ? m_pressFill->getContentSize().height : y) + offset);
    }
    // The hold ends by itself at the top, without waiting for the finger to lift.
    if (top) doTouchComplete();
}

void TileNode::doTouchComplete()
{
    // A hold that reached the top ends once; the finger's later release must not score again.
    if (m_complete) return;
    m_complete = true;
    // The end callback may remove the tile, and the lines after it still use its members.
    engine::RefPtr<TileNode> keep(this);
    if (m_TouchEndCallback) m_TouchEndCallback(this);
    if (m_BlockType == TileTypeNormal && m_TileData.IsLong) {
        const float held = m_pressFill ? m_pressFill->getContentSize().height : 0.f;
        // A row begun counts as a whole one. With rows of 320, holding 960 is 3 rows and gives 3
        // points, 961 is 4 and gives 5, and from 1601 on it is 6 or more and gives 7.
        const int rows = static_cast<int>(std::ceil(held / playfield::rowHeight()));
        const int points = rows < 4 ? 3 : rows < 6 ? 5 : 7;
        if (m_ShowGameScore) m_ShowGameScore(points);
        // A long tile let go early keeps its partly filled look.
        if (m_fullyHeld) showPlayedLook();
    }
    removeListener();
}

void TileNode::setOpacity(uint8_t opacity)
{
    Node::setOpacity(opacity);
    // A long tile's body is not given the value here. For the others it lasts until loadBody next
    // sets the body's opacity.
    if (!m_TileData.IsLong && m_root) m_root->setOpacity(opacity);
}

void TileNode::onExit()
{
    // The handlers hold a plain pointer to this tile, so they go as it leaves the scene. A tile
    // put back needs addListener again.
    removeListener();
    unscheduleAllCallbacks();
    Node::onExit();
}

} // namespace melodrift
