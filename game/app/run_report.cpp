// Building and writing the run report.
#include "game/app/run_report.h"

#include <cxxabi.h>
#include <rapidjson/prettywriter.h>
#include <rapidjson/stringbuffer.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <typeinfo>

#include "engine/base/atomic_file.h"
#include "engine/base/log.h"
#include "engine/core/node.h"
#include "game/app/run_report_buttons.h"
#include "game/app/run_report_contents.h"

namespace pelmora {

namespace {

// Builds a snapshot of the running game as a map and writes it as JSON. RunReport::write calls
// collect and hands its map to toJson. The collect step fills the built-in fields from the scene,
// lets the nodes that are a RunReportSource add theirs, and last calls the registered
// contributors, all on one shared map, so a later step can read or overwrite what an earlier one
// stored. The contributors live in one list for the whole process, kept in the order they were
// first added.
struct NamedContributor {
    std::string name;
    RunReport::Contributor contributor;
};

// The static local is built on the first call, so a contributor can be registered at any time,
// even while other static objects are still being set up.
std::vector<NamedContributor>& contributors() {
    static std::vector<NamedContributor> list;
    return list;
}

std::string className(const engine::Node& node) {
    const char* mangled = typeid(node).name();
    int status = 0;
    // With null for the buffer, __cxa_demangle allocates the result with malloc, so the pointer
    // has to release it with free and not delete. When the status is not 0 the mangled name is
    // used as it is.
    std::unique_ptr<char, void (*)(void*)> demangled(abi::__cxa_demangle(mangled, nullptr, nullptr, &status),
                                                     std::free);
    std::string name = status == 0 && demangled ? demangled.get() : mangled;
    // Cuts after the last "::", so "pelmora::TitleLayer" becomes "TitleLayer". A name without a
    // namespace stays whole.
    const size_t colon = name.rfind("::");
    if (colon != std::string::npos) name = name.substr(colon + 2);
    return name;
}

void collectSources(engine::Node* node, engine::ValueMap& report) {
    // A node adds its fields before its children do, so on the same key a descendant's value
    // replaces its ancestor's.
    if (const auto* source = dynamic_cast<const RunReportSource*>(node)) source->addRunReportFields(report);
    for (engine::Node* child : node->getChildren()) collectSources(child, report);
}

template <typename Writer>
void writeValue(Writer& w, const engine::Value& v) {
    using T = engine::Value::Type;
    switch (v.getType()) {
        case T::None: w.Null(); break;
        case T::Boolean: w.Bool(v.asBool()); break;
        case T::Byte:
        case T::Integer: w.Int(v.asInt()); break;
        case T::Unsigned: w.Uint(v.asUnsignedInt()); break;
        case T::Float:
        case T::Double: {
            const double d = v.asDouble();
            if (std::isfinite(d)) {
                w.Double(d);
            } else {
                w.Null();  // JSON has no infinities
            }
            break;
        }
        case T::String: {
            // The length is passed along, so a zero byte inside the text does not cut it short.
            const std::string& s = v.asString();
            w.String(s.c_str(), static_cast<rapidjson::SizeType>(s.size()));
            break;
        }
        case T::Vector:
            w.StartArray();
            for (const engine::Value& item : v.asValueVector()) writeValue(w, item);
            w.EndArray();
            break;
        case T::Map: {
            const engine::ValueMap& map = v.asValueMap();
            std::vector<const std::string*> keys;
            // Sorts pointers to the keys, which avoids copying the strings. They stay valid
            // because the map is not changed while it is written.
            for (const auto& [key, value] : map) keys.push_back(&key);
            std::sort(keys.begin(), keys.end(), [](const std::string* a, const std::string* b) { return *a < *b; });
            w.StartObject();
            for (const std::string* key : keys) {
                w.Key(key->c_str(), static_cast<rapidjson::SizeType>(key->size()));
                writeValue(w, map.at(*key));
            }
            w.EndObject();
            break;
        }
        case T::IntKeyMap: {
            const engine::ValueMapIntKey& map = v.asIntKeyMap();
            std::vector<int> keys;
            for (const auto& [key, value] : map) keys.push_back(key);
            // The keys are sorted as numbers before they become text, so 2 comes before 10. Sorted
            // as strings, "10" would come first.
            std::sort(keys.begin(), keys.end());
            w.StartObject();
            for (int key : keys) {
                const std::string text = std::to_string(key);
                w.Key(text.c_str(), static_cast<rapidjson::SizeType>(text.size()));
                writeValue(w, map.at(key));
            }
            w.EndObject();
            break;
        }
    }
}

}  // namespace

void RunReport::addContributor(const std::string& name, Contributor contributor) {
    auto& list = contributors();
    // A replaced contributor keeps its old place in the list, and so its turn in the report; only
    // a new name goes to the end. To move one to the end, remove it first.
    auto it = std::find_if(list.begin(), list.end(), [&](const NamedContributor& c) { return c.name == name; });
    if (it != list.end()) {
        it->contributor = std::move(contributor);
    } else {
        list.push_back({name, std::move(contributor)});
    }
}

void RunReport::removeContributor(const std::string& name) {
    std::erase_if(contributors(), [&](const NamedContributor& c) { return c.name == name; });
}

std::vector<std::string> RunReport::getContributorNames() {
    std::vector<std::string> names;
    for (const auto& c : contributors()) names.push_back(c.name);
    return names;
}

std::string RunReport::describeScene(engine::Node* scene) {
    if (!scene) return "";
    std::string name = className(*scene);
    // Only a node whose class is exactly "Scene" is looked into; a subclass already has a telling
    // name. Plain "Node" children are passed over, so a Scene holding a Node and then a TitleLayer
    // gives "TitleLayer". If all children are plain nodes the answer stays "Scene".
    if (name == "Scene" && !scene->getChildren().empty()) {
        // Screens are a plain scene around their layer: name the screen by its layer.
        for (engine::Node* child : scene->getChildren()) {
            const std::string childName = className(*child);
            if (childName != "Node") return childName;
        }
    }
    return name;
}

engine::ValueMap RunReport::collect(int frame, engine::Node* runningScene) {
    engine::ValueMap report;
    // The five built-in fields are present even without a running scene: "scene" is then empty
    // text and the three lists are empty.
    report["frame"] = engine::Value(frame);
    report["scene"] = engine::Value(describeScene(runningScene));
    report["buttons"] = engine::Value(RunReportButtons::collect(runningScene));
    report["labels"] = engine::Value(RunReportContents::collectLabels(runningScene));
    report["pictures"] = engine::Value(RunReportContents::collectPictures(runningScene));
    if (runningScene) collectSources(runningScene, report);
    // Copy the list: a contributor may add or remove contributors.
    const std::vector<NamedContributor> list = contributors();
    // Working from the copy, a contributor removed during this loop still runs this time, and one
    // added has its first turn in the next report.
    for (const auto& c : list) {
        // Calling an empty std::function throws, so an empty contributor is skipped.
        if (c.contributor) c.contributor(report);
    }
    return report;
}

std::string RunReport::toJson(const engine::ValueMap& report) {
    rapidjson::StringBuffer buffer;
    rapidjson::PrettyWriter<rapidjson::StringBuffer> w(buffer);
    w.SetIndent(' ', 2);
    // Cuts the decimals after the fourth place without rounding, so 0.12345 is written as 0.1234.
    w.SetMaxDecimalPlaces(4);
    writeValue(w, engine::Value(report));
    return std::string(buffer.GetString(), buffer.GetSize()) + "\n";
}

bool RunReport::write(const std::string& path, int frame, engine::Node* runningScene) {
    std::string why;
    if (!engine::writeOutputFile(path, toJson(collect(frame, runningScene)), 0644, &why)) {
        ENGINE_LOG_ERROR("report: cannot write %s: %s", path.c_str(), why.c_str());
        return false;
    }
    return true;
}

}  // namespace pelmora
