// Reads atlas frame maps: a "frames" dict of x/y/width/height per picture and a "metadata" dict
// naming the image beside the plist.
#include "engine/render/SpriteFrameCache.h"

#include "engine/base/Log.h"
#include "engine/platform/PlistParser.h"
#include "engine/render/TextureCache.h"

#include <algorithm>

namespace engine {

// Turns atlas plists into sprite frames found by picture name. Loading a plist fetches its image
// through TextureCache, checks each rectangle against that image and files the frames in m_frames,
// while m_loadedFiles keeps the texture and the names that plist brought. A later atlas may take
// over a name, so the sweep for unused atlases goes by each frame's texture, not by the recorded
// names alone.
SpriteFrameCache& SpriteFrameCache::getInstance()
{
    static SpriteFrameCache instance;
    return instance;
}

bool SpriteFrameCache::addSpriteFramesWithFile(const std::string& plist)
{
    if (m_loadedFiles.count(plist)) return true;
    const Value root = PlistParser::parseFile(plist);
    if (root.isNull()) return false;
    const Value& frames = root["frames"];
    const std::string textureName = root["metadata"]["textureFileName"].asString();
    if (frames.getType() != Value::Type::Map || textureName.empty()) {
        logWarning("Atlas: %s has no frames or no textureFileName", plist.c_str());
        return false;
    }
    const size_t slash = plist.find_last_of('/');
    // The image name is relative to the plist: "ui/menu.plist" gives the folder "ui/", and a plist
    // without a slash gives none.
    const std::string folder = slash == std::string::npos ? "" : plist.substr(0, slash + 1);
    Texture2D* texture = TextureCache::getInstance().addImage(folder + textureName);
    // The texture cache has said why.
    if (!texture) return false;
    const Rect bounds(Vec2::zero(), texture->getContentSize());
    int skipped = 0;
    int clashes = 0;
    std::vector<std::string> added;
    for (const auto& [name, entry] : frames.asValueMap()) {
        const Rect rect(entry["x"].asFloat(), entry["y"].asFloat(), entry["width"].asFloat(), entry["height"].asFloat());
        // A frame outside its image would sample neighbours or nothing: better missing.
        if (rect.size.width <= 0 || rect.size.height <= 0 || rect.getMinX() < 0 || rect.getMinY() < 0 ||
            rect.getMaxX() > bounds.getMaxX() || rect.getMaxY() > bounds.getMaxY()) {
            // In an image 128 wide, a frame at x 100 with width 60 ends at 160 and is skipped; one
            // ending at exactly 128 stays.
            ++skipped;
            continue;
        }
        // Picture names are unique across atlases; a clash means two atlases disagree.
        if (const SpriteFrame* known = getSpriteFrameByName(name); known && known->getTexture() != texture) ++clashes;
        // Comes after the clash check, which needs the old frame that this call replaces.
        addSpriteFrame(SpriteFrame::create(texture, rect), name);
        added.push_back(name);
    }
    if (skipped) logWarning("Atlas: %s: %d frames lie outside the image and were left out", plist.c_str(), skipped);
    if (clashes)
        logWarning("Atlas: %s: %d frame names were already taken by another atlas; this one's win", plist.c_str(), clashes);
    // Recorded only at the end, so a load that failed above leaves no entry behind.
    m_loadedFiles[plist] = LoadedAtlas{texture, std::move(added)};
    return true;
}

void SpriteFrameCache::addSpriteFrame(SpriteFrame* frame, const std::string& name)
{
    if (frame) m_frames[name] = frame;
}

SpriteFrame* SpriteFrameCache::getSpriteFrameByName(const std::string& name) const
{
    const auto it = m_frames.find(name);
    return it == m_frames.end() ? nullptr : it->second.get();
}

bool SpriteFrameCache::isSpriteFramesWithFileLoaded(const std::string& plist) const { return m_loadedFiles.count(plist) != 0; }

std::vector<std::string> SpriteFrameCache::ownFrameNames(const LoadedAtlas& atlas) const
{
    std::vector<std::string> own;
    for (const std::string& name : atlas.frameNames) {
        const SpriteFrame* frame = getSpriteFrameByName(name);
        if (frame && frame->getTexture() == atlas.texture.get()) own.push_back(name);
    }
    return own;
}

void SpriteFrameCache::removeUnusedSpriteFrames()
{
    std::erase_if(m_loadedFiles, [this](const auto& entry) {
        const std::vector<std::string> own = ownFrameNames(entry.second);
        const bool used = std::any_of(own.begin(), own.end(), [this](const std::string& name) {
            // One reference is m_frames' own, so a higher count means a holder outside. The lookup
            // cannot give null: ownFrameNames has just found each name.
            return getSpriteFrameByName(name)->getReferenceCount() > 1;
        });
        // One frame in use keeps the whole atlas, since its frames share one texture.
        if (used) return false;
        for (const std::string& name : own) m_frames.erase(name);
        return true;
    });
}

void SpriteFrameCache::removeSpriteFrames()
{
    m_frames.clear();
    // Goes with the frames: a plist still listed here would make addSpriteFramesWithFile return
    // true without adding any.
    m_loadedFiles.clear();
}

} // namespace engine
