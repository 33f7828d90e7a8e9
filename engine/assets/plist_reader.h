// XML property-list reader: sprite sheets, particle files and body definitions are plists. Turns
// dict/array/string/real/integer/true/false/data/date into engine::Value and refuses anything else.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "engine/assets/read_result.h"
#include "engine/base/value.h"

namespace engine {

// Element to value:
//   <dict>    ValueMap (a repeated key is an error)       <array>   ValueVector
//   <string>  String (exact text, entities decoded)       <date>    String (the text as written)
//   <integer> Integer when it fits 32 bits, else Double   <real>    Double
//   <true/>   Boolean true                                <false/>  Boolean false
//   <data>    String holding the decoded base64 bytes
// Only the XML flavour is read; binary plists are refused with an error.
class PlistReader {
public:
    // The root object of the file at `path` (a real path; resolve search paths before calling).
    static ReadResult<Value> readFile(const std::string& path);
    // As readFile, and the root must be a <dict>.
    static ReadResult<ValueMap> readDictionaryFromFile(const std::string& path);

    // The same for text already in memory; `nameForErrors` begins every error message.
    static ReadResult<Value> parse(std::string_view xml, const std::string& nameForErrors);
    static ReadResult<ValueMap> parseDictionary(std::string_view xml, const std::string& nameForErrors);

    // Standard base64 (RFC 4648 alphabet, '=' padding optional, whitespace ignored) to bytes;
    // nullopt on any other character or a dangling final character.
    static std::optional<std::string> decodeBase64(std::string_view text);
};

}  // namespace engine
