// The seeded melody generator: writes four-bar phrases over chord progressions in a song form
// (statement, answer, contrast, return), in the scale and rhythms of one of four styles.
#pragma once

#include "tools/songgen/Score.h"

#include <string>

namespace songgen {

struct ComposeOptions {
    unsigned seed = 1;
    std::string style = "us"; // us, brazil, thailand, japan
    int key = 0;              // pitch class of the tonic
    bool minor = false;
    int bars = 0; // 0: enough for about eighty seconds
    double tempo = 120;
    int beatsPerBar = 4;
};

// "seed=12 style=japan key=D mode=minor bars=32"; seed is required.
bool parseComposeOptions(const std::string& text, ComposeOptions& options, std::string& error);
// The same options always give the same sheet.
void compose(const ComposeOptions& options, Sheet& sheet);

} // namespace songgen
