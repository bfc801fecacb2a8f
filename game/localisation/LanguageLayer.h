// The language picker: the nine languages the game speaks, the chosen one ticked; choosing
// another switches the whole game to it at once and keeps it for the next launches.
#pragma once

#include "game/ui/BaseLayer.h"

#include <array>
#include <functional>

namespace melodrift {

class LanguageLayer : public BaseLayer {
public:
    static constexpr const char* LayoutFile = "LanguageLayer.csb";
    // Language ids in the picker's order.
    static constexpr std::array<int, 9> LanguageIds{0, 2, 6, 8, 9, 10, 12, 21, 22};

    static LanguageLayer* createLayer();
    // Runs once, when the picker closes.
    void setCloseCallback(std::function<void()> callback) { m_closeCallback = std::move(callback); }

    void initRes() override;
    void onEnterTransitionDidFinish() override;

    void onBgImgClick(int index);
    void onCloseBtnClick(engine::Ref* sender);

    engine::Node* getRoot() const { return m_root; }
    // The ticked entry, 0-based; -1 before the list is shown or when no entry has the language.
    int getSelectedIndex() const { return m_selected; }

private:
    LanguageLayer() = default;
    void showTitle();
    void showEntry(int index, bool selected);

    engine::Node* m_root = nullptr;
    int m_selected = -1;
    bool m_closed = false;
    std::function<void()> m_closeCallback;
};

} // namespace melodrift
