// Reading and writing host.json with RapidJSON; every entry falls back to its default on its own.
#include "game/bridge/host_settings.h"

#include <rapidjson/document.h>
#include <rapidjson/prettywriter.h>
#include <rapidjson/stringbuffer.h>

#include "engine/base/atomic_file.h"
#include "engine/base/json_document.h"
#include "engine/base/log.h"

namespace pelmora::bridge {

// Supplies the desktop host's settings and converts them to and from JSON. Loading starts from
// built-in values: a missing file is written out with them, and an existing one is parsed over
// them entry by entry. Problems are gathered into one text, so a bad entry costs only itself and
// the caller can log everything at once. The writer uses the same keys as the reader, so a key has
// to be renamed in both.
HostSettings HostSettings::defaults() {
    HostSettings s;
    s.videoAdFrequency = 3;
    s.networks = {{"AdColony", 1, true}, {"UnityAds", 0, false}};
    s.storeLink = "https://example.com/pelmora/store";
    s.appListAddress = "https://example.com/pelmora/apps";
    s.shareAddress = "https://twitter.com/intent/tweet?text=";
    return s;
}

// The match is exact and case-sensitive, and the first of several equal names wins. The pointer
// refers into `networks`, so it is valid only while that list is unchanged.
const HostSettings::Network* HostSettings::findNetwork(const std::string& name) const {
    for (const Network& n : networks) {
        if (n.name == name) return &n;
    }
    return nullptr;
}

HostSettings HostSettings::fromJson(const std::string& text, std::string* error) {
    // Filling in the defaults first means that every early return, and every entry skipped below,
    // already holds a usable value.
    HostSettings s = defaults();
    rapidjson::Document doc;
    if (!engine::parseJsonDocument(doc, text, engine::kMaxJsonDepth, error)) return s;
    if (!doc.IsObject()) {
        if (error) *error = "the top level is not an object";
        return s;
    }
    std::string problems;
    // Joins the messages with "; " and puts no separator before the first, so two faults read "A;
    // B" and none leaves the text empty.
    const auto note = [&](const std::string& what) { problems += (problems.empty() ? "" : "; ") + what; };
    // `out` is written only on success. A missing key is silent, while a wrong type is noted.
    // IsInt refuses 2.5 and also 3000000000, which does not fit an int. The object is a parameter
    // because network entries are read with it too.
    const auto readInt = [&](const rapidjson::Value& obj, const char* key, int& out) {
        if (!obj.HasMember(key)) return;
        if (obj[key].IsInt()) {
            out = obj[key].GetInt();
        } else {
            note(std::string("\"") + key + "\" is not a whole number");
        }
    };
    const auto readString = [&](const char* key, std::string& out) {
        if (!doc.HasMember(key)) return;
        if (doc[key].IsString()) {
            out = doc[key].GetString();
        } else {
            note(std::string("\"") + key + "\" is not a text");
        }
    };
    readInt(doc, "videoAdFrequency", s.videoAdFrequency);
    readString("storeLink", s.storeLink);
    readString("appListAddress", s.appListAddress);
    readString("shareAddress", s.shareAddress);
    if (doc.HasMember("networks")) {
        const rapidjson::Value& list = doc["networks"];
        if (!list.IsArray()) {
            note("\"networks\" is not a list");
        } else {
            // Built apart from `s.networks`, so the default list survives when the member is not
            // an array. A proper array replaces that list whole, and [] leaves no networks.
            std::vector<Network> networks;
            for (rapidjson::SizeType i = 0; i < list.Size(); ++i) {
                const rapidjson::Value& entry = list[i];
                if (!entry.IsObject() || !entry.HasMember("name") || !entry["name"].IsString()) {
                    // Counted from one for the person editing the file: index 0 is reported as
                    // "network 1". The entry is skipped and the rest are still read.
                    note("network " + std::to_string(i + 1) + " has no name");
                    continue;
                }
                // Missing fields take the struct's own defaults, not those of the built-in network
                // with the same name: {"name": "AdColony"} gets weight 0 and ready false, not 1
                // and true.
                Network n;
                n.name = entry["name"].GetString();
                readInt(entry, "weight", n.weight);
                if (entry.HasMember("ready")) {
                    if (entry["ready"].IsBool()) {
                        n.ready = entry["ready"].GetBool();
                    } else {
                        note("\"ready\" of " + n.name + " is not true or false");
                    }
                }
                networks.push_back(n);
            }
            s.networks = std::move(networks);
        }
    }
    // Also clears `error` when nothing was wrong, which loadOrCreate relies on to decide whether
    // to warn.
    if (error) *error = problems;
    return s;
}

std::string HostSettings::toJson() const {
    rapidjson::StringBuffer buffer;
    rapidjson::PrettyWriter<rapidjson::StringBuffer> w(buffer);
    w.SetIndent(' ', 2);
    w.StartObject();
    w.Key("videoAdFrequency");
    w.Int(videoAdFrequency);
    w.Key("networks");
    w.StartArray();
    // Keeps the list's order, since the first network has a special role.
    for (const Network& n : networks) {
        w.StartObject();
        w.Key("name");
        w.String(n.name.c_str(), static_cast<rapidjson::SizeType>(n.name.size()));
        w.Key("weight");
        w.Int(n.weight);
        w.Key("ready");
        w.Bool(n.ready);
        w.EndObject();
    }
    w.EndArray();
    w.Key("storeLink");
    w.String(storeLink.c_str(), static_cast<rapidjson::SizeType>(storeLink.size()));
    w.Key("appListAddress");
    w.String(appListAddress.c_str(), static_cast<rapidjson::SizeType>(appListAddress.size()));
    w.Key("shareAddress");
    w.String(shareAddress.c_str(), static_cast<rapidjson::SizeType>(shareAddress.size()));
    w.EndObject();
    return std::string(buffer.GetString(), buffer.GetSize()) + "\n";
}

HostSettings HostSettings::loadOrCreate(const std::string& path) {
    std::string text;
    // Only a missing file is created. One that exists but cannot be read takes the later path and
    // is never overwritten.
    if (!engine::fileExists(path)) {
        HostSettings s = defaults();
        std::string why;
        // A failed write only costs a warning; the caller gets the same defaults either way.
        if (engine::writeFileAtomically(path, s.toJson(), 0644, &why)) {
            ENGINE_LOG_INFO("host: wrote default settings to %s", path.c_str());
        } else {
            ENGINE_LOG_WARN("host: cannot write default settings to %s: %s", path.c_str(), why.c_str());
        }
        return s;
    }
    std::string why;
    if (!engine::readWholeFile(path, text, kReadLimit, &why)) {
        ENGINE_LOG_WARN("host: %s; using the default settings", why.c_str());
        return defaults();
    }
    std::string problems;
    HostSettings s = fromJson(text, &problems);
    if (!problems.empty()) ENGINE_LOG_WARN("host: %s: %s; the defaults stand in", path.c_str(), problems.c_str());
    return s;
}

}  // namespace pelmora::bridge
