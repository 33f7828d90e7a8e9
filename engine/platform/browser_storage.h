// The page's writable folder: emscripten keeps files in memory, so every file written there
// (through writeFileAtomically) is copied at once into the browser's local storage, and copied
// back into the folder when the page opens. Local storage is written before the call returns, so a
// tab closed right after a save keeps it. Built for WebAssembly only.
#pragma once

#include <string>

namespace engine {

class BrowserStorage {
public:
    // Makes `folder`, copies the files kept for it into it, and keeps each file written into it
    // from now on. False (and logged) when the folder cannot be made or the storage cannot be read.
    static bool mount(const std::string& folder);
};

}  // namespace engine
