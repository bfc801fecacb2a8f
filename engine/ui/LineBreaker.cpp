// Greedy line filling over break opportunities: after spaces, as SDL_ttf breaks, and at the word
// boundaries libthai finds inside Thai runs.
#include "engine/ui/LineBreaker.h"

#include "engine/base/Utf8.h"

#include <thai/thbrk.h>
#include <thai/thwbrk.h>

#include <algorithm>
#include <memory>
#include <string_view>

namespace engine {

namespace {

// Words the dictionary splits into parts that read wrongly alone at a line's end or start.
constexpr std::string_view UnbrokenWords[] = {"ปลดล็อก"};

bool isThai(char32_t code) { return code >= 0x0E00 && code <= 0x0E7F; }

// Marks drawn on the character before them: a line never starts with one.
bool isCombining(char32_t code)
{
    return code == 0x0E31 || (code >= 0x0E34 && code <= 0x0E3A) || (code >= 0x0E47 && code <= 0x0E4E) ||
           (code >= 0x0300 && code <= 0x036F);
}

// Thai vowels written before their consonant: a line never ends with one.
bool isLeadingVowel(char32_t code) { return code >= 0x0E40 && code <= 0x0E44; }

// The dictionary loads once and stays for the process.
ThBrk* thaiBreaker()
{
    static const std::unique_ptr<ThBrk, void (*)(ThBrk*)> breaker(th_brk_new(nullptr), th_brk_delete);
    return breaker.get();
}

int widthOf(TTF_Font* font, const std::string& text, size_t begin, size_t end)
{
    int width = 0;
    int height = 0;
    if (TTF_SizeUTF8(font, text.substr(begin, end - begin).c_str(), &width, &height) != 0) return 0;
    return width;
}

} // namespace

LineBreaker::LineBreaker(std::string text) : m_text(std::move(text))
{
    const Utf8Text decoded = decodeUtf8(m_text);
    ThBrk* breaker = nullptr;
    for (size_t run = 0; run < decoded.codes.size();) {
        if (!isThai(decoded.codes[run])) {
            ++run;
            continue;
        }
        size_t end = run;
        while (end < decoded.codes.size() && isThai(decoded.codes[end])) ++end;
        if (!breaker) breaker = thaiBreaker();
        if (!breaker) return;
        std::wstring word;
        for (size_t k = run; k < end; ++k) word.push_back(static_cast<wchar_t>(decoded.codes[k]));
        std::vector<int> positions(word.size() + 1);
        const int found = th_brk_wc_find_breaks(breaker, word.c_str(), positions.data(), positions.size());
        for (int k = 0; k < found; ++k)
            if (positions[k] > 0 && static_cast<size_t>(positions[k]) < word.size())
                m_wordStarts.push_back(decoded.offsets[run + static_cast<size_t>(positions[k])]);
        run = end;
    }
    for (const std::string_view word : UnbrokenWords)
        for (size_t at = m_text.find(word); at != std::string::npos; at = m_text.find(word, at + 1))
            std::erase_if(m_wordStarts, [&](size_t start) { return start > at && start < at + word.size(); });
}

std::string LineBreaker::wrap(TTF_Font* font, int width) const
{
    if (!font || width <= 0) return m_text;
    const Utf8Text decoded = decodeUtf8(m_text);
    // A place to break: the line before ends at end, the next starts at next (past any spaces).
    struct Break {
        size_t end;
        size_t next;
    };
    std::vector<Break> breaks;
    size_t thai = 0;
    for (size_t k = 0; k < decoded.codes.size(); ++k) {
        const size_t at = decoded.offsets[k];
        while (thai < m_wordStarts.size() && m_wordStarts[thai] < at) ++thai;
        if (thai < m_wordStarts.size() && m_wordStarts[thai] == at) breaks.push_back({at, at});
        if (decoded.codes[k] == U' ' && k > 0 && decoded.codes[k - 1] != U' ' && decoded.codes[k - 1] != U'\n') {
            size_t past = k;
            while (past < decoded.codes.size() && decoded.codes[past] == U' ') ++past;
            if (past < decoded.codes.size() && decoded.codes[past] != U'\n') breaks.push_back({at, decoded.offsets[past]});
        }
        if (decoded.codes[k] == U'\n') breaks.push_back({at, at + 1});
    }
    breaks.push_back({m_text.size(), m_text.size()});

    // The last character boundary after begin where [begin, cut) fits, at least one character on.
    const auto characterCut = [&](size_t begin, size_t end) {
        size_t index = static_cast<size_t>(std::lower_bound(decoded.offsets.begin(), decoded.offsets.end(), begin) -
                                           decoded.offsets.begin());
        size_t best = 0;
        for (size_t k = index + 1; k < decoded.codes.size() && decoded.offsets[k] < end; ++k) {
            if (isCombining(decoded.codes[k]) || isLeadingVowel(decoded.codes[k - 1])) continue;
            if (widthOf(font, m_text, begin, decoded.offsets[k]) > width) break;
            best = decoded.offsets[k];
        }
        if (best) return best;
        // Nothing fits: one character (with its marks) on its own line.
        size_t k = index + 1;
        while (k < decoded.codes.size() && decoded.offsets[k] < end && isCombining(decoded.codes[k])) ++k;
        return decoded.offsets[std::min(k, decoded.codes.size())];
    };

    std::string out;
    size_t lineStart = 0;
    // The last place so far where the line could end; none while end is 0.
    Break fitting{0, 0};
    const auto endLine = [&](size_t end, size_t next) {
        out.append(m_text, lineStart, end - lineStart);
        out.push_back('\n');
        lineStart = next;
        fitting = {0, 0};
    };
    for (size_t b = 0; b < breaks.size();) {
        const Break& candidate = breaks[b];
        const bool hard = candidate.end == m_text.size() || m_text[candidate.end] == '\n';
        // An empty line between two line feeds stays.
        if (candidate.end < lineStart || (candidate.end == lineStart && !hard)) {
            ++b;
            continue;
        }
        if (widthOf(font, m_text, lineStart, candidate.end) <= width) {
            if (hard) {
                out.append(m_text, lineStart, candidate.end - lineStart);
                if (candidate.end < m_text.size()) out.push_back('\n');
                lineStart = candidate.next;
                fitting = {0, 0};
            } else {
                fitting = candidate;
            }
            ++b;
            continue;
        }
        // Too wide: end the line at the last place that fitted, or inside the word that does not.
        if (fitting.end > 0) endLine(fitting.end, fitting.next);
        else {
            const size_t cut = characterCut(lineStart, candidate.end);
            endLine(cut, cut);
        }
    }
    return out;
}

} // namespace engine
