// The copies of captured frames done again straight through SDL, as a program written on bare
// SDL would: each upright quad one SDL_RenderCopyF (or SDL_RenderCopyExF when flipped) with its
// colour as the texture's modulation, anything else one SDL_RenderGeometry. Prepared before
// timing, so a replayed frame costs only the SDL calls.
#pragma once

#include "engine/render/DrawCapture.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace bench {

// Splits captured draw calls into ready SDL operations, frame by frame, and replays them on
// demand. addFrame walks each draw's index list: six indices that form an upright rectangle of one
// colour become a copy, and other triangles are gathered into geometry operations, with the
// drawing order kept. drawFrame then only walks the finished list of one frame. At least one frame
// must have been added before drawing, because the frame index is taken modulo the number of
// frames.
class BareCopies {
public:
    // One frame of draw calls, kept with its pictures.
    void addFrame(const std::vector<engine::CapturedDraw>& draws)
    {
        Frame frame;
        for (const engine::CapturedDraw& draw : draws) addDraw(draw, frame);
        m_frames.push_back(std::move(frame));
    }
    size_t frameCount() const { return m_frames.size(); }
    size_t copyCount(size_t frame) const
    {
        // The comparison yields 0 or 1, so the sum counts the copies and leaves the geometry
        // operations out.
        size_t copies = 0;
        for (const Op& op : m_frames[frame].ops) copies += op.indices.empty();
        return copies;
    }

    // Clears, draws frame i and presents, on the renderer that made the captured uploads.
    void drawFrame(SDL_Renderer* renderer, size_t i) const
    {
        SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
        SDL_RenderClear(renderer);
        // The index wraps, so a caller can pass a counter that keeps growing: with 600 frames
        // stored, 600 draws frame 0 again.
        for (const Op& op : m_frames[i % m_frames.size()].ops) {
            // Blend mode and modulation belong to the texture, not to the call, and operations may
            // share a texture, so each one sets its own.
            SDL_SetTextureBlendMode(op.texture, op.blend);
            if (!op.indices.empty()) {
                SDL_SetTextureColorMod(op.texture, 255, 255, 255);
                SDL_SetTextureAlphaMod(op.texture, 255);
                SDL_RenderGeometry(renderer, op.texture, op.vertices.data(), static_cast<int>(op.vertices.size()),
                                   op.indices.data(), static_cast<int>(op.indices.size()));
                continue;
            }
            SDL_SetTextureColorMod(op.texture, op.color.r, op.color.g, op.color.b);
            SDL_SetTextureAlphaMod(op.texture, op.color.a);
            if (op.flip == SDL_FLIP_NONE) SDL_RenderCopyF(renderer, op.texture, &op.src, &op.dst);
            else SDL_RenderCopyExF(renderer, op.texture, &op.src, &op.dst, 0.0, nullptr, op.flip);
        }
        SDL_RenderPresent(renderer);
    }

private:
    struct Op {
        // A counted reference, while texture below is a bare pointer; operations outlive the
        // captured list they were made from.
        engine::RefPtr<engine::Texture2D> picture;
        SDL_Texture* texture = nullptr;
        SDL_BlendMode blend = SDL_BLENDMODE_BLEND;
        // A copy when indices is empty.
        SDL_Rect src{};
        SDL_FRect dst{};
        SDL_RendererFlip flip = SDL_FLIP_NONE;
        SDL_Color color{};
        std::vector<SDL_Vertex> vertices;
        std::vector<int> indices;
    };
    struct Frame {
        std::vector<Op> ops;
    };

    // A copy has a single modulation colour, so a rectangle with differing corners, alpha
    // included, has to stay geometry.
    static bool sameColor(const SDL_Color& a, const SDL_Color& b) { return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a; }

    // The renderer hands a copy over as top-left, top-right, bottom-right, top-left,
    // bottom-right, bottom-left.
    static bool isCopy(const engine::CapturedDraw& draw, size_t i)
    {
        const int* k = &draw.indices[i];
        // Both triangles must share the top-left and bottom-right corners. The caller has checked
        // that six indices remain from i.
        if (k[0] != k[3] || k[2] != k[4]) return false;
        const SDL_Vertex &tl = draw.vertices[k[0]], &tr = draw.vertices[k[1]], &br = draw.vertices[k[2]],
                         &bl = draw.vertices[k[5]];
        // Exact comparison is intended: a rotated or skewed quad fails it, as does one of zero
        // size. Flipping passes, since it shows in the texture coordinates and not in the
        // positions.
        return tl.position.x < br.position.x && tl.position.y < br.position.y && tr.position.x == br.position.x &&
               tr.position.y == tl.position.y && bl.position.x == tl.position.x && bl.position.y == br.position.y &&
               sameColor(tl.color, tr.color) && sameColor(tl.color, br.color) && sameColor(tl.color, bl.color);
    }

    static void addDraw(const engine::CapturedDraw& draw, Frame& frame)
    {
        int w = 0, h = 0;
        SDL_QueryTexture(draw.texture, nullptr, nullptr, &w, &h);
        // Collects runs of triangles that are not copies. It carries the draw's whole vertex list,
        // so the captured indices are valid in it unchanged.
        Op triangles;
        triangles.picture = draw.picture;
        triangles.texture = draw.texture;
        triangles.blend = draw.blend;
        triangles.vertices = draw.vertices;
        const auto flushTriangles = [&] {
            if (triangles.indices.empty()) return;
            frame.ops.push_back(triangles);
            triangles.indices.clear();
        };
        for (size_t i = 0; i + 3 <= draw.indices.size();) {
            // A step of one triangle, not two, lets a quad that begins at the next triangle still
            // be found.
            if (i + 6 > draw.indices.size() || !isCopy(draw, i)) {
                triangles.indices.insert(triangles.indices.end(), draw.indices.begin() + static_cast<long>(i),
                                         draw.indices.begin() + static_cast<long>(i) + 3);
                i += 3;
                continue;
            }
            // Triangles gathered so far come before this copy in the draw, so they go out first to
            // keep what overlaps on top.
            flushTriangles();
            const SDL_Vertex& tl = draw.vertices[draw.indices[i]];
            const SDL_Vertex& br = draw.vertices[draw.indices[i + 2]];
            Op copy;
            copy.picture = draw.picture;
            copy.texture = draw.texture;
            copy.blend = draw.blend;
            copy.color = tl.color;
            // Texture coordinates run from 0 to 1 and a copy wants whole pixels: on a 256 pixel
            // wide texture, 0.25 and 0.5 become 64 and 128.
            const int x0 = static_cast<int>(std::lround(tl.tex_coord.x * w)),
                      x1 = static_cast<int>(std::lround(br.tex_coord.x * w));
            const int y0 = static_cast<int>(std::lround(tl.tex_coord.y * h)),
                      y1 = static_cast<int>(std::lround(br.tex_coord.y * h));
            // Reversed coordinates mean a mirrored picture. With x0 = 128 and x1 = 64 the copy is
            // flipped horizontally and its source still starts at 64 and is 64 wide.
            copy.flip = static_cast<SDL_RendererFlip>((x1 < x0 ? SDL_FLIP_HORIZONTAL : 0) | (y1 < y0 ? SDL_FLIP_VERTICAL : 0));
            copy.src = {std::min(x0, x1), std::min(y0, y1), std::abs(x1 - x0), std::abs(y1 - y0)};
            copy.dst = {tl.position.x, tl.position.y, br.position.x - tl.position.x, br.position.y - tl.position.y};
            frame.ops.push_back(copy);
            i += 6;
        }
        flushTriangles();
    }

    std::vector<Frame> m_frames;
};

} // namespace bench
