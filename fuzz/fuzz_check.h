// A check that stays on in release builds: a broken promise of a reader must stop the fuzzer
// with the reason, whatever NDEBUG says.
#pragma once

#include <cstdio>
#include <cstdlib>

#define PELMORA_FUZZ_CHECK(condition, message)                                                    \
    do {                                                                                          \
        if (!(condition)) {                                                                       \
            std::fprintf(stderr, "fuzz check failed at %s:%d: %s (%s)\n", __FILE__, __LINE__,     \
                         message, #condition);                                                    \
            std::abort();                                                                         \
        }                                                                                         \
    } while (0)
