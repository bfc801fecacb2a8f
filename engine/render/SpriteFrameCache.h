// Frames of every loaded atlas by picture name, read from the atlases' property-list frame maps.
#pragma once

#include "engine/base/RefPtr.h"
#include "engine/render/SpriteFrame.h"

#include <set>
#include <string>
#include <unordered_map>

namespace engine {

class SpriteFrameCache {
public:
    static SpriteFrameCache& getInstance();

    // Adds every frame of the atlas; false (and one log line) when the plist or its image
    // cannot be read. Loading an atlas a second time does nothing and returns true.
    bool addSpriteFramesWithFile(const std::string& plist);
    void addSpriteFrame(SpriteFrame* frame, const std::string& name);
    // Null when no loaded atlas has that picture.
    SpriteFrame* getSpriteFrameByName(const std::string& name) const;
    bool isSpriteFramesWithFileLoaded(const std::string& plist) const;

    void removeSpriteFrames();

private:
    SpriteFrameCache() = default;

    std::unordered_map<std::string, RefPtr<SpriteFrame>> m_frames;
    std::set<std::string> m_loadedFiles;
};

} // namespace engine
