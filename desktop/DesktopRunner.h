// The desktop program: folders, log, clock, renderer and Director set up from the command line,
// then the frame loop, in a window in real time or headless on the virtual clock.
#pragma once

#include "desktop/Autoplayer.h"
#include "desktop/CommandLine.h"
#include "desktop/DataFolderLock.h"
#include "desktop/InputTranslator.h"
#include "desktop/PadInput.h"
#include "desktop/ReplayPlayer.h"
#include "desktop/ScriptRunner.h"
#include "desktop/WindowKeeper.h"

#include <SDL_events.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace desktop {

class DesktopRunner {
public:
    static constexpr float kHeadlessFrameTime = 1.f / 60.f;
    // The exit status when another copy holds the data folder.
    static constexpr int kFolderInUseStatus = 3;

    explicit DesktopRunner(CommandLine options);
    // Puts back what setUp changed (search paths, clock, renderer, stage), so a test can run
    // several in one process.
    ~DesktopRunner();
    DesktopRunner(const DesktopRunner&) = delete;
    DesktopRunner& operator=(const DesktopRunner&) = delete;

    // Reads and checks the script first, then prepares everything else. An exit status when the
    // program must stop (2: bad script, 1: no window or no writable folder, 3: another copy uses
    // the data folder), nothing when ready.
    std::optional<int> setUp();
    // The game's application if it has made one, else a plain engine scene; false when the
    // application refuses to launch.
    bool launch();
    // Runs frames until the script ends, `quit`, or the window closes; the exit status.
    int run();

    // The app leaves (true) or re-enters (false) the foreground; repeats are ignored.
    void setBackground(bool background);

private:
    void frame(float dt);
    // Headless: waits out the rest of a frame's length while network transfers run.
    void keepPaceWithTheNetwork(std::uint64_t& last, double frequency) const;
    void backgroundFor(double seconds);
    // One window event, to the pads or the window's input.
    void handleEvent(const SDL_Event& event);

    CommandLine m_options;
    DataFolderLock m_folderLock;
    InputTranslator m_input;
    PadInput m_pads;
    WindowKeeper m_window;
    std::unique_ptr<ScriptRunner> m_script;
    Autoplayer m_autoplayer;
    std::unique_ptr<ReplayPlayer> m_replay;
    std::vector<std::string> m_savedSearchPaths;
    std::string m_savedWritablePath;
    std::string m_savedPreferencesPath;
    unsigned m_framesRun = 0;
    bool m_ready = false;
    bool m_quit = false;
    bool m_background = false;
};

// What main() does: set up, launch, run; the exit status.
int runDesktop(const CommandLine& options);

} // namespace desktop
