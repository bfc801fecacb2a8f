// File downloads on a worker thread: each task writes to its storage path plus a temporary
// suffix and is renamed into place only when the whole 2xx body has arrived.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace engine {

class CurlWorker;

struct DownloaderSettings {
    int tasksAtATime = 6;
    // Seconds allowed for connecting, and for a stall (no byte at all) once connected; a slow
    // but steady transfer may take as long as it needs. 0 means no limit.
    int timeoutSeconds = 45;
    std::string tempFileSuffix = ".tmp";
    // A body larger than this is refused (announced or as it arrives); 0 means no limit.
    std::int64_t maxBytes = 0;
    // Run on the main thread on the complete temporary file before it is renamed into place:
    // an empty answer accepts it, any other text refuses it (the file is removed and the task
    // fails with Refused and that text).
    std::function<std::string(const std::string& temporaryPath)> checkBeforeRename;
};

struct DownloadTask {
    std::string identifier;
    std::string requestURL;
    std::string storagePath;
};

// The error code of a failed task; the internal code refines it as noted.
enum class DownloadError : int {
    FileOperation = 1, // folder, temporary file or rename failed; internal: errno
    Network = 2,       // no complete answer (refused, timed out, cut short); internal: curl's code
    HttpStatus = 3,    // the server answered with a status other than 2xx; internal: the status
    Incomplete = 4,    // fewer bytes than the announced length; internal: bytes received
    TooLarge = 5,      // the body is over maxBytes; internal: bytes announced or received
    Refused = 6,       // checkBeforeRename turned the file down
};

class Downloader {
public:
    using ProgressCallback = std::function<void(const DownloadTask& task, std::int64_t bytesReceived,
                                                std::int64_t totalBytesReceived, std::int64_t totalBytesExpected)>;
    using SuccessCallback = std::function<void(const DownloadTask& task)>;
    using ErrorCallback =
        std::function<void(const DownloadTask& task, int errorCode, int errorCodeInternal, const std::string& errorStr)>;

    explicit Downloader(DownloaderSettings settings = {});
    // Cancels every task and removes their temporary files; no callback runs afterwards.
    ~Downloader();
    Downloader(const Downloader&) = delete;
    Downloader& operator=(const Downloader&) = delete;

    const DownloaderSettings& getSettings() const { return m_settings; }

    // All callbacks run on the main thread. Progress gives the bytes since the last report, the
    // total so far and the announced total (0 when the server does not say).
    void setOnTaskProgress(ProgressCallback callback);
    void setOnFileTaskSuccess(SuccessCallback callback);
    void setOnTaskError(ErrorCallback callback);

    // Main thread only. Missing folders of the storage path are created. A task for a storage
    // path that is still downloading replaces that one, which then reports nothing.
    void createDownloadFileTask(const std::string& url, const std::string& storagePath, const std::string& identifier = "");

    // Main-thread state shared with events already queued; public for the transfer jobs.
    struct State;

private:
    DownloaderSettings m_settings;
    std::shared_ptr<State> m_state;
    std::unique_ptr<CurlWorker> m_worker;
};

} // namespace engine
