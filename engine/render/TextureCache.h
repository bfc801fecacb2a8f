// Textures loaded from files, kept by path so every sprite showing a picture shares one copy.
#pragma once

#include "engine/base/RefPtr.h"
#include "engine/render/Texture2D.h"

#include <set>
#include <string>
#include <unordered_map>

namespace engine {

class TextureCache {
public:
    static TextureCache& getInstance();

    // Loaded through FileUtils (so the decode hook applies); null and one log line per path on
    // failure, later calls for the same path stay quiet.
    Texture2D* addImage(const std::string& file);
    // The same, but a failure gives the placeholder, for callers that prefer a visible gap.
    Texture2D* addImageOrPlaceholder(const std::string& file);
    // Keeps a texture made elsewhere (generated images) under a key of the caller's choosing.
    void addTexture(const std::string& key, Texture2D* texture);
    Texture2D* getTextureForKey(const std::string& key) const;
    // A small magenta and black checker board.
    Texture2D* getPlaceholder();

    // Drops the textures nothing but the cache holds (between scenes, say).
    void removeUnusedTextures();
    void removeAllTextures();

private:
    TextureCache() = default;

    std::unordered_map<std::string, RefPtr<Texture2D>> m_textures;
    std::set<std::string> m_failed;
    // The key each loaded file went in under: a picture named two ways is decoded once.
    std::unordered_map<std::string, std::string> m_keyOfPath;
    RefPtr<Texture2D> m_placeholder;
};

} // namespace engine
