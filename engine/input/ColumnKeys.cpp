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
    if (code == KeyCode::Unknown) return std::nullopt;
    for (int i = 0; i < kColumns; ++i) {
        if (m_keys[static_cast<size_t>(i)] == code) return i;
    }
    return std::nullopt;
}

} // namespace engine
