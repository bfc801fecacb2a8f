// Downloads through the engine's downloader; the time probe through its HTTP client. Every
// event arrives on the main thread.
#include "game/download/HttpManager.h"

#include "engine/base/Log.h"
#include "engine/net/Downloader.h"
#include "game/core/JsonManager.h"

#include <algorithm>
#include <cstdlib>
#include <utility>

namespace melodrift {

namespace {

// The time handed on is eight hours ahead of the probe's UTC seconds.
constexpr int64_t kTimeZoneShift = 28800;

// Callers may replace or clear a stored callback from inside it: call a copy.
template <typename Callback, typename... Args> void report(const Callback& stored, Args&&... args)
{
    Callback callback = stored;
    if (callback) callback(std::forward<Args>(args)...);
}

} // namespace

HttpManager& HttpManager::getInstance()
{
    // Created on first use and never deleted, so the callbacks below can capture this without
    // guarding its lifetime.
    static HttpManager* instance = [] {
        auto* manager = new HttpManager();
        manager->init();
        return manager;
    }();
    return *instance;
}

HttpManager::HttpManager()
{
    // Set once for the client's whole life; init() does not touch these limits.
    m_httpClient.setTimeoutForConnect(kRequestTimeout);
    m_httpClient.setTimeoutForRead(kRequestTimeout);
}

// Returns the manager to its starting state. Calling it again also drops every installed callback,
// puts the build's addresses back and lets go of the current downloader.
void HttpManager::init()
{
    m_token.clear();
    m_domainName.clear();
    setContentBaseUrl(MELODRIFT_CONTENT_URL);
    m_timeStampUrl = MELODRIFT_TIME_URL;
    m_downProgressCallback = nullptr;
    m_downCompleteCallback = nullptr;
    m_downErrorCallback = nullptr;
    m_unixCheckCallback = nullptr;
    m_IsFirstDownError = true;
    m_downloader.reset();
}

void HttpManager::setContentBaseUrl(const std::string& url)
{
    m_contentBaseUrl = url;
    // Callers append "Tiles/" or "Songs/" directly to the base, so the slash must be there. An
    // empty base stays empty.
    if (!m_contentBaseUrl.empty() && m_contentBaseUrl.back() != '/') m_contentBaseUrl += '/';
}

void HttpManager::downloadFile(const DownFileData& item, DownCheck check)
{
    engine::DownloaderSettings settings;
    settings.tasksAtATime = 1;
    settings.timeoutSeconds = kDownloadTimeout;
    settings.tempFileSuffix = ".tmp";
    settings.maxBytes = check.maxBytes;
    settings.checkBeforeRename = std::move(check.check);
    // A new downloader for each file, because the size limit and the check belong to that one file
    // and are handed over at construction.
    m_downloader = std::make_shared<engine::Downloader>(settings);
    m_downloader->setOnTaskProgress([this](const engine::DownloadTask&, int64_t, int64_t totalReceived, int64_t totalExpected) {
        onTaskProgress(totalReceived, totalExpected);
    });
    m_downloader->setOnFileTaskSuccess([this](const engine::DownloadTask& task) { onFileTaskSuccess(task); });
    m_downloader->setOnTaskError([this](const engine::DownloadTask&, int errorCode, int errorCodeInternal,
                                        const std::string& errorStr) { onTaskError(errorCode, errorCodeInternal, errorStr); });
    m_downloader->createDownloadFileTask(item.url, item.storagePath, item.identifier);
}

// 300 of 1200 bytes give 25. With an unknown total, 524288 bytes give 49, since 49.5 is cut to a
// whole number.
int HttpManager::progressPercent(int64_t totalReceived, int64_t totalExpected)
{
    // A negative count is taken as 0, which also keeps the divisor of the unknown-size formula
    // above zero.
    const int64_t received = std::max<int64_t>(totalReceived, 0);
    if (totalExpected > 0) return static_cast<int>(std::min<int64_t>(received * 100 / totalExpected, 100));
    // Unknown size: rises with every byte, never reaches 100 before the file is complete.
    return static_cast<int>(received * 99 / (received + kUnknownSizeHalfway));
}

void HttpManager::onTaskProgress(int64_t totalReceived, int64_t totalExpected)
{
    report(m_downProgressCallback, progressPercent(totalReceived, totalExpected));
}

void HttpManager::onFileTaskSuccess(const engine::DownloadTask& task) { report(m_downCompleteCallback, task.storagePath); }

// The first failure is held back and the time probe sent instead. If the probe reads a time, its
// callback can start the download again; if not, the error is reported from the probe's handler.
// Later failures go straight to the error callback until setIsFirstDownError(true) allows another
// probe.
void HttpManager::onTaskError(int errorCode, int errorCodeInternal, const std::string& errorStr)
{
    engine::log("Vantor onTaskError errorCode:%d, errorCodeInternal:%d, errorStr:%s", errorCode, errorCodeInternal,
                errorStr.c_str());
    if (m_IsFirstDownError) {
        // Cleared before the probe goes out, so a failure of the retry it starts is reported
        // rather than probed again.
        m_IsFirstDownError = false;
        createHttpRequest(m_timeStampUrl, 0);
        return;
    }
    report(m_downErrorCallback, errorCode, errorStr);
}

void HttpManager::createHttpRequest(const std::string& url, int type)
{
    engine::HttpRequest request;
    // Any type other than 1 is sent as GET.
    request.method = type == 1 ? engine::HttpMethod::Post : engine::HttpMethod::Get;
    request.url = url;
    request.headers = {"token:" + m_token};
    m_httpClient.send(std::move(request), [this](const engine::HttpResponse& response) { onHttpRequestCallback(response); });
}

// Ends in one of two ways: a time was read and the probe's callback has had its chance to run, or
// the error callback is told.
void HttpManager::onHttpRequestCallback(const engine::HttpResponse& response)
{
    if (!response.succeeded) {
        engine::log("Vantor error response code: %ld", response.responseCode);
        engine::log("Vantor error buffer: %s", response.errorBuffer.c_str());
        m_IsFirstDownError = false;
        // Code 0 and an empty message stand for a failed probe; the code of the download error
        // that led to it appears only in the log.
        report(m_downErrorCallback, 0, std::string());
        return;
    }
    engine::log("Vantor buffstring: %s", response.body.c_str());
    const rapidjson::Document document = JsonManager::getInstance().readJsonString(response.body);
    bool readTime = false;
    if (document.IsObject()) {
        engine::log("Vantor request http response : %s", response.body.c_str());
        const auto data = document.FindMember("data");
        // The order matters: the value may be touched only once the member is known to exist.
        readTime = data != document.MemberEnd() && onHttpRequestSucceed(data->value);
    }
    if (readTime) return;
    // A login page of a hotel's network, a proxy's notice: answered, but not by the time service.
    // That is no working network; the player must get the error and its buttons.
    engine::log("Vantor the time probe's answer holds no time");
    m_IsFirstDownError = false;
    report(m_downErrorCallback, 0, std::string());
}

bool HttpManager::onHttpRequestSucceed(const rapidjson::Value& data)
{
    // FindMember may only be asked of an object, so the type is tested first.
    if (!data.IsObject()) return false;
    const auto stamp = data.FindMember("t");
    if (stamp == data.MemberEnd() || !stamp->value.IsString()) return false;
    // Keeps the first ten characters, so a stamp in milliseconds is cut to seconds:
    // "1700000000123" becomes "1700000000".
    const std::string digits(stamp->value.GetString(), std::min<size_t>(stamp->value.GetStringLength(), 10));
    // atoi would turn text without digits into 0, which would pass for a time; anything but plain
    // digits is refused here.
    if (digits.empty() || digits.find_first_not_of("0123456789") != std::string::npos) return false;
    // 1700000000 becomes 1700028800.
    const int64_t seconds = std::atoi(digits.c_str()) + kTimeZoneShift;
    // Taken out first: the retry it starts may install the next one.
    UnixCheckCallback callback = std::move(m_unixCheckCallback);
    // A moved-from std::function is not guaranteed to be empty; clearing it makes sure the
    // callback runs once only. This has to come before the call, or it would wipe the callback a
    // retry has just installed.
    m_unixCheckCallback = nullptr;
    if (callback) callback(seconds);
    return true;
}

} // namespace melodrift
