// One local-storage entry per file, "pelmora-file:<name>", holding its bytes in base64 (local
// storage keeps text only). The files are small: preferences, the enciphered user data, the
// ranking and the host settings.
#include "engine/platform/browser_storage.h"

#include <emscripten.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstring>

#include "engine/base/atomic_file.h"
#include "engine/base/log.h"

namespace {

// Copies every kept file into the folder; the number copied, or -1 when the storage is unusable.
EM_JS(int, browser_storage_restore, (const char* folder), {
    const dir = UTF8ToString(folder);
    try {
        let copied = 0;
        for (let i = 0; i < localStorage.length; ++i) {
            const key = localStorage.key(i);
            if (!key.startsWith('pelmora-file:')) continue;
            const name = key.substring('pelmora-file:'.length);
            if (name.length === 0 || name.includes('/') || name === '.' || name === '..') continue;
            const text = atob(localStorage.getItem(key));
            const bytes = new Uint8Array(text.length);
            for (let j = 0; j < text.length; ++j) bytes[j] = text.charCodeAt(j);
            FS.writeFile(dir + '/' + name, bytes);
            ++copied;
        }
        return copied;
    } catch (e) {
        console.error('storage: cannot read the saved files: ' + e);
        return -1;
    }
});

// Keeps one file's bytes; false when the storage refuses (full, or switched off).
EM_JS(int, browser_storage_keep, (const char* name, const char* bytes, int length), {
    try {
        const view = HEAPU8.subarray(bytes, bytes + length);
        let text = "";
        for (let i = 0; i < view.length; i += 8192) {
            text += String.fromCharCode.apply(null, view.subarray(i, i + 8192));
        }
        localStorage.setItem('pelmora-file:' + UTF8ToString(name), btoa(text));
        return 1;
    } catch (e) {
        console.error('storage: cannot keep ' + UTF8ToString(name) + ': ' + e);
        return 0;
    }
});

}  // namespace

namespace engine {

bool BrowserStorage::mount(const std::string& folder) {
    if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) {
        ENGINE_LOG_ERROR("storage: cannot make %s (%s)", folder.c_str(), std::strerror(errno));
        return false;
    }
    const int copied = browser_storage_restore(folder.c_str());
    if (copied < 0) return false;
    ENGINE_LOG_INFO("storage: %d saved file(s) restored into %s", copied, folder.c_str());
    std::string prefix = folder;
    if (prefix.empty() || prefix.back() != '/') prefix += '/';
    setFileWrittenObserver([prefix](const std::string& path, std::string_view bytes) {
        // Only files directly in the folder; the temporary files never get here.
        if (path.compare(0, prefix.size(), prefix) != 0) return;
        const std::string name = path.substr(prefix.size());
        if (name.empty() || name.find('/') != std::string::npos) return;
        if (!browser_storage_keep(name.c_str(), bytes.data(), static_cast<int>(bytes.size()))) {
            ENGINE_LOG_ERROR("storage: %s was written but the browser did not keep it", name.c_str());
        }
    });
    return true;
}

}  // namespace engine
