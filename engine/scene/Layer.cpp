// Layers start at the window size; a colour layer draws one untextured quad.
#include "engine/scene/Layer.h"

#include "engine/render/Renderer.h"
#include "engine/scene/Director.h"

namespace engine {

Layer* Layer::create() { return createAndInit(new Layer()); }

bool Layer::init()
{
    setContentSize(Director::getInstance().getWinSize());
    return true;
}

LayerColor* LayerColor::create() { return create(Color4B(0, 0, 0, 0)); }

LayerColor* LayerColor::create(const Color4B& color)
{
    const Size win = Director::getInstance().getWinSize();
    return create(color, win.width, win.height);
}

LayerColor* LayerColor::create(const Color4B& color, float width, float height)
{
    auto* layer = new LayerColor();
    if (!layer->initWithColor(color, width, height)) {
        delete layer;
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

bool LayerColor::initWithColor(const Color4B& color, float width, float height)
{
    setContentSize({width, height});
    setColor({color.r, color.g, color.b});
    setOpacity(color.a);
    return true;
}

void LayerColor::draw(const AffineTransform& nodeToWorld)
{
    const Size size = getContentSize();
    const Color4B c(m_displayedColor, m_displayedOpacity);
    if (c.a == 0) return;
    const Vertex v[4] = {{nodeToWorld.apply({0.f, size.height}), c, {0.f, 0.f}},
                         {nodeToWorld.apply({size.width, size.height}), c, {1.f, 0.f}},
                         {nodeToWorld.apply({0.f, 0.f}), c, {0.f, 1.f}},
                         {nodeToWorld.apply({size.width, 0.f}), c, {1.f, 1.f}}};
    static constexpr uint16_t indices[6] = {0, 1, 2, 2, 1, 3};
    Renderer::getInstance().drawTriangles(nullptr, v, 4, indices, 6);
}

} // namespace engine
