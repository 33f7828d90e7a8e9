// The engine set up once per process for the fuzz bodies: headless director at the game's content
// scale, the build's resource root and search paths, the course sheets loaded, silent log, null
// audio, a scratch preference file and a scratch directory for files a body must write.
#pragma once

#include <string>

namespace pelmora::fuzz {

// Idempotent; every body calls it first.
void ensureFuzzEnvironment();
// A directory of this process only, made on first use.
const std::string& scratchDirectory();
// Lines the engine logged since the last call (kept only while the environment is up).
int takeLoggedLineCount();

}  // namespace pelmora::fuzz
