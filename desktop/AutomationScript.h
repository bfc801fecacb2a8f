// The automation script language: one command a line, read and checked whole before anything
// runs, so a typo on line 40 never leaves a half-played run behind.
#pragma once

#include "engine/base/Geometry.h"

#include <string>
#include <vector>

namespace desktop {

struct ScriptCommand {
    enum class Kind {
        Wait,
        Frames,
        Tap,
        Press,
        Move,
        Release,
        Wheel,
        TapNode,
        HoldNode,
        WaitNode,
        WaitScene,
        ExpectScene,
        ExpectNode,
        ExpectText,
        Key,
        Pad,
        Background,
        Open,
        Screenshot,
        DumpTree,
        Quit
    };

    Kind kind = Kind::Quit;
    int line = 0;
    std::string source;   // the line as written, for messages
    double seconds = 0.0; // wait, hold-node, background; the timeout of wait-node / wait-scene
    int frames = 0;
    engine::Vec2 point; // design coordinates
    int touchId = 0;
    float notches = 0.f; // wheel
    std::string name;    // node name, scene class, key name or file
    std::string text;    // expect-text
    bool visible = true; // expect-node
};

struct ParsedScript {
    std::vector<ScriptCommand> commands;
    int errorLine = 0; // 1-based; 0 when the script is good
    std::string error;
};

// wait-node and wait-scene give up after this much clock time unless told otherwise.
constexpr double kDefaultWaitTimeout = 10.0;

ParsedScript parseScript(const std::string& text);

} // namespace desktop
