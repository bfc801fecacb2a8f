// The desktop program's entry point.
#include "desktop/CommandLine.h"
#include "desktop/DesktopRunner.h"
#include "game/app/AppDelegate.h"

#include <cstdio>

int main(int argc, char** argv)
{
    const auto parsed = desktop::parseCommandLine(std::vector<std::string>(argv + 1, argv + argc));
    if (!parsed.error.empty()) {
        std::fprintf(stderr, "melodrift: %s\n%s", parsed.error.c_str(), desktop::commandLineUsage());
        return 2;
    }
    if (parsed.options.help) {
        std::fputs(desktop::commandLineUsage(), stdout);
        return 0;
    }
    melodrift::AppDelegate app;
    return desktop::runDesktop(parsed.options);
}
