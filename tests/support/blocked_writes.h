// Makes every write of file data in this process fail for as long as the object lives, as a full
// disk would: the file size limit drops to zero (its signal ignored), so write() fails with EFBIG
// while opening, renaming and reading still work. Pipes (the test's output) are not affected.
#pragma once

#include <csignal>
#include <sys/resource.h>

namespace test_support {

class BlockedWrites {
public:
    BlockedWrites() {
        ::getrlimit(RLIMIT_FSIZE, &saved_);
        previousHandler_ = std::signal(SIGXFSZ, SIG_IGN);
        rlimit none = saved_;
        none.rlim_cur = 0;
        ::setrlimit(RLIMIT_FSIZE, &none);
    }
    ~BlockedWrites() { lift(); }
    BlockedWrites(const BlockedWrites&) = delete;
    BlockedWrites& operator=(const BlockedWrites&) = delete;

    // Writes work again from here on.
    void lift() {
        if (lifted_) return;
        lifted_ = true;
        ::setrlimit(RLIMIT_FSIZE, &saved_);
        std::signal(SIGXFSZ, previousHandler_);
    }

private:
    rlimit saved_{};
    void (*previousHandler_)(int) = SIG_DFL;
    bool lifted_ = false;
};

}  // namespace test_support
