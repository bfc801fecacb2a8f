// The twin of the tile shop for animals: the same items, states and unlock paths, its own
// picture of the companion and a banner advertisement under the list when one is loaded.
#include "game/menus/AnimalScene.h"

#include "engine/scene/Director.h"
#include "engine/ui/ImageView.h"
#include "game/catalogue/SongDataManager.h"
#include "game/core/AudioManager.h"
#include "game/core/GDataManager.h"
#include "game/core/JsonManager.h"
#include "game/core/Navigation.h"
#include "game/menus/ElementItem.h"
#include "game/sdk/SdkTools.h"
#include "game/storage/LocalDataManager.h"
#include "game/ui/CoinManager.h"
#include "game/ui/TopBar.h"
#include "game/ui/UIHelper.h"

#include <cstdio>

namespace melodrift {

using engine::Node;
using engine::Ref;

namespace {

constexpr const char* kAnimalParam = "Dogs_id";
constexpr const char* kAdPosition = "AnimalSkin";
constexpr ElementItemLook kAnimalLook{true, true};

UIHelper& ui() { return UIHelper::getInstance(); }
LocalDataManager& local() { return LocalDataManager::getInstance(); }

void logItem(const char* event, int eId)
{
    SdkTools::getInstance().logFBParamsEvent(event, {FirebaseEventParam(kAnimalParam, eId)});
}

void logPosition(const char* event)
{
    SdkTools::getInstance().logFBParamsEvent(event, {FirebaseEventParam("Position", kAdPosition)});
}

std::string numbered(const char* pattern, int value)
{
    char text[64];
    std::snprintf(text, sizeof text, pattern, value);
    return text;
}

} // namespace

AnimalScene* AnimalScene::createScene(int countryId) { return createAndInit(new AnimalScene(countryId)); }

void AnimalScene::initData()
{
    // The drag flag is shared through the session, so one left over from another list is cleared
    // here.
    GDataManager::getInstance().setIsScrollviewScroll(false);
    m_animals.clear();
    m_animalItems.clear();
    m_selectedAnimal = -1;
    // Items are numbered from 1 in storage but from 0 in the list: index 0 holds eId 1 and index
    // 10 holds eId 11. Clicks, m_animalItems and m_selectedAnimal all use the index.
    for (int eId = 1; eId <= AnimalCount; ++eId) {
        m_animals.push_back(local().getElementData(eId, ElementTypeAnimal, 0));
        m_animalItems[eId - 1] = nullptr;
    }
}

void AnimalScene::initRes()
{
    m_root = ui().getUIRootNode(LayoutFile);
    // Without the layout m_root stays null, and screenAdaptation, showCurCountryAnimal and
    // showAnimalList return early on it.
    if (!m_root) return;
    addChild(m_root);
    m_animalImage = dynamic_cast<engine::ImageView*>(ui().seekNodeByName(m_root, "Img_Animal"));
    ui().initBtnImageView(m_root, "ImgBtn_Return", [this](Ref* sender) { onCloseBtnClick(sender); });
    ui().initImageView(m_root, "Img_CoinBg", [this](Ref* sender) { onCoinImgClick(sender); });
    ui().initImageView(m_root, "Img_AdCoin", [this](Ref* sender) { onAdImgClick(sender); });
}

void AnimalScene::screenAdaptation()
{
    if (!m_root) return;
    ui().scale9CoinStarBg(m_root);
    if (Node* country = ui().seekNodeByName(m_root, "Node_Country"))
        country->setPositionY(engine::Director::getInstance().getWinSize().height);
}

void AnimalScene::onEnterTransitionDidFinish()
{
    BaseScene::onEnterTransitionDidFinish();
    SdkTools& sdk = SdkTools::getInstance();
    sdk.logFBNullParamEvent("show_Dogs");
    showCurCountryAnimal();
    showAnimalList();
    showCoinAndStar();
    // Uses the same loaded check as showAnimalList, which has just shortened the list to leave
    // room for the banner.
    sdk.setBannerAdVisible(sdk.isBannerAdLoaded(), nullptr);
}

void AnimalScene::onExitTransitionDidStart()
{
    GDataManager::getInstance().setShowRewardBtn(false);
    // These are plain pointers into the rows, so they are dropped before removeAllChildren takes
    // the rows away; getAnimalItem answers null from here on.
    for (auto& item : m_animalItems) item.second = nullptr;
    if (m_animalTable) m_animalTable->removeAllChildren();
    m_animalTable = nullptr;
    m_animalImage = nullptr;
    // A null m_root tells late callers that the screen is gone: showCurCountryAnimal,
    // onAnimalClick and the coin handlers of the top bar test it before they draw.
    m_root = nullptr;
    BaseScene::onExitTransitionDidStart();
}

Node* AnimalScene::getAnimalItem(int index) const
{
    const auto item = m_animalItems.find(index);
    return item == m_animalItems.end() ? nullptr : item->second;
}

// ---- the companion over its country

int AnimalScene::shownCountry() const
{
    const SongDataManager& songs = SongDataManager::getInstance();
    const int last = local().lastPlayedSongIdx();
    const int count = static_cast<int>(songs.getAllSongList().size());
    // Before the first song there is no last country: the row the player came from stands in.
    if (last >= 1 && last <= count) {
        // The stored song number counts from 1 and the catalogue from 0, so a last song of 5 reads
        // entry 4. A song with a country below 1 falls through to m_countryId.
        const int country = songs.getSongDataByIndex(last - 1).CountryId;
        if (country >= 1) return country;
    }
    return m_countryId;
}

void AnimalScene::showCurCountryAnimal()
{
    if (!m_root) return;
    const int country = shownCountry();
    // Still 0 when the scene was opened without a country and no song has been played; the picture
    // is then left as the layout has it.
    if (country >= 1) {
        if (engine::ImageView* picture = ui().initImageView(m_root, "Img_Country"))
            ui().loadImageTexture(picture, numbered("animaltile_img_country%d.jpg", country), true,
                                  engine::TextureResType::Local);
    }
    const int animal = local().getCurUserData().AnimalId;
    if (animal < 1 || !m_animalImage) return;
    // The pattern pads to two digits: animal 3 loads animaltile_img_animal_03.png and animal 11
    // loads animaltile_img_animal_11.png.
    ui().loadImageTexture(m_animalImage, numbered("animaltile_img_animal_%.2d.png", animal), true, engine::TextureResType::Plist);
}

// ---- the list

void AnimalScene::showAnimalList()
{
    if (m_animalTable || !m_root) return;
    Node* panel = ui().seekNodeByName(m_root, "Panel_TabelView");
    if (!panel) return;
    SdkTools& sdk = SdkTools::getInstance();
    const engine::Size size = panel->getContentSize();
    engine::Size viewSize(size.width, size.height + 2.f * GDataManager::getInstance().getOffset());
    // The banner shows under the list, so the list stands on it.
    if (sdk.isBannerAdLoaded()) {
        // With a panel of 800, an offset of 50 and a banner of 100, the view is 800 + 100 - 100 =
        // 800 high, and Node_Bottom moves up to 100.
        const float banner = sdk.getBannerAdHeight();
        viewSize.height -= banner;
        if (Node* bottom = ui().seekNodeByName(m_root, "Node_Bottom")) bottom->setPositionY(banner);
    }
    panel->setContentSize(viewSize);
    m_animalTable = ui().addVerticalTableView(panel, this, this, viewSize);
    m_animalTable->reloadData();
}

void AnimalScene::showCoinAndStar() { TopBar::showCoinAndStar(m_root); }

int AnimalScene::numberOfCellsInTableView(engine::TableView*) { return element_item::RowCount; }

engine::Size AnimalScene::tableCellSizeForIndex(engine::TableView* table, int idx)
{
    return engine::Size(table->getViewSize().width, element_item::rowHeight(idx, false));
}

engine::TableViewCell* AnimalScene::tableCellAtIndex(engine::TableView* table, int idx)
{
    engine::TableViewCell* cell = table->dequeueCell();
    if (!cell) cell = engine::TableViewCell::create();
    Node* row = element_item::placeRow(cell, table, idx, false);
    for (int column = 0; column < element_item::Columns; ++column) initAnimalItem(row, idx, column);
    return cell;
}

void AnimalScene::tableCellWillRecycle(engine::TableView*, engine::TableViewCell* cell)
{
    for (int column = 0; column < element_item::Columns; ++column) {
        // The row's items leave with the cell, so their pointers go too. Row 3 covers indexes 9 to
        // 11; index 11 has no animal and no map entry, and find skips it without adding one as
        // operator[] would.
        const auto item = m_animalItems.find(cell->getIdx() * element_item::Columns + column);
        if (item != m_animalItems.end()) item->second = nullptr;
    }
}

void AnimalScene::scrollViewDidScroll(engine::ScrollView* view)
{
    GDataManager::getInstance().setIsScrollviewScroll(view->isDragging());
}

void AnimalScene::initAnimalItem(Node* rowRoot, int row, int column)
{
    const int index = row * element_item::Columns + column;
    // Four rows of three give 12 places for 11 animals, so the last place (3 * 3 + 2 = 11) stops
    // here and stays unbound.
    if (!rowRoot || index < 0 || index >= static_cast<int>(m_animals.size())) return;
    const ElementData& animal = m_animals[static_cast<size_t>(index)];
    Node* item = element_item::bindItem(rowRoot, column, animal.eId, [this, index](Ref*) { onAnimalClick(index); });
    m_animalItems[index] = item;
    // Being in use is decided by the user record's AnimalId, not by IsInUse, so a row built later
    // agrees with the latest choice.
    const bool selected = animal.IsUnlock && animal.eId == local().getCurUserData().AnimalId;
    // Set as the row is built, so m_selectedAnimal stays -1 until the row of the animal in use has
    // been shown or another animal is chosen.
    if (selected) m_selectedAnimal = index;
    element_item::showItem(item, animal, selected, kAnimalLook);
    // One exposure per visit, however many video animals the list shows.
    GDataManager& session = GDataManager::getInstance();
    if (!animal.IsUnlock && animal.UnlockType == 3 && !session.getShowRewardBtn()) {
        session.setShowRewardBtn(true);
        logPosition("adv_btn_exposure");
    }
}

// ---- choosing and unlocking

void AnimalScene::onAnimalClick(int index)
{
    // A tap on the animal in use does nothing, so it is neither stored nor animated again.
    if (index < 0 || index >= static_cast<int>(m_animals.size()) || index == m_selectedAnimal) return;
    const ElementData& animal = m_animals[static_cast<size_t>(index)];
    if (!animal.IsUnlock) {
        logItem("click_product", animal.eId);
        // The coin and video paths call onAnimalClick again on success; the animal is then owned
        // and that call goes on to select it. A task animal only shows its hint, and other kinds
        // do nothing beyond the log entry.
        switch (animal.UnlockType) {
        case 2: onCoinUnlockClick(index); break;
        case 3: onADUnlockClick(index); break;
        case 5: onTaskUnlockClick(index); break;
        default: break;
        }
        return;
    }
    logItem("unlock_product", animal.eId);
    // The old animal is put away while m_selectedAnimal still points to it, then the index moves
    // and the new one is stored. showCurCountryAnimal follows because it reads AnimalId from the
    // user record that the selection has updated.
    setAnimalUnSelected();
    m_selectedAnimal = index;
    setAnimalSelected();
    showCurCountryAnimal();
    if (!m_root) return;
    if (Node* effect = ui().seekNodeByName(m_root, "Node_Ani")) {
        effect->setVisible(true);
        ui().playStudioAnimation(effect, LayoutFile, "AnimalChange", false, nullptr);
    }
}

void AnimalScene::setAnimalUnSelected()
{
    if (m_selectedAnimal < 0) return;
    // The mark comes off even while the animal's row is scrolled away, so only one is in use.
    ElementData& animal = m_animals[static_cast<size_t>(m_selectedAnimal)];
    animal.IsInUse = 0;
    local().updateElementData(animal);
    element_item::showItem(getAnimalItem(m_selectedAnimal), animal, false, kAnimalLook);
}

void AnimalScene::setAnimalSelected()
{
    if (m_selectedAnimal < 0) return;
    AudioManager::getInstance().playAudio("select_element.mp3", false, -1);
    ElementData& animal = m_animals[static_cast<size_t>(m_selectedAnimal)];
    element_item::select(animal);
    // Draws from the IsInUse read back from storage, so the tick appears only if the choice was
    // stored.
    element_item::showItem(getAnimalItem(m_selectedAnimal), animal, animal.IsInUse != 0, kAnimalLook);
}

void AnimalScene::onCoinUnlockClick(int index)
{
    ElementData& animal = m_animals[static_cast<size_t>(index)];
    logItem("coin_unlock", animal.eId);
    const CoinManager::Purchase result = element_item::buyWithCoins(animal);
    if (result == CoinManager::Purchase::TooFewCoins) {
        onCoinImgClick(nullptr);
        element_item::sayCoinsShort(*this);
    }
    if (result != CoinManager::Purchase::Bought) return;
    logItem("coin_unlock_sucess", animal.eId);
    // UnlockValue is the price in coins here; for task animals the same field is the task number.
    CoinManager::getInstance().showCoinCost(m_root, animal.UnlockValue);
    onAnimalClick(index);
}

void AnimalScene::onADUnlockClick(int index)
{
    logPosition("adv_btn_click");
    AudioManager::getInstance().playAudio(UIHelper::DefaultClickSound, false, -1);
    SdkTools& sdk = SdkTools::getInstance();
    if (!sdk.isRewardAdLoaded()) {
        showTipFrame(TipType::Toast, JsonManager::getInstance().getMultyLanString("tip_text1"), "", nullptr);
        return;
    }
    // The advertisement can outlast the scene, so its callback holds a weak reference and does
    // nothing once the scene is freed.
    engine::WeakRef<AnimalScene> self(this);
    sdk.showRewardAd(
        [self, index] {
            if (AnimalScene* scene = self.get()) scene->onAdSuccessCallback(index);
        },
        nullptr);
}

void AnimalScene::onAdSuccessCallback(int index)
{
    if (index < 0 || index >= static_cast<int>(m_animals.size())) return;
    logPosition("adv_show_success");
    // A scene that has left the screen but is still alive stores the reward all the same, since
    // m_animals is kept on exit and only the drawing is skipped.
    element_item::unlock(m_animals[static_cast<size_t>(index)]);
    onAnimalClick(index);
}

void AnimalScene::onTaskUnlockClick(int index)
{
    showTipFrame(TipType::Dialog, element_item::taskHint(m_animals[static_cast<size_t>(index)].UnlockValue, false),
                 JsonManager::getInstance().getMultyLanString("tip_title1"), nullptr);
}

// ---- top bar

void AnimalScene::onCloseBtnClick(Ref*) { Navigation::getInstance().replaceScene(Destination::Home); }

void AnimalScene::onCoinImgClick(Ref*)
{
    if (m_root) TopBar::showGetCoinFrame(*this, m_root);
}

void AnimalScene::onAdImgClick(Ref*)
{
    if (m_root && TopBar::hasCoinVideoLeft(*this)) TopBar::showCoinVideo(*this, m_root);
}

} // namespace melodrift
