// The libFuzzer entry of one fuzz program; PELMORA_FUZZ_BODY names the body it runs.
#include "fuzz/fuzz_targets.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    return pelmora::fuzz::PELMORA_FUZZ_BODY(data, size);
}
