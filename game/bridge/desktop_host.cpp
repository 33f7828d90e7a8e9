// Desktop answers to every host operation of the bridge.
#include "game/bridge/desktop_host.h"

#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <cstdio>
#include <ctime>
#include <filesystem>
#include <map>

#include "engine/base/atomic_file.h"
#include "engine/base/log.h"
#include "engine/host/host_call_service.h"
#include "game/bridge/host_classes.h"
#include "game/bridge/local_ranking.h"
#include "game/bridge/system_browser.h"

namespace pelmora::bridge {

// Answers the game's host calls on a desktop with log lines, local files, the system browser and
// optional callbacks from the options. The constructor loads the settings and the ranking into one
// State, then registers a handler for each call, and the handlers and the public methods all work
// on that State. Calls reach the handlers only after install has handed the engine host to the
// HostCallService. A rewarded video runs from playVideo to completeVideo, which tells the game the
// outcome; the two are joined by the player's answer or by a later reportVideo.
struct DesktopHost::State {
    Options options;
    HostSettings settings;
    std::map<int, int> leaderboard;  // board -> highest stage cleared
    // Videos started and not yet completed: playVideo adds one and completeVideo takes one away.
    int pendingVideos = 0;
    // Both sizes stay 0 until the game calls setWindowSize.
    float windowWidth = 0.0f;
    float windowHeight = 0.0f;

    std::string path(const char* file) const {
        std::string dir = options.writableDir;
        // Adds the slash only where it is missing: "save" and "save/" both give "save/" plus the
        // file name. An empty folder gives the bare name, which is relative to the working
        // directory.
        if (!dir.empty() && dir.back() != '/') dir += '/';
        return dir + file;
    }

    // Writes one record as a JSON object with the time and a single field. A non-null text is the
    // value and the number is then ignored; a null text selects the number. Testing the pointer
    // and not the content lets an empty text still be written as text.
    void appendAnalytics(const char* key, const std::string* text, int number) const {
        // The format below gives 20 characters and a closing zero for a four-digit year, so 32
        // bytes are enough.
        char stamp[32];
        const std::time_t now = std::time(nullptr);
        std::tm utc{};
        // The "Z" in the format is plain text that claims UTC, so the time has to be broken down
        // as UTC and not as local time.
        gmtime_r(&now, &utc);
        std::strftime(stamp, sizeof stamp, "%Y-%m-%dT%H:%M:%SZ", &utc);
        rapidjson::StringBuffer buffer;
        rapidjson::Writer<rapidjson::StringBuffer> w(buffer);
        w.StartObject();
        w.Key("time");
        w.String(stamp);
        w.Key(key);
        if (text) {
            w.String(text->c_str(), static_cast<rapidjson::SizeType>(text->size()));
        } else {
            w.Int(number);
        }
        w.EndObject();
        // A recorder in the options takes the place of the file: it gets the object without a line
        // break and nothing is written to disk.
        if (options.recordAnalytics) {
            options.recordAnalytics(buffer.GetString());
            return;
        }
        const std::string file = path(kAnalyticsFile);
        std::string why;
        // The line break keeps one record to a line, so the file can be read line by line while it
        // grows. A failure is only logged and the game goes on.
        if (!engine::appendToFile(file, std::string(buffer.GetString(), buffer.GetSize()) + "\n", 0644, &why)) {
            ENGINE_LOG_WARN("host: cannot append to %s: %s", file.c_str(), why.c_str());
        }
    }

    void loadLeaderboard() {
        std::string text;
        std::error_code missing;
        // No file is the normal first run and passes without a warning. symlink_status looks at a
        // link itself, so a link whose target is gone still counts as present and goes on to the
        // read below.
        if (!std::filesystem::exists(std::filesystem::symlink_status(path(kLeaderboardFile), missing))) return;
        std::string why;
        if (!engine::readWholeFile(path(kLeaderboardFile), text, HostSettings::kReadLimit, &why)) {
            ENGINE_LOG_WARN("host: %s; the local ranking starts empty", why.c_str());
            return;
        }
        std::optional<std::map<int, int>> boards = LocalRanking::fromJson(text, &why);
        if (!boards) {
            ENGINE_LOG_WARN("host: %s is not a JSON object (%s); the local ranking starts empty",
                            path(kLeaderboardFile).c_str(), why.c_str());
            return;
        }
        // Reached only when the whole text was parsed, so a file that cannot be used leaves the
        // ranking empty and not half filled.
        leaderboard = std::move(*boards);
    }

    void saveLeaderboard() const {
        std::string why;
        if (!engine::writeFileAtomically(path(kLeaderboardFile), LocalRanking::toJson(leaderboard), 0644, &why)) {
            ENGINE_LOG_WARN("host: cannot keep the local ranking: %s", why.c_str());
        }
    }

    void openAddress(const std::string& address) {
        // Tested before the callback, so a headless run opens nothing even when
        // options.openAddress is set.
        if (options.headless) {
            ENGINE_LOG_INFO("host: would open %s (headless)", address.c_str());
            return;
        }
        if (options.openAddress) {
            options.openAddress(address);
        } else {
            SystemBrowser::open(address);
        }
    }

    // The encoded text is put at the very end, so settings.shareAddress has to stop just where the
    // text belongs.
    void share(const std::string& text) { openAddress(settings.shareAddress + SystemBrowser::percentEncode(text)); }

    // The web view's pages: the maker's app list by its key, or an address as it stands.
    void openPage(const std::string& page) {
        // This key is no address, so it is compared before the address test; otherwise it would
        // end in the log line at the bottom.
        if (page == "tamelo_appinfo") {
            openAddress(settings.appListAddress);
        } else if (SystemBrowser::isOpenableAddress(page)) {
            openAddress(page);
        } else {
            ENGINE_LOG_INFO("host: no page \"%s\" to show", page.c_str());
        }
    }

    void message(const std::string& title, const std::string& text) {
        ENGINE_LOG_INFO("host: %s: %s", title.c_str(), text.c_str());
        // The log line above is written in each case; the window needs both a run that is not
        // headless and a callback.
        if (!options.headless && options.showMessage) options.showMessage(title, text);
    }

    void completeVideo(bool watched) {
        // Lowered before the game is told, so the game finds this video finished if it asks or
        // starts another from its callback. The test keeps the count from falling below zero when
        // a video is reported that was never started.
        if (pendingVideos > 0) --pendingVideos;
        ENGINE_LOG_INFO("host: rewarded video %s", watched ? "watched" : "skipped");
        engine::HostCallService::getInstance().callNativeMethod(kClassIncentive, "videoAdCompleted",
                                                                {int32_t{watched ? 1 : 0}});
    }

    // A video was started: ask the player at once, or wait for the script's report when headless.
    void playVideo(const std::string& network) {
        // Counted before the question, because an answer completes the video within this same
        // call.
        ++pendingVideos;
        ENGINE_LOG_INFO("host: rewarded video of %s started", network.c_str());
        if (options.headless || !options.askVideo) return;
        const std::optional<bool> watched = options.askVideo(
            "Rewarded video (" + network + ")",
            "No video network plays here. Count this video as watched to the end, or as skipped?");
        // No answer leaves the video pending until reportVideo is called.
        if (watched) completeVideo(*watched);
    }

    // These three accept an index past the end of the settings: a network that is not listed has
    // weight 0, is never ready, and is named by its position, so index 1 becomes "network 2".
    int weightOf(size_t index) const { return index < settings.networks.size() ? settings.networks[index].weight : 0; }
    bool readyOf(size_t index) const { return index < settings.networks.size() && settings.networks[index].ready; }
    std::string nameOf(size_t index) const {
        return index < settings.networks.size() ? settings.networks[index].name : "network " + std::to_string(index + 1);
    }
};

namespace {

using engine::HostArguments;
using engine::HostValue;

// The names serve the log only. Codes without a case, such as 2, read "unknown".
const char* sceneName(int code) {
    switch (code) {
        case 0: return "play";
        case 1: return "title";
        case 3: return "help";
        case 4: return "pause";
        case 5: return "stage select";
        case 6: return "result";
        default: return "unknown";
    }
}

}  // namespace

DesktopHost::DesktopHost(Options options) : _state(std::make_shared<State>()), _host(std::make_shared<engine::DesktopHost>()) {
    // The options come first because path() needs their folder, and both loads below go through
    // path().
    _state->options = std::move(options);
    _state->settings = HostSettings::loadOrCreate(_state->path(HostSettings::kFileName));
    _state->loadLeaderboard();

    auto s = _state;  // each handler keeps the state alive, whoever holds the engine host
    engine::DesktopHost& h = *_host;
    // The signature uses the JNI notation, and the handlers read their arguments by position in
    // it: "(JI)V" means a long at index 0, an int at index 1 and no result. Change a signature and
    // its getters together.
    const auto on = [&h](const char* classPath, const char* name, const char* signature,
                         engine::DesktopHost::Handler handler) {
        h.registerStaticMethod(classPath, name, signature, std::move(handler));
    };
    // Makes a handler that only logs one fixed line, for calls that need no arguments and no
    // state. The line is copied into the handler, which outlives this constructor.
    const auto log = [](std::string line) {
        return [line](const HostArguments&) {
            ENGINE_LOG_INFO("host: %s", line.c_str());
            return HostValue{};
        };
    };
    const char* P = kClassPelmora;
    const char* V = kClassIncentive;

    // Rewarded videos: the first network is never asked whether it is ready; it plays if ready and
    // otherwise ends at once as not watched, so the offer does not wait for ever.
    on(V, "showVideoAdColony", "()V", [s](const HostArguments&) {
        if (s->readyOf(0)) {
            s->playVideo(s->nameOf(0));
        } else {
            ENGINE_LOG_INFO("host: %s has no video ready", s->nameOf(0).c_str());
            s->completeVideo(false);
        }
        return HostValue{};
    });
    on(V, "showVideoUnityAd", "()Z", [s](const HostArguments&) {
        // This call has a boolean result, so a network that is not ready is reported by returning
        // false and no completion follows. The first network's call returns nothing and has to
        // report through completeVideo.
        if (!s->readyOf(1)) return HostValue{false};
        s->playVideo(s->nameOf(1));
        return HostValue{true};
    });
    on(V, "isEnableShowUnityAd", "()Z", [s](const HostArguments&) { return HostValue{s->readyOf(1)}; });
    on(V, "getIncentiveRate_AC", "()I", [s](const HostArguments&) { return HostValue{int32_t{s->weightOf(0)}}; });
    on(V, "getIncentiveRate_UA", "()I", [s](const HostArguments&) { return HostValue{int32_t{s->weightOf(1)}}; });
    on(V, "getVideoAdFrequency", "()I", [s](const HostArguments&) {
        return HostValue{int32_t{s->settings.videoAdFrequency}};
    });

    on(P, "setWindowSize", "(FF)V", [s](const HostArguments& a) {
        s->windowWidth = a.getFloat(0);
        s->windowHeight = a.getFloat(1);
        ENGINE_LOG_INFO("host: window %.0f x %.0f points", s->windowWidth, s->windowHeight);
        return HostValue{};
    });
    on(P, "onSceneEnter", "(I)V", [](const HostArguments& a) {
        ENGINE_LOG_INFO("host: scene %d (%s)", a.getInt(0), sceneName(a.getInt(0)));
        return HostValue{};
    });

    // The local ranking: the highest stage cleared per board.
    on(P, "rankingReportScore", "(JI)V", [s](const HostArguments& a) {
        const int64_t value = a.getLong(0);
        const int board = a.getInt(1);
        ENGINE_LOG_INFO("host: ranking %d reported %lld", board, static_cast<long long>(value));
        // Only a higher stage is stored and saved: with 7 on record, 5 and 7 change nothing and 9
        // replaces it. A board seen for the first time starts at 0 through the index operator. The
        // upper limit keeps the cast to int exact.
        if (value > s->leaderboard[board] && value <= INT32_MAX) {
            s->leaderboard[board] = static_cast<int>(value);
            s->saveLeaderboard();
        }
        return HostValue{};
    });
    on(P, "rankingShowLeaderBoard", "(I)V", [s](const HostArguments& a) {
        // Uses find, so looking at a board does not add an entry for it.
        const auto it = s->leaderboard.find(a.getInt(0));
        const int best = it == s->leaderboard.end() ? 0 : it->second;
        s->message("World ranking", best > 0 ? "Highest stage cleared: " + std::to_string(best)
                                              : std::string("No stage cleared yet."));
        return HostValue{};
    });

    // Web view and sharing.
    on(P, "launchWebView", "(Ljava/lang/String;)V", [s](const HostArguments& a) {
        s->openPage(a.getString(0));
        return HostValue{};
    });
    on(P, "addWebView", "(Ljava/lang/String;)V", [s](const HostArguments& a) {
        s->openPage(a.getString(0));
        return HostValue{};
    });
    on(P, "closeWebView", "()V", log("web view closed"));
    // Shared by the four calls whose message is the first argument. Two of them also pass a second
    // string, which is not read here.
    const auto share = [s](const HostArguments& a) {
        s->share(a.getString(0));
        return HostValue{};
    };
    on(P, "launchTwitterWithMessage", "(Ljava/lang/String;)V", share);
    on(P, "oauthLaunchTwitterWithMessage", "(Ljava/lang/String;)V", share);
    on(P, "launchTwitterWithImage", "(Ljava/lang/String;Ljava/lang/String;)V", share);
    on(P, "oauthLaunchTwitterWithImage", "(Ljava/lang/String;Ljava/lang/String;)V", share);
    on(P, "launchTwitter", "(IJLjava/lang/String;)V", [s](const HostArguments& a) {
        // The text is the third argument here, after an int and a long, so the shared handler
        // above would read the wrong one.
        s->share(a.getString(2));
        return HostValue{};
    });

    // Review prompt, analytics, advertisements.
    on(P, "showReviewPopup", "()V", [s](const HostArguments&) {
        ENGINE_LOG_INFO("host: review prompt (store: %s)", s->settings.storeLink.c_str());
        return HostValue{};
    });
    on(P, "showPopAdReviewRequestWithTag", "(Ljava/lang/String;)Z", [s](const HostArguments& a) {
        ENGINE_LOG_INFO("host: review request \"%s\" (store: %s)", a.getString(0).c_str(), s->settings.storeLink.c_str());
        // The same answer for every tag: false, after nothing more than a log line.
        return HostValue{false};
    });
    on(P, "reportFlurryWithEvent", "(Ljava/lang/String;)V", [s](const HostArguments& a) {
        // The 0 only fills the number's place; with a text given it is not written.
        s->appendAnalytics("event", &a.getString(0), 0);
        return HostValue{};
    });
    on(P, "reportFlurryWithGameCount", "(I)V", [s](const HostArguments& a) {
        // The null text makes appendAnalytics write the number.
        s->appendAnalytics("playCount", nullptr, a.getInt(0));
        return HostValue{};
    });
    on(P, "showWallAd", "()V", log("advertisement: list of recommended apps"));
    on(P, "showOptionalAd", "(I)V", [](const HostArguments& a) {
        ENGINE_LOG_INFO("host: advertisement: full-screen opportunity at play count %d", a.getInt(0));
        return HostValue{};
    });
    on(P, "showOptionalAdRank", "()V", log("advertisement: full-screen opportunity"));
    on(P, "showExitAd", "()V", log("advertisement: exit"));
    on(P, "showPopAdInterstitialWithTag", "(Ljava/lang/String;)V", [](const HostArguments& a) {
        ENGINE_LOG_INFO("host: advertisement: interstitial \"%s\"", a.getString(0).c_str());
        return HostValue{};
    });

    // Notifications, indicator, hints, connectivity.
    on(P, "showFelloLocalNotification", "(Ljava/lang/String;ILjava/lang/String;)V", [](const HostArguments& a) {
        ENGINE_LOG_INFO("host: notification \"%s\" in %d s (%s)", a.getString(0).c_str(), a.getInt(1),
                        a.getString(2).c_str());
        return HostValue{};
    });
    on(P, "cancelFelloLocalNotification", "(Ljava/lang/String;)V", [](const HostArguments& a) {
        ENGINE_LOG_INFO("host: notification %s cancelled", a.getString(0).c_str());
        return HostValue{};
    });
    on(P, "showIndicator", "()V", log("busy indicator shown"));
    on(P, "hideIndicator", "()V", log("busy indicator hidden"));
    on(P, "showHintAlert", "(Ljava/lang/String;I)V", [s](const HostArguments& a) {
        // The integer in the signature is not read; the hint's text alone is shown.
        s->message("Hint", a.getString(0));
        return HostValue{};
    });
    on(P, "getIsConnected", "()Z", [](const HostArguments&) { return HostValue{true}; });
}

DesktopHost::~DesktopHost() {
    engine::HostCallService& service = engine::HostCallService::getInstance();
    // Takes the host out of the service only if it is still this one, so a host installed later by
    // someone else stays in place.
    if (service.getHost() == _host.get()) service.setHost(nullptr);
}

// Kept apart from the constructor, so an object can be created and its settings read without
// taking over the service.
void DesktopHost::install() { engine::HostCallService::getInstance().setHost(_host); }

const HostSettings& DesktopHost::getSettings() const { return _state->settings; }

void DesktopHost::reportVideo(bool watched) {
    // A report with nothing pending is logged but still passed on, so the game hears of it all the
    // same.
    if (_state->pendingVideos == 0) ENGINE_LOG_INFO("host: video reported with none started");
    _state->completeVideo(watched);
}

bool DesktopHost::isVideoPending() const { return _state->pendingVideos > 0; }

int DesktopHost::getHighestStageCleared(int board) const {
    // A board without an entry gives 0, the same answer as one where no stage was cleared.
    const auto it = _state->leaderboard.find(board);
    return it == _state->leaderboard.end() ? 0 : it->second;
}

float DesktopHost::getReportedWindowWidth() const { return _state->windowWidth; }
float DesktopHost::getReportedWindowHeight() const { return _state->windowHeight; }

}  // namespace pelmora::bridge
