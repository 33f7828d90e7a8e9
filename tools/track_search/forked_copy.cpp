// Forked copies of the game and their answers.
#include "tools/track_search/forked_copy.h"

#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>

namespace track_search {

// Runs a function in a forked child and carries its string back over a pipe, which the parent
// reads to the end before it reaps the child. Each started copy is to be finished once, as
// finishing closes the read end and collects the process. A child that dies early shows only as a
// shorter or empty answer, since its exit status is not looked at.
std::optional<ForkedCopy> startCopy(const std::function<std::string()>& work) {
    int fds[2];
    if (::pipe(fds) != 0) return std::nullopt;
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::prctl(PR_SET_PDEATHSIG, SIGKILL);
        ::close(fds[0]);
        const std::string answer = work();
        const char* p = answer.data();
        size_t left = answer.size();
        while (left > 0) {
            const ssize_t n = ::write(fds[1], p, left);
            if (n <= 0) {
                if (n < 0 && errno == EINTR) continue;
                break;
            }
            p += n;
            left -= static_cast<size_t>(n);
        }
        ::_exit(0);
    }
    ::close(fds[1]);
    if (pid < 0) {
        ::close(fds[0]);
        return std::nullopt;
    }
    return ForkedCopy{pid, fds[0]};
}

std::string finishCopy(const ForkedCopy& copy) {
    std::string data;
    char buffer[4096];
    // Reading comes before waiting: an answer larger than the pipe holds would otherwise block the
    // child in write while the parent waits for it to end.
    for (;;) {
        const ssize_t n = ::read(copy.fd, buffer, sizeof buffer);
        if (n > 0) {
            data.append(buffer, static_cast<size_t>(n));
        } else if (n == 0 || errno != EINTR) {
            break;
        }
    }
    ::close(copy.fd);
    while (::waitpid(copy.pid, nullptr, 0) < 0 && errno == EINTR) {
    }
    return data;
}

}  // namespace track_search
