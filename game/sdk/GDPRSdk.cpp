// Consent region query and dialog through the Java bridge.
#include "game/sdk/GDPRSdk.h"

#include "game/sdk/JavaBridge.h"

namespace melodrift {

namespace {
// Asks Java whether consent applies and, if so, starts the dialog and holds one callback until the
// result is reported.
const char* const kConsentClass = "com/qorv/gamesdk/core/cmp/CMPSdk";
}

GDPRSdk& GDPRSdk::getInstance()
{
    static GDPRSdk instance;
    return instance;
}

bool GDPRSdk::isGDPRCountry() { return JavaBridge::callBool(kConsentClass, "isGDPRCountry", "()Z"); }

void GDPRSdk::startGDPR(DoneCallback done)
{
    if (!isGDPRCountry()) {
        if (done) done(true, 3);
        return;
    }
    // Stored before the Java call, so a report made during that call finds it.
    m_done = std::move(done);
    JavaBridge::callVoid(kConsentClass, "startGDPR", "()V");
}

void GDPRSdk::onGDPRShowed(bool shown, int level)
{
    DoneCallback done = std::move(m_done);
    // Emptied before the call, so the callback may start another request and a repeated report
    // does nothing.
    m_done = nullptr;
    if (done) done(shown, level);
}

} // namespace melodrift
