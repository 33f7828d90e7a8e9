// Fuzz body: a host.json through the settings reader. Whatever it makes of the text (the defaults
// standing in for what it cannot use), the writer writes and the reader reads back the same.
#include <string>

#include "fuzz/fuzz_check.h"
#include "fuzz/fuzz_environment.h"
#include "fuzz/fuzz_targets.h"
#include "game/bridge/host_settings.h"

namespace pelmora::fuzz {

int fuzzOneHostSettings(const uint8_t* data, size_t size) {
    ensureFuzzEnvironment();
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::string problems;
    const bridge::HostSettings read = bridge::HostSettings::fromJson(text, &problems);
    PELMORA_FUZZ_CHECK(problems.find('\n') == std::string::npos, "the problems make one line");
    const std::string written = read.toJson();
    std::string again;
    const bridge::HostSettings reread = bridge::HostSettings::fromJson(written, &again);
    PELMORA_FUZZ_CHECK(again.empty(), "what the writer writes, the reader reads without a problem");
    PELMORA_FUZZ_CHECK(reread.toJson() == written, "what the writer writes reads back the same");
    return 0;
}

}  // namespace pelmora::fuzz
