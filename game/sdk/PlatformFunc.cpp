// Clock operations over the engine clock, and the static calls into the Java platform class.
#include "game/sdk/PlatformFunc.h"

#include "engine/platform/Clock.h"
#include "game/sdk/JavaBridge.h"

#include <cmath>
#include <cstdio>
#include <ctime>

namespace melodrift {

namespace {
// Derives the game's time values from the engine clock, which counts seconds with a fraction, and
// forwards device, store and sharing requests to one Java class. The functions are static and keep
// no state, so they work without the singleton being created.
const char* const kFunctionsClass = "Tools/FunctionLibrary";
}

PlatformFunc& PlatformFunc::getInstance()
{
    // Never freed, like every manager of the game.
    static PlatformFunc* instance = new PlatformFunc();
    return *instance;
}

int64_t PlatformFunc::getUnixTimeSecond() { return static_cast<int64_t>(std::floor(engine::Clock::getInstance().now())); }

int64_t PlatformFunc::getUnixTimeMicroSeconds()
{
    // Split before scaling so the seconds stay exact and the fraction keeps its microseconds.
    const double now = engine::Clock::getInstance().now();
    const double seconds = std::floor(now);
    const auto micros = static_cast<int64_t>((now - seconds) * 1000000.0);
    // A clock at 12.25 gives 12 * 1000000 + 250000 = 12250000.
    return static_cast<int64_t>(seconds) * 1000000 + micros;
}

// Integer division drops the part of the day already passed: 100000 / 86400 is 1, which gives
// 86400. Unix time has no leap seconds, so each day is exactly 86400 long.
int64_t PlatformFunc::getZeroUnixTimeSecond() { return getUnixTimeSecond() / 86400 * 86400; }

std::string PlatformFunc::getLocalTime()
{
    const time_t seconds = static_cast<time_t>(getUnixTimeSecond());
    struct tm local {};
    // The reentrant form fills our own struct instead of a buffer shared with other callers.
    localtime_r(&seconds, &local);
    char text[64];
    // tm_year counts from 1900 and tm_mon from 0, so 124 and 0 print as 2024/01.
    std::snprintf(text, sizeof text, "%d/%02d/%02d %02d:%02d:%02d", local.tm_year + 1900, local.tm_mon + 1, local.tm_mday,
                  local.tm_hour, local.tm_min, local.tm_sec);
    return text;
}

void PlatformFunc::initAndroidData(int width, int height)
{
    // The two ints have to agree with the "(II)V" signature in number and type.
    JavaBridge::callVoid(kFunctionsClass, "initAndroidData", "(II)V", {width, height});
}

bool PlatformFunc::isSupportAdDevice() { return JavaBridge::callBool(kFunctionsClass, "isSupportAdDevice", "()Z"); }

std::string PlatformFunc::getVersionName()
{
    return JavaBridge::callString(kFunctionsClass, "getVersionName", "()Ljava/lang/String;");
}

std::string PlatformFunc::getFirstSongName()
{
    return JavaBridge::callString(kFunctionsClass, "getFirstSongName", "()Ljava/lang/String;");
}

void PlatformFunc::rateGame() { JavaBridge::callVoid(kFunctionsClass, "doRate", "()V"); }

void PlatformFunc::shareText(const std::string& text)
{
    JavaBridge::callVoid(kFunctionsClass, "doShareText", "(Ljava/lang/String;)V", {text});
}

} // namespace melodrift
