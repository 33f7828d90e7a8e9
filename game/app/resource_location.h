// Where the game's resource folder is when none is named on the command line: an installed game
// keeps it in `../share/games/pelmora` from the executable (`/usr/games/pelmora` →
// `/usr/share/games/pelmora`, the same inside a package unpacked anywhere), a build tree beside the
// executable in `resources`.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace pelmora {

class ResourceLocation {
public:
    // The folder holding the running executable ("." when it cannot be told).
    static std::string executableDirectory();

    // The folders looked at for an executable in `executableDir`, in order.
    static std::vector<std::string> candidates(const std::string& executableDir);

    // The first candidate that is a folder, or nothing.
    static std::optional<std::string> find(const std::string& executableDir);
};

}  // namespace pelmora
