/*
 * Turns the runner's argument list into RunnerOptions and prints its usage, both made from the
 * single kOptions table. parse_runner_options looks each argument's name up with find_option,
 * takes its value from "=value" or from the next argument, and hands it to the row's set function.
 * The first problem found stops the parse and comes back as the error text. Once every argument is
 * read, it checks the rules that span options: a valid --delay, and the window-only options only
 * together with --gui. runner_usage walks the same rows to lay out the help in two columns.
 */
#include "host/runner/runner_options.h"

#include <algorithm>
#include <charconv>
#include <string_view>

namespace host {

namespace {

// One option: how it is spelled, whether it takes a value, its help lines and how it stores
// itself, so the parser and the usage text are made from the same rows.
struct OptionRow {
    const char* name;   // "--script"
    const char* value;  // the value's name in the usage ("FILE"); null for a switch
    const char* help;   // one or more lines ("\n" between them)
    // Stores the option in RunnerOptions; switches get an empty value and ignore it. A captureless
    // lambda converts to this plain function pointer, so the table stays a constant array. An
    // option given twice is set twice, and the later value wins.
    void (*set)(RunnerOptions& o, std::string value);
};

// The options in the order the usage lists them.
const OptionRow kOptions[] = {
    {"--script", "FILE",
     "the user's actions, one a line (examples/settings.script shows one);\n"
     "without it the start dialog is shown and the run stops there (status 4)",
     [](RunnerOptions& o, std::string v) { o.script = std::move(v); }},
    {"--registry", "PATH",
     "the registry store file (default: TESSARK_REGISTRY, or else\n"
     "$XDG_CONFIG_HOME/tessark/registry, ~/.config/tessark/registry)",
     [](RunnerOptions& o, std::string v) { o.registry = std::move(v); }},
    {"--library", "PATH", "the control's library (default: libtessark.so beside the runner)",
     [](RunnerOptions& o, std::string v) { o.library = std::move(v); }},
    {"--version", "TEXT", "the host version the host answers (default \"2, 0, 3, 4\")",
     [](RunnerOptions& o, std::string v) { o.version = std::move(v); }},
    {"--svg", "PATH", "write the host's drawing as SVG when the command has ended",
     [](RunnerOptions& o, std::string v) { o.svg = std::move(v); }},
    {"--dxf", "PATH", "write the host's drawing as DXF when the command has ended",
     [](RunnerOptions& o, std::string v) { o.dxf = std::move(v); }},
    {"--pdf", "PATH", "print the paper as PDF when the command has ended",
     [](RunnerOptions& o, std::string v) { o.pdf = std::move(v); }},
    {"--print-to", "DIR",
     "the folder where the host's print commands write the paper as PDF\n"
     "(without it they print nothing)",
     [](RunnerOptions& o, std::string v) { o.print_to = std::move(v); }},
    {"--trace", nullptr, "print every request event the host receives",
     [](RunnerOptions& o, std::string) { o.trace = true; }},
    {"--requests", nullptr, "print the control's request table and stop",
     [](RunnerOptions& o, std::string) { o.requests = true; }},
    {"--forms", nullptr, "list every dialog of the command with its controls and stop",
     [](RunnerOptions& o, std::string) { o.forms = true; }},
    {"--unregister", nullptr, "remove the control's registration and stop",
     [](RunnerOptions& o, std::string) { o.unregister = true; }},
    {"--gui", nullptr,
     "show the dialogs in real windows: a person plays the user (or watches\n"
     "--script play), and the drawing is shown when the command has ended",
     [](RunnerOptions& o, std::string) { o.gui = true; }},
    {"--screenshots", "DIR",
     "with --gui: a PNG of every dialog as shown and after each action that\n"
     "changed it, and of the drawing",
     [](RunnerOptions& o, std::string v) { o.screenshots = std::move(v); }},
    {"--record", "FILE", "with --gui: write what was done as a script that replays it",
     [](RunnerOptions& o, std::string v) { o.record = std::move(v); }},
    {"--keep-drawing", nullptr,
     "with --gui --script: keep the drawing's window open when the script has\n"
     "ended, until it is closed (without it the run ends with the script)",
     [](RunnerOptions& o, std::string) { o.keep_drawing = true; }},
    {"--delay", "MS", "with --gui --script: pause so long before each action",
     [](RunnerOptions& o, std::string v) {
         // An unreadable value becomes -1, which parse_runner_options reports after the loop. Only
         // a whole non-negative number counts: "250" gives 250, while "25ms" stops short of the
         // end, "-5" is negative, and a number too large for an int sets ec; all of these give -1.
         int ms = -1;
         const auto [end, ec] = std::from_chars(v.data(), v.data() + v.size(), ms);
         o.delay_ms = ec == std::errc() && end == v.data() + v.size() && ms >= 0 ? ms : -1;
     }},
    {"--help", nullptr, "print this text and stop",
     [](RunnerOptions& o, std::string) { o.help = true; }},
};

const OptionRow* find_option(std::string_view name) {
    // "-h" is the only short spelling; any other single-dash argument ends as "unknown option".
    if (name == "-h") name = "--help";
    for (const OptionRow& row : kOptions)
        if (name == row.name) return &row;
    return nullptr;
}

}  // namespace

ParsedOptions parse_runner_options(const std::vector<std::string>& args) {
    ParsedOptions parsed;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (!arg.starts_with("-")) {
            parsed.error = "unexpected argument \"" + arg + "\" (options start with --)";
            return parsed;
        }
        // With no '=', find returns npos and substr takes the whole argument, so "--svg" and
        // "--svg=out.svg" both look up "--svg".
        const size_t equals = arg.find('=');
        const std::string name = arg.substr(0, equals);
        const OptionRow* row = find_option(name);
        if (!row) {
            parsed.error = "unknown option " + name;
            return parsed;
        }
        std::string value;
        if (row->value) {
            if (equals != std::string::npos) {
                value = arg.substr(equals + 1);
            } else if (i + 1 < args.size()) {
                value = args[++i];
            } else {
                parsed.error = name + " needs a value (" + row->value + ")";
                return parsed;
            }
            // "--svg --trace" is an option forgotten its value, not a file named "--trace".
            if (value.starts_with("--")) {
                parsed.error = name + " needs a value (" + row->value + "), not \"" + value +
                               "\", which starts with --";
                return parsed;
            }
        } else if (equals != std::string::npos) {
            parsed.error = name + " takes no value";
            return parsed;
        }
        row->set(parsed.options, std::move(value));
    }
    const RunnerOptions& o = parsed.options;
    // Checked after the loop, so the order of options does not matter: "--delay 5 --gui" passes as
    // well as "--gui --delay 5". A delay of 0 passes without --gui because it is the default.
    if (o.delay_ms < 0) {
        parsed.error = "--delay needs a whole number of milliseconds";
    } else if (!o.gui &&
               (!o.screenshots.empty() || !o.record.empty() || o.delay_ms > 0 || o.keep_drawing)) {
        parsed.error = "--screenshots, --record, --keep-drawing and --delay go with --gui";
    }
    return parsed;
}

std::string runner_usage() {
    std::string text =
        "usage: tessark-run [options]\n"
        "Runs the coordinate plot command in the reference host, the user played by a script.\n";
    constexpr size_t kHelpColumn = 21;
    for (const OptionRow& row : kOptions) {
        std::string head = std::string("  ") + row.name;
        if (row.value) head += std::string(" ") + row.value;
        // Pads the name to column 21, or one space past a longer name, so the help starts in one
        // column: "  --script FILE" is 15 characters and is padded to 21.
        head.resize(std::max(head.size() + 1, kHelpColumn), ' ');
        std::string_view help = row.help;
        // Each '\n'-separated help line gets its own output line; after the first, head is blank
        // padding so the continuation lines up under the help. The last piece has no '\n', so find
        // gives npos and substr takes the rest.
        while (true) {
            const size_t end = help.find('\n');
            text += head;
            text += help.substr(0, end);
            text += '\n';
            if (end == std::string_view::npos) break;
            help.remove_prefix(end + 1);
            head.assign(kHelpColumn, ' ');
        }
    }
    text +=
        "The support files (Vantrel.ini, Zol_Layer.dat, Help.txt) are those beside the\n"
        "library, or those of the folder TESSARK_SUPPORT_DIR names.\n"
        "Exit status: 0 done; 1 the run failed or a file asked for could not be written; 2 bad\n"
        "options; 3 the script could not be read, stopped on an action it could not take, or\n"
        "was not used up; 4 no --script was given.\n";
    return text;
}

}  // namespace host
