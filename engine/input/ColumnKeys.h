// Which keys play which column: D F J K unless set otherwise. The platform edge only stamps key
// events; the play scene asks here which column a pressed key plays.
#pragma once

#include "engine/input/InputEvents.h"

#include <array>
#include <optional>

namespace engine {

class ColumnKeys {
public:
    static constexpr int kColumns = 4;
    using Keys = std::array<KeyCode, kColumns>;

    static ColumnKeys& getInstance();

    // Left column first.
    void setKeys(const Keys& keys) { m_keys = keys; }
    const Keys& getKeys() const { return m_keys; }
    // Nothing for a key that plays no column; a pad's buttons play theirs whatever the keys.
    std::optional<int> columnForKey(KeyCode code) const;
    // The d-pad left, down, up, right and the face buttons where they sit (X, A, Y, B) play
    // the four columns from the left.
    static std::optional<int> columnForPad(KeyCode code);
    // Four keys, each known and none twice.
    static bool isValid(const Keys& keys);

    // Where the player's last input came from: the platform edge tells, the play field hints
    // the keys or the pad's buttons by it.
    enum class Input { Touch, Keyboard, Pad };
    void setLastInput(Input input) { m_lastInput = input; }
    Input getLastInput() const { return m_lastInput; }

private:
    ColumnKeys() = default;
    Keys m_keys{KeyCode::D, KeyCode::F, KeyCode::J, KeyCode::K};
    Input m_lastInput = Input::Touch;
};

} // namespace engine
