// AngelCode BMFont text reader. Each line is a tag followed by key=value pairs; values may be quoted.
// Everything a label would later trust (page ids, glyph rectangles) is checked here.
#include "engine/assets/bitmap_font_reader.h"

#include <charconv>
#include <fstream>
#include <limits>
#include <map>
#include <sstream>
#include <stdexcept>

#include "engine/base/atomic_file.h"

namespace engine {

// Turns the text form of a bitmap font into checked glyph, kerning and page tables and answers
// lookups in them. readBitmapFont loads the file and passes its text to parseBitmapFont, which
// runs parse; that splits the text into Line objects, fills the tables and then checks references
// between them. Errors travel as exceptions inside the parser and become failed results in
// parseBitmapFont. The lookups treat absence as normal: an unknown glyph gives null and an unknown
// kerning pair gives 0.
const BitmapFontChar* BitmapFontData::findChar(uint32_t id) const {
    auto it = chars.find(id);
    return it == chars.end() ? nullptr : &it->second;
}

int BitmapFontData::getKerning(uint32_t first, uint32_t second) const {
    // The first id fills the high 32 bits and the second the low ones, so (65, 86) and (86, 65)
    // are different keys. The widening cast must come before the shift, and parse must build its
    // keys the same way.
    auto it = kernings.find((static_cast<uint64_t>(first) << 32) | second);
    return it == kernings.end() ? 0 : it->second;
}

namespace {

// Carries a message from the parser to parseBitmapFont, which puts the font's name in front of it.
struct FontError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// One line of the file, split into its tag and a key-to-value map on construction. Values stay
// text until a getter asks for numbers, so a malformed value under a key that is never read does
// no harm.
class Line {
public:
    // number_ is set before tokenize runs because tokenize may call fail, which reports it.
    Line(std::string_view text, int number) : number_(number) { tokenize(text); }

    const std::string& tag() const { return tag_; }
    bool has(const std::string& key) const { return values_.count(key) != 0; }

    std::string text(const std::string& key, const std::string& fallback = {}) const {
        auto it = values_.find(key);
        return it == values_.end() ? fallback : it->second;
    }

    // The fallback covers a missing key only; a value that is present but malformed still fails.
    int integer(const std::string& key, int fallback) const {
        auto it = values_.find(key);
        return it == values_.end() ? fallback : parseInt(key, it->second);
    }

    int required(const std::string& key) const {
        auto it = values_.find(key);
        if (it == values_.end()) fail("'" + tag_ + "' has no " + key);
        return parseInt(key, it->second);
    }

    // "a,b,c" into exactly `count` integers.
    void list(const std::string& key, int* out, int count) const {
        auto it = values_.find(key);
        // A missing list leaves the caller's array as it was.
        if (it == values_.end()) return;
        std::string_view rest = it->second;
        for (int i = 0; i < count; ++i) {
            size_t comma = rest.find(',');
            std::string_view piece = rest.substr(0, comma);
            // An empty piece between commas, as in "1,,3,4", fails here. An empty last piece, as
            // in "1," for two numbers, is left for parseInt to reject.
            if (piece.empty() && (i < count - 1 || comma != std::string_view::npos)) {
                fail(key + " needs " + std::to_string(count) + " comma-separated numbers");
            }
            out[i] = parseInt(key, piece);
            if (comma == std::string_view::npos) {
                if (i != count - 1) fail(key + " needs " + std::to_string(count) + " comma-separated numbers");
                return;
            }
            rest.remove_prefix(comma + 1);
        }
        // Reached when a comma still follows the last expected number, so both "1,2,3" and "1,2,"
        // fail for a count of 2.
        fail(key + " has more than " + std::to_string(count) + " numbers");
    }

    [[noreturn]] void fail(const std::string& what) const {
        throw FontError("line " + std::to_string(number_) + ": " + what);
    }

private:
    int parseInt(const std::string& key, std::string_view text) const {
        long long value = 0;
        const char* begin = text.data();
        const char* end = text.data() + text.size();
        // from_chars does not accept a leading plus sign, so it is skipped by hand.
        if (begin != end && *begin == '+') ++begin;
        auto [ptr, ec] = std::from_chars(begin, end, value);
        // Requiring ptr to reach the end rejects trailing text such as "12px"; an empty value
        // fails as well.
        if (ec != std::errc() || ptr != end || begin == end) {
            fail(key + " is not a whole number: '" + std::string(text) + "'");
        }
        // Parsing in a wider type lets 3000000000 be read in full and then reported as out of
        // range, where a plain cast to int would change its value.
        if (value < std::numeric_limits<int>::min() || value > std::numeric_limits<int>::max()) {
            fail(key + " is out of range: '" + std::string(text) + "'");
        }
        return static_cast<int>(value);
    }

    // For the line page id=0 file="a b.png" the tag is page, id maps to 0 and file to a b.png.
    // Carriage returns count as blanks, so files with CRLF line ends read the same. A key must
    // touch its equals sign, or it is taken for a bare word.
    void tokenize(std::string_view text) {
        size_t i = 0;
        auto skipBlanks = [&] {
            while (i < text.size() && (text[i] == ' ' || text[i] == '\t' || text[i] == '\r')) ++i;
        };
        skipBlanks();
        size_t start = i;
        while (i < text.size() && text[i] != ' ' && text[i] != '\t' && text[i] != '\r') ++i;
        tag_ = std::string(text.substr(start, i - start));
        while (true) {
            skipBlanks();
            if (i >= text.size()) break;
            size_t keyStart = i;
            while (i < text.size() && text[i] != '=' && text[i] != ' ' && text[i] != '\t' && text[i] != '\r') ++i;
            std::string key(text.substr(keyStart, i - keyStart));
            if (i >= text.size() || text[i] != '=') {
                // A bare word without a value: tolerated, as some generators write trailing flags.
                continue;
            }
            ++i;  // '='
            std::string value;
            if (i < text.size() && text[i] == '"') {
                // The value runs to the next quote and there are no escapes, so it can hold blanks
                // but not a quote.
                size_t close = text.find('"', i + 1);
                if (close == std::string_view::npos) fail("unterminated quote in " + key);
                value = std::string(text.substr(i + 1, close - i - 1));
                i = close + 1;
            } else {
                size_t valueStart = i;
                while (i < text.size() && text[i] != ' ' && text[i] != '\t' && text[i] != '\r') ++i;
                value = std::string(text.substr(valueStart, i - valueStart));
            }
            // A key repeated on one line keeps its last value.
            values_[key] = std::move(value);
        }
    }

    int number_;
    std::string tag_;
    std::map<std::string, std::string> values_;
};

// Reads in two passes: the loop fills the tables and checks what a single line can show, then the
// code after it checks what needs the whole file. Lines may therefore come in any order. The first
// problem throws, and the partly filled font is dropped.
BitmapFontData parse(std::string_view text) {
    if (text.size() >= 3 && text.substr(0, 3) == "BMF") {
        throw FontError("binary BMFont files are not supported; export the text format");
    }
    // Leading blanks are skipped so that indented XML is still recognised and gets a clear
    // message.
    size_t firstNonBlank = text.find_first_not_of(" \t\r\n");
    if (firstNonBlank != std::string_view::npos && text[firstNonBlank] == '<') {
        throw FontError("XML BMFont files are not supported; export the text format");
    }

    BitmapFontData font;
    bool sawInfo = false;
    bool sawCommon = false;
    std::map<int, std::string> pages;
    int lineNumber = 0;
    size_t pos = 0;
    while (pos <= text.size()) {
        size_t eol = text.find('\n', pos);
        std::string_view raw = text.substr(pos, eol == std::string_view::npos ? std::string_view::npos : eol - pos);
        // Moving past text.size() ends the loop after a last line without a newline. Text that
        // ends in a newline yields one more empty line, which is skipped below.
        pos = eol == std::string_view::npos ? text.size() + 1 : eol + 1;
        ++lineNumber;
        if (raw.find('\0') != std::string_view::npos) throw FontError("line " + std::to_string(lineNumber) + ": binary data");
        Line line(raw, lineNumber);
        const std::string& tag = line.tag();
        // Blank lines are skipped only after being counted, so error messages keep the file's own
        // line numbers.
        if (tag.empty()) continue;
        if (tag == "info") {
            sawInfo = true;
            BitmapFontInfo& info = font.info;
            info.face = line.text("face");
            info.size = line.integer("size", 0);
            info.bold = line.integer("bold", 0) != 0;
            info.italic = line.integer("italic", 0) != 0;
            info.charset = line.text("charset");
            info.unicode = line.integer("unicode", 0) != 0;
            info.stretchH = line.integer("stretchH", 100);
            info.smooth = line.integer("smooth", 0) != 0;
            info.aa = line.integer("aa", 1);
            line.list("padding", info.padding, 4);
            line.list("spacing", info.spacing, 2);
            info.outline = line.integer("outline", 0);
        } else if (tag == "common") {
            sawCommon = true;
            BitmapFontCommon& common = font.common;
            common.lineHeight = line.required("lineHeight");
            common.base = line.integer("base", common.lineHeight);
            common.scaleW = line.required("scaleW");
            common.scaleH = line.required("scaleH");
            common.pages = line.integer("pages", 1);
            common.packed = line.integer("packed", 0) != 0;
            if (common.lineHeight <= 0) line.fail("lineHeight must be positive");
            if (common.scaleW <= 0 || common.scaleH <= 0) line.fail("scaleW and scaleH must be positive");
            if (common.pages < 1 || common.pages > 256) line.fail("pages must be between 1 and 256");
        } else if (tag == "page") {
            int id = line.required("id");
            if (!line.has("file")) line.fail("page has no file");
            std::string file = line.text("file");
            if (file.empty()) line.fail("page " + std::to_string(id) + " has an empty file name");
            if (id < 0 || id > 255) line.fail("page id " + std::to_string(id) + " is out of range");
            // emplace refuses an id that is already there, which is how duplicates are noticed.
            if (!pages.emplace(id, file).second) line.fail("page id " + std::to_string(id) + " appears twice");
        } else if (tag == "char") {
            BitmapFontChar c;
            int id = line.required("id");
            if (id < 0) line.fail("char id " + std::to_string(id) + " is negative");
            c.id = static_cast<uint32_t>(id);
            c.x = line.required("x");
            c.y = line.required("y");
            c.width = line.required("width");
            c.height = line.required("height");
            c.xoffset = line.integer("xoffset", 0);
            c.yoffset = line.integer("yoffset", 0);
            c.xadvance = line.integer("xadvance", c.width);
            c.page = line.integer("page", 0);
            c.channel = line.integer("chnl", 15);
            if (c.x < 0 || c.y < 0 || c.width < 0 || c.height < 0) {
                line.fail("char " + std::to_string(id) + " has a negative rectangle");
            }
            font.chars[c.id] = c;  // a repeated id keeps the last, as font tools do
            // Page references and rectangles are checked once the whole file has been seen.
        } else if (tag == "kerning") {
            int first = line.required("first");
            int second = line.required("second");
            int amount = line.required("amount");
            if (first < 0 || second < 0) line.fail("kerning pair has a negative char id");
            // Both ids are known to be non-negative here, so the casts keep their values; the
            // layout matches getKerning.
            font.kernings[(static_cast<uint64_t>(first) << 32) | static_cast<uint32_t>(second)] = amount;
        }
        // "chars count=" and "kernings count=" are only hints; other tags are ignored.
    }

    if (!sawInfo) throw FontError("no 'info' line");
    if (!sawCommon) throw FontError("no 'common' line");
    if (pages.empty()) throw FontError("no 'page' line");
    // The count check and the loop below together prove that the ids run from 0 without gaps. With
    // 2 pages declared and ids 0 and 2, the count fits but page 1 is reported missing.
    if (static_cast<int>(pages.size()) != font.common.pages) {
        throw FontError("common says " + std::to_string(font.common.pages) + " page(s) but " +
                        std::to_string(pages.size()) + " page line(s) follow");
    }
    for (int id = 0; id < font.common.pages; ++id) {
        auto it = pages.find(id);
        if (it == pages.end()) throw FontError("page " + std::to_string(id) + " is missing");
        // Pushing in id order makes a glyph's page number a direct index into font.pages.
        font.pages.push_back(it->second);
    }
    if (font.chars.empty()) throw FontError("no 'char' lines");
    for (const auto& [id, c] : font.chars) {
        if (c.page < 0 || c.page >= font.common.pages) {
            throw FontError("char " + std::to_string(id) + " uses page " + std::to_string(c.page) +
                            ", which the font does not have");
        }
        // The sum is widened because x and width may each be near the int maximum. On a 256-wide
        // page, x = 250 with width 6 just fits, while width 7 reaches 257 and fails.
        if (static_cast<long long>(c.x) + c.width > font.common.scaleW ||
            static_cast<long long>(c.y) + c.height > font.common.scaleH) {
            throw FontError("char " + std::to_string(id) + " lies outside the " + std::to_string(font.common.scaleW) +
                            "x" + std::to_string(font.common.scaleH) + " page");
        }
    }
    // The paths start as the names written in the file; readBitmapFont later adds the directory,
    // while font.pages keeps the plain names.
    font.pagePaths = font.pages;
    return font;
}

}  // namespace

ReadResult<BitmapFontData> parseBitmapFont(std::string_view text, const std::string& nameForErrors) {
    try {
        // Catching std::exception also turns standard library errors thrown during parsing into a
        // failed result.
        return ReadResult<BitmapFontData>::success(parse(text));
    } catch (const std::exception& e) {
        return ReadResult<BitmapFontData>::failure(nameForErrors + ": " + e.what());
    }
}

ReadResult<BitmapFontData> readBitmapFont(const std::string& path) {
    std::string text, why;
    if (!readWholeFile(path, text, kDefaultReadLimit, &why)) return ReadResult<BitmapFontData>::failure(why);
    auto result = parseBitmapFont(text, path);
    if (!result.ok()) return result;
    BitmapFontData font = std::move(result).value();
    size_t slash = path.find_last_of('/');
    // The slash is kept, so "fonts/main.fnt" with page "main_0.png" gives "fonts/main_0.png". A
    // path without a slash leaves page names unchanged, and pages that begin with a slash are not
    // prefixed.
    std::string directory = slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
    for (auto& page : font.pagePaths) {
        if (!page.empty() && page[0] != '/') page = directory + page;
    }
    return ReadResult<BitmapFontData>::success(std::move(font));
}

}  // namespace engine
