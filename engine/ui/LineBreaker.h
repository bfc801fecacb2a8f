// Where wrapped text may start a new line. SDL_ttf breaks only at spaces and, inside a word too
// long for the line, at any character; Thai has no spaces between words, so its runs get the
// word boundaries of libthai's dictionary and lines are laid out here instead.
#pragma once

#include <SDL_ttf.h>

#include <cstddef>
#include <string>
#include <vector>

namespace engine {

class LineBreaker {
public:
    // Finds the text's break opportunities once; wrap() then lays it out for any font and width.
    explicit LineBreaker(std::string text);

    // True when the text has a run that SDL_ttf would break inside words.
    bool needsOwnWrapping() const { return !m_wordStarts.empty(); }

    // The text with a line feed at each line end, so no line is wider than width pixels unless a
    // single word is: such a word breaks between characters, never before a combining mark. The
    // spaces a line ends on are dropped.
    std::string wrap(TTF_Font* font, int width) const;

    // Byte offsets inside Thai runs where the dictionary lets a new word (and so a line) start.
    const std::vector<size_t>& getThaiWordStarts() const { return m_wordStarts; }

private:
    std::string m_text;
    std::vector<size_t> m_wordStarts;
};

} // namespace engine
