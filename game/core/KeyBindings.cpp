// Names rather than numbers: the key codes may be renumbered, the names stay.
#include "game/core/KeyBindings.h"

#include "engine/base/Log.h"
#include "engine/input/KeyNames.h"
#include "game/storage/LocalDataManager.h"

#include <sstream>

namespace melodrift {

using engine::ColumnKeys;

std::string KeyBindings::toText(const ColumnKeys::Keys& keys)
{
    std::string text;
    for (const engine::KeyCode code : keys) {
        if (!text.empty()) text += ',';
        text += engine::keyName(code);
    }
    return text;
}

bool KeyBindings::fromText(const std::string& text, ColumnKeys::Keys& keys)
{
    // Names are collected here first, so keys stays untouched whenever the answer is false.
    ColumnKeys::Keys read{};
    std::istringstream in(text);
    std::string name;
    size_t count = 0;
    while (std::getline(in, name, ',')) {
        const auto code = engine::keyCodeForName(name);
        // The null test must come before the code is read, and the count test before the write
        // below: in "d,f,j,k,l" the fifth name arrives with count at 4 and is refused instead of
        // written past the array.
        if (!code || isReserved(*code) || count >= read.size()) return false;
        read[count++] = *code;
    }
    // Too few names end up here: "d,f,j" leaves count at 3.
    if (count != read.size() || !ColumnKeys::isValid(read)) return false;
    keys = read;
    return true;
}

bool KeyBindings::isReserved(engine::KeyCode code)
{
    return code == engine::KeyCode::Escape || code == engine::KeyCode::Back || code == engine::KeyCode::Space;
}

void KeyBindings::load()
{
    const std::string text = LocalDataManager::getInstance().getUserStringValue(PreferenceKey, "");
    // Nothing stored is the normal first start, so it is not logged as unreadable.
    if (text.empty()) return;
    ColumnKeys::Keys keys{};
    if (!fromText(text, keys)) {
        engine::log("Vantor column keys unreadable, using the defaults: %s", text.c_str());
        return;
    }
    ColumnKeys::getInstance().setKeys(keys);
}

bool KeyBindings::save(const ColumnKeys::Keys& keys)
{
    // Every check comes before the first write, so a refusal leaves both the preference and the
    // table alone.
    if (!ColumnKeys::isValid(keys)) return false;
    for (const engine::KeyCode code : keys) {
        // Keys are stored by name, so one without a name could not be read back by load.
        if (engine::keyName(code).empty() || isReserved(code)) return false;
    }
    LocalDataManager::getInstance().setUserStringValue(PreferenceKey, toText(keys));
    ColumnKeys::getInstance().setKeys(keys);
    return true;
}

} // namespace melodrift
