// Finds the content names that game code loads: quoted string literals that end in a content file
// extension, with printf-numbered patterns expanded over the ranges the asset manifest declares.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace assetgen_test {

// Every string literal of a C++ source text, outside comments and character literals.
std::vector<std::string> stringLiterals(std::string_view source);

// True for literals that name loadable content: they start with a letter and end in one of
// .png .plist .fnt .ttf .mp3 .tmx .vsh .fsh.
bool isContentName(const std::string& literal);

// True when `literal` holds exactly one printf integer conversion (%d or %0Nd) and no other '%'.
bool isIntegerPattern(const std::string& literal);
// True when `literal` holds any '%' at all.
bool hasConversion(const std::string& literal);

// `pattern` filled with each number from first to last.
std::vector<std::string> expand(const std::string& pattern, int first, int last);

struct FoundName {
    std::string name;  // the literal as written
    std::string file;  // where it was found, relative to the scanned root
};

// Content names in every .cpp and .h file below `root` (recursively), in a stable order.
std::vector<FoundName> scanTree(const std::string& root);

}  // namespace assetgen_test
