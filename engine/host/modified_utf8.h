// Texts as a Java virtual machine takes and gives them: "modified UTF-8", where U+0000 is the two
// bytes C0 80 and every character above U+FFFF is its UTF-16 surrogate pair, each half encoded on
// its own in three bytes. The VM reads nothing else safely, so every text we hand it goes through
// toModifiedUtf8, and every text it hands us through fromModifiedUtf8.
#pragma once

#include <string>
#include <string_view>

namespace engine {

// From UTF-8. Malformed sequences become U+FFFD first (see sanitizeUtf8), so the result is always
// well-formed modified UTF-8 and never holds a zero byte.
std::string toModifiedUtf8(std::string_view utf8);

// Back to plain UTF-8: C0 80 becomes a zero byte and each surrogate pair the one character it
// stands for. A lone surrogate or any malformed sequence becomes U+FFFD.
std::string fromModifiedUtf8(std::string_view modified);

}  // namespace engine
