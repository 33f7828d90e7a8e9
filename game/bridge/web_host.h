// The host side of the game on a web page: the desktop host's local answers (its settings and the
// local ranking, kept in the page's storage with the other saves) shown the page's way: addresses
// open in a new tab (a post to share too), messages and the rewarded video are dialogs in the
// page, analytics and the review prompt go to the browser's console. Built for WebAssembly only.
#pragma once

#include <string>

#include "game/bridge/desktop_host.h"

namespace pelmora::bridge {

class WebHost {
public:
    // Options for the host over the page's writable folder. `scripted` (a page playing an input
    // script) opens nothing and shows no dialog: videos wait for the script's report.
    static DesktopHost::Options options(const std::string& writableDir, bool scripted);
};

}  // namespace pelmora::bridge
