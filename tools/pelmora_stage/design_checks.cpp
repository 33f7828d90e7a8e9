// Running the stage checker script on one map.
#include "tools/pelmora_stage/design_checks.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <algorithm>
#include <filesystem>

#include "game/stage/stage_map_file.h"

// POSIX leaves this declaration to the program. runCapturing() hands it to the child, so the
// checker runs with this process's environment.
extern char** environ;

namespace pelmora_stage {

namespace fs = std::filesystem;

namespace {

// Runs `argv` with stdout and stderr into one pipe; the exit status, or -1 when it could not start.
int runCapturing(std::vector<std::string> argv, std::string& output, std::string& why) {
    int fds[2];
    if (::pipe(fds) != 0) {
        why = std::string("no pipe: ") + std::strerror(errno);
        return -1;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // Both streams share one pipe, so error text such as a Python traceback lands in the same
    // output as the findings. The child has no use for the read end and closes it.
    posix_spawn_file_actions_adddup2(&actions, fds[1], 1);
    posix_spawn_file_actions_adddup2(&actions, fds[1], 2);
    posix_spawn_file_actions_addclose(&actions, fds[0]);
    // The spawn call wants a null-terminated array of writable pointers. They point into the
    // strings of argv, which must therefore not change until the child has been spawned.
    std::vector<char*> args;
    for (std::string& a : argv) args.push_back(a.data());
    args.push_back(nullptr);
    pid_t pid = 0;
    // Looks the program up in PATH, which is how plain "python3" is found. It returns the error
    // number instead of setting errno, hence strerror(spawned) below.
    const int spawned = posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(fds[1]);
    if (spawned != 0) {
        ::close(fds[0]);
        why = argv[0] + ": " + std::strerror(spawned);
        return -1;
    }
    char buffer[4096];
    // Reads to the end before waiting for the child: a child that filled the pipe while nobody
    // read would block, and waitpid would never return. The end is only seen because our own copy
    // of the write end was closed above. A read interrupted by a signal is tried again.
    for (;;) {
        const ssize_t n = ::read(fds[0], buffer, sizeof buffer);
        if (n > 0) {
            output.append(buffer, static_cast<size_t>(n));
        } else if (n == 0 || errno != EINTR) {
            break;
        }
    }
    ::close(fds[0]);
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    // So -1 also covers a child that started but was killed. A normal exit gives 0 to 255 and
    // cannot be confused with it.
    if (!WIFEXITED(status)) {
        why = argv[0] + " ended by a signal";
        return -1;
    }
    return WEXITSTATUS(status);
}

// The search goes on behind the inserted text, so a replacement that contains `from` is not
// replaced again. An empty `from` would match everywhere and is turned away first.
void replaceAll(std::string& text, const std::string& from, const std::string& to) {
    if (from.empty() || from == to) return;
    for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size())) {
        text.replace(at, from.size(), to);
    }
}

// The lines of the checker's output, without their line feeds.
std::vector<std::string> linesOf(const std::string& text) {
    // Empty lines in the middle are kept, a last line without a line feed counts, and a closing
    // line feed adds no empty line: "a\n\nb\n" gives "a", "" and "b".
    std::vector<std::string> lines;
    size_t begin = 0;
    while (begin < text.size()) {
        size_t end = text.find('\n', begin);
        if (end == std::string::npos) end = text.size();
        lines.push_back(text.substr(begin, end - begin));
        begin = end + 1;
    }
    return lines;
}

}  // namespace

std::string DesignChecks::findChecker(const std::string& beside) {
    std::error_code ignored;
    // lexically_normal() below folds the ".." by text alone: from /usr/bin this becomes
    // /usr/share/games/pelmora-stage/check.py.
    const fs::path packaged = fs::path(beside) / ".." / "share" / "games" / "pelmora-stage" / "check.py";
    for (const fs::path& candidate :
         {fs::path(beside) / "stagegen" / "check.py", packaged.lexically_normal(), fs::path(PELMORA_STAGE_CHECKER)}) {
        // With the error code overload, a folder that cannot be looked into counts as having no
        // checker instead of throwing.
        if (fs::is_regular_file(candidate, ignored)) return candidate.string();
    }
    return {};
}

// Copies the map under a stage name if needed, runs the checker and sorts its output into
// problems. `ran` turns true only at the very end, so every early return leaves it false with a
// reason in whyNotRun. A map with problems still counts as a completed run.
DesignCheckResult DesignChecks::run(const std::string& checker, const std::string& mapFile, int stage) {
    DesignCheckResult result;
    std::string checked = mapFile;
    fs::path copyFolder;
    std::error_code error;
    // Stage 0 never makes a copy. A draft.tmx checked as stage 7 is copied to stage_07.tmx.
    if (stage > 0 && pelmora::StageMapFile::stageInFileName(mapFile) != stage) {
        // The process id keeps two runs at the same time out of each other's folder.
        copyFolder = fs::temp_directory_path() / ("pelmora-stage-check-" + std::to_string(::getpid()));
        fs::create_directories(copyFolder, error);
        char name[32];
        std::snprintf(name, sizeof name, "stage_%02d.tmx", stage);
        checked = (copyFolder / name).string();
        // A failure to make the folder is still in `error` and stops the copy from being tried.
        if (error || !fs::copy_file(mapFile, checked, fs::copy_options::overwrite_existing, error)) {
            // Built before the clean-up, because remove_all() overwrites `error`.
            result.whyNotRun = "no copy of the map for stage " + std::to_string(stage) + ": " + error.message();
            fs::remove_all(copyFolder, error);
            return result;
        }
    }
    std::string output;
    const int status = runCapturing({"python3", "-B", checker, checked}, output, result.whyNotRun);
    // Done before the status is looked at, so the copy goes away whether or not the checker ran.
    if (!copyFolder.empty()) fs::remove_all(copyFolder, error);
    if (status < 0) return result;
    replaceAll(output, checked, mapFile);

    // One problem a line; the checker's closing count is ours to say.
    bool counted = false;
    for (const std::string& line : linesOf(output)) {
        if (line.empty()) continue;
        // A line like "3 passed, 1 failed" is the count. A problem line has the form "FILE:
        // problem", so the ": " test keeps it even if it contains the same words.
        if (line.find(" passed, ") != std::string::npos && line.find(" failed") != std::string::npos &&
            line.find(": ") == std::string::npos) {
            counted = true;
            continue;
        }
        result.problems.push_back(line);
    }
    if (!counted) {
        // Not the checker's usual end: a crash of the script, which must not pass as a clean map.
        result.whyNotRun = checker + " ended without its count (status " + std::to_string(status) + ")";
        return result;
    }
    // A nonzero status is normal when problems were listed. Without any, the output does not
    // explain the failure, and the map must not be reported as passing.
    if (status != 0 && result.problems.empty()) {
        result.whyNotRun = checker + " failed the map without saying why (status " + std::to_string(status) + ")";
        return result;
    }
    result.ran = true;
    return result;
}

DesignChecks::Facts DesignChecks::measure(const std::string& checker, const std::vector<std::string>& mapFiles,
                                          int jobs, std::string& why) {
    Facts facts;
    std::string output;
    // At least one job is asked for, so 0 or a negative number becomes 1.
    std::vector<std::string> argv{"python3", "-B", checker, "--facts", "--jobs", std::to_string(std::max(1, jobs))};
    argv.insert(argv.end(), mapFiles.begin(), mapFiles.end());
    // The checker fails a bad map, yet still measures it: the facts count.
    if (runCapturing(argv, output, why) < 0) return facts;
    for (const std::string& line : linesOf(output)) {
        // "stage_12.tmx: bottleneck=154.2 fastest=13.6 ..."
        const size_t colon = line.find(".tmx: ");
        // Skips lines with a slash before the file name. Without a slash find() returns npos, the
        // largest value, which is never below colon.
        if (colon == std::string::npos || line.find('/') < colon) continue;
        // In "stage_12.tmx: bottleneck=154.2" colon is 8: the key is the first 12 characters, and
        // the values start at 14. Maps of the same name from different folders share one entry.
        std::map<std::string, std::string>& values = facts[line.substr(0, colon + 4)];
        std::string rest = line.substr(colon + 6);
        size_t at = 0;
        while (at < rest.size()) {
            size_t space = rest.find(' ', at);
            if (space == std::string::npos) space = rest.size();
            const std::string word = rest.substr(at, space - at);
            const size_t eq = word.find('=');
            // Split at the first '=', so a value may contain another. Words without one, including
            // the empty word between two spaces, are dropped.
            if (eq != std::string::npos) values[word.substr(0, eq)] = word.substr(eq + 1);
            at = space + 1;
        }
    }
    if (facts.empty()) why = checker + " measured none of the maps";
    return facts;
}

}  // namespace pelmora_stage
