// The bar's nodes are looked up under the scene's layout root each time, so a scene may rebuild
// its layout freely.
#include "game/ui/TopBar.h"

#include "engine/base/RefPtr.h"
#include "game/catalogue/SongDataManager.h"
#include "game/core/GDataManager.h"
#include "game/core/Helpers.h"
#include "game/core/JsonManager.h"
#include "game/storage/LocalDataManager.h"
#include "game/ui/BaseScene.h"
#include "game/ui/UIHelper.h"

namespace melodrift {

namespace {

UIHelper& ui() { return UIHelper::getInstance(); }

} // namespace

// Shows the bar's values afresh from the stored data, so it can be called again after any change.
// A counter the layout lacks is skipped without affecting the others.
void TopBar::showCoinAndStar(engine::Node* root)
{
    if (!root) return;
    LocalDataManager& local = LocalDataManager::getInstance();
    if (engine::Text* coin = ui().initText(root, "Text_Coin")) coin->setString(Int2String(local.getCurUserData().Coin));
    SongDataManager::getInstance().updateAllSongsStarNum();
    // Read only after the recount, so that the star text uses the data as the recount left it.
    // With 120 stars in total and 45 used, it shows 75.
    const UserData counted = local.getCurUserData();
    if (engine::Text* star = ui().initText(root, "Text_Star"))
        star->setString(Int2String(counted.TotalStarNum - counted.UsedStarNum));
    const int adLeft = GDataManager::getInstance().getAdLimitCount();
    // "Text_Num" is searched for from this node rather than from root, as the name is general
    // enough to occur elsewhere in a layout.
    if (engine::Node* adCoin = ui().seekNodeByName(root, "Node_AdCoin")) {
        adCoin->setVisible(adLeft > 0);
        if (engine::Text* num = ui().initText(adCoin, "Text_Num")) {
            num->setString(Int2String(adLeft));
            num->setVisible(adLeft > 0);
        }
    }
}

void TopBar::showGetCoinFrame(BaseScene& scene, engine::Node* root)
{
    scene.showGetCoinFrame(ui().initText(root, "Text_Coin"), ui().seekNodeByName(root, "Img_IconCoin"));
}

// Only checks and explains; it starts no video and uses none up. On true the caller goes on to
// showCoinVideo(), which does not check the limit itself.
bool TopBar::hasCoinVideoLeft(BaseScene& scene)
{
    if (GDataManager::getInstance().getAdLimitCount() >= 1) return true;
    const JsonManager& strings = JsonManager::getInstance();
    scene.showTipFrame(TipType::Dialog, strings.getMultyLanString("coin_limit_text"),
                       strings.getMultyLanString("coin_limit_title"), nullptr);
    return false;
}

void TopBar::showCoinVideo(BaseScene& scene, engine::Node* root)
{
    // The reward may arrive after the scene has rebuilt or left its layout.
    engine::WeakRef<engine::Node> bar(root);
    scene.showGetCoinRewardAd(ui().initText(root, "Text_Coin"), ui().seekNodeByName(root, "Img_IconCoin"), [bar] {
        // The whole bar is redone, not just the coins, so the number of videos left is read again
        // too.
        if (engine::Node* node = bar.get()) showCoinAndStar(node);
    });
}

} // namespace melodrift
