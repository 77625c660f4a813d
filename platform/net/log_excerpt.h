#pragma once
// Text that came from a server goes into a log line only as a short excerpt: the server decides
// what it sends back (an echo of the form, a megabyte of junk, control characters), and none of
// that may flood the log, break a line or carry a secret.
#include <cstddef>
#include <string>
#include <string_view>

namespace net {

// At most this many characters of a server's text in one log line.
inline constexpr size_t kExcerptChars = 120;

// The text with registered secrets redacted, control characters, backslashes and bytes outside
// printable ASCII escaped (\n, \t, \x1b, ...), cut to at most maxChars characters; a cut text
// ends in "... (N bytes)" with N the length of the whole text.
std::string LogExcerpt(std::string_view text, size_t maxChars = kExcerptChars);

}  // namespace net
