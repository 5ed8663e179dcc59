/*
 * Finds a picture's size from its leading bytes. PNG is tried first, with the size at a fixed
 * offset; JPEG needs a walk from segment to segment until a frame header turns up. Both check
 * lengths before they read and answer nullopt for a zero size.
 */
#include "engine/render/ImageHeader.h"

namespace sr {

namespace {
uint32_t Big32(const uint8_t* p) { return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3]; }
uint32_t Big16(const uint8_t* p) { return uint32_t(p[0]) << 8 | p[1]; }

std::optional<ImageHeader> Png(std::span<const uint8_t> b) {
    static constexpr uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    // 8 signature bytes, 4 of chunk length, 4 of chunk type, then width and height at 4 each make
    // 24.
    if (b.size() < 24) return std::nullopt;
    for (int i = 0; i < 8; ++i)
        if (b[size_t(i)] != kSignature[i]) return std::nullopt;
    if (b[12] != 'I' || b[13] != 'H' || b[14] != 'D' || b[15] != 'R') return std::nullopt;
    const uint32_t w = Big32(&b[16]), h = Big32(&b[20]);
    if (w == 0 || h == 0 || w > 0x7fffffff || h > 0x7fffffff) return std::nullopt;
    return ImageHeader{ImageHeader::Format::Png, int(w), int(h)};
}

std::optional<ImageHeader> Jpeg(std::span<const uint8_t> b) {
    if (b.size() < 4 || b[0] != 0xff || b[1] != 0xd8) return std::nullopt;
    size_t i = 2;
    while (i + 4 <= b.size()) {
        if (b[i] != 0xff) return std::nullopt;
        const uint8_t marker = b[i + 1];
        if (marker == 0xff) {  // fill byte
            ++i;
            continue;
        }
        if (marker == 0xd8 || marker == 0x01 || (marker >= 0xd0 && marker <= 0xd7)) {  // no length
            i += 2;
            continue;
        }
        const uint32_t length = Big16(&b[i + 2]);
        if (length < 2) return std::nullopt;
        // C4, C8 and CC lie in the frame range but stand for Huffman tables, a reserved code and
        // arithmetic coding settings.
        const bool frame = marker >= 0xc0 && marker <= 0xcf && marker != 0xc4 && marker != 0xc8 && marker != 0xcc;
        if (frame) {
            // The length counts itself: 2, plus 1 for precision and 2 each for height and width,
            // makes 7.
            if (i + 9 > b.size() || length < 7) return std::nullopt;
            const uint32_t h = Big16(&b[i + 5]), w = Big16(&b[i + 7]);
            if (w == 0 || h == 0) return std::nullopt;
            return ImageHeader{ImageHeader::Format::Jpeg, int(w), int(h)};
        }
        if (marker == 0xd9 || marker == 0xda) return std::nullopt;  // end, or scan data before any frame
        // The length leaves out the two marker bytes: a segment at 2 with length 16 ends at 20.
        i += 2 + length;
    }
    return std::nullopt;
}
}  // namespace

std::optional<ImageHeader> ReadImageHeader(std::span<const uint8_t> bytes) {
    if (auto png = Png(bytes)) return png;
    return Jpeg(bytes);
}

}  // namespace sr
