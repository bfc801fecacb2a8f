// Layers start at the window size; a colour layer draws one untextured quad.
#include "engine/scene/Layer.h"

#include "engine/scene/Director.h"
#include "engine/scene/TexturedQuad.h"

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
    // The win size is read once, here: a layer made before Director::setFrameSize changes it keeps
    // the old measures.
    const Size win = Director::getInstance().getWinSize();
    return create(color, win.width, win.height);
}

LayerColor* LayerColor::create(const Color4B& color, float width, float height)
{
    auto* layer = new LayerColor();
    // Layer::init() does not run on this path, so the content size comes from the arguments alone.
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
    // The alpha becomes the node's opacity, so a parent that cascades its opacity fades the fill
    // too.
    setOpacity(color.a);
    return true;
}

void LayerColor::draw(const AffineTransform& nodeToWorld)
{
    // visit() stores the displayed colour and opacity just before it calls draw(), so both already
    // include what the parent passes down.
    drawColoredQuad(getContentSize(), nodeToWorld, Color4B(m_displayedColor, m_displayedOpacity));
}

} // namespace engine
