// Tokens of a line that pass through untyped: URLs, e-mail addresses and
// markup tags, and the matches of the user's own patterns.
//
// A URL is a scheme (a letter, then letters, digits, '+', '.' or '-')
// followed by "://", or "www." in any case, starting where no letter, digit
// or one of "._%+-" stands before it, up to the next white space. An e-mail
// address is a run of letters, digits and "._%+-" so placed, then '@', then
// labels of letters, digits and '-' joined by dots, at least two of them. A
// tag is '<' followed by a letter, '/' or '!', up to the next '>' of the
// text searched ("a < b and c > d" holds none).
#ifndef TYPOSIM_TYPOLAB_KEPT_TOKENS_H_
#define TYPOSIM_TYPOLAB_KEPT_TOKENS_H_

#include <cstddef>
#include <regex>
#include <vector>

namespace typosim {

// Bytes [begin, end) of a text, as offsets.
struct TextSpan {
  std::size_t begin;
  std::size_t end;
};

// What passes through untyped.
struct KeptTokens {
  bool urlsMailsAndTags = false;
  std::vector<std::regex> patterns;  // their non-empty matches pass through too
};

// Whether anything is kept at all.
inline bool keepsAnything(const KeptTokens& kept) {
  return kept.urlsMailsAndTags || !kept.patterns.empty();
}

// Sets *spans to the kept tokens of the `length` bytes at `text`, in order,
// overlapping ones merged.
void findKeptTokens(const KeptTokens& kept, const char* text, std::size_t length,
                    std::vector<TextSpan>* spans);

}  // namespace typosim

#endif  // TYPOSIM_TYPOLAB_KEPT_TOKENS_H_
