// The star-unlock pop-up: its table sizes itself to one to four rows and scrolls beyond, centred
// on the light behind the title.
#include "game/menus/StarUnlockLayer.h"

#include "engine/actions/CompositeActions.h"
#include "engine/actions/IntervalActions.h"
#include "engine/input/EventDispatcher.h"
#include "engine/input/EventListener.h"
#include "engine/scene/Director.h"
#include "engine/scene/Layer.h"
#include "engine/ui/Text.h"
#include "game/core/AudioManager.h"
#include "game/core/GDataManager.h"
#include "game/core/JsonManager.h"
#include "game/menus/SongDataCell.h"
#include "game/sdk/SdkTools.h"
#include "game/storage/LocalDataManager.h"
#include "game/ui/CommonActions.h"
#include "game/ui/Decoration.h"
#include "game/ui/UIHelper.h"

#include <string>

namespace melodrift {

using namespace engine;

// Lists songs in a vertical table over a dimmed screen and closes itself through the OK button.
// initRes builds the layout and the table; reloadSongs then stores the songs, fits the table to
// them and makes it ask for its rows again. The table calls back through the data source methods,
// which read m_songs. Before initRes has made the table, reloadSongs only keeps the list.
StarUnlockLayer* StarUnlockLayer::create() { return createAndInit(new StarUnlockLayer()); }

bool StarUnlockLayer::init()
{
    if (!BaseLayer::init()) return false;
    auto* listener = EventListenerTouchOneByOne::create();
    listener->setSwallowTouches(true);
    // Returning true claims the touch, and swallowing it stops it from reaching what lies beneath.
    // With scene graph priority the nodes drawn above this layer, such as the OK button, are asked
    // first and still work.
    listener->onTouchBegan = [](Touch*) { return true; };
    EventDispatcher::getInstance().addEventListenerWithSceneGraphPriority(listener, this);
    return true;
}

void StarUnlockLayer::initRes()
{
    const Size win = Director::getInstance().getWinSize();
    addChild(LayerColor::create(Color4B(0, 0, 0, DimmerAlpha), win.width, win.height), -1);
    UIHelper& ui = UIHelper::getInstance();
    m_root = ui.getUIRootNode(LayoutFile);
    // Without a layout m_tableView stays null too, so reloadSongs only stores its list and
    // onOKBtnClick removes the layer at once.
    if (!m_root) return;
    m_root->setAnchorPoint({0.5f, 0.5f});
    m_root->setPosition(getContentSize().width / 2.f, getContentSize().height / 2.f - GDataManager::getInstance().getOffset());
    addChild(m_root);
    ui.initBtnImageView(
        m_root, "btn_ok", [this](Ref* sender) { onOKBtnClick(sender); }, "popup_close.mp3");
    // The title: the English picture, or the label in the player's language.
    const bool english = LocalDataManager::getInstance().getCurUserData().LanguageId == 0;
    if (Node* picture = ui.seekNodeByName(m_root, "Img_Title")) picture->setVisible(english);
    if (Text* title = english ? nullptr : ui.initText(m_root, "Text_Title")) {
        title->setString(JsonManager::getInstance().getMultyLanString("starunlock_title"));
        title->setVisible(true);
    }

    m_tableView = TableView::create(this, Size(win.width, TableHeight));
    m_tableView->setDirection(ScrollView::Direction::Vertical);
    m_tableView->setVerticalFillOrder(TableView::VerticalFillOrder::TopDown);
    m_tableView->setBounceable(false);
    m_root->addChild(m_tableView);
    m_tableView->reloadData();
}

void StarUnlockLayer::onEnterTransitionDidFinish()
{
    BaseLayer::onEnterTransitionDidFinish();
    // The spinning rays hold still while motion is reduced.
    Node* light = UIHelper::getInstance().seekNodeByName(m_root, "img_light");
    // Ten degrees every 0.2 seconds make a full turn in 7.2 seconds.
    if (light) light->runAction(Decoration::create(RepeatForever::create(RotateBy::create(0.2f, 10.f))));
    if (m_root) {
        m_root->setScale(0.1f);
        m_root->runAction(ShowPopupWindow(1.f, nullptr));
    }
    AudioManager::getInstance().playAudio("reward.mp3", false, -1);
    SdkTools::getInstance().logFBNullParamEvent("star_unlock_show");
}

float StarUnlockLayer::rowHeight(int idx) const
{
    const int count = static_cast<int>(m_songs.size());
    // The first of several rows is 155 high, the last 257 and those between 145. A lone song is
    // first and last at once and gets 257, since this test needs at least two songs.
    if (idx == 0 && count >= 2) return 155.f;
    return idx == count - 1 ? 257.f : 145.f;
}

void StarUnlockLayer::reloadSongs(const std::vector<SongData>& songs)
{
    m_songs = songs;
    if (!m_tableView) return;
    float height = TableHeight;
    if (!m_songs.empty() && m_songs.size() <= 4) {
        // The view is RowOverlap shorter than its rows together, because only 145 of the last
        // row's 257 need to show. One song gives 257 - 112 = 145, three give 155 + 145 + 257 - 112
        // = 445. An empty list or more than four songs keep TableHeight.
        height = -RowOverlap;
        for (int i = 0; i < static_cast<int>(m_songs.size()); ++i) height += rowHeight(i);
    }
    m_tableView->setViewSize(Size(m_tableView->getViewSize().width, height));
    const Node* light = UIHelper::getInstance().seekNodeByName(m_root, "img_light");
    // Half the height is taken off so that the table's middle lands on the light: with the light
    // at 600 and a height of 445, y becomes 377.5.
    m_tableView->setPosition(0.f, (light ? light->getPositionY() : 0.f) - height * 0.5f);
    m_tableView->reloadData();
    // The first rows at the top: the last row's spare height stays out of sight below.
    m_tableView->setContentOffset(m_tableView->minContainerOffset());
}

int StarUnlockLayer::numberOfCellsInTableView(TableView*) { return static_cast<int>(m_songs.size()); }

Size StarUnlockLayer::tableCellSizeForIndex(TableView* table, int idx)
{
    return Size(table->getViewSize().width, rowHeight(idx));
}

TableViewCell* StarUnlockLayer::tableCellAtIndex(TableView* table, int idx)
{
    auto* cell = dynamic_cast<SongDataCell*>(table->dequeueCell());
    if (!cell) cell = SongDataCell::create();
    // A recycled cell still holds the row it showed before, so it is emptied before it is filled
    // again.
    cell->removeAllChildren();
    if (idx < 0 || idx >= static_cast<int>(m_songs.size())) return cell;
    cell->setIsLastCell(idx == static_cast<int>(m_songs.size()) - 1);
    cell->initCell(m_songs[static_cast<size_t>(idx)], table, SongListScene::Favorite, nullptr, nullptr);
    cell->setLikeBtnVisible(false);
    cell->setIsStartUnlockCell(true);
    cell->showPlayBtnAction();
    return cell;
}

void StarUnlockLayer::onOKBtnClick(Ref*)
{
    SdkTools::getInstance().logFBNullParamEvent("star_unlock_close");
    if (!m_root) {
        removeFromParent();
        return;
    }
    // Removal waits for the closing action's callback; removing the layer here would take m_root
    // away before the action could play.
    m_root->runAction(ClosePopupWindow(1.f, [this] { removeFromParentAndCleanup(true); }));
}

} // namespace melodrift
