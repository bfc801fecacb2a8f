// The typed key-value preference store, persisted as one JSON file in the writable folder.
// Every write lands on disk at once through write-then-rename, so a kill never loses or
// corrupts what was stored before it.
#pragma once

#include "engine/base/Value.h"

#include <string>

namespace engine {

class Preferences {
public:
    static Preferences& getInstance();

    // Loads the file (creating nothing yet). A damaged file is kept aside as "<file>.damaged"
    // (then "-2", "-3"...), every key that can still be read from it is carried over, and the
    // sound store is written at once.
    void open(const std::string& fullPath);
    const std::string& getFilePath() const { return m_path; }

    int getIntegerForKey(const std::string& key, int defaultValue = 0) const;
    bool getBoolForKey(const std::string& key, bool defaultValue = false) const;
    std::string getStringForKey(const std::string& key, const std::string& defaultValue = {}) const;
    float getFloatForKey(const std::string& key, float defaultValue = 0.f) const;
    double getDoubleForKey(const std::string& key, double defaultValue = 0.0) const;

    void setIntegerForKey(const std::string& key, int value);
    void setBoolForKey(const std::string& key, bool value);
    void setStringForKey(const std::string& key, const std::string& value);
    void setFloatForKey(const std::string& key, float value);
    void setDoubleForKey(const std::string& key, double value);

    bool hasKey(const std::string& key) const { return m_values.count(key) != 0; }
    void removeKey(const std::string& key);

    // False while the last change could not be written (a full or read-only disk); flush tries
    // again and says whether the file now holds everything.
    bool isSaved() const { return m_saved; }
    bool flush();

private:
    Preferences() = default;
    void set(const std::string& key, Value value);
    void save();
    // The keys of a damaged file that still read as the store writes them, one a line.
    void carryReadableKeys(const std::string& text);
    void keepAside(const std::string& fullPath) const;

    std::string m_path;
    ValueMap m_values;
    bool m_saved = true;
};

} // namespace engine
