// The host side of the game on a desktop, answering the bridge's calls the way a player expects:
// analytics go to analytics.jsonl, scene reports, advertisements and the review prompt to the log,
// the leaderboard is kept locally, web pages and sharing open the browser, and the rewarded video is
// a dialog (or, headless, whatever the input script reports). Settings come from host.json.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/host/desktop_host.h"
#include "game/bridge/host_settings.h"

namespace pelmora::bridge {

class DesktopHost {
public:
    struct Options {
        std::string writableDir;  // host.json, analytics.jsonl and leaderboard.json live here
        bool headless = false;    // nothing opens, no dialog: videos wait for reportVideo()
        // Opens a web address; default: SystemBrowser::open.
        std::function<bool(const std::string& address)> openAddress;
        // Shows the rewarded-video dialog; answers watched (true) or skipped (false), nothing when no
        // dialog could be shown or the answer comes later through reportVideo() (a page's dialog).
        std::function<std::optional<bool>(const std::string& title, const std::string& message)> askVideo;
        // Shows an information box.
        std::function<void(const std::string& title, const std::string& message)> showMessage;
        // Takes one analytics event as a JSON line; default: appended to analytics.jsonl.
        std::function<void(const std::string& line)> recordAnalytics;
    };

    static constexpr const char* kAnalyticsFile = "analytics.jsonl";
    static constexpr const char* kLeaderboardFile = "leaderboard.json";

    explicit DesktopHost(Options options);
    // Stops answering: if it is still the engine's host, the engine is left without one.
    ~DesktopHost();
    DesktopHost(const DesktopHost&) = delete;
    DesktopHost& operator=(const DesktopHost&) = delete;

    // Makes this the host that the engine's host-call service asks.
    void install();

    std::shared_ptr<engine::DesktopHost> getHost() const { return _host; }
    const HostSettings& getSettings() const;

    // The rewarded video's outcome as the host reports it; calls the game's videoAdCompleted.
    void reportVideo(bool watched);
    // Whether a video was asked for and has not been reported yet.
    bool isVideoPending() const;

    // The highest stage reported to this board (0 when none).
    int getHighestStageCleared(int board) const;

    // The window size the game reported at launch (0 x 0 before).
    float getReportedWindowWidth() const;
    float getReportedWindowHeight() const;

    struct State;

private:
    std::shared_ptr<State> _state;
    std::shared_ptr<engine::DesktopHost> _host;
};

}  // namespace pelmora::bridge
