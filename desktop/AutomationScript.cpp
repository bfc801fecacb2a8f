// Tokenising and checking script lines; numbers must be finite and times not negative.
#include "desktop/AutomationScript.h"

#include "desktop/KeyNames.h"
#include "desktop/PadInput.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <map>
#include <sstream>

namespace desktop {

namespace {

using Kind = ScriptCommand::Kind;

// Maps the first word of a line to its kind. The match is exact, so "Tap" is unknown.
const std::map<std::string, Kind>& commandNames()
{
    // Built on the first call and kept until the program ends, so the returned reference stays
    // good.
    static const std::map<std::string, Kind> names = {
        {"wait", Kind::Wait},
        {"frames", Kind::Frames},
        {"tap", Kind::Tap},
        {"press", Kind::Press},
        {"move", Kind::Move},
        {"release", Kind::Release},
        {"wheel", Kind::Wheel},
        {"tap-node", Kind::TapNode},
        {"hold-node", Kind::HoldNode},
        {"wait-node", Kind::WaitNode},
        {"wait-scene", Kind::WaitScene},
        {"expect-scene", Kind::ExpectScene},
        {"expect-node", Kind::ExpectNode},
        {"expect-text", Kind::ExpectText},
        {"key", Kind::Key},
        {"pad", Kind::Pad},
        {"background", Kind::Background},
        {"open", Kind::Open},
        {"screenshot", Kind::Screenshot},
        {"dump-tree", Kind::DumpTree},
        {"quit", Kind::Quit},
    };
    return names;
}

// Accepts a token only when strtod reads it to its end: "1.5" passes and "1.5s" does not. The
// empty token needs its own test, as there the end is reached with nothing read. strtod also
// understands "inf" and "nan" and turns "1e999" into infinity, which isfinite refuses. `out` is
// written even when the answer is false.
bool toNumber(const std::string& token, double& out)
{
    char* end = nullptr;
    out = std::strtod(token.c_str(), &end);
    return !token.empty() && *end == '\0' && std::isfinite(out);
}

// Takes whole numbers from 0 up. from_chars skips no blanks and takes no plus sign, reports a
// value too large for int through `ec`, and leaves `ptr` at the first character it could not use,
// so "12x" fails. "-1" is read but refused by the last test.
bool toCount(const std::string& token, int& out)
{
    const char* end = token.data() + token.size();
    const auto [ptr, ec] = std::from_chars(token.data(), end, out);
    return ec == std::errc() && ptr == end && out >= 0;
}

// Every character the word splitter (>>) also takes for a gap: a line of only a form feed or a
// vertical tab is blank, not a command without a name.
constexpr const char* kBlank = " \t\f\v\r";

// Cuts blanks off both ends; a line of nothing else becomes empty. In "  tap 1 2 " the first kept
// character is at 2 and the last at 8, which gives a length of 7.
std::string trim(const std::string& s)
{
    const auto first = s.find_first_not_of(kBlank);
    if (first == std::string::npos) return {};
    return s.substr(first, s.find_last_not_of(kBlank) - first + 1);
}

// The rest of the line after the first `skip` words, for texts with spaces; one pair of
// surrounding double quotes is removed, so "" is an empty text.
std::string restAfterWords(const std::string& line, int skip)
{
    // After each round `pos` stands on the blank behind a word. For expect-text Title "Hi  you"
    // with two words skipped it goes to 11, then 17; the rest is trimmed and unquoted, and the two
    // spaces inside stay. A line that ends within the skipped words gives an empty text.
    size_t pos = 0;
    for (int i = 0; i < skip; ++i) {
        pos = line.find_first_not_of(kBlank, pos);
        pos = line.find_first_of(kBlank, pos);
        if (pos == std::string::npos) return {};
    }
    std::string rest = trim(line.substr(pos));
    // The length test keeps a lone quote from counting as both the opening and the closing one.
    if (rest.size() >= 2 && rest.front() == '"' && rest.back() == '"') rest = rest.substr(1, rest.size() - 2);
    return rest;
}

// Fills the command from its words; an error text when they do not fit.
std::string readArguments(ScriptCommand& c, const std::vector<std::string>& w, const std::string& line)
{
    // The first word is the command itself. The caller passes at least that word, so the
    // subtraction cannot wrap below zero.
    const size_t args = w.size() - 1;
    // Gives the usage text when the argument count is out of range and an empty string when it
    // fits, so a case can assign the result to `e` and return it at once if it is not empty.
    const auto arity = [&](size_t min, size_t max, const char* usage) -> std::string {
        return args < min || args > max ? std::string("usage: ") + usage : std::string();
    };
    const auto seconds = [&](const std::string& token, double& out) -> std::string {
        return toNumber(token, out) && out >= 0 ? std::string() : "\"" + token + "\" is not a number of seconds";
    };
    std::string e;
    switch (c.kind) {
    case Kind::Wait:
    case Kind::Background:
        if (!(e = arity(1, 1, c.kind == Kind::Wait ? "wait SECONDS" : "background SECONDS")).empty()) return e;
        return seconds(w[1], c.seconds);
    case Kind::Frames:
        if (!(e = arity(1, 1, "frames N")).empty()) return e;
        return toCount(w[1], c.frames) ? std::string() : "\"" + w[1] + "\" is not a frame count";
    case Kind::Tap:
    case Kind::Press:
    case Kind::Move:
    case Kind::Release: {
        // A tap takes just its point, while press, move and release may name a touch id as a third
        // argument. Without one the id stays 0. The usage text of those three starts with the word
        // the script used.
        if (!(e = c.kind == Kind::Tap ? arity(2, 2, "tap X Y") : arity(2, 3, (w[0] + " X Y [ID]").c_str())).empty()) return e;
        double x = 0, y = 0;
        if (!toNumber(w[1], x) || !toNumber(w[2], y)) return "coordinates must be numbers";
        c.point = {static_cast<float>(x), static_cast<float>(y)};
        if (args == 3 && !toCount(w[3], c.touchId)) return "\"" + w[3] + "\" is not a touch id";
        return {};
    }
    case Kind::Wheel: {
        if (!(e = arity(3, 3, "wheel X Y NOTCHES")).empty()) return e;
        double x = 0, y = 0, notches = 0;
        if (!toNumber(w[1], x) || !toNumber(w[2], y)) return "coordinates must be numbers";
        if (!toNumber(w[3], notches)) return "\"" + w[3] + "\" is not a number of notches";
        c.point = {static_cast<float>(x), static_cast<float>(y)};
        c.notches = static_cast<float>(notches);
        return {};
    }
    case Kind::TapNode:
    case Kind::ExpectScene:
    case Kind::Open:
        if (!(e = arity(1, 1,
                        c.kind == Kind::TapNode ? "tap-node NAME"
                        : c.kind == Kind::Open  ? "open CLASS"
                                                : "expect-scene CLASS"))
                 .empty())
            return e;
        c.name = w[1];
        return {};
    case Kind::HoldNode:
        if (!(e = arity(2, 2, "hold-node NAME SECONDS")).empty()) return e;
        c.name = w[1];
        return seconds(w[2], c.seconds);
    case Kind::WaitNode:
    case Kind::WaitScene:
        if (!(e = arity(1, 2, c.kind == Kind::WaitNode ? "wait-node NAME [TIMEOUT]" : "wait-scene CLASS [TIMEOUT]")).empty())
            return e;
        c.name = w[1];
        // The default goes in first, and a timeout given in the script then overwrites it.
        c.seconds = kDefaultWaitTimeout;
        return args == 2 ? seconds(w[2], c.seconds) : std::string();
    case Kind::ExpectNode:
        if (!(e = arity(2, 2, "expect-node NAME visible|hidden")).empty()) return e;
        if (w[2] != "visible" && w[2] != "hidden") return "expected visible or hidden, not \"" + w[2] + "\"";
        c.name = w[1];
        c.visible = w[2] == "visible";
        return {};
    case Kind::ExpectText:
        // There is no upper limit here, since the text may have many words. Without any text the
        // command is still valid and expects an empty one.
        if (args < 1) return "usage: expect-text NAME TEXT";
        c.name = w[1];
        // Taken from the line and not from the split words, which have lost the width of the gaps
        // between them.
        c.text = restAfterWords(line, 2);
        return {};
    case Kind::Key:
        if (!(e = arity(1, 1, "key NAME")).empty()) return e;
        // Names are checked while parsing, so a misspelt key stops the script before its first
        // command runs.
        if (!isKnownKeyName(w[1])) return "unknown key \"" + w[1] + "\"";
        c.name = w[1];
        return {};
    case Kind::Pad:
        if (!(e = arity(1, 1, "pad BUTTON")).empty()) return e;
        if (!isPadCommandName(w[1])) return "unknown pad button \"" + w[1] + "\"";
        c.name = w[1];
        return {};
    case Kind::Screenshot:
    case Kind::DumpTree:
        if (!(e = arity(1, 1, c.kind == Kind::Screenshot ? "screenshot FILE.png" : "dump-tree FILE.json")).empty()) return e;
        c.name = w[1];
        return {};
    case Kind::Quit: return arity(0, 0, "quit");
    }
    // Every kind returns inside the switch; this line only gives the function a result on the path
    // after it.
    return {};
}

} // namespace

// Turns the text into commands, or into the first error and its line number. Each line is trimmed,
// split into words, looked up by its first word and then handed to readArguments. A text with only
// blanks and comments is a good script with no commands.
ParsedScript parseScript(const std::string& text)
{
    ParsedScript parsed;
    // Editors that write a byte-order mark put it before the first command.
    std::istringstream lines(text.starts_with("\xEF\xBB\xBF") ? text.substr(3) : text);
    std::string raw;
    int number = 0;
    while (std::getline(lines, raw)) {
        // Counted before blank lines and comments are skipped, so the number matches the one an
        // editor shows.
        ++number;
        if (!raw.empty() && raw.back() == '\r') raw.pop_back();
        const std::string line = trim(raw);
        // A # starts a comment only at the beginning of a line. In "tap 1 2 # start" it is an
        // ordinary word, and the command fails with too many arguments. Past this test the line
        // has at least one word, which the lookup of words[0] relies on.
        if (line.empty() || line[0] == '#') continue;
        std::vector<std::string> words;
        std::istringstream tokens(line);
        for (std::string word; tokens >> word;) words.push_back(word);

        ScriptCommand command;
        command.line = number;
        command.source = line;
        const auto it = commandNames().find(words[0]);
        std::string error = it == commandNames().end() ? "unknown command \"" + words[0] + "\"" : std::string();
        if (error.empty()) {
            command.kind = it->second;
            error = readArguments(command, words, line);
        }
        if (!error.empty()) {
            // Drops the good commands read so far, so a caller never receives part of a script.
            parsed.commands.clear();
            parsed.errorLine = number;
            parsed.error = error;
            return parsed;
        }
        parsed.commands.push_back(std::move(command));
    }
    return parsed;
}

} // namespace desktop
