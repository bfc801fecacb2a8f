// The two kinds of tip frame: a notice that closes itself, and a dialog that waits for its
// close button.
#pragma once

namespace melodrift {

enum class TipType {
    Toast = 1,  // stays 1.5 s, then closes itself
    Dialog = 2, // stays until closed; touches are blocked while it opens
};

} // namespace melodrift
