// Parsing and checking of host method descriptors.
#include "engine/host/host_signature.h"

namespace engine {

namespace {

// Reads one field type at text[pos], advancing pos. Returns false on a malformed type.
bool readType(std::string_view text, size_t& pos, HostType& type, std::string& why) {
    if (pos >= text.size()) {
        why = "type expected at end";
        return false;
    }
    const char c = text[pos];
    switch (c) {
        case 'Z': type = HostType::Boolean; ++pos; return true;
        case 'B': type = HostType::Byte; ++pos; return true;
        case 'C': type = HostType::Char; ++pos; return true;
        case 'S': type = HostType::Short; ++pos; return true;
        case 'I': type = HostType::Int; ++pos; return true;
        case 'J': type = HostType::Long; ++pos; return true;
        case 'F': type = HostType::Float; ++pos; return true;
        case 'D': type = HostType::Double; ++pos; return true;
        case 'L': {
            const size_t end = text.find(';', pos);
            if (end == std::string_view::npos || end == pos + 1) {
                why = "unterminated class name at " + std::to_string(pos);
                return false;
            }
            const std::string_view name = text.substr(pos + 1, end - pos - 1);
            for (char n : name) {
                if (n == '(' || n == ')' || n == '[' || n == '.') {
                    why = "bad class name at " + std::to_string(pos);
                    return false;
                }
            }
            type = name == "java/lang/String" ? HostType::String : HostType::Object;
            pos = end + 1;
            return true;
        }
        case '[': {
            ++pos;
            HostType element;
            if (!readType(text, pos, element, why)) return false;
            type = HostType::Array;
            return true;
        }
        default:
            why = std::string("unexpected '") + c + "' at " + std::to_string(pos);
            return false;
    }
}

}  // namespace

std::optional<HostSignature> HostSignature::parse(std::string_view text, std::string* error) {
    std::string why;
    HostSignature signature;
    signature._text = std::string(text);
    size_t pos = 0;
    if (text.empty() || text[0] != '(') {
        why = "'(' expected at 0";
    } else {
        pos = 1;
        while (why.empty() && pos < text.size() && text[pos] != ')') {
            HostType type;
            if (readType(text, pos, type, why)) signature._parameters.push_back(type);
        }
        if (why.empty() && pos >= text.size()) why = "')' expected at end";
        if (why.empty()) {
            ++pos;  // past ')'
            if (pos < text.size() && text[pos] == 'V') {
                signature._result = HostType::Void;
                ++pos;
            } else {
                readType(text, pos, signature._result, why);
            }
            if (why.empty() && pos != text.size()) {
                why = "unexpected text after the result at " + std::to_string(pos);
            }
        }
    }
    if (!why.empty()) {
        if (error) *error = why + " in \"" + std::string(text) + "\"";
        return std::nullopt;
    }
    return signature;
}

bool HostSignature::isCallable() const {
    const auto plain = [](HostType t) { return t != HostType::Object && t != HostType::Array; };
    for (HostType t : _parameters) {
        if (!plain(t)) return false;
    }
    return plain(_result);
}

bool HostSignature::accepts(std::span<const HostValue> arguments, std::string* error) const {
    if (arguments.size() != _parameters.size()) {
        if (error) {
            *error = "\"" + _text + "\" takes " + std::to_string(_parameters.size()) + " arguments, " +
                     std::to_string(arguments.size()) + " given";
        }
        return false;
    }
    for (size_t i = 0; i < arguments.size(); ++i) {
        if (!hostValueFits(arguments[i], _parameters[i])) {
            if (error) {
                *error = "argument " + std::to_string(i + 1) + " of \"" + _text + "\" must be " +
                         hostTypeName(_parameters[i]);
            }
            return false;
        }
    }
    return true;
}

}  // namespace engine
