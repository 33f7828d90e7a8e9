// Which addresses may be opened, and percent-encoding. Opening itself is the platform's: xdg-open
// on the desktop (system_browser_spawn.cpp), a new tab on a web page (web_system_browser.cpp).
#include "game/bridge/system_browser.h"

namespace pelmora::bridge {

std::string SystemBrowser::percentEncode(std::string_view text) {
    static const char kHex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(text.size() * 3);
    for (char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        const bool unreserved = (byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z') ||
                                (byte >= '0' && byte <= '9') || byte == '-' || byte == '.' || byte == '_' ||
                                byte == '~';
        if (unreserved) {
            out += c;
        } else {
            out += '%';
            out += kHex[byte >> 4];
            out += kHex[byte & 0x0F];
        }
    }
    return out;
}

bool SystemBrowser::isOpenableAddress(std::string_view address) {
    const bool web = address.starts_with("https://") || address.starts_with("http://");
    if (!web) return false;
    const size_t hostStart = address.find("//") + 2;
    if (hostStart >= address.size() || address[hostStart] == '/') return false;
    for (char c : address) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte <= 0x20 || byte == 0x7F) return false;
    }
    return true;
}

}  // namespace pelmora::bridge
