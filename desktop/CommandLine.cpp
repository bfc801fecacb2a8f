// Parses the desktop program's flags; every flag taking a value accepts "--flag VALUE".
#include "desktop/CommandLine.h"

#include "engine/input/KeyNames.h"

#include <charconv>
#include <cstdlib>
#include <sstream>

namespace desktop {

namespace {

// The whole text must be a number that fits an int. Negative values pass, so callers check the
// range themselves.
bool toInt(const std::string& text, int& out)
{
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, out);
    return ec == std::errc() && ptr == end;
}

// Splits at the first x: "432x768" gives 432 and 768, while "432x768x2" fails because "768x2" is
// not a number. Both sides must be above zero. `w` and `h` may already be changed when the answer
// is false.
bool parseSize(const std::string& text, int& w, int& h)
{
    const auto x = text.find('x');
    return x != std::string::npos && toInt(text.substr(0, x), w) && toInt(text.substr(x + 1), h) && w > 0 && h > 0;
}

// The game's own language codes are locale names already, but for traditional Chinese.
std::string localeOfLanguage(const std::string& code)
{
    if (code == "zht" || code == "ZHT") return "zh_TW";
    return code;
}

// Four known key names, comma-separated.
bool parseKeys(const std::string& text, std::vector<std::string>& keys)
{
    // Starts afresh, so a repeated flag replaces the earlier keys instead of adding to them.
    keys.clear();
    std::istringstream in(text);
    for (std::string name; std::getline(in, name, ',');) {
        if (!engine::keyCodeForName(name)) return false;
        keys.push_back(name);
    }
    return keys.size() == 4;
}

} // namespace

// Written by hand and not derived from the parser, so a new flag has to be added here as well as
// in parseCommandLine().
const char* commandLineUsage()
{
    return "usage: melodrift [--headless] [--no-render] [--script FILE] [--autoplay] [--data-dir DIR]\n"
           "                 [--autoplay-keys K1,K2,K3,K4] [--autoplay-pad]\n"
           "                 [--content DIR] [--now UNIX_SECONDS] [--size WxH] [--lang CODE] [--notch PX]\n"
           "                 [--ads simulated|none|failing] [--content-url URL] [--time-url URL]\n"
           "                 [--play SONG_IDX] [--replay FILE] [--help]\n";
}

// Reads the flags from left to right, a later one overriding an earlier one. The first error
// leaves the loop, and options read before it stay filled in, so callers must look at the error
// text before using them.
ParsedCommandLine parseCommandLine(const std::vector<std::string>& args)
{
    ParsedCommandLine parsed;
    CommandLine& o = parsed.options;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Moves `i` on to the next argument and hands that over, so the loop does not read the
        // value as a flag. It takes the argument as it stands, even if it begins with dashes. When
        // none is left it sets the error, and the caller just has to break.
        auto value = [&](std::string& out) {
            if (i + 1 >= args.size()) {
                parsed.error = a + " needs a value";
                return false;
            }
            out = args[++i];
            return true;
        };
        std::string v;
        if (a == "--headless") o.headless = true;
        else if (a == "--no-render") o.noRender = true;
        else if (a == "--autoplay") o.autoplay = true;
        else if (a == "--autoplay-pad") o.autoplay = o.autoplayPad = true;
        else if (a == "--autoplay-keys") {
            if (!value(v)) break;
            if (!parseKeys(v, o.autoplayKeys)) {
                parsed.error = "--autoplay-keys takes four key names, e.g. a,s,k,l";
                break;
            }
            // Naming the keys turns autoplay on by itself, but only after all four have been
            // accepted.
            o.autoplay = true;
        } else if (a == "--help" || a == "-h") o.help = true;
        else if (a == "--script") {
            if (!value(o.scriptFile)) break;
        } else if (a == "--data-dir") {
            if (!value(o.dataDir)) break;
        } else if (a == "--replay") {
            if (!value(o.replayFile)) break;
        } else if (a == "--content") {
            if (!value(o.contentDir)) break;
        } else if (a == "--lang") {
            if (!value(o.lang)) break;
            o.lang = localeOfLanguage(o.lang);
        } else if (a == "--content-url") {
            if (!value(o.contentUrl)) break;
        } else if (a == "--time-url") {
            if (!value(o.timeUrl)) break;
        } else if (a == "--ads") {
            if (!value(o.ads)) break;
            // Compared exactly, so the words must be in lower case.
            if (o.ads != "simulated" && o.ads != "none" && o.ads != "failing") {
                parsed.error = "--ads takes simulated, none or failing";
                break;
            }
        } else if (a == "--now") {
            if (!value(v)) break;
            char* end = nullptr;
            const double t = std::strtod(v.c_str(), &end);
            // strtod leaves `end` at the first character it could not use, so anything after the
            // number is refused. Fractions of a second are accepted.
            if (v.empty() || *end) {
                parsed.error = "--now takes Unix seconds";
                break;
            }
            o.now = t;
        } else if (a == "--size") {
            if (!value(v)) break;
            if (!parseSize(v, o.width, o.height)) {
                parsed.error = "--size takes WIDTHxHEIGHT";
                break;
            }
            // Set only after a good size, so the defaults of 432 by 768 are not mistaken for a
            // wish of the player.
            o.sizeGiven = true;
        } else if (a == "--notch") {
            if (!value(v)) break;
            // Zero is allowed and is the same as leaving the flag out.
            if (!toInt(v, o.notch) || o.notch < 0) {
                parsed.error = "--notch takes pixels";
                break;
            }
        } else if (a == "--play") {
            if (!value(v)) break;
            // Indexes start at 1 here because 0 stands for no song.
            if (!toInt(v, o.playSong) || o.playSong < 1) {
                parsed.error = "--play takes a song index";
                break;
            }
        } else {
            parsed.error = "unknown option " + a;
            break;
        }
    }
    // Checked after the loop because the flags may come in any order. The autoplay test also
    // covers --autoplay-keys and --autoplay-pad, which both set that option. An error found
    // earlier keeps its own message.
    if (parsed.error.empty() && !o.replayFile.empty() && (o.autoplay || !o.scriptFile.empty() || o.playSong))
        parsed.error = "--replay plays its own run: no --autoplay, --script or --play with it";
    return parsed;
}

} // namespace desktop
