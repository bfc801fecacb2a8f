// The player's column keys, kept in the preferences as their names ("d,f,j,k") and put into the
// engine's key-to-column table.
#pragma once

#include "engine/input/ColumnKeys.h"

#include <string>

namespace melodrift {

class KeyBindings {
public:
    static constexpr const char* PreferenceKey = "column_keys";

    // Reads the stored keys into the table; a missing or damaged entry leaves D F J K.
    static void load();
    // Stores and applies keys; false (nothing changes) when one is unknown, reserved or taken twice.
    static bool save(const engine::ColumnKeys::Keys& keys);
    // Keys that pause a run and leave screens: a column playing one would never be heard.
    static bool isReserved(engine::KeyCode code);

    static std::string toText(const engine::ColumnKeys::Keys& keys);
    // False when the text is not four distinct known key names, none of them reserved.
    static bool fromText(const std::string& text, engine::ColumnKeys::Keys& keys);
};

} // namespace melodrift
