// Opening web addresses in the desktop's browser: xdg-open started directly (no shell, so nothing in
// an address is ever interpreted), and the percent-encoding used to put texts into addresses.
#pragma once

#include <string>
#include <string_view>

namespace pelmora::bridge {

class SystemBrowser {
public:
    // Every byte except the unreserved ones (A-Z a-z 0-9 - . _ ~) as %XX with upper-case hex digits;
    // UTF-8 texts are encoded byte by byte, as web forms expect.
    static std::string percentEncode(std::string_view text);

    // Only absolute http and https addresses without spaces or control bytes are opened: the opener
    // would otherwise take local files or its own options from whatever text reached it.
    static bool isOpenableAddress(std::string_view address);

    // Starts xdg-open on the address without waiting for the browser. False (and logged) when the
    // address is refused or the program cannot be started.
    static bool open(const std::string& address);
};

}  // namespace pelmora::bridge
