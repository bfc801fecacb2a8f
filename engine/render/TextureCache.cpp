// Path-keyed texture store with quiet repeats of failures.
#include "engine/render/TextureCache.h"

#include "engine/base/Log.h"
#include "engine/render/Renderer.h"

#include <array>

namespace engine {

// Loads image files and hands out shared textures by key. addImage tries the key, then the
// remembered failures, then the resolved path, and only then decodes. m_textures holds the
// references, m_keyOfPath leads from a path to the key it was stored under, and m_failed keeps a
// file that could not be loaded from being tried again. Both clean-up methods leave the
// placeholder alone.
TextureCache& TextureCache::getInstance()
{
    static TextureCache instance;
    return instance;
}

Texture2D* TextureCache::addImage(const std::string& file)
{
    if (Texture2D* known = getTextureForKey(file)) return known;
    if (m_failed.count(file)) return nullptr;
    FileUtils& files = FileUtils::getInstance();
    Texture2D* texture = nullptr;
    const std::string path = files.fullPathForFilename(file);
    // If "a.png" and "img/a.png" resolve to one path, the second name gets the first's texture but
    // no key of its own in m_textures.
    if (const auto known = m_keyOfPath.find(path); known != m_keyOfPath.end())
        if (Texture2D* same = getTextureForKey(known->second)) return same;
    if (path.empty()) {
        logWarning("Texture: %s not found", file.c_str());
    } else {
        texture = Texture2D::createWithImageData(files.getDataFromFile(path), file);
    }
    if (!texture) {
        // Stays until addTexture supplies this key or removeAllTextures runs; removeUnusedTextures
        // leaves it.
        m_failed.insert(file);
        return nullptr;
    }
    // Once uploaded the file's pixels are the renderer's to hold; the file has them again.
    texture->setSource(
        [path, file] { return Texture2D::createWithImageData(FileUtils::getInstance().getDataFromFile(path), file); });
    // After setSource, so that an upload made here can already let the pixels go.
    Renderer::getInstance().upload(texture);
    m_textures[file] = texture;
    m_keyOfPath[path] = file;
    return texture;
}

Texture2D* TextureCache::addImageOrPlaceholder(const std::string& file)
{
    if (Texture2D* texture = addImage(file)) return texture;
    return getPlaceholder();
}

void TextureCache::addTexture(const std::string& key, Texture2D* texture)
{
    if (!texture) return;
    m_textures[key] = texture;
    m_failed.erase(key);
}

Texture2D* TextureCache::getTextureForKey(const std::string& key) const
{
    const auto it = m_textures.find(key);
    return it == m_textures.end() ? nullptr : it->second.get();
}

Texture2D* TextureCache::getPlaceholder()
{
    if (!m_placeholder) {
        // 8x8 checks of 4 pixels: plainly not a real picture at any scale.
        constexpr int side = 8;
        std::array<uint8_t, side * side * 4> pixels{};
        for (int y = 0; y < side; ++y) {
            for (int x = 0; x < side; ++x) {
                // Pixel (5, 2) gives 1 + 0, odd, so black; (5, 6) gives 1 + 1, even, so magenta.
                const bool magenta = ((x / 4) + (y / 4)) % 2 == 0;
                uint8_t* p = &pixels[(y * side + x) * 4];
                p[0] = magenta ? 255 : 0;
                p[1] = 0;
                p[2] = magenta ? 255 : 0;
                p[3] = 255;
            }
        }
        m_placeholder = Texture2D::createWithRGBA(pixels.data(), side, side);
    }
    return m_placeholder.get();
}

void TextureCache::removeUnusedTextures()
{
    // A count of 1 is the map's own reference.
    std::erase_if(m_textures, [](const auto& entry) { return entry.second->getReferenceCount() == 1; });
    // Must follow the line above: it drops the paths whose keys have just gone.
    std::erase_if(m_keyOfPath, [this](const auto& entry) { return !m_textures.count(entry.second); });
}

void TextureCache::removeAllTextures()
{
    m_textures.clear();
    m_failed.clear();
    m_keyOfPath.clear();
}

} // namespace engine
