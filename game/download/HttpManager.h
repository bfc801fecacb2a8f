// Song files from the content server, one download at a time, with a connectivity probe on the
// first failure of a session that tells a failing server from a missing network.
#pragma once

#include "engine/base/Ref.h"
#include "engine/net/HttpClient.h"

#include <rapidjson/document.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace engine {
class Downloader;
struct DownloadTask;
} // namespace engine

namespace melodrift {

// What a queued download is; a whole song is only the download screen's mode.
enum DownFileType : int { DownFileSong = 1, DownFileMusic = 2, DownFileTile = 3 };

struct DownFileData {
    std::string url;
    std::string storagePath;
    std::string identifier;
    DownFileType fileType = DownFileSong;
};

// What a download must pass to be kept: a largest size (0: any) and a check of the whole file
// before it takes its name (empty answer: kept). The check may run after the screen that asked
// is gone: it holds copies, never the screen.
struct DownCheck {
    int64_t maxBytes = 0;
    std::function<std::string(const std::string& path)> check;
};

class HttpManager : public engine::Ref {
public:
    using DownProgressCallback = std::function<void(int percent)>;
    using DownCompleteCallback = std::function<void(const std::string& storagePath)>;
    using DownErrorCallback = std::function<void(int code, const std::string& message)>;
    using UnixCheckCallback = std::function<void(int64_t seconds)>;

    // While the server does not say how big a file is, the percent creeps towards 99 and is at
    // half way after this many bytes.
    static constexpr int64_t kUnknownSizeHalfway = 512 * 1024;
    static constexpr int kDownloadTimeout = 5;
    static constexpr int kRequestTimeout = 5;

    static HttpManager& getInstance();
    void init();

    // An empty callback disables that report.
    void setDownProgressCallback(DownProgressCallback callback) { m_downProgressCallback = std::move(callback); }
    void setDownCompleteCallback(DownCompleteCallback callback) { m_downCompleteCallback = std::move(callback); }
    void setDownErrorCallback(DownErrorCallback callback) { m_downErrorCallback = std::move(callback); }
    // Called at most once, by the next probe that reads a time.
    void setUnixCheckCallback(UnixCheckCallback callback) { m_unixCheckCallback = std::move(callback); }

    bool getIsFirstDownError() const { return m_IsFirstDownError; }
    void setIsFirstDownError(bool value) { m_IsFirstDownError = value; }

    // The base ends with "/"; one is added when missing. Defaults come from the build.
    const std::string& getContentBaseUrl() const { return m_contentBaseUrl; }
    void setContentBaseUrl(const std::string& url);
    const std::string& getTimeStampUrl() const { return m_timeStampUrl; }
    void setTimeStampUrl(const std::string& url) { m_timeStampUrl = url; }

    // Replaces any earlier download, which then reports nothing. A file refused by its check
    // fails like any other download.
    void downloadFile(const DownFileData& item, DownCheck check = {});
    // type 0 GET, 1 POST; the answer goes to the time probe's handler. Connecting and the whole
    // answer are each bounded by kRequestTimeout seconds.
    void createHttpRequest(const std::string& url, int type);

    // Whole percent of a transfer; an unknown total (0) gives the creeping percent above.
    static int progressPercent(int64_t totalReceived, int64_t totalExpected);

private:
    HttpManager();

    void onTaskProgress(int64_t totalReceived, int64_t totalExpected);
    void onFileTaskSuccess(const engine::DownloadTask& task);
    void onTaskError(int errorCode, int errorCodeInternal, const std::string& errorStr);
    void onHttpRequestCallback(const engine::HttpResponse& response);
    // False when data holds no time.
    bool onHttpRequestSucceed(const rapidjson::Value& data);

    std::string m_token;
    std::string m_domainName;
    std::string m_contentBaseUrl;
    std::string m_timeStampUrl;
    DownProgressCallback m_downProgressCallback;
    DownCompleteCallback m_downCompleteCallback;
    DownErrorCallback m_downErrorCallback;
    UnixCheckCallback m_unixCheckCallback;
    bool m_IsFirstDownError = true;
    std::shared_ptr<engine::Downloader> m_downloader;
    // The download screen waits on the probe with its buttons hidden: it gets its own short limits.
    engine::HttpClient m_httpClient;
};

} // namespace melodrift
