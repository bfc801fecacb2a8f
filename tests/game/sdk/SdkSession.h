// The SDK facade's session flags as a fresh process has them, for tests that run the game more
// than once in one process: a flag left set (ads already loading, say) changes the next run.
#pragma once

#include "game/sdk/SdkTools.h"

namespace tests {

inline void resetSdkSession()
{
    auto& sdk = melodrift::SdkTools::getInstance();
    sdk.setBackgroundTime(0);
    sdk.setLoadStep(0);
    sdk.setIsAdInited(false);
    sdk.setIsSupportAdDevice(false);
    sdk.setIsRemoteUpdated(false);
    sdk.setIsShowGDPR(false);
    sdk.setIsAdStartLoaded(false);
    sdk.setIsInBackground(false);
    sdk.setIsInGameScene(false);
    sdk.setAppResumeType(melodrift::AppResumeTypeEnum::Normal);
    sdk.setBannerHeight(0.f);
    sdk.setIsGdprShown(false);
}

} // namespace tests
