// Choosing the sub-command, and the tool's own help.
#include "programs/cli/cli.h"

#include "graphics/version.h"
#include "programs/cli/pictures.h"

namespace palette8_cli {

namespace {

// Takes the first word as the command and hands the remaining words to that command's function,
// whose result becomes the exit code. Help and version are answered here. Usage faults go to the
// error stream with one shared wording, also used by the sub-commands.
constexpr const char* overview =
    "Usage: palette8 COMMAND [OPTIONS] FILE...\n"
    "Inspect, convert, cut and pack 8-bit pictures and animations.\n"
    "\n"
    "Commands:\n"
    "  info FILE...                   describe pictures and animations (--json for scripts)\n"
    "  convert IN... -o OUT|DIR       convert between PCX, BMP/DIB/RLE, PNG, GIF, TGA (and from LBM)\n"
    "  frames ANIM... -o DIR          every frame of an FLI/FLC/CEL, ASA or GIF file as PNGs\n"
    "  cut SHEET... -o DIR|OUT.asa    the framed cells of a sheet, as PNGs or an ASA file\n"
    "  pack OUT.asa PICTURE...        an ASA animation from pictures\n"
    "\n"
    "Run 'palette8 COMMAND --help' for the options of a command,\n"
    "'palette8 --version' for the version of the tool and its library.\n"
    "Exit status: 0 success, 1 when any input failed, 2 for a usage error.\n";

}  // namespace

// With command "cut" the lines begin "palette8 cut:" and point to 'palette8 cut --help'; an empty
// command names the tool alone.
int usageError(Console& console, const std::string& command, const std::string& message) {
    const std::string who = command.empty() ? "palette8" : "palette8 " + command;
    console.err << who << ": " << message << '\n' << "Try '" << who << " --help'.\n";
    return UsageError;
}

int runCli(const std::vector<std::string>& words, Console& console) {
    if (words.empty()) {
        // Help that was not asked for is a usage fault, so it goes to the error stream and leaves
        // standard output empty for a pipe.
        console.err << overview;
        return UsageError;
    }
    const std::string& command = words[0];
    const std::vector<std::string> rest(words.begin() + 1, words.end());
    if (command == "--help" || command == "-h" || command == "help") {
        console.out << overview;
        return Success;
    }
    if (command == "--version" || command == "-V") {
        console.out << "palette8 " << graphics::versionString << '\n';
        return Success;
    }
    if (command == "info") return runInfo(rest, console);
    if (command == "convert") return runConvert(rest, console);
    if (command == "frames") return runFrames(rest, console);
    if (command == "cut") return runCut(rest, console);
    if (command == "pack") return runPack(rest, console);
    // The command is left empty because an unknown one has no help of its own to point to.
    return usageError(console, "", "unknown command '" + command + "'");
}

}  // namespace palette8_cli
