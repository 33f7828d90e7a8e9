// Browser launching through xdg-open with posix_spawnp, and percent-encoding.
#include "game/bridge/system_browser.h"

#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>
#include <cstring>
#include <thread>

#include "engine/base/log.h"

extern char** environ;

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

bool SystemBrowser::open(const std::string& address) {
    if (!isOpenableAddress(address)) {
        ENGINE_LOG_WARN("browser: refused to open \"%s\" (not an http or https address)", address.c_str());
        return false;
    }
    std::string program = "xdg-open";
    std::string argument = address;
    char* argv[] = {program.data(), argument.data(), nullptr};
    pid_t pid = 0;
    const int rc = posix_spawnp(&pid, program.c_str(), nullptr, nullptr, argv, environ);
    if (rc != 0) {
        ENGINE_LOG_WARN("browser: cannot start xdg-open: %s", std::strerror(rc));
        return false;
    }
    ENGINE_LOG_INFO("browser: opening %s", address.c_str());
    // Reap the opener when it ends so that no zombie is left; the game does not wait for it.
    std::thread([pid] {
        int status = 0;
        while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        }
    }).detach();
    return true;
}

}  // namespace pelmora::bridge
