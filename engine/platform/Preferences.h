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

    // Loads the file (creating nothing yet); a corrupt file is logged and replaced by an empty
    // store on the next write.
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

private:
    Preferences() = default;
    void set(const std::string& key, Value value);
    void save() const;

    std::string m_path;
    ValueMap m_values;
};

} // namespace engine
