// The folder lock: one holder at a time (in this process or another), free again once the holder
// goes, and a clear reason when the folder is missing.
#include "engine/base/directory_lock.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include "tests/support/scratch_dir.h"

namespace {

// Whether a child process gets the lock on `directory` (exit code 0: got it, 1: busy, 2: other).
int childTries(const std::string& directory) {
    const pid_t pid = ::fork();
    if (pid == 0) {
        bool busy = false;
        std::unique_ptr<engine::DirectoryLock> lock = engine::DirectoryLock::acquire(directory, &busy);
        ::_exit(lock ? 0 : busy ? 1 : 2);
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(DirectoryLock, OneHolderAtATimeAndFreeAgainWhenItGoes) {
    test_support::ScratchDir dir;
    const std::string path = dir.path().string();
    EXPECT_EQ(childTries(path), 0);
    {
        std::unique_ptr<engine::DirectoryLock> first = engine::DirectoryLock::acquire(path);
        ASSERT_TRUE(first);
        EXPECT_EQ(first->directory(), path);
        EXPECT_EQ(childTries(path), 1);
        bool busy = false;
        std::string error;
        EXPECT_FALSE(engine::DirectoryLock::acquire(path, &busy, &error));
        EXPECT_TRUE(busy);
        EXPECT_NE(error.find(path), std::string::npos) << error;
    }
    EXPECT_EQ(childTries(path), 0);
    EXPECT_TRUE(engine::DirectoryLock::acquire(path));
}

TEST(DirectoryLock, AMissingFolderIsNotBusy) {
    test_support::ScratchDir dir;
    bool busy = true;
    std::string error;
    EXPECT_FALSE(engine::DirectoryLock::acquire(dir.file("missing"), &busy, &error));
    EXPECT_FALSE(busy);
    EXPECT_NE(error.find("missing"), std::string::npos) << error;
}

}  // namespace
