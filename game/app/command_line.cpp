// Parsing and checking of the desktop binary's options.
#include "game/app/command_line.h"

#include <charconv>

#include "game/stage/stage_map_file.h"

namespace pelmora {

namespace {

// Turns the argument list into options plus an error text, where an empty error means success.
// Each pass of the loop handles one option, splitting off an inline value and then using the local
// helpers flag, value and positive to check or fetch what the option needs. Any of them may set
// the error, which ends the loop. Options stored before an error stay in the result, so a caller
// has to look at ok() before using them. The argc form only drops the program name and forwards.
bool parseWholeNumber(const std::string& text, int& out) {
    if (text.empty()) return false;
    const char* end = text.data() + text.size();
    // from_chars skips no spaces and accepts no '+', and a number too large for int is reported as
    // an error. Comparing ptr with end refuses trailing text such as "12px". A minus sign does
    // pass, so callers check the range themselves.
    auto [ptr, ec] = std::from_chars(text.data(), end, out);
    return ec == std::errc() && ptr == end;
}

// Splits at the first x, so "640x960" gives 640 and 960. "640x" fails on the empty height, and
// "640x960x2" fails because "960x2" is not wholly a number. The width may already be written when
// the height fails.
bool parseFrame(const std::string& text, int& width, int& height) {
    const size_t x = text.find_first_of("xX");
    if (x == std::string::npos) return false;
    return parseWholeNumber(text.substr(0, x), width) && parseWholeNumber(text.substr(x + 1), height);
}

constexpr int kMaxFrameSide = 16384;

}  // namespace

CommandLine::Result CommandLine::parse(std::span<const std::string> arguments) {
    Result result;
    CommandLineOptions& o = result.options;
    for (size_t i = 0; i < arguments.size() && result.ok(); ++i) {
        std::string name = arguments[i];
        std::optional<std::string> inlineValue;
        // Only long options are split, and only at the first '=', so "--map=a=b.tmx" carries the
        // value "a=b.tmx". "--map=" yields a present but empty value, which differs from no inline
        // value: the next argument is not taken in its place.
        if (name.rfind("--", 0) == 0) {
            const size_t eq = name.find('=');
            if (eq != std::string::npos) {
                inlineValue = name.substr(eq + 1);
                name = name.substr(0, eq);
            }
        }
        // Called by options that are plain switches, so "--headless=1" is an error instead of
        // being read as on.
        const auto flag = [&]() {
            if (inlineValue) result.error = name + " takes no value";
        };
        // Prefers the inline value; otherwise it moves i forward, so the main loop does not read
        // the value as an option. The next argument is taken as it stands, even if it begins with
        // dashes. On failure it returns an empty string, which can also be a real inline value, so
        // callers test result.ok() to tell the two apart.
        const auto value = [&]() -> std::string {
            if (inlineValue) return *inlineValue;
            if (i + 1 >= arguments.size()) {
                result.error = name + " needs a value";
                return {};
            }
            return arguments[++i];
        };
        // Returns nothing once an error is set, either by value() or by its own check, so callers
        // store the number only when one comes back. The argument `what` completes the message
        // "needs ...".
        const auto positive = [&](const char* what) -> std::optional<int> {
            const std::string text = value();
            if (!result.ok()) return std::nullopt;
            int n = 0;
            if (!parseWholeNumber(text, n) || n < 1) {
                result.error = name + " needs " + what + ", not \"" + text + "\"";
                return std::nullopt;
            }
            return n;
        };

        if (name == "--help" || name == "-h") {
            flag();
            o.showHelp = true;
        } else if (name == "--headless") {
            flag();
            o.headless = true;
        } else if (name == "--no-ghost") {
            flag();
            o.noGhost = true;
        } else if (name == "--frame") {
            const std::string text = value();
            // This break leaves the argument loop itself, since the options are an if chain and
            // not a switch.
            if (!result.ok()) break;
            int w = 0, h = 0;
            // The number parser lets zero and negative sizes through, so both limits are applied
            // here. Nothing is stored unless both sides pass.
            if (!parseFrame(text, w, h) || w < 1 || h < 1 || w > kMaxFrameSide || h > kMaxFrameSide) {
                result.error = "--frame needs WIDTHxHEIGHT in pixels (1 to " + std::to_string(kMaxFrameSide) +
                               " each), not \"" + text + "\"";
            } else {
                o.frameWidth = w;
                o.frameHeight = h;
            }
        } else if (name == "--frames") {
            if (auto n = positive("a frame count of 1 or more")) o.frames = *n;
        } else if (name == "--stage") {
            if (auto n = positive("a stage number from 1 to 50")) {
                // positive() has already refused anything below 1, so only the upper end is left.
                // The 50 in both messages is plain text and has to be changed together with
                // kStageCount.
                if (*n > kStageCount) {
                    result.error = "--stage needs a stage number from 1 to 50, not \"" + std::to_string(*n) + "\"";
                } else {
                    o.stage = *n;
                }
            }
        } else if (name == "--resources" || name == "--writable" || name == "--input" || name == "--screenshot" ||
                   name == "--report" || name == "--map") {
            std::string text = value();
            if (!result.ok()) break;
            // Catches "--map=" and an empty argument, so an empty path in the options keeps
            // meaning that the option was not given.
            if (text.empty()) {
                result.error = name + " needs a path";
                break;
            }
            if (name == "--resources") o.resourceDir = text;
            if (name == "--writable") o.writableDir = text;
            if (name == "--input") o.inputFile = text;
            if (name == "--screenshot") o.screenshotFile = text;
            if (name == "--report") o.reportFile = text;
            if (name == "--map") o.mapFile = text;
        } else {
            // Quotes the argument as typed, because name has lost any "=value" part by now. No
            // value was fetched on this branch, so i still points at the option.
            result.error = "unknown option \"" + arguments[i] + "\" (see --help)";
        }
    }
    // A map without --stage plays as the stage its name carries (stage_07.tmx), else as stage 1.
    if (result.ok() && !o.mapFile.empty() && !o.stage) {
        // Runs after the loop so that --map and --stage can come in either order. A number outside
        // the range, such as 77, falls back to stage 1.
        const int named = StageMapFile::stageInFileName(o.mapFile);
        o.stage = named >= 1 && named <= kStageCount ? named : 1;
    }
    return result;
}

CommandLine::Result CommandLine::parse(int argc, const char* const* argv) {
    std::vector<std::string> arguments;
    // Starts at 1 to skip the program name; with no further arguments the list is empty and the
    // defaults come back.
    for (int i = 1; i < argc; ++i) arguments.emplace_back(argv[i]);
    return parse(arguments);
}

// The options, defaults and stage range are literal text, so a change to parse() or to a constant
// does not reach them and needs a matching edit here.
std::string CommandLine::helpText(const std::string& programName) {
    return "Usage: " + programName + R"( [options]

Pelmora: steer the spinning stick from the start past the checkpoints to the goal.

Options:
  --frame WxH        device frame in pixels (default 720x1280); the game lays out
                     a 320-point-wide portrait view on it
  --resources DIR    the game's resource folder (default: ../share/games/pelmora
                     from the executable's folder, else "resources" beside it)
  --writable DIR     where preferences, the save file, analytics.jsonl and
                     host.json are kept (default: $XDG_DATA_HOME/pelmora, else
                     ~/.local/share/pelmora)
  --headless         no window and no audio device; fixed 1/60 s frames; draws
                     only when a screenshot is asked for
  --frames N         quit after N frames (headless without it: after the
                     input script's last frame)
  --stage N          start a play of stage N (1 to 50) at once, as the stage
                     select does
  --map FILE.tmx     play this map file as the stage (--stage N, else the
                     number in a name like stage_07.tmx, else 1): it shows and
                     scores as that stage. In a window, F5 builds the play
                     again from the file, so a map saved in Tiled is tried at
                     once; a map that cannot be built keeps the play running
                     and says why on stderr
  --input FILE       play a scripted input (format below)
  --screenshot FILE  write a PNG of the last frame at exit (headless too)
  --report FILE      write a JSON report of the game's state at exit
  --no-ghost         plays show no ghost of the stage's fastest clear (this run
                     only; the fastest clears are still kept)
  -h, --help         show this text

Input script (headless runs): one event a line, "FRAME EVENT ARGS"; '#' starts
a comment. Frames count from 1 and go on while the app is in the background.
  FRAME tap X Y      finger down at FRAME, up at FRAME+1 (design points)
  FRAME press NAME   a tap at the centre of the visible, enabled button whose
                     normal frame is NAME (as --report lists the buttons); the
                     run stops with an error naming the line when there is none
  FRAME down X Y     finger down
  FRAME move X Y     finger moves
  FRAME up X Y       finger lifts
  FRAME joy VX VY    from FRAME on the joystick reports this velocity, until
                     the next joy; "joy 0 0" lets go
  FRAME background   the app goes to the background
  FRAME foreground   the app comes back
  FRAME video 1|0    the host reports the rewarded video watched (1) or
                     skipped (0)
  FRAME quit         quit after this frame
)";
}

}  // namespace pelmora
