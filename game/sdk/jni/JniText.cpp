// UTF-8 <-> UTF-16 for Java strings; malformed input becomes U+FFFD rather than failing.
#include "game/sdk/jni/JniText.h"

#include <vector>

namespace melodrift {

namespace {

const char32_t kReplacement = 0xFFFD;

// Decodes one code point at `i` and moves past it.
char32_t decodeUtf8(const std::string& text, size_t& i)
{
    // Needs i < text.size(). It moves on by at least one byte whatever it finds, so the loop in
    // newJavaString ends. The unsigned cast keeps bytes from 0x80 up from comparing as negative.
    const auto lead = static_cast<unsigned char>(text[i++]);
    if (lead < 0x80) return lead;
    int extra = 0;
    char32_t cp = 0;
    if ((lead & 0xE0) == 0xC0) {
        extra = 1;
        cp = lead & 0x1F;
    } else if ((lead & 0xF0) == 0xE0) {
        extra = 2;
        cp = lead & 0x0F;
    } else if ((lead & 0xF8) == 0xF0) {
        extra = 3;
        cp = lead & 0x07;
    } else {
        // A stray continuation byte or a lead of 0xF8 and above costs one byte and gives one
        // replacement.
        return kReplacement;
    }
    for (int k = 0; k < extra; ++k) {
        // The offending byte is not consumed, so C3 41 gives U+FFFD and then "A".
        if (i >= text.size() || (static_cast<unsigned char>(text[i]) & 0xC0) != 0x80) return kReplacement;
        // Each continuation byte adds six bits: E2 82 AC goes 0x2, 0x82, 0x20AC.
        cp = (cp << 6) | (static_cast<unsigned char>(text[i++]) & 0x3F);
    }
    static const char32_t minimum[] = {0, 0x80, 0x800, 0x10000};
    // Rejects overlong forms, such as C0 80 for 0, as well as surrogates and values past the
    // Unicode limit. The table is indexed by the number of continuation bytes.
    if (cp < minimum[extra] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return kReplacement;
    return cp;
}

void appendUtf8(std::string& out, char32_t cp)
{
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        // For example, 0xE9 becomes C3 A9.
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

} // namespace

jstring newJavaString(JNIEnv* env, const std::string& utf8)
{
    std::vector<jchar> units;
    // Enough for any input: a code point never needs more UTF-16 units than it had UTF-8 bytes.
    units.reserve(utf8.size());
    for (size_t i = 0; i < utf8.size();) {
        const char32_t cp = decodeUtf8(utf8, i);
        if (cp >= 0x10000) {
            // Splits into a surrogate pair: 0x1F600 less 0x10000 is 0xF600, giving D83D and DE00.
            units.push_back(static_cast<jchar>(0xD800 + ((cp - 0x10000) >> 10)));
            units.push_back(static_cast<jchar>(0xDC00 + ((cp - 0x10000) & 0x3FF)));
        } else {
            units.push_back(static_cast<jchar>(cp));
        }
    }
    return env->NewString(units.data(), static_cast<jsize>(units.size()));
}

std::string toUtf8(JNIEnv* env, jstring text)
{
    if (!text) return {};
    const jsize length = env->GetStringLength(text);
    const jchar* units = env->GetStringChars(text, nullptr);
    if (!units) return {};
    std::string out;
    out.reserve(static_cast<size_t>(length));
    for (jsize i = 0; i < length; ++i) {
        char32_t cp = units[i];
        if (cp >= 0xD800 && cp <= 0xDBFF && i + 1 < length && units[i + 1] >= 0xDC00 && units[i + 1] <= 0xDFFF) {
            // Reverses that split, and ++i consumes the low half: D83D DE00 gives 0x1F600.
            cp = 0x10000 + ((cp - 0xD800) << 10) + (units[++i] - 0xDC00);
        } else if (cp >= 0xD800 && cp <= 0xDFFF) {
            // A surrogate without its partner has no valid UTF-8 form.
            cp = kReplacement;
        }
        appendUtf8(out, cp);
    }
    env->ReleaseStringChars(text, units);
    return out;
}

} // namespace melodrift
