#pragma once
// JSON text <-> Value. The parser is the only place the JSON library is included.
#include <cstddef>
#include <string>
#include <string_view>

#include "engine/core/Value.h"

namespace sr {

// Deeper nesting is refused: every reader of a Value tree walks it, and a hostile file must not
// be able to run them out of stack.
inline constexpr size_t kMaxJsonDepth = 128;

// On failure returns false and sets *error to a message with the line and column.
bool ParseJson(std::string_view text, Value& out, std::string* error = nullptr);
std::string ToJson(const Value& v, bool pretty = false);
// Reads a whole file; a missing file or malformed text is an error with the path in it.
bool ReadJsonFile(const std::string& path, Value& out, std::string* error = nullptr);
bool ReadTextFile(const std::string& path, std::string& out);

}  // namespace sr
