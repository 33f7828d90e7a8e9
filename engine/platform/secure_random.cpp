// Kernel randomness through getentropy (getrandom(2) on Linux, the browser's crypto on a web page),
// with /dev/urandom where the call is missing.
#include "engine/platform/secure_random.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>

namespace engine {

namespace {

std::function<uint32_t()>& sourceSlot() {
    static std::function<uint32_t()> source;
    return source;
}

uint32_t fromKernel() {
    uint32_t value = 0;
    if (getentropy(&value, sizeof value) == 0) return value;
    if (FILE* urandom = std::fopen("/dev/urandom", "rb")) {
        size_t read = std::fread(&value, sizeof value, 1, urandom);
        std::fclose(urandom);
        if (read == 1) return value;
    }
    // No source of randomness at all: carrying on with predictable numbers would be silently wrong.
    std::fputs("secure random: the kernel gives no random bytes\n", stderr);
    std::abort();
}

}  // namespace

uint32_t secureRandom32() {
    const auto& source = sourceSlot();
    return source ? source() : fromKernel();
}

uint32_t secureRandomUniform(uint32_t upperBound) {
    if (upperBound < 2) return 0;
    // Reject the low values that would make some results one draw more likely (as arc4random_uniform).
    uint32_t minimum = static_cast<uint32_t>(-upperBound) % upperBound;
    while (true) {
        uint32_t r = secureRandom32();
        if (r >= minimum) return r % upperBound;
    }
}

void setRandomSource(std::function<uint32_t()> source) { sourceSlot() = std::move(source); }

}  // namespace engine
