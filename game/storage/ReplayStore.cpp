// Runs are numbered in the order they were saved; the number comes from the files already there,
// so the game needs no counter of its own.
#include "game/storage/ReplayStore.h"

#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace melodrift {

namespace {

// The number of a "run-NNNNNN.mdr" name, or 0 for any other file.
int runNumber(const std::string& name)
{
    int number = 0;
    char tail[8] = {};
    // "run-000042.mdr" gives 42. A name with more after the extension, such as
    // "run-000042.mdr.tmp", leaves "mdr.tmp" in tail and is refused, and "best-7.mdr" already
    // fails at the prefix.
    if (std::sscanf(name.c_str(), "run-%d.%7s", &number, tail) != 2 || std::string(tail) != "mdr") return 0;
    return number > 0 ? number : 0;
}

} // namespace

std::string ReplayStore::folder() { return engine::FileUtils::getInstance().getWritablePath() + "Replays/"; }

std::string ReplayStore::bestPath(int songId) { return folder() + "best-" + std::to_string(songId) + ".mdr"; }

std::optional<Replay> ReplayStore::load(const std::string& path)
{
    const std::string text = engine::FileUtils::getInstance().getStringFromFile(path);
    // A missing file and an empty one are treated alike.
    if (text.empty()) {
        engine::logWarning("Vantor replay %s cannot be read", path.c_str());
        return std::nullopt;
    }
    std::string error;
    std::optional<Replay> replay = readReplay(text, error);
    if (!replay) engine::logWarning("Vantor replay %s is damaged: %s", path.c_str(), error.c_str());
    return replay;
}

std::string ReplayStore::save(const Replay& replay)
{
    engine::FileUtils& files = engine::FileUtils::getInstance();
    const std::string dir = folder();
    // Without the folder neither the recent run nor the best one is written.
    if (!files.createDirectory(dir)) {
        engine::logError("Vantor cannot make the replay folder %s", dir.c_str());
        return {};
    }
    std::vector<int> runs;
    for (const std::string& name : files.listFiles(dir)) {
        if (const int n = runNumber(name)) runs.push_back(n);
    }
    // Numeric order serves twice: the last entry gives the next number, and the pruning below
    // removes from the front.
    std::sort(runs.begin(), runs.end());
    const int number = runs.empty() ? 1 : runs.back() + 1;
    char name[32];
    std::snprintf(name, sizeof name, "run-%06d.mdr", number);
    const std::string text = writeReplay(replay);
    std::string path = dir + name;
    if (!files.writeStringToFile(text, path)) {
        engine::logError("Vantor cannot write the replay %s", path.c_str());
        // No return here: the pruning and the attempt at the best file still go ahead.
        path.clear();
    } else {
        // The new number is the highest, so appending it keeps the list sorted.
        runs.push_back(number);
    }
    // With 51 runs, i = 0 removes the oldest, then 51 - 1 is no longer above 50 and the loop
    // stops.
    for (size_t i = 0; runs.size() - i > static_cast<size_t>(kRecentRuns); ++i) {
        std::snprintf(name, sizeof name, "run-%06d.mdr", runs[i]);
        files.removeFile(dir + name);
    }
    const std::string best = bestPath(replay.songId);
    // A damaged best file loads as nothing, so the new run replaces it whatever its score.
    const std::optional<Replay> kept = files.isFileExist(best) ? load(best) : std::nullopt;
    // An equal score keeps the earlier run.
    if (!kept || replay.outcome.score > kept->outcome.score) {
        if (!files.writeStringToFile(text, best)) engine::logError("Vantor cannot write the replay %s", best.c_str());
    }
    return path;
}

} // namespace melodrift
