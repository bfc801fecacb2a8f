// Stored one-shot ad callbacks and the static calls into the Java ad SDK.
#include "game/sdk/AdSdk.h"

#include "engine/scene/Director.h"
#include "game/sdk/JavaBridge.h"

namespace melodrift {

namespace {

// Keeps a set of callbacks for each ad kind and hands load, show and query requests to static Java
// methods through JavaBridge. A request first fills its slots and then calls Java; the matching
// report later empties a slot and runs what was in it. Full-screen shows pass through a 0.1 s
// scheduler delay, while loads, queries and the banner call Java at once. A query answers false or
// 0 when the bridge call fails.
const char* const kAdClass = "com/qorv/gamesdk/core/ad/AdSdk";

// Emptied before the call, so the callback may store a new one in the same place.
template <typename F, typename... Args> void fireOnce(F& slot, Args&&... args)
{
    // The local keeps the callable alive while it runs, even if it stores a new one in the slot.
    F callback = std::move(slot);
    // A moved-from std::function is left in an unspecified state, so the slot is nulled explicitly
    // to make a repeated report do nothing.
    slot = nullptr;
    if (callback) callback(std::forward<Args>(args)...);
}

} // namespace

AdSdk& AdSdk::getInstance()
{
    static AdSdk instance;
    return instance;
}

// Only the pointer is captured, so javaMethod must still be valid 0.1 s later; the callers pass
// string literals. It doubles as the scheduler key.
void AdSdk::showLater(const char* javaMethod)
{
    engine::Director::getInstance().getScheduler().scheduleOnce(
        [javaMethod](float) { JavaBridge::callVoid(kAdClass, javaMethod, "()V"); }, this, 0.1f, javaMethod);
}

void AdSdk::loadRewardAd(Callback loaded, CodeCallback failed)
{
    // Both slots are replaced before Java is called, so a report made during the call already
    // finds the new ones. Passing null drops whatever an earlier load left.
    m_reward.loaded = std::move(loaded);
    m_reward.loadFailed = std::move(failed);
    JavaBridge::callVoid(kAdClass, "loadRewardAd", "()V");
}

bool AdSdk::isRewardAdLoaded() { return JavaBridge::callBool(kAdClass, "isRewardAdLoaded", "()Z"); }

void AdSdk::showRewardAdVideo(Callback viewed, Callback cancelled, TextCallback clicked, TextCallback impression)
{
    m_reward.viewed = std::move(viewed);
    m_reward.cancelled = std::move(cancelled);
    m_reward.clicked = std::move(clicked);
    m_reward.impression = std::move(impression);
    showLater("showRewardAd");
}

void AdSdk::loadFullAd(Callback loaded, CodeCallback failed)
{
    m_full.loaded = std::move(loaded);
    m_full.loadFailed = std::move(failed);
    JavaBridge::callVoid(kAdClass, "loadFullAd", "()V");
}

bool AdSdk::isFullAdLoaded() { return JavaBridge::callBool(kAdClass, "isFullAdLoaded", "()Z"); }

void AdSdk::showFullAdVideo(CodeCallback closed, TextCallback clicked, TextCallback impression)
{
    m_full.closed = std::move(closed);
    m_full.clicked = std::move(clicked);
    m_full.impression = std::move(impression);
    showLater("showFullAd");
}

bool AdSdk::isOpenAdLoaded() { return JavaBridge::callBool(kAdClass, "isOpenAdLoaded", "()Z"); }

void AdSdk::showOpenAdVideo(Callback closed, TextCallback clicked, TextCallback impression)
{
    m_open.closed = std::move(closed);
    m_open.clicked = std::move(clicked);
    m_open.impression = std::move(impression);
    showLater("showOpenAd");
}

void AdSdk::loadBannerAd(Callback loaded, CodeCallback failed)
{
    m_banner.loaded = std::move(loaded);
    m_banner.loadFailed = std::move(failed);
    JavaBridge::callVoid(kAdClass, "loadBannerAd", "()V");
}

bool AdSdk::isBannerAdLoaded() { return JavaBridge::callBool(kAdClass, "isBannerLoaded", "()Z"); }

// Hiding goes through here too and replaces the three slots as well: a call with false and null
// callbacks discards those of the earlier show.
void AdSdk::showBannerAd(bool visible, TextCallback clicked, Callback shown, TextCallback impression)
{
    m_banner.clicked = std::move(clicked);
    m_banner.shown = std::move(shown);
    m_banner.impression = std::move(impression);
    JavaBridge::callVoid(kAdClass, "showBannerAd", "(Z)V", {visible});
}

bool AdSdk::isBannerAdVisible() { return JavaBridge::callBool(kAdClass, "isBannerAdVisible", "()Z"); }

float AdSdk::getBannerAdHeightWithScale() { return JavaBridge::callFloat(kAdClass, "getBannerAdHeightWithScale", "()F"); }

void AdSdk::onRewardAdLoaded()
{
    // The opposite outcome is cleared before firing: if the callback starts a new load, clearing
    // afterwards would wipe the failure callback just stored.
    m_reward.loadFailed = nullptr;
    fireOnce(m_reward.loaded);
}

void AdSdk::onRewardAdLoadFailed(int code)
{
    m_reward.loaded = nullptr;
    fireOnce(m_reward.loadFailed, code);
}

void AdSdk::onRewardAdViewed()
{
    // Viewed and cancelled exclude each other: whichever is reported first empties the other slot,
    // so a later cancel finds nothing to run.
    m_reward.cancelled = nullptr;
    fireOnce(m_reward.viewed);
}

void AdSdk::onRewardAdCanceled()
{
    m_reward.viewed = nullptr;
    fireOnce(m_reward.cancelled);
}

void AdSdk::onRewardAdClicked(const std::string& info) { fireOnce(m_reward.clicked, info); }
void AdSdk::onRewardAdImpression(const std::string& info) { fireOnce(m_reward.impression, info); }

void AdSdk::onFullAdLoaded()
{
    m_full.loadFailed = nullptr;
    fireOnce(m_full.loaded);
}

void AdSdk::onFullAdLoadFailed(int code)
{
    m_full.loaded = nullptr;
    fireOnce(m_full.loadFailed, code);
}

void AdSdk::onFullAdClosed(int code) { fireOnce(m_full.closed, code); }
void AdSdk::onFullAdClicked(const std::string& info) { fireOnce(m_full.clicked, info); }
void AdSdk::onFullAdImpression(const std::string& info) { fireOnce(m_full.impression, info); }

void AdSdk::onOpenAdLoaded()
{
    m_open.loadFailed = nullptr;
    fireOnce(m_open.loaded);
}

void AdSdk::onOpenAdLoadFailed(int code)
{
    m_open.loaded = nullptr;
    fireOnce(m_open.loadFailed, code);
}

void AdSdk::onOpenAdClosed() { fireOnce(m_open.closed); }
void AdSdk::onOpenAdClicked(const std::string& info) { fireOnce(m_open.clicked, info); }
void AdSdk::onOpenAdImpression(const std::string& info) { fireOnce(m_open.impression, info); }

// Banner load reports empty just their own slot; after a successful load the failure callback
// stays until it fires or the next loadBannerAd replaces it.
void AdSdk::onBannerAdLoaded() { fireOnce(m_banner.loaded); }
void AdSdk::onBannerAdLoadFailed(int code) { fireOnce(m_banner.loadFailed, code); }
void AdSdk::onBannerAdShown() { fireOnce(m_banner.shown); }
void AdSdk::onBannerAdClicked(const std::string& info) { fireOnce(m_banner.clicked, info); }
void AdSdk::onBannerAdImpression(const std::string& info) { fireOnce(m_banner.impression, info); }

} // namespace melodrift
