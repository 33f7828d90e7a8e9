// pelmora-stage: builds a stage map into the real game world, headless, and reports on it.
//   pelmora-stage info FILE.tmx              the built world as JSON on stdout
//   pelmora-stage render FILE.tmx OUT.png    the whole course drawn to a PNG
// Options (before or after the command): --resources DIR (the resource root with the game's art,
// default the build's), --stage N (the stage number that picks colours and background; default
// from a name like stage_07.tmx, else 1), --scale S (pixels per point for render, default 1).
// A map that cannot be built: one line on stderr naming the file and what is wrong, exit status 1.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <regex>
#include <string>
#include <vector>

#include "engine/base/ref_ptr.h"
#include "game/play/game_world.h"
#include "game/stage/stage_map_error.h"
#include "game/stage/world_constructor.h"
#include "tools/pelmora_stage/course_picture.h"
#include "tools/pelmora_stage/stage_info_writer.h"
#include "tools/pelmora_stage/stage_tool_environment.h"

namespace {

constexpr int kUsageError = 2;

int usage(const char* problem) {
    if (problem) std::fprintf(stderr, "pelmora-stage: %s\n", problem);
    std::fprintf(stderr,
                 "usage: pelmora-stage info FILE.tmx\n"
                 "       pelmora-stage render FILE.tmx OUT.png\n"
                 "options: --resources DIR  --stage N  --scale PIXELS_PER_POINT\n");
    return kUsageError;
}

int stageFromName(const std::string& file) {
    static const std::regex pattern("stage_0*([0-9]+)\\.tmx$");
    std::smatch match;
    const std::string name = std::filesystem::path(file).filename().string();
    if (std::regex_search(name, match, pattern)) return std::atoi(match[1].str().c_str());
    return 1;
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> words;
    std::string resources = PELMORA_RESOURCE_DIR;
    int stage = 0;
    float scale = 1.0f;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        const bool hasValue = i + 1 < argc;
        if (arg == "--help" || arg == "-h") {
            usage(nullptr);
            return 0;
        } else if (arg == "--resources") {
            if (!hasValue) return usage("--resources needs a directory");
            resources = argv[++i];
        } else if (arg == "--stage") {
            if (!hasValue) return usage("--stage needs a number");
            stage = std::atoi(argv[++i]);
            if (stage <= 0) return usage("--stage needs a number from 1");
        } else if (arg == "--scale") {
            if (!hasValue) return usage("--scale needs a number");
            scale = std::strtof(argv[++i], nullptr);
            if (!(scale > 0.0f) || scale > 8.0f) return usage("--scale needs a number above 0 and at most 8");
        } else if (arg.size() > 1 && arg[0] == '-') {
            return usage(("unknown option " + arg).c_str());
        } else {
            words.push_back(arg);
        }
    }
    if (words.empty()) return usage("no command");
    const std::string& command = words[0];
    if (command == "info" && words.size() != 2) return usage("info takes one map file");
    if (command == "render" && words.size() != 3) return usage("render takes a map file and a PNG file");
    if (command != "info" && command != "render") return usage(("unknown command " + command).c_str());

    const std::string& mapFile = words[1];
    if (stage == 0) stage = stageFromName(mapFile);

    pelmora_stage::StageToolEnvironment environment;
    if (!environment.open(resources)) return 1;

    // The engine looks relative names up in its search paths; the designer means the working
    // directory.
    std::error_code ignored;
    const std::string path = std::filesystem::absolute(mapFile, ignored).string();
    engine::RefPtr<pelmora::GameWorld> world;
    try {
        world = pelmora::WorldConstructor::createWorldFromFile(path, stage);
    } catch (const pelmora::StageMapError& error) {
        std::fprintf(stderr, "pelmora-stage: %s: %s\n", mapFile.c_str(), error.getProblem().c_str());
        return 1;
    } catch (const std::exception& error) {
        std::fprintf(stderr, "pelmora-stage: %s: %s\n", mapFile.c_str(), error.what());
        return 1;
    }

    if (command == "info") {
        const std::string json = pelmora_stage::StageInfoWriter::write(world.get());
        std::fwrite(json.data(), 1, json.size(), stdout);
        return 0;
    }
    return pelmora_stage::CoursePicture::render(world.get(), scale, words[2]) ? 0 : 1;
}
