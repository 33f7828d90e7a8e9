// The page's side of the host calls: small JavaScript functions over what web/page/page.js sets
// up (window.pelmoraPage: the dialogs).
#include "game/bridge/web_host.h"

#include <emscripten.h>

namespace {

// Buttons: "OK" for a message; "Watched" / "Skipped" for a video, whose answer goes back to the
// game through the page's report of the video.
EM_JS(void, web_host_dialog, (const char* title, const char* message, int video), {
    window.pelmoraPage.dialog(UTF8ToString(title), UTF8ToString(message), video !== 0);
});

EM_JS(void, web_host_analytics, (const char* line), {
    const text = UTF8ToString(line);
    let event = text;
    try { event = JSON.parse(text); } catch (e) {}
    console.info('analytics', event);
});

}  // namespace

namespace pelmora::bridge {

DesktopHost::Options WebHost::options(const std::string& writableDir, bool scripted) {
    DesktopHost::Options o;
    o.writableDir = writableDir;
    o.headless = scripted;
    // Addresses open through SystemBrowser::open, which on the page is a new tab.
    o.askVideo = [](const std::string& title, const std::string& message) -> std::optional<bool> {
        web_host_dialog(title.c_str(), message.c_str(), 1);
        return std::nullopt;  // the page reports the answer when the player picks one
    };
    o.showMessage = [](const std::string& title, const std::string& message) {
        web_host_dialog(title.c_str(), message.c_str(), 0);
    };
    o.recordAnalytics = [](const std::string& line) { web_host_analytics(line.c_str()); };
    return o;
}

}  // namespace pelmora::bridge
