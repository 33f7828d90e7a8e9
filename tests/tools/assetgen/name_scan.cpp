// Finds the content names that game code loads (see name_scan.h).
#include "tests/tools/assetgen/name_scan.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <sstream>

namespace assetgen_test {

// One pass with a branch for each construct that can hide or open a quote. Each branch moves i
// past its whole construct, so a quote inside a comment never opens a literal.
std::vector<std::string> stringLiterals(std::string_view s) {
    std::vector<std::string> out;
    size_t i = 0;
    while (i < s.size()) {
        char c = s[i];
        if (c == '/' && i + 1 < s.size() && s[i + 1] == '/') {
            while (i < s.size() && s[i] != '\n') ++i;
        } else if (c == '/' && i + 1 < s.size() && s[i + 1] == '*') {
            // An unclosed comment ends the scan at the end of the text.
            size_t end = s.find("*/", i + 2);
            i = end == std::string_view::npos ? s.size() : end + 2;
        } else if (c == '\'') {
            // A backslash skips two characters, so '\'' does not end at its escaped apostrophe.
            ++i;
            while (i < s.size() && s[i] != '\'') i += (s[i] == '\\') ? 2 : 1;
            ++i;
        } else if (c == '"') {
            std::string lit;
            ++i;
            while (i < s.size() && s[i] != '"') {
                // Drops the backslash and keeps the next character as it is: \" gives a quote, but
                // \n gives the letter n.
                if (s[i] == '\\' && i + 1 < s.size()) {
                    lit += s[i + 1];
                    i += 2;
                } else {
                    lit += s[i++];
                }
            }
            // Steps over the closing quote, which would otherwise open a new literal.
            ++i;
            out.push_back(lit);
        } else {
            ++i;
        }
    }
    return out;
}

bool isContentName(const std::string& literal) {
    // The first character must be a letter, which rejects "%s.png" and a bare ".ttf"; '%' is
    // allowed later so that patterns pass.
    static const std::regex name(R"(^[A-Za-z][A-Za-z0-9_./%-]*\.(png|plist|fnt|ttf|mp3|tmx|vsh|fsh)$)");
    return std::regex_match(literal, name);
}

bool hasConversion(const std::string& literal) { return literal.find('%') != std::string::npos; }

bool isIntegerPattern(const std::string& literal) {
    static const std::regex conversion(R"(%(0[0-9]+)?d)");
    auto found = std::distance(std::sregex_iterator(literal.begin(), literal.end(), conversion), std::sregex_iterator());
    // Any '%' left after removal belongs to another conversion: "main_%d_%s.png" has one match but
    // leaves "%s", so it is refused.
    std::string rest = std::regex_replace(literal, conversion, "");
    return found == 1 && !hasConversion(rest);
}

// Includes both ends and returns nothing when first is above last. The pattern serves as the
// printf format with one int, so callers check isIntegerPattern first.
std::vector<std::string> expand(const std::string& pattern, int first, int last) {
    std::vector<std::string> out;
    for (int i = first; i <= last; ++i) {
        char buf[512];
        std::snprintf(buf, sizeof buf, pattern.c_str(), i);
        out.push_back(buf);
    }
    return out;
}

std::vector<FoundName> scanTree(const std::string& root) {
    namespace fs = std::filesystem;
    // A missing root gives an empty list and no exception.
    std::vector<fs::path> files;
    if (fs::exists(root))
        for (const auto& entry : fs::recursive_directory_iterator(root)) {
            std::string ext = entry.path().extension().string();
            if (entry.is_regular_file() && (ext == ".cpp" || ext == ".h")) files.push_back(entry.path());
        }
    // Directory iteration has no fixed order; sorting keeps the reports the same from run to run.
    std::sort(files.begin(), files.end());
    std::vector<FoundName> out;
    for (const fs::path& f : files) {
        std::ifstream in(f, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        // A name used twice is listed twice, each time with its file.
        for (const std::string& lit : stringLiterals(text.str()))
            if (isContentName(lit)) out.push_back({lit, fs::relative(f, root).string()});
    }
    return out;
}

}  // namespace assetgen_test
