// Input commands let one frame pass after queuing their events, so the next line sees their
// effect; waits count the clock time of the frames they let pass.
#include "desktop/ScriptRunner.h"

#include "desktop/InputTranslator.h"
#include "desktop/NodeInspector.h"
#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Director.h"
#include "engine/scene/Node.h"
#include "engine/ui/TouchCover.h"

#include <filesystem>

namespace desktop {

using Kind = ScriptCommand::Kind;
using engine::TouchPhase;

namespace {

// A frame's dt in float leaves crumbs: 60 frames of 1/60 must make one second.
constexpr double kTimeSlack = 1e-4;
// A screenshot needs one drawn frame; more than this means drawing is stopped.
constexpr int kScreenshotFrames = 5;

// The middle of the node's world box, which is where tap and hold commands aim their touches.
engine::Vec2 centreOf(const engine::Node& node)
{
    const engine::Rect box = engine::worldBox(&node);
    return {box.getMidX(), box.getMidY()};
}

std::string runningSceneClass()
{
    const engine::Scene* scene = engine::Director::getInstance().getRunningScene();
    return scene ? scene->getClassName() : std::string("(none)");
}

// A bare name such as "shot.png" has an empty parent path and needs no folder, so it succeeds
// without touching the disk.
bool prepareFolderFor(const std::string& file)
{
    const std::filesystem::path parent = std::filesystem::path(file).parent_path();
    return parent.empty() || engine::FileUtils::getInstance().createDirectory(parent.string());
}

} // namespace

// Shared between the runner and the renderer's callback. The callback holds its own reference, so
// an answer that comes after the runner has let go still writes into live memory.
struct ScriptRunner::Screenshot {
    bool done = false;
    bool written = false;
    int framesWaited = 0;
};

ScriptRunner::ScriptRunner(std::vector<ScriptCommand> commands, std::string scriptName, Hooks hooks)
    : m_commands(std::move(commands)), m_scriptName(std::move(scriptName)), m_hooks(std::move(hooks))
{
}

ScriptRunner::~ScriptRunner() = default;

// Runs commands until one holds, fails or ends the script, so several commands that take no time
// can pass before a single frame. Each command goes through start() once and then through step()
// on this and each later call until it is done. For example, an expect followed by a tap both run
// in one call; the tap then holds that frame, and the command after it starts on the next call.
void ScriptRunner::beforeFrame(float dt)
{
    while (m_state == State::Running) {
        if (m_index >= m_commands.size()) {
            m_state = State::Finished;
            return;
        }
        const ScriptCommand& c = m_commands[m_index];
        Step result = Step::Done;
        // m_started keeps start() from running again while the command is held, which would queue
        // its touches twice or reset its clock. The settle count is cleared first, since start()
        // may set it.
        if (!m_started) {
            m_started = true;
            m_settleFrames = 0;
            result = start(c);
        }
        // Called in the same pass as start(), so a wait already charges the frame about to run,
        // and a wait of zero seconds takes no frame at all.
        if (result == Step::Done) result = step(c, dt);
        // A command that queued input is done but still gives up one frame: the count goes from 1
        // to 0 and the script holds. On the next call step() reports Done again, the count is 0
        // and the script moves on.
        if (result == Step::Done && m_settleFrames > 0) {
            --m_settleFrames;
            result = Step::Hold;
        }
        if (result == Step::Hold) return;
        if (result == Step::Fail) {
            // m_reason was set by fail(). The script name, line number and source text are put in
            // front here, so the commands give only the reason itself.
            m_failure = m_scriptName + ":" + std::to_string(c.line) + ": " + c.source + ": " + m_reason;
            m_state = State::Failed;
            return;
        }
        // Quit sets the state to Finished inside start() and still returns Done. Leaving here
        // keeps the lines after it from running.
        if (m_state != State::Running) return;
        ++m_index;
        m_started = false;
    }
}

// Returns Fail so that a command can record its reason and leave in one statement; beforeFrame()
// then builds the full message and stops the script.
ScriptRunner::Step ScriptRunner::fail(const std::string& reason)
{
    m_reason = reason;
    return Step::Fail;
}

// Both ends of the touch are queued before the same frame, at the same point and with the mouse's
// touch id. The settle frame lets the game take them in before the next command looks at the
// result.
void ScriptRunner::tap(engine::Vec2 point)
{
    InputTranslator::pushTouch(TouchPhase::Began, InputTranslator::kMouseTouchId, point);
    InputTranslator::pushTouch(TouchPhase::Ended, InputTranslator::kMouseTouchId, point);
    m_settleFrames = 1;
}

// The part of a command that happens once: it queues input, checks an expectation or sets the
// counters that step() then runs down. Done here means only that step() may go on, not that the
// command is over.
ScriptRunner::Step ScriptRunner::start(const ScriptCommand& c)
{
    switch (c.kind) {
    case Kind::Wait:
    case Kind::WaitNode:
    case Kind::WaitScene: m_remaining = c.seconds; return Step::Done;
    case Kind::Frames: m_framesLeft = c.frames; return Step::Done;
    case Kind::Tap: tap(c.point); return Step::Done;
    case Kind::Press:
    case Kind::Move:
    case Kind::Release:
        // The touch id comes from the script, so several fingers can be down at once. A press
        // stays down across the following commands until a release with the same id.
        InputTranslator::pushTouch(c.kind == Kind::Press  ? TouchPhase::Began
                                   : c.kind == Kind::Move ? TouchPhase::Moved
                                                          : TouchPhase::Ended,
                                   c.touchId, c.point);
        m_settleFrames = 1;
        return Step::Done;
    case Kind::Wheel:
        InputTranslator::pushScroll(c.point, c.notches);
        m_settleFrames = 1;
        return Step::Done;
    case Kind::TapNode:
    case Kind::HoldNode: {
        // Looked up once, when the command starts. A node that is not shown yet fails at once, so
        // a script that expects it later needs a wait for the node first.
        const engine::Node* node = findNode(c.name, true);
        if (!node) return fail("no shown node called \"" + c.name + "\"");
        if (c.kind == Kind::TapNode) {
            tap(centreOf(*node));
            return Step::Done;
        }
        // The point is remembered because the release must land where the press did, even if the
        // node moves or disappears while it is held.
        m_holdPoint = centreOf(*node);
        m_remaining = c.seconds;
        m_released = false;
        InputTranslator::pushTouch(TouchPhase::Began, InputTranslator::kMouseTouchId, m_holdPoint);
        return Step::Done;
    }
    case Kind::ExpectScene:
        if (runningSceneClass() != c.name) return fail("the running scene is " + runningSceneClass());
        return Step::Done;
    case Kind::ExpectNode: {
        // Expecting a node to be hidden is met both by a node that exists but is not shown and by
        // one that does not exist.
        const bool shown = findNode(c.name, true) != nullptr;
        if (shown != c.visible) return fail(shown ? "it is shown" : "no node of that name is shown");
        return Step::Done;
    }
    case Kind::ExpectText: {
        // A shown node wins over a hidden one of the same name; the second search lets the text of
        // a hidden node be checked too.
        const engine::Node* node = findNode(c.name, true);
        if (!node) node = findNode(c.name, false);
        if (!node) return fail("no node called \"" + c.name + "\"");
        const std::string text = node->getAutomationText();
        if (text != c.text) return fail("its text is \"" + text + "\"");
        return Step::Done;
    }
    case Kind::Key:
        // Press and release both go out before the same frame. Without a hook the command does
        // nothing and still passes, unlike open, which fails without one.
        if (m_hooks.key) {
            m_hooks.key(c.name, true);
            m_hooks.key(c.name, false);
        }
        m_settleFrames = 1;
        return Step::Done;
    case Kind::Pad:
        if (m_hooks.pad) {
            m_hooks.pad(c.name, true);
            // Plugging the pad in or out is a single event, so these two names get no release call
            // after them.
            if (c.name != "connect" && c.name != "disconnect") m_hooks.pad(c.name, false);
        }
        m_settleFrames = 1;
        return Step::Done;
    case Kind::Background:
        if (m_hooks.background) m_hooks.background(c.seconds);
        return Step::Done;
    case Kind::Open:
        // A missing hook and a refusal by the hook end the same way; the first test also keeps an
        // empty function from being called.
        if (!m_hooks.open || !m_hooks.open(c.name)) return fail("the game has no scene " + c.name + " to open");
        m_settleFrames = 1;
        return Step::Done;
    case Kind::Screenshot: {
        if (!prepareFolderFor(c.name)) return fail("cannot create the folder for it");
        engine::Renderer& renderer = engine::Renderer::getInstance();
        // Without a rendering backend the command warns and passes, so the same script can run
        // headless. m_screenshot stays null, which step() takes as nothing to wait for.
        if (renderer.getBackendName() == "none") {
            engine::logWarning("%s:%d: no screenshot without rendering", m_scriptName.c_str(), c.line);
            return Step::Done;
        }
        auto shot = std::make_shared<Screenshot>();
        m_screenshot = shot;
        renderer.requestScreenshot(c.name, [shot](bool written) {
            shot->done = true;
            shot->written = written;
        });
        return Step::Done;
    }
    case Kind::DumpTree:
        // The folder is made first, and a failure there skips the write. The tree is dumped as it
        // stands before the coming frame.
        if (!prepareFolderFor(c.name) || !engine::FileUtils::getInstance().writeStringToFile(dumpTreeJson(), c.name)) {
            return fail("cannot write it");
        }
        return Step::Done;
    case Kind::Quit:
        m_state = State::Finished;
        m_quitRequested = true;
        return Step::Done;
    }
    return Step::Done;
}

// The part of a command that can last: called before each frame while the command is current. Hold
// lets the frame pass and keeps the command; time is counted by taking off the dt of the frame
// being let through.
ScriptRunner::Step ScriptRunner::step(const ScriptCommand& c, float dt)
{
    switch (c.kind) {
    case Kind::Wait:
        // Tested before subtracting, so a wait of 1 second at a dt of 0.25 holds four frames and
        // is done on the fifth call, which goes straight on to the next command.
        if (m_remaining <= kTimeSlack) return Step::Done;
        m_remaining -= dt;
        return Step::Hold;
    case Kind::Frames:
        if (m_framesLeft <= 0) return Step::Done;
        --m_framesLeft;
        return Step::Hold;
    case Kind::HoldNode:
        if (m_remaining > kTimeSlack) {
            m_remaining -= dt;
            return Step::Hold;
        }
        // Once the time is up the release is queued and one more frame passes, so the game has
        // seen the touch end before the next command. m_released keeps the release from being sent
        // twice.
        if (!m_released) {
            m_released = true;
            InputTranslator::pushTouch(TouchPhase::Ended, InputTranslator::kMouseTouchId, m_holdPoint);
            return Step::Hold;
        }
        return Step::Done;
    case Kind::WaitNode:
    case Kind::WaitScene: {
        const bool there = c.kind == Kind::WaitNode ? findNode(c.name, true) != nullptr : runningSceneClass() == c.name;
        // Presence is checked before the time limit, so a node or scene that turns up on the very
        // last frame still counts, and a limit of zero works as a plain check.
        if (there) return Step::Done;
        if (m_remaining <= kTimeSlack) {
            return fail(c.kind == Kind::WaitNode ? "not shown in time"
                                                 : "not running in time (the running scene is " + runningSceneClass() + ")");
        }
        m_remaining -= dt;
        return Step::Hold;
    }
    case Kind::Screenshot:
        if (!m_screenshot) return Step::Done;
        if (m_screenshot->done) {
            const bool written = m_screenshot->written;
            m_screenshot.reset();
            return written ? Step::Done : fail("cannot write it");
        }
        // The first call counts 1 before any frame has passed, so the sixth call fails, after five
        // frames without an answer.
        if (++m_screenshot->framesWaited > kScreenshotFrames) return fail("no frame was drawn for it");
        return Step::Hold;
    default: return Step::Done;
    }
}

} // namespace desktop
