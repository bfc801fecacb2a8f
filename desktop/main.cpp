// The desktop program's entry point.
#include "desktop/CommandLine.h"
#include "desktop/DesktopRunner.h"
#include "game/app/AppDelegate.h"

#include <cstdio>

#ifdef __GLIBC__
#include <malloc.h>
#endif

int main(int argc, char** argv)
{
#ifdef __GLIBC__
    // Decoded pictures are the big allocations, each freed once uploaded: each gets a mapping of
    // its own that goes back to the system when freed. glibc's sliding threshold would move them
    // into the heap after the first, where their holes stay resident.
    mallopt(M_MMAP_THRESHOLD, 256 * 1024);
#endif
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
