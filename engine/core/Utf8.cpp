/*
 * Checks text against the UTF-8 rules and repairs what breaks them. Both public functions step
 * through the text with SequenceAt, which gives the length of a good sequence or 0; text that is
 * already valid is copied unchanged.
 */
#include "engine/core/Utf8.h"

#include <cstdint>

namespace sr {

namespace {
// The length of the well-formed sequence at text[i], or 0 (RFC 3629's table).
size_t SequenceAt(std::string_view text, size_t i) {
    const auto b = [&](size_t k) { return uint8_t(text[i + k]); };
    const size_t left = text.size() - i;
    const uint8_t c = b(0);
    if (c < 0x80) return 1;
    // Tests the bound before reading, so a sequence cut short by the end of the text fails.
    auto cont = [&](size_t k) { return k < left && (b(k) & 0xC0) == 0x80; };
    // 0xC0 and 0xC1 could only begin overlong forms, so they fall through to 0.
    if (c >= 0xC2 && c <= 0xDF) return cont(1) ? 2 : 0;
    if (c >= 0xE0 && c <= 0xEF) {
        if (left < 2) return 0;
        const uint8_t lo = c == 0xE0 ? 0xA0 : 0x80, hi = c == 0xED ? 0x9F : 0xBF;  // no overlongs, no surrogates
        return b(1) >= lo && b(1) <= hi && cont(2) ? 3 : 0;
    }
    if (c >= 0xF0 && c <= 0xF4) {
        if (left < 2) return 0;
        const uint8_t lo = c == 0xF0 ? 0x90 : 0x80, hi = c == 0xF4 ? 0x8F : 0xBF;  // U+10000 to U+10FFFF
        return b(1) >= lo && b(1) <= hi && cont(2) && cont(3) ? 4 : 0;
    }
    return 0;
}
}  // namespace

bool IsValidUtf8(std::string_view text) {
    for (size_t i = 0; i < text.size();) {
        const size_t n = SequenceAt(text, i);
        if (n == 0) return false;
        i += n;
    }
    return true;
}

std::string ValidUtf8(std::string_view text) {
    if (IsValidUtf8(text)) return std::string(text);
    std::string out;
    out.reserve(text.size() + 8);
    for (size_t i = 0; i < text.size();) {
        const size_t n = SequenceAt(text, i);
        if (n == 0) {
            out += "\xEF\xBF\xBD";
            // Skips one byte, not the whole broken sequence: E2 82 41 gives two U+FFFD and then
            // "A".
            ++i;
        } else {
            out.append(text.substr(i, n));
            i += n;
        }
    }
    return out;
}

}  // namespace sr
