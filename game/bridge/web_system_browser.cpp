// Opening an address from a web page: a new tab, through the page's opener (web/page/page.js).
#include <emscripten.h>

#include "engine/base/log.h"
#include "game/bridge/system_browser.h"

namespace {

EM_JS(void, web_open_address, (const char* address), {
    window.pelmoraPage.openAddress(UTF8ToString(address));
});

}  // namespace

namespace pelmora::bridge {

bool SystemBrowser::open(const std::string& address) {
    if (!isOpenableAddress(address)) {
        ENGINE_LOG_WARN("browser: refused to open \"%s\" (not an http or https address)", address.c_str());
        return false;
    }
    ENGINE_LOG_INFO("browser: opening %s in a new tab", address.c_str());
    web_open_address(address.c_str());
    return true;
}

}  // namespace pelmora::bridge
