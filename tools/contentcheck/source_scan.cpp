/*
 * Finds string literals and calls in C++ text without parsing the language. ScanSource walks the
 * text once, collects the strings and makes a copy in which comments and the contents of strings
 * are spaces, so that a pattern cannot match inside them. The copy keeps its length, so a position
 * means the same place in both, and FindCalls relies on this to tell which literals lie between a
 * call's brackets. The arguments of a call point into the SourceText, which must stay alive and
 * unchanged while they are in use.
 */
#include "source_scan.h"

#include <algorithm>
#include <cctype>
#include <regex>

namespace contentcheck {
namespace {

bool IsWordChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; }

// The default covers an escaped quote or backslash, which stands for itself.
char Unescape(char c) {
  switch (c) {
    case 'n': return '\n';
    case 't': return '\t';
    case '0': return '\0';
    default: return c;
  }
}

}  // namespace

SourceText ScanSource(std::string_view text) {
  SourceText out;
  out.code.assign(text);
  std::string& code = out.code;
  int line = 1;
  size_t i = 0;
  // Newlines stay, so that FindCalls can still count lines in the blanked copy.
  auto blank = [&](size_t from, size_t to) {
    for (size_t k = from; k < to; ++k)
      if (code[k] != '\n') code[k] = ' ';
  };
  while (i < text.size()) {
    char c = text[i];
    if (c == '\n') { ++line; ++i; continue; }
    if (c == '/' && i + 1 < text.size() && text[i + 1] == '/') {
      size_t e = text.find('\n', i);
      if (e == std::string_view::npos) e = text.size();
      blank(i, e);
      i = e;
      continue;
    }
    if (c == '/' && i + 1 < text.size() && text[i + 1] == '*') {
      size_t e = text.find("*/", i + 2);
      e = e == std::string_view::npos ? text.size() : e + 2;
      line += static_cast<int>(std::count(text.begin() + i, text.begin() + e, '\n'));
      blank(i, e);
      i = e;
      continue;
    }
    if (c == '\'' && (i == 0 || !std::isxdigit(static_cast<unsigned char>(text[i - 1])))) {
      // A character literal; a quote after a digit is a digit separator.
      size_t k = i + 1;
      while (k < text.size() && text[k] != '\'' && text[k] != '\n') k += text[k] == '\\' ? 2 : 1;
      // After a backslash k moves on by two and may pass the end of the text, hence the limit.
      i = std::min(text.size(), k + 1);
      continue;
    }
    if (c == '"') {
      Literal lit;
      lit.line = line;
      lit.begin = i;
      // The R must stand alone or follow an encoding prefix; at the end of a longer name such as
      // VAR it does not start a raw string.
      bool raw = i > 0 && text[i - 1] == 'R' && (i < 2 || !IsWordChar(text[i - 2]) || text[i - 2] == 'u' ||
                                                text[i - 2] == 'L' || text[i - 2] == '8');
      size_t k = i + 1;
      if (raw) {
        size_t open = text.find('(', k);
        if (open == std::string_view::npos) break;
        // The closing mark repeats the delimiter: R"x(a)b)x" ends at )x", so its text is a)b.
        std::string close = ")" + std::string(text.substr(k, open - k)) + "\"";
        size_t e = text.find(close, open + 1);
        if (e == std::string_view::npos) e = text.size();
        lit.text.assign(text.substr(open + 1, e - open - 1));
        k = std::min(text.size(), e + close.size());
        // A raw string may span lines. The literal has already stored the line it starts on.
        line += static_cast<int>(std::count(text.begin() + i, text.begin() + k, '\n'));
      } else {
        while (k < text.size() && text[k] != '"' && text[k] != '\n') {
          if (text[k] == '\\' && k + 1 < text.size()) {
            lit.text += Unescape(text[k + 1]);
            k += 2;
          } else {
            lit.text += text[k++];
          }
        }
        k = std::min(text.size(), k + 1);
      }
      lit.end = k;
      // The quotes themselves stay in the copy: "coin" turns into two quotes with four spaces
      // between them.
      if (lit.end - lit.begin > 2) blank(lit.begin + 1, lit.end - 1);
      size_t n = k;
      while (n < text.size() && std::isspace(static_cast<unsigned char>(text[n]))) ++n;
      // A plus sign after the string joins more text to it, as in "step_" + n, so the literal is
      // only the start of a name.
      lit.prefix = n < text.size() && text[n] == '+';
      out.literals.push_back(std::move(lit));
      i = k;
      continue;
    }
    ++i;
  }
  return out;
}

std::vector<CallSite> FindCalls(const SourceText& source, const std::string& pattern) {
  std::vector<CallSite> calls;
  const std::regex re(pattern);
  const std::string& code = source.code;
  for (auto it = std::sregex_iterator(code.begin(), code.end(), re); it != std::sregex_iterator(); ++it) {
    // The last character matched has to be the bracket: a match at 10 of length 5 puts open at 14.
    // An empty match at 0 wraps round to a huge number, which the range test below drops.
    size_t open = static_cast<size_t>(it->position(0) + it->length(0)) - 1;
    if (open >= code.size() || code[open] != '(') continue;
    int depth = 0;
    size_t close = open;
    for (; close < code.size(); ++close) {
      if (code[close] == '(') ++depth;
      else if (code[close] == ')' && --depth == 0) break;
    }
    CallSite call;
    call.open = open;
    call.line = 1 + static_cast<int>(std::count(code.begin(), code.begin() + static_cast<long>(open), '\n'));
    // Arguments are the literals standing in the call itself or in a braced list of it; those
    // inside a nested call or a lambda's body (a log text, say) belong to something else.
    std::vector<char> nest;  // '(' nested call or bracket, '{' list, 'L' lambda body
    // Moves only forward and keeps nest from one literal to the next, which works because the
    // literals are in source order.
    size_t at = open + 1;
    for (const Literal& lit : source.literals) {
      if (lit.begin <= open || lit.end > close) continue;
      for (; at < lit.begin; ++at) {
        const char c = code[at];
        if (c == '(') {
          nest.push_back('(');
        } else if (c == '{') {
          // The character before the brace decides its kind. After a comma or an opening bracket
          // it begins a list, whose strings are arguments; after a closing bracket or a word it is
          // treated as a body, so a braced value with its type in front is left out too.
          size_t p = at;
          while (p > open && std::isspace(static_cast<unsigned char>(code[p - 1]))) --p;
          const char before = code[p - 1];
          nest.push_back(before == ')' || before == ']' || IsWordChar(before) ? 'L' : '{');
        } else if ((c == ')' || c == '}') && !nest.empty()) {
          nest.pop_back();
        }
      }
      if (std::find_if(nest.begin(), nest.end(), [](char k) { return k != '{'; }) == nest.end())
        call.arguments.push_back(&lit);
    }
    calls.push_back(std::move(call));
  }
  return calls;
}

}  // namespace contentcheck
