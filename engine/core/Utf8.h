#pragma once
// Text that leaves the game (log lines, trace lines) is valid UTF-8 whatever bytes came in: a
// server's UTF-16 feed or a damaged file would otherwise put raw bytes such as 0xFF into them,
// which JSON readers and terminals refuse.
#include <string>
#include <string_view>

namespace sr {

// `text` with every byte that does not begin a well-formed UTF-8 sequence (stray, cut short,
// overlong, a surrogate, beyond U+10FFFF) replaced by U+FFFD.
std::string ValidUtf8(std::string_view text);
bool IsValidUtf8(std::string_view text);

}  // namespace sr
