// A copy of the running game in a forked process: the copy does some work (plays a candidate, a
// perturbed track, a whole stage) and hands its answer back through a pipe. Copies die with the
// process that made them.
#pragma once

#include <sys/types.h>

#include <functional>
#include <optional>
#include <string>

namespace track_search {

struct ForkedCopy {
    pid_t pid = -1;
    int fd = -1;
};

// Starts `work` in a copy of this process; nothing when no copy could be made.
std::optional<ForkedCopy> startCopy(const std::function<std::string()>& work);
// Everything the copy answered, once it has ended.
std::string finishCopy(const ForkedCopy& copy);

}  // namespace track_search
