// The key-to-column table.
#include "engine/input/ColumnKeys.h"

namespace engine {

ColumnKeys& ColumnKeys::getInstance()
{
    static ColumnKeys instance;
    return instance;
}

std::optional<int> ColumnKeys::columnForKey(KeyCode code) const
{
    // setKeys() does not check its keys, so without this test an unrecognised key could match a
    // slot that holds Unknown.
    if (code == KeyCode::Unknown) return std::nullopt;
    // Pad buttons are settled here even when they play no column; m_keys is not consulted for
    // them.
    if (isPadButton(code)) return columnForPad(code);
    for (int i = 0; i < kColumns; ++i) {
        if (m_keys[static_cast<size_t>(i)] == code) return i;
    }
    return std::nullopt;
}

std::optional<int> ColumnKeys::columnForPad(KeyCode code)
{
    switch (code) {
    case KeyCode::PadLeft:
    case KeyCode::PadX: return 0;
    case KeyCode::PadDown:
    case KeyCode::PadA: return 1;
    case KeyCode::PadUp:
    case KeyCode::PadY: return 2;
    case KeyCode::PadRight:
    case KeyCode::PadB: return 3;
    default: return std::nullopt;
    }
}

bool ColumnKeys::isValid(const Keys& keys)
{
    for (size_t i = 0; i < keys.size(); ++i) {
        if (keys[i] == KeyCode::Unknown) return false;
        // Comparing with the earlier keys covers each pair once: D F J D fails at i = 3, j = 0.
        for (size_t j = 0; j < i; ++j) {
            if (keys[j] == keys[i]) return false;
        }
    }
    return true;
}

} // namespace engine
