// Frames of every loaded atlas by picture name, read from the atlases' property-list frame maps.
#pragma once

#include "engine/base/RefPtr.h"
#include "engine/render/SpriteFrame.h"

#include <string>
#include <unordered_map>
#include <vector>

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
    // Forgets every atlas none of whose frames is used outside the cache, so its texture can
    // go too; a later layout that names it reads it again.
    void removeUnusedSpriteFrames();

private:
    SpriteFrameCache() = default;

    struct LoadedAtlas {
        WeakRef<Texture2D> texture;
        std::vector<std::string> frameNames;
    };
    // Frames of this atlas whose names a later atlas took over are not its own any more.
    std::vector<std::string> ownFrameNames(const LoadedAtlas& atlas) const;

    std::unordered_map<std::string, RefPtr<SpriteFrame>> m_frames;
    std::unordered_map<std::string, LoadedAtlas> m_loadedFiles;
};

} // namespace engine
