// Names in C++ sources: the string literals of a file and the literal arguments of calls.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace contentcheck {

struct Literal {
  std::string text;     // decoded contents
  int line = 0;
  size_t begin = 0;     // offset of the opening quote in the source
  size_t end = 0;       // offset just past the closing quote
  bool prefix = false;  // followed by '+': the start of a name built at run time
};

struct SourceText {
  // The source with comments and literal contents blanked (offsets and lines kept), so
  // patterns and brackets are matched over code alone.
  std::string code;
  std::vector<Literal> literals;  // in source order
};

SourceText ScanSource(std::string_view text);

struct CallSite {
  size_t open = 0;  // offset of the call's '('
  int line = 0;
  std::vector<const Literal*> arguments;  // literals given to it (also in braced lists), not
                                          // those of nested calls or lambdas inside it
};

// Every call whose text matches `pattern` (an ECMAScript regex that ends at the '(').
std::vector<CallSite> FindCalls(const SourceText& source, const std::string& pattern);

}  // namespace contentcheck
