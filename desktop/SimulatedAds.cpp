// The simulated ad SDK's timing (on the engine scheduler), its overlays and its reports through
// the same native callbacks the Java SDK calls.
#include "desktop/SimulatedAds.h"

#include "desktop/AdOverlay.h"
#include "desktop/BannerStrip.h"
#include "desktop/HostOverlay.h"
#include "engine/base/Log.h"
#include "engine/scene/Director.h"
#include "game/sdk/SdkNativeCallbacks.h"

namespace desktop {

namespace {

// The names appear in the log, in the scheduler keys of the loads and in the impression texts.
const char* kindName(AdKind kind)
{
    switch (kind) {
    case AdKind::Reward: return "reward";
    case AdKind::Full: return "interstitial";
    case AdKind::Open: return "app-open";
    default: return "banner";
    }
}

engine::Scheduler& scheduler() { return engine::Director::getInstance().getScheduler(); }

} // namespace

SimulatedAds::SimulatedAds(bool failing, bool headless) : m_failing(failing), m_headless(headless) {}

// The scheduled lambdas hold this object, so they are cancelled first. The overlay and the banner
// hang under the host's root, not under this object, and would stay on screen if they were not
// taken off.
SimulatedAds::~SimulatedAds()
{
    scheduler().unscheduleAllForTarget(this);
    if (m_overlay) m_overlay->removeFromParent();
    if (m_banner) m_banner->removeFromParent();
}

// The ready report comes after kReadyDelay and the app-open load begins only then, so that ad is
// ready about 1 + 3 = 4 seconds after the start.
void SimulatedAds::start()
{
    scheduler().scheduleOnce(
        [this](float) {
            melodrift::onAdInitializedNative();
            // The SDK keeps an app-open ad ready by itself.
            load(AdKind::Open);
        },
        this, kReadyDelay, "ready");
}

void SimulatedAds::load(AdKind kind)
{
    Slot& s = slot(kind);
    // A second request while one is pending is dropped, so the game gets one answer for the two.
    if (s.loading) return;
    s.loading = true;
    // The key carries the kind, as in "load reward", so loads of different kinds can be pending
    // side by side under the same target.
    scheduler().scheduleOnce([this, kind](float) { finishLoad(kind); }, this, kLoadDelay, std::string("load ") + kindName(kind));
}

bool SimulatedAds::isLoaded(AdKind kind) const { return slot(kind).loaded; }

// Ends a pending load with exactly one report to the game, either loaded or failed.
void SimulatedAds::finishLoad(AdKind kind)
{
    Slot& s = slot(kind);
    // Cleared before any report, so a game that asks again from inside the callback gets a new
    // load instead of being dropped as a duplicate.
    s.loading = false;
    if (m_failing) {
        engine::log("ads: %s failed to load", kindName(kind));
        switch (kind) {
        case AdKind::Reward: melodrift::onRewardAdLoadFailedNative(kNoFillError); break;
        case AdKind::Full: melodrift::onFullAdLoadFailedNative(kNoFillError); break;
        case AdKind::Open: melodrift::onOpenAdLoadFailedNative(kNoFillError); break;
        case AdKind::Banner: melodrift::onBannerAdLoadFailedNative(kNoFillError); break;
        }
        return;
    }
    // Set before the callbacks, so isLoaded() and show() already see the ad if the game calls them
    // from there.
    s.loaded = true;
    switch (kind) {
    case AdKind::Reward: melodrift::onRewardAdLoadedNative(); break;
    case AdKind::Full: melodrift::onFullAdLoadedNative(); break;
    case AdKind::Open: melodrift::onOpenAdLoadedNative(); break;
    case AdKind::Banner:
        melodrift::onBannerAdLoadedNative();
        // A banner asked for before it had loaded appears now; if none is wanted, this changes
        // nothing.
        updateBanner();
        break;
    }
}

// Uses up the loaded ad of that kind and puts an overlay on the host's root. When the overlay
// closes, its callback reports the end and asks for the next ad. Only one full-screen ad can be up
// at a time.
void SimulatedAds::show(AdKind kind)
{
    if (kind == AdKind::Banner) return;
    Slot& s = slot(kind);
    // An ad refused because another is on screen keeps its loaded flag and can be shown later.
    if (!s.loaded || m_overlay) {
        // Nothing to show: the game still hears that the ad is over, so it gets its touches back.
        engine::log("ads: no %s ad to show", kindName(kind));
        // Reported as not watched, so a reward request ends as cancelled and grants nothing.
        reportEnd(kind, false);
        return;
    }
    // One load pays for one show: until the next load finishes, another show of this kind ends at
    // once.
    s.loaded = false;
    const float length = kind == AdKind::Reward ? kRewardLength : kind == AdKind::Full ? kFullLength : kOpenLength;
    AdLook look;
    // The three pictures take turns, as an ad network rotates its campaigns.
    look.creative = "ad_img_creative_" + std::to_string(m_shown++ % 3 + 1) + ".png";
    look.rewarded = kind == AdKind::Reward;
    look.color = kind == AdKind::Reward ? engine::Color3B{70, 110, 200}
                 : kind == AdKind::Full ? engine::Color3B{180, 80, 160}
                                        : engine::Color3B{60, 170, 150};
    look.title = kind == AdKind::Reward ? "Rewarded video" : kind == AdKind::Full ? "Interstitial ad" : "App-open ad";
    m_overlay = AdOverlay::create(length, m_headless, look, [this, kind](bool watched) {
        // Cleared before the report, so isShowing() is already false when the game hears of the
        // end, and an ad of another kind that is loaded can be shown from there.
        m_overlay = nullptr;
        engine::log("ads: %s ad closed%s", kindName(kind), watched ? " after the countdown" : " early");
        reportEnd(kind, watched);
        // Like a real SDK, the next one is fetched as soon as this one is used.
        load(kind);
    });
    hostOverlayRoot()->addChild(m_overlay.get(), 10);
    engine::log("ads: showing %s ad", kindName(kind));
    const std::string impression = std::string("simulated ") + kindName(kind);
    switch (kind) {
    case AdKind::Reward: melodrift::onRewardAdImpressionNative(impression); break;
    case AdKind::Full: melodrift::onFullAdImpressionNative(impression); break;
    // The banner left at the top of the method, so the default case can only be the app-open ad.
    default: melodrift::onOpenAdImpressionNative(impression); break;
    }
}

// Goes through the overlay's own close, so the end is reported by the callback given in show() and
// not here.
void SimulatedAds::closeShownAd()
{
    if (m_overlay) m_overlay->close();
}

// Only the reward ad tells watched from cancelled; the interstitial and the app-open ad report the
// same close either way.
void SimulatedAds::reportEnd(AdKind kind, bool watched)
{
    switch (kind) {
    case AdKind::Reward:
        if (watched) melodrift::onRewardAdViewedNative();
        else melodrift::onRewardAdCanceledNative();
        break;
    case AdKind::Full: melodrift::onFullAdClosedNative(0); break;
    case AdKind::Open: melodrift::onOpenAdClosedNative(); break;
    case AdKind::Banner: break;
    }
}

// Only records the wish. Whether a strip appears now, later or not at all is settled in
// updateBanner(), which a finished load calls too.
void SimulatedAds::showBanner(bool visible)
{
    m_bannerWanted = visible;
    updateBanner();
}

// Brings the strip in line with two conditions, wanted and loaded, and acts only on a difference.
// Asking twice for a visible banner therefore reports one impression, while hiding it and showing
// it again builds a new strip and reports another.
void SimulatedAds::updateBanner()
{
    const bool show = m_bannerWanted && slot(AdKind::Banner).loaded;
    if (show && !m_banner) {
        m_banner = BannerStrip::create(kBannerHeight, [] { melodrift::onBannerAdClickedNative("simulated banner"); });
        hostOverlayRoot()->addChild(m_banner.get(), 5);
        melodrift::onBannerAdShownNative();
        melodrift::onBannerAdImpressionNative("simulated banner");
    } else if (!show && m_banner) {
        m_banner->removeFromParent();
        m_banner = nullptr;
    }
}

bool SimulatedAds::isBannerVisible() const { return m_banner.get() != nullptr; }

// Depends on the load and not on visibility: a loaded banner keeps its height here even while it
// is hidden.
float SimulatedAds::getBannerHeight() const { return slot(AdKind::Banner).loaded ? kBannerHeight : 0.f; }

} // namespace desktop
