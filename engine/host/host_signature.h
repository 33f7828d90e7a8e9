// A host method signature in the virtual machine's descriptor form, such as "(Ljava/lang/String;I)V":
// the parameter kinds in brackets, then the result kind.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/host/host_value.h"

namespace engine {

class HostSignature {
public:
    // Parses a descriptor. On failure returns nothing and, when `error` is given, says what is wrong
    // and where ("unexpected 'X' at 3 in \"(X)V\"").
    static std::optional<HostSignature> parse(std::string_view text, std::string* error = nullptr);

    const std::string& getText() const { return _text; }
    const std::vector<HostType>& getParameters() const { return _parameters; }
    HostType getResult() const { return _result; }

    // True when every kind has a value form on our side (no object or array other than strings).
    bool isCallable() const;

    // Whether these arguments match the parameters in number and kind; the reason when not.
    bool accepts(std::span<const HostValue> arguments, std::string* error = nullptr) const;

private:
    HostSignature() = default;

    std::string _text;
    std::vector<HostType> _parameters;
    HostType _result = HostType::Void;
};

}  // namespace engine
