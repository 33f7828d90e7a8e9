// pelmora-stage: builds a stage map into the real game world, headless, and reports on it.
//   pelmora-stage info FILE.tmx              the built world as JSON on stdout
//   pelmora-stage render FILE.tmx OUT.png    the whole course drawn to a PNG
//   pelmora-stage check FILE.tmx             the builder's refusals and the stage design checks
//                                            (tools/stagegen/check.py), one problem a line;
//                                            status 0 for a map that passes, 1 for a bad map,
//                                            3 when the design checks could not be run
// Options (before or after the command): --resources DIR (the resource root with the game's art,
// default the installed game's, else the build's), --stage N (the stage number that picks colours and background; default
// from a name like stage_07.tmx, else 1), --scale S (pixels per point for render, default 1),
// --checker FILE (the design checker script, default stagegen/check.py beside the tool, else the
// source tree's).
// A map that cannot be built: one line on stderr naming the file and what is wrong, exit status 1.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/base/ref_ptr.h"
#include "game/app/resource_location.h"
#include "game/play/game_world.h"
#include "game/stage/stage_map_error.h"
#include "game/stage/stage_map_file.h"
#include "game/stage/world_constructor.h"
#include "tools/pelmora_stage/course_picture.h"
#include "tools/pelmora_stage/design_checks.h"
#include "tools/pelmora_stage/stage_info_writer.h"
#include "tools/pelmora_stage/stage_tool_environment.h"

namespace {

constexpr int kUsageError = 2;
constexpr int kBadMap = 1;
constexpr int kCheckerMissing = 3;

const char kUsage[] =
    "usage: pelmora-stage info FILE.tmx\n"
    "       pelmora-stage render FILE.tmx OUT.png\n"
    "       pelmora-stage check FILE.tmx\n"
    "options: --resources DIR  --stage N  --scale PIXELS_PER_POINT  --checker CHECK.py\n";

int usage(const char* problem) {
    std::fprintf(stderr, "pelmora-stage: %s\n%s", problem, kUsage);
    return kUsageError;
}

int help() {
    std::printf("%s\n"
                "Builds a stage map into the game's world, headless, and prints the built world as\n"
                "JSON (info), draws the whole course to a PNG (render), or lists what the builder\n"
                "refuses and what the stage design checks find, one problem a line (check: status\n"
                "0 for a map that passes, 1 for a bad map, 3 when the design checks could not run).\n"
                "\n"
                "Options:\n"
                "  --resources DIR  the game's resource folder (default: ../share/games/pelmora\n"
                "                   from this program's folder, else the build's)\n"
                "  --stage N        the stage whose colours and background are used (default:\n"
                "                   from a file name like stage_07.tmx, else 1)\n"
                "  --scale S        pixels per design point for render (above 0, at most 8;\n"
                "                   default 1)\n"
                "  --checker FILE   the design checker script (default: stagegen/check.py beside\n"
                "                   this program, else the source tree's)\n"
                "  -h, --help       show this text\n",
                kUsage);
    return 0;
}

int stageFromName(const std::string& file) {
    const int stage = pelmora::StageMapFile::stageInFileName(file);
    return stage > 0 ? stage : 1;
}

// Every problem on stdout, then one closing line; the builder's refusal comes first.
// Stage 0: the map says no stage and none was given. An empty `checker` is looked for.
int check(const std::string& mapFile, int stage, const std::string& builderProblem, std::string checker) {
    std::vector<std::string> problems;
    if (!builderProblem.empty()) problems.push_back(mapFile + ": " + builderProblem);
    if (checker.empty()) checker = pelmora_stage::DesignChecks::findChecker(pelmora::ResourceLocation::executableDirectory());
    pelmora_stage::DesignCheckResult design;
    std::error_code ignored;
    if (checker.empty() || !std::filesystem::is_regular_file(checker, ignored)) {
        design.whyNotRun = "the checker " + (checker.empty() ? std::string("tools/stagegen/check.py") : checker) +
                           " is not there";
    } else {
        design = pelmora_stage::DesignChecks::run(checker, mapFile, stage);
    }
    problems.insert(problems.end(), design.problems.begin(), design.problems.end());
    for (const std::string& line : problems) std::printf("%s\n", line.c_str());
    if (!design.ran) {
        std::printf("%s: the design checks could not be run: %s\n", mapFile.c_str(), design.whyNotRun.c_str());
        return builderProblem.empty() ? kCheckerMissing : kBadMap;
    }
    const std::string as = stage > 0 ? " as stage " + std::to_string(stage) : " as a map of no stage";
    if (problems.empty()) {
        std::printf("%s: passes the stage checks%s\n", mapFile.c_str(), as.c_str());
        return 0;
    }
    std::printf("%s: %zu problem%s%s\n", mapFile.c_str(), problems.size(), problems.size() == 1 ? "" : "s", as.c_str());
    return kBadMap;
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> words;
    // An installed tool finds the installed game's resources; one in a build tree those of its build.
    std::string resources =
        pelmora::ResourceLocation::find(pelmora::ResourceLocation::executableDirectory()).value_or(PELMORA_RESOURCE_DIR);
    int stage = 0;
    float scale = 1.0f;
    std::string checker;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        const bool hasValue = i + 1 < argc;
        if (arg == "--help" || arg == "-h") {
            return help();
        } else if (arg == "--resources") {
            if (!hasValue) return usage("--resources needs a directory");
            resources = argv[++i];
        } else if (arg == "--stage") {
            if (!hasValue) return usage("--stage needs a number");
            stage = std::atoi(argv[++i]);
            if (stage <= 0) return usage("--stage needs a number from 1");
        } else if (arg == "--checker") {
            if (!hasValue) return usage("--checker needs a file");
            checker = argv[++i];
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
    if (command == "check" && words.size() != 2) return usage("check takes one map file");
    if (command != "info" && command != "render" && command != "check") {
        return usage(("unknown command " + command).c_str());
    }

    const std::string& mapFile = words[1];
    // The stage the checks hold the map to: as given, else as its name says (0: none).
    const int namedStage = stage > 0 ? stage : pelmora::StageMapFile::stageInFileName(mapFile);
    if (stage == 0) stage = stageFromName(mapFile);

    pelmora_stage::StageToolEnvironment environment;
    if (!environment.open(resources)) return 1;

    // The engine looks relative names up in its search paths; the designer means the working
    // directory.
    std::error_code ignored;
    const std::string path = std::filesystem::absolute(mapFile, ignored).string();
    engine::RefPtr<pelmora::GameWorld> world;
    std::string refusal;
    try {
        world = pelmora::WorldConstructor::createWorldFromFile(path, stage);
    } catch (const pelmora::StageMapError& error) {
        refusal = error.getProblem();
    } catch (const std::exception& error) {
        refusal = error.what();
    }
    if (command == "check") return check(mapFile, namedStage, refusal, checker);
    if (!refusal.empty()) {
        std::fprintf(stderr, "pelmora-stage: %s: %s\n", mapFile.c_str(), refusal.c_str());
        return kBadMap;
    }

    if (command == "info") {
        const std::string json = pelmora_stage::StageInfoWriter::write(world.get());
        std::fwrite(json.data(), 1, json.size(), stdout);
        return 0;
    }
    return pelmora_stage::CoursePicture::render(world.get(), scale, words[2]) ? 0 : kBadMap;
}
