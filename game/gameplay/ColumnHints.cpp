// Labels "Text_ColumnKey1".."4" and pictures "Img_PadColumn1".."4", built once; the input shows
// one set.
#include "game/gameplay/ColumnHints.h"

#include "engine/input/KeyNames.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/Text.h"
#include "game/gameplay/PlayField.h"
#include "game/ui/PadPictures.h"

#include <cctype>
#include <string>

namespace melodrift {

using engine::ColumnKeys;

// Lays a key label and a pad picture on the same spot for each column, then chooses between them
// by visibility alone. create builds the children once and starts with Touch, which hides them
// all; showFor can then be called with the current input as often as needed, as it builds nothing.
// The two halves meet in the child names: a child whose name starts with "Text_" counts as a
// keyboard label and any other child as a pad picture, so new children must follow that naming.
ColumnHints* ColumnHints::create(float y)
{
    auto* hints = new ColumnHints();
    hints->autorelease();
    hints->setName("Node_ColumnKeys");
    hints->build(y);
    hints->showFor(ColumnKeys::Input::Touch);
    return hints;
}

void ColumnHints::build(float y)
{
    const ColumnKeys::Keys& keys = ColumnKeys::getInstance().getKeys();
    for (int column = 0; column < ColumnKeys::kColumns; ++column) {
        const engine::Vec2 at(playfield::columnX(column) + playfield::tileWidth() * 0.5f, y);
        const std::string number = std::to_string(column + 1);
        std::string name = engine::keyName(keys[static_cast<size_t>(column)]);
        // toupper is only defined for unsigned char values, so the cast keeps a negative char out
        // of it.
        for (char& c : name) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        engine::Text* label = engine::Text::create(name, "", 44.f);
        label->setName("Text_ColumnKey" + number);
        label->setTextColor(engine::Color4B(255, 255, 255, 255));
        label->setOpacity(Opacity);
        // A dark rim keeps a faint white letter readable over the light sky.
        label->enableOutline(engine::Color4B(43, 35, 80, 255), 3);
        label->setPosition(at);
        addChild(label);
        // Without a frame for the picture, the column keeps just its label.
        if (engine::Sprite* pad = engine::Sprite::createWithSpriteFrameName(padColumnPicture(column))) {
            pad->setName("Img_PadColumn" + number);
            pad->setOpacity(PadOpacity);
            pad->setPosition(at);
            addChild(pad);
        }
    }
}

void ColumnHints::showFor(ColumnKeys::Input input)
{
    m_shownFor = input;
    for (engine::Node* child : getChildren()) {
        const bool label = child->getName().rfind("Text_", 0) == 0;
        child->setVisible(label ? input == ColumnKeys::Input::Keyboard : input == ColumnKeys::Input::Pad);
    }
}

} // namespace melodrift
