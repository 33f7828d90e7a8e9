// Opening an address on the desktop: xdg-open started with posix_spawnp (no shell).
#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>
#include <cstring>
#include <thread>

#include "engine/base/log.h"
#include "game/bridge/system_browser.h"

extern char** environ;

namespace pelmora::bridge {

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
