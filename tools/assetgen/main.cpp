// The asset generator: fills the game's resource root with every picture, font, sound and data file
// the game loads, drawn and synthesised in code. Run by the build; see FORMATS.md.
//
//   assetgen --out DIR --ttf FONT.ttf       write the whole resource root
//   assetgen --contact-sheet OUT.png [TEXT] draw every frame (or those whose name holds TEXT)
//   assetgen --preview OUT.png              mock screens made of the frames, for reviewing the look
//   assetgen --list                         print every file and frame name
//   assetgen --icons DIR                    the desktop icons, as an icon theme's hicolor folder
#include <cstdio>
#include <string>
#include <vector>

#include "tools/assetgen/desktop_icon.h"
#include "tools/assetgen/generator.h"
#include "tools/assetgen/manifest.h"
#include "tools/assetgen/preview.h"

int main(int argc, char** argv) {
    using namespace assetgen;
    std::vector<std::string> args(argv + 1, argv + argc);
    GenerateOptions options;
    std::string contactSheet, filter, preview, icons;
    bool list = false;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        bool hasValue = i + 1 < args.size();
        if (a == "--out" && hasValue) {
            options.root = args[++i];
        } else if (a == "--ttf" && hasValue) {
            options.sources["--ttf"] = args[++i];
        } else if (a == "--contact-sheet" && hasValue) {
            contactSheet = args[++i];
            if (i + 1 < args.size() && args[i + 1].rfind("--", 0) != 0) filter = args[++i];
        } else if (a == "--preview" && hasValue) {
            preview = args[++i];
        } else if (a == "--icons" && hasValue) {
            icons = args[++i];
        } else if (a == "--list") {
            list = true;
        } else {
            std::fprintf(stderr, "assetgen: unknown or incomplete option %s\n", a.c_str());
            return 2;
        }
    }
    const Manifest& m = manifest();
    if (list) {
        for (const std::string& f : m.files()) std::printf("file %s\n", f.c_str());
        for (const std::string& f : m.frameNames()) std::printf("frame %s\n", f.c_str());
    }
    if (!contactSheet.empty()) {
        std::string error;
        if (!writeContactSheet(m, contactSheet, filter, error)) {
            std::fprintf(stderr, "assetgen: %s\n", error.c_str());
            return 1;
        }
    }
    if (!preview.empty()) {
        std::string error;
        if (!writePreview(preview, error)) {
            std::fprintf(stderr, "assetgen: %s\n", error.c_str());
            return 1;
        }
    }
    if (!icons.empty()) {
        std::string error;
        if (!writeDesktopIcons(icons, "pelmora", error)) {
            std::fprintf(stderr, "assetgen: %s\n", error.c_str());
            return 1;
        }
    }
    if (!options.root.empty()) {
        std::vector<std::string> errors;
        if (!generateAll(m, options, errors)) {
            for (const std::string& e : errors) std::fprintf(stderr, "assetgen: %s\n", e.c_str());
            return 1;
        }
    }
    if (options.root.empty() && contactSheet.empty() && preview.empty() && icons.empty() && !list) {
        std::fprintf(stderr,
                     "usage: assetgen --out DIR --ttf FONT.ttf | --contact-sheet OUT.png [TEXT] | --preview OUT.png |"
                     " --icons DIR | --list\n");
        return 2;
    }
    return 0;
}
