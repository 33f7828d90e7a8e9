// The desktop host's settings, kept in "host.json" in the writable directory so that a player or a
// tester can change them: how often the video bonus is offered, the video networks' weights and
// readiness, the store link and the addresses the web view and sharing open.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace pelmora::bridge {

struct HostSettings {
    struct Network {
        std::string name;
        int weight = 0;
        bool ready = false;
    };

    int videoAdFrequency = 3;
    std::vector<Network> networks;  // the first is the one that is never asked for readiness
    std::string storeLink;
    std::string appListAddress;
    std::string shareAddress;  // the share text, percent-encoded, is appended to it

    static constexpr const char* kFileName = "host.json";
    // The most read of host.json or the local ranking: far beyond what either holds.
    static constexpr std::size_t kReadLimit = 1u << 20;

    static HostSettings defaults();

    // Reads the settings from `path`. A missing file is created with the defaults. A file that is
    // not valid JSON is reported in the log, left untouched for the player to mend, and the defaults
    // are used; a single bad or missing entry falls back to its default.
    static HostSettings loadOrCreate(const std::string& path);

    static HostSettings fromJson(const std::string& text, std::string* error = nullptr);
    std::string toJson() const;

    // The network by name; nullptr when the settings do not list it.
    const Network* findNetwork(const std::string& name) const;
};

}  // namespace pelmora::bridge
