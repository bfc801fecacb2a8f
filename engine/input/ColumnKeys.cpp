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

bool ColumnKeys::isValid(const Keys& keys)
{
    for (size_t i = 0; i < keys.size(); ++i) {
        if (keys[i] == KeyCode::Unknown) return false;
        for (size_t j = 0; j < i; ++j) {
            if (keys[j] == keys[i]) return false;
        }
    }
    return true;
}

} // namespace engine
