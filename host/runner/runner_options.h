#pragma once
// The command line of tessark-run: its options, the exit statuses it documents, and the
// usage text. Every option is one row of a table (name, value, help, what it sets) in
// runner_options.cpp; the parser and the usage text are both made from that table, so an
// option is added by adding a field to RunnerOptions and a row to the table.
#include <string>
#include <vector>

namespace host {

struct RunnerOptions {
    std::string library;  // empty: libtessark.so beside the runner
    std::string registry;
    std::string version = "2, 0, 3, 4";
    std::string script;
    std::string svg;
    std::string dxf;
    std::string pdf;
    std::string print_to;
    bool trace = false;
    bool requests = false;
    bool forms = false;
    bool unregister = false;
    bool help = false;
    // The graphical front end (tessark-gui): real windows, pictures of them, the session
    // recorded as a script, the drawing kept open after a script, a pause before each
    // scripted action.
    bool gui = false;
    std::string screenshots;
    std::string record;
    bool keep_drawing = false;
    int delay_ms = 0;
};

// The runner's exit statuses.
namespace runner_exit {
constexpr int kDone = 0;          // the command ran and the script was used up
constexpr int kRunFailed = 1;     // registering, loading or ZolInitCommand failed, or a file
                                  // asked for (--svg, --dxf, --pdf) could not be written
constexpr int kBadOptions = 2;    // the command line was wrong (the problem is named)
constexpr int kScriptFailed = 3;  // the script was unreadable, stopped or not used up
constexpr int kNoScript = 4;      // no --script: the start dialog was shown, nobody answered
}  // namespace runner_exit

struct ParsedOptions {
    RunnerOptions options;
    std::string error;  // empty when the command line was understood
};

// Reads the arguments after the program's name. "--name value" and "--name=value" both
// give an option its value; a value starting with "--" is refused (an option that lost its
// value), and a file of such a name is given as "./--name".
ParsedOptions parse_runner_options(const std::vector<std::string>& args);

// The usage text of --help, made from the option table.
std::string runner_usage();

}  // namespace host
