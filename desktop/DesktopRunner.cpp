// Headless runs step 1/60 s per frame as fast as the machine goes and draw only for screenshots;
// window runs follow the real time between frames.
#include "desktop/DesktopRunner.h"

#include "desktop/DataPaths.h"
#include "desktop/DesktopJavaHost.h"
#include "desktop/KeyNames.h"
#include "engine/audio/AudioEngine.h"
#include "engine/base/Log.h"
#include "engine/net/CurlWorker.h"
#include "engine/platform/Application.h"
#include "engine/platform/Clock.h"
#include "engine/platform/Device.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/Preferences.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/ui/FocusNavigator.h"
#include "game/app/AppDelegate.h"
#include "game/core/Navigation.h"
#include "game/download/HttpManager.h"

#include <SDL.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <thread>

namespace desktop {

namespace {

constexpr const char* kPreferencesFile = "preferences.json";

double wallClockNow() { return std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch()).count(); }

// Automation's way to any screen, built with the arguments a screen takes when none are given.
bool openScene(const std::string& sceneClass)
{
    // Destinations are numbered from 0; the first number without a scene name ends them.
    for (int i = 0;; ++i) {
        const auto to = static_cast<melodrift::Destination>(i);
        const std::string name = melodrift::destinationSceneName(to);
        if (name.empty()) return false;
        if (sceneClass == name) return melodrift::Navigation::getInstance().replaceScene(to);
    }
}

} // namespace

DesktopRunner::DesktopRunner(CommandLine options)
    : m_options(std::move(options)), m_input({[this] { m_quit = true; }, [this](bool background) { setBackground(background); },
                                              [](engine::Size size) { engine::Director::getInstance().fitFrameSize(size); }}),
      m_pads(m_options.headless)
{
}

DesktopRunner::~DesktopRunner()
{
    if (!m_ready) return;
    engine::FocusNavigator::getInstance().detach();
    engine::Director::getInstance().reset();
    engine::AudioEngine::getInstance().stopAll();
    engine::AudioEngine::getInstance().useVirtualSink();
    engine::Renderer::getInstance().shutdown();
    engine::Renderer::getInstance().setDrawingEnabled(true);
    engine::Clock::getInstance().useReal();
    engine::FileUtils::getInstance().setSearchPaths(m_savedSearchPaths);
    engine::FileUtils::getInstance().setWritablePath(m_savedWritablePath);
    if (!m_savedPreferencesPath.empty()) engine::Preferences::getInstance().open(m_savedPreferencesPath);
    engine::Log::openFile("");
    melodrift::JavaBridge::setInstance(nullptr);
}

std::optional<int> DesktopRunner::setUp()
{
    // The script is checked before anything else happens.
    if (!m_options.scriptFile.empty()) {
        std::ifstream in(m_options.scriptFile, std::ios::binary);
        if (!in) {
            std::fprintf(stderr, "melodrift: cannot read the script %s\n", m_options.scriptFile.c_str());
            return 2;
        }
        std::stringstream text;
        text << in.rdbuf();
        ParsedScript parsed = parseScript(text.str());
        if (parsed.errorLine) {
            std::fprintf(stderr, "melodrift: %s:%d: %s\n", m_options.scriptFile.c_str(), parsed.errorLine, parsed.error.c_str());
            return 2;
        }
        m_script = std::make_unique<ScriptRunner>(
            std::move(parsed.commands), m_options.scriptFile,
            ScriptRunner::Hooks{[this](const std::string& name, bool pressed) {
                                    if (const auto code = keyCodeForName(name)) m_input.key(*code, pressed);
                                },
                                [this](const std::string& name, bool pressed) {
                                    if (!m_pads.pressVirtual(name, pressed))
                                        engine::logWarning("pad %s: no virtual gamepad", name.c_str());
                                },
                                [this](double seconds) { backgroundFor(seconds); }, openScene});
    }

    if (!m_options.replayFile.empty()) {
        m_replay = std::make_unique<ReplayPlayer>();
        if (!m_replay->load(m_options.replayFile)) return 1;
        // The field is laid out on the recorded design size.
        m_options.width = static_cast<int>(m_replay->getReplay().designWidth + 0.5f);
        m_options.height = static_cast<int>(m_replay->getReplay().designHeight + 0.5f);
        m_options.playSong = m_replay->getReplay().songIdx;
    }

    engine::FileUtils& files = engine::FileUtils::getInstance();
    const std::string writable = writableFolder(m_options.dataDir, [](const char* name) { return std::getenv(name); });
    if (writable.empty() || !files.createDirectory(writable)) {
        std::fprintf(stderr, "melodrift: no writable folder (%s); set MELODRIFT_DATA or --data-dir\n",
                     writable.empty() ? "HOME is not set" : writable.c_str());
        return 1;
    }
    const std::string folder = writable.back() == '/' ? writable : writable + "/";
    if (!m_folderLock.take(folder)) {
        std::fprintf(stderr,
                     "melodrift: another copy of the game is using the data folder %s; close it or choose another "
                     "folder with --data-dir\n",
                     writable.c_str());
        return kFolderInUseStatus;
    }
    m_savedSearchPaths = files.getSearchPaths();
    m_savedWritablePath = files.getWritablePath();
    m_ready = true;
    files.setWritablePath(writable);
    engine::Log::openFile(files.getWritablePath() + "melodrift.log");
    // Before anything reads a preference: the store lives beside the database.
    m_savedPreferencesPath = engine::Preferences::getInstance().getFilePath();
    engine::Preferences::getInstance().open(files.getWritablePath() + kPreferencesFile);
    const std::string content = contentFolder(m_options.contentDir, executablePath());
    if (!files.isDirectoryExist(content)) engine::logWarning("Content folder %s not found", content.c_str());
    files.addSearchPath(content, true);
    if (!m_options.lang.empty()) engine::Device::getInstance().setLocale(m_options.lang);
    melodrift::HttpManager& http = melodrift::HttpManager::getInstance();
    if (!m_options.contentUrl.empty()) http.setContentBaseUrl(m_options.contentUrl);
    if (!m_options.timeUrl.empty()) http.setTimeStampUrl(m_options.timeUrl);
    melodrift::AppDelegate::setLaunchSongIdx(m_options.playSong);
    if (m_options.autoplay) m_autoplayer.attach();
    if (!m_options.autoplayKeys.empty()) {
        std::vector<engine::KeyCode> keys;
        for (const std::string& name : m_options.autoplayKeys)
            keys.push_back(keyCodeForName(name).value_or(engine::KeyCode::Unknown));
        m_autoplayer.setColumnPresser([this, keys](int column, bool pressed, double stamp) {
            m_input.key(keys[static_cast<size_t>(column)], pressed, stamp);
        });
    }
    if (m_options.autoplayPad) {
        // The face buttons where they sit, left to right.
        m_autoplayer.setColumnPresser([this](int column, bool pressed, double) {
            static constexpr const char* kFaceButtons[] = {"x", "a", "y", "b"};
            m_pads.pressVirtual(kFaceButtons[column], pressed);
        });
    }
    if (m_replay) m_replay->attach();

    engine::Director& director = engine::Director::getInstance();
    engine::Clock& clock = engine::Clock::getInstance();
    if (m_options.headless || m_options.now) {
        // A window's frames follow real time, and so do its input and audio stamps.
        clock.useVirtual(m_options.now ? *m_options.now : wallClockNow(), m_options.headless);
        director.addFrameListener([](float dt) { engine::Clock::getInstance().advance(dt); });
    }

    // Nor do they start a browser.
    engine::Device::getInstance().setOpensUrls(!m_options.headless);

    // Headless runs hear nothing: the mixer moves with the frames. So does a window's when the
    // sound device cannot open (the audio engine has said so).
    engine::AudioEngine& audio = engine::AudioEngine::getInstance();
    if (m_options.headless) audio.useVirtualSink();
    else audio.useDeviceSink();
    if (!audio.isUsingDevice()) director.addFrameListener([](float dt) { engine::AudioEngine::getInstance().advance(dt); });

    const std::string backend = m_options.noRender ? "none" : m_options.headless ? "offscreen" : "window";
    // A window opens as it was left, unless the command line says how big.
    if (backend == "window") m_window.load(files.getWritablePath());
    if (const auto& last = m_window.getRemembered(); last && !m_options.sizeGiven) {
        m_options.width = last->width;
        m_options.height = last->height;
    }
    const engine::Size size(static_cast<float>(m_options.width), static_cast<float>(m_options.height));
    engine::Renderer& renderer = engine::Renderer::getInstance();
    if (!renderer.start(backend, size, "Melodrift")) {
        std::fprintf(stderr, "melodrift: cannot start the %s renderer (see the log)\n", backend.c_str());
        return 1;
    }
    renderer.setDrawingEnabled(!m_options.headless);
    engine::Size frameSize = size;
    if (SDL_Window* window = renderer.getWindow()) {
        m_window.restore(window, m_options.sizeGiven);
        int w = 0, h = 0;
        SDL_GetWindowSize(window, &w, &h);
        frameSize = {static_cast<float>(w), static_cast<float>(h)};
    }
    director.setFrameSize(frameSize);
    // A headless run plugs in only the virtual pad its script asks for.
    if (!m_options.headless) m_pads.start();
    engine::FocusNavigator::getInstance().attach();
    // The game reaches its Java half through the desktop host, which starts by itself as a
    // phone's SDKs do: its first reports come with the first frames.
    auto host = std::make_unique<DesktopJavaHost>(
        DesktopJavaHost::settingsFromEnvironment(m_options.ads, m_options.headless, m_options.notch, files.getWritablePath()));
    host->start();
    melodrift::JavaBridge::setInstance(std::move(host));
    engine::log("Melodrift %s: writable folder %s, content %s", m_options.headless ? "headless" : backend.c_str(),
                writable.c_str(), content.c_str());
    return std::nullopt;
}

bool DesktopRunner::launch()
{
    if (engine::Application* app = engine::Application::getInstance()) return app->applicationDidFinishLaunching();
    engine::Director::getInstance().runWithScene(engine::Scene::create());
    return true;
}

void DesktopRunner::setBackground(bool background)
{
    if (background == m_background) return;
    m_background = background;
    engine::log("Application %s", background ? "entered the background" : "returned to the foreground");
    engine::Application* app = engine::Application::getInstance();
    if (!app) return;
    if (background) app->applicationDidEnterBackground();
    else app->applicationWillEnterForeground();
}

void DesktopRunner::backgroundFor(double seconds)
{
    setBackground(true);
    engine::Clock& clock = engine::Clock::getInstance();
    if (clock.isVirtual()) clock.advance(seconds);
    else SDL_Delay(static_cast<Uint32>(seconds * 1000.0));
    setBackground(false);
}

void DesktopRunner::handleEvent(const SDL_Event& event)
{
    if (m_window.handle(event) || m_pads.handle(event)) return;
    m_input.handle(event);
}

void DesktopRunner::frame(float dt)
{
    // The script starts once the first frame has put the launched scene on stage.
    if (m_script && m_framesRun > 0 && m_script->getState() == ScriptRunner::State::Running) {
        m_script->beforeFrame(dt);
        switch (m_script->getState()) {
        case ScriptRunner::State::Running: break;
        case ScriptRunner::State::Failed: m_quit = true; return;
        // A window stays open after its script unless the script said quit.
        case ScriptRunner::State::Finished:
            if (m_options.headless || m_script->quitRequested()) {
                m_quit = true;
                return;
            }
            break;
        }
    }
    engine::Director::getInstance().mainLoop(dt);
    ++m_framesRun;
    if (m_replay && m_replay->done()) m_quit = true;
}

void DesktopRunner::keepPaceWithTheNetwork(Uint64& last, double frequency) const
{
    // Transfers run in real time: while one is under way a headless frame takes at least its
    // own length, so "wait-scene GameScene 60" after a download means a minute of network.
    Uint64 now = SDL_GetPerformanceCounter();
    if (engine::CurlJob::liveCount() > 0) {
        const double elapsed = static_cast<double>(now - last) / frequency;
        if (elapsed < kHeadlessFrameTime)
            std::this_thread::sleep_for(std::chrono::duration<double>(kHeadlessFrameTime - elapsed));
        now = SDL_GetPerformanceCounter();
    }
    last = now;
}

int DesktopRunner::run()
{
    const double frequency = static_cast<double>(SDL_GetPerformanceFrequency());
    Uint64 last = SDL_GetPerformanceCounter();
    while (!m_quit) {
        float dt = kHeadlessFrameTime;
        if (!m_options.headless) {
            for (SDL_Event event; SDL_PollEvent(&event);) handleEvent(event);
            Uint64 now = SDL_GetPerformanceCounter();
            // Without vsync (software drawing, no rendering, a minimised window) keep to about
            // 120 frames a second instead of spinning, and take the events as they come
            // meanwhile: each is stamped when it is handled, so waiting for the frame would
            // make a tap late.
            const double least = m_background ? 0.016 : 1.0 / 120.0;
            while (static_cast<double>(now - last) / frequency < least) {
                SDL_Event event;
                if (SDL_WaitEventTimeout(&event, 1)) handleEvent(event);
                now = SDL_GetPerformanceCounter();
            }
            // Never cut: the sound device plays on through a long frame (a debugger stop, a dragged
            // window), and a song's field must move just as far to stay with its music.
            dt = static_cast<float>(static_cast<double>(now - last) / frequency);
            last = now;
        } else {
            keepPaceWithTheNetwork(last, frequency);
        }
        frame(dt);
        m_window.saveIfChanged();
    }
    m_window.saveIfChanged(true);
    if (m_script && m_script->getState() == ScriptRunner::State::Failed) {
        std::fprintf(stderr, "melodrift: %s\n", m_script->getFailure().c_str());
        engine::logError("%s", m_script->getFailure().c_str());
        return 1;
    }
    if (m_replay) return m_replay->report();
    return 0;
}

int runDesktop(const CommandLine& options)
{
    DesktopRunner runner(options);
    if (const auto failed = runner.setUp()) return *failed;
    if (!runner.launch()) {
        std::fprintf(stderr, "melodrift: the game did not launch (see the log)\n");
        return 1;
    }
    return runner.run();
}

} // namespace desktop
