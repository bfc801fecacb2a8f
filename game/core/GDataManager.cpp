// Session values shared by the scenes.
#include "game/core/GDataManager.h"

#include "game/sdk/SdkNativeCallbacks.h"
#include "game/storage/LocalDataManager.h"

namespace melodrift {

// Builds the shared object on first use, sets its start values, then connects the native notch
// height to it. Hooking up last keeps init from wiping a height the handler has delivered.
GDataManager& GDataManager::getInstance()
{
    static GDataManager* instance = [] {
        auto* manager = new GDataManager();
        manager->init();
        setTopNotchHeightHandler([manager](int height) { manager->setTopNotchHeight(height); });
        return manager;
    }();
    return *instance;
}

void GDataManager::init()
{
    m_TopNotchHeight = 0;
    m_CheckSign = false;
    m_BtnClickEnable = true;
    m_IsScrollviewScroll = false;
    m_EnableCellAction = true;
    m_AppEnterBackTime = 0;
    m_AdLimitCount = 5;
    m_StringFile = "Strings_en.json";
    m_AppStartTime = 0;
    m_ShowRewardBtn = false;
    m_CurLanguageType = 0;
    m_IsChallenge = false;
}

// A missing step reads as 1 and counts as novice; 2 or more does not.
bool GDataManager::getIsNovice() const { return LocalDataManager::getInstance().getUserIntValue("novice_step", 1) < 2; }

} // namespace melodrift
