/*
 * Arms a one-run configuration through the C entry points and uses it up in run().
 * TessarkSetDialogScript or TessarkSetDialogDriver stores an Armed record in g_armed. The next
 * run() moves that record out and clears g_armed, so each arming serves one run. run() sends
 * printed text line by line to the host's print callback through LineBuffer, plays either the
 * driver or the loaded script, and registers the "urgent-exit" hook. It then stores an end code in
 * g_last_end for TessarkDialogScriptEnd to report.
 */
#include "command/scripted_run.h"

#include <exception>
#include <optional>
#include <ostream>
#include <streambuf>
#include <string>

#include "command/dialog_script.h"
#include "command/forms/catalog.h"
#include "command/user_command.h"
#include "ui/layout_tag.h"
#include "ui/ui.h"

namespace command::scripted {

namespace {

// The configuration of the next run; has_script tells a loaded script from an empty default one,
// and a record with neither a script nor a driver still runs, only under NoScriptPrinter.
struct Armed {
    ui::Script script;
    bool has_script = false;
    // A driver from outside the library plays the user instead of the script.
    ui::Driver* driver = nullptr;
    ui::Observer* observer = nullptr;
    TessarkPrintLine print = nullptr;
    void* user = nullptr;
};

std::optional<Armed> g_armed;
// Set only by armed runs, so it keeps the last armed run's end until another armed run replaces
// it.
int g_last_end = TESSARK_SCRIPT_NOT_RUN;

// A stream buffer that hands every complete line to the runner's printer.
class LineBuffer final : public std::streambuf {
  public:
    LineBuffer(TessarkPrintLine print, void* user) : print_(print), user_(user) {}
    // A last line without a trailing newline still reaches the printer when the buffer is
    // destroyed.
    ~LineBuffer() override {
        if (!line_.empty()) emit();
    }

  protected:
    int_type overflow(int_type c) override {
        // An EOF put is answered with a non-EOF value, so the stream sees success although nothing
        // is stored.
        if (traits_type::eq_int_type(c, traits_type::eof())) return traits_type::not_eof(c);
        put(traits_type::to_char_type(c));
        return c;
    }
    // Goes character by character so that each newline inside a block ends a line; all n
    // characters are always reported written.
    std::streamsize xsputn(const char* s, std::streamsize n) override {
        for (std::streamsize i = 0; i < n; ++i)
            put(s[i]);
        return n;
    }

  private:
    void put(char c) {
        if (c == '\n')
            emit();
        else
            line_.push_back(c);
    }
    // With no printer the line is dropped, but it is cleared either way so it never carries into
    // the next line.
    void emit() {
        if (print_) print_(line_.c_str(), user_);
        line_.clear();
    }
    TessarkPrintLine print_;
    void* user_;
    std::string line_;
};

// The printer of a run without a script: the first wait ends the run, which is the
// expected end of such a run, not a script error.
class NoScriptPrinter final : public ui::TextPrinter {
  public:
    using TextPrinter::TextPrinter;
    void script_error(std::string_view) override {
        out() << "--- no script: nobody answers the dialog or box above, so the run stops\n"
              << std::flush;
    }
};

// The host's urgent exit, as the script's "call urgent-exit" asks for it: the control's
// entry method, as the host would call it.
void urgent_exit() {
    // Works on its own copy of the pointer, so EndCommand clearing gCommandControl during the call
    // does not clear this local; after the end the pointer is null and nothing happens.
    auto ctl = UserCommand::gCommandControl;
    if (ctl) ctl->ZolUrgentExit();
}

int end_code(const ui::ScriptRun& run) {
    switch (run.end) {
        case ui::ScriptRun::End::kScriptError:
            return TESSARK_SCRIPT_ERROR;
        case ui::ScriptRun::End::kUrgentExit:
            return TESSARK_SCRIPT_URGENT_EXIT;
        case ui::ScriptRun::End::kFinished:
            break;
    }
    // A finished script that still had actions left, for example 2 unused, reports
    // TESSARK_SCRIPT_UNUSED_ACTIONS rather than TESSARK_SCRIPT_FINISHED.
    return run.unused_actions > 0 ? TESSARK_SCRIPT_UNUSED_ACTIONS : TESSARK_SCRIPT_FINISHED;
}

}  // namespace

void run(const std::function<void()>& body) {
    if (!g_armed) {
        body();
        return;
    }
    // The record is taken and g_armed cleared before the body runs, so an arming during the run
    // applies to the next run and a nested run goes unscripted.
    Armed armed = std::move(*g_armed);
    g_armed.reset();
    // The buffer is declared before the stream and printers, so it outlives them and its
    // destructor flushes the last partial line at return.
    LineBuffer buffer(armed.print, armed.user);
    std::ostream out(&buffer);
    ui::TextPrinter printer(out);
    NoScriptPrinter no_script_printer(out);
    const bool plays = armed.has_script || armed.driver;
    ui::TextPrinter* shown = plays ? &printer : &no_script_printer;
    ui::Observers observers{shown, armed.observer};
    // The hook is registered before the body starts, so a script's "call urgent-exit" reaches the
    // host at any point of the command.
    const auto with_hooks = [&](ui::Runtime& rt) {
        rt.on_call("urgent-exit", urgent_exit);
        body();
    };
    const ui::ScriptRun result = armed.driver
                                     ? ui::run_driven(*armed.driver, &observers, with_hooks)
                                     : ui::run_scripted(armed.script, &observers, with_hooks);
    // A run with nothing to play gets no summary line, and its end code is
    // TESSARK_SCRIPT_NO_SCRIPT whatever the result says.
    if (!plays) {
        g_last_end = TESSARK_SCRIPT_NO_SCRIPT;
        return;
    }
    g_last_end = end_code(result);
    out << "--- script: " << result.summary() << "\n";
}

}  // namespace command::scripted

extern "C" {

// A null path arms a run with no script. If loading throws, g_armed is left as it was and 1 is
// returned after the reason is printed.
__attribute__((visibility("default"))) int TessarkSetDialogScript(const char* path,
                                                                  TessarkPrintLine print,
                                                                  void* user) {
    using command::scripted::Armed;
    using command::scripted::g_armed;
    auto say = [&](const std::string& line) {
        if (print) print(line.c_str(), user);
    };
    try {
        Armed armed;
        armed.print = print;
        armed.user = user;
        if (path) {
            armed.script = ui::Script::load(path);
            armed.has_script = true;
        }
        g_armed = std::move(armed);
        return 0;
    } catch (const std::exception& e) {
        say(std::string("*** script not read: ") + e.what());
    } catch (...) {
        say("*** script not read");
    }
    return 1;
}

__attribute__((visibility("default"))) int TessarkSetDialogDriver(unsigned long long layout,
                                                                  void* driver, void* observer,
                                                                  TessarkPrintLine print,
                                                                  void* user) {
    using command::scripted::Armed;
    using command::scripted::g_armed;
    // Rejects a driver whose runtime layout tag differs from this library's, or a null driver, and
    // leaves any earlier arming untouched.
    if (layout != ui::layout_tag() || !driver) {
        if (print) {
            print(driver ? "*** the runner and the control library were not built together "
                           "(their dialog runtimes differ)"
                         : "*** no dialog driver given",
                  user);
        }
        return 1;
    }
    Armed armed;
    armed.driver = static_cast<ui::Driver*>(driver);
    armed.observer = static_cast<ui::Observer*>(observer);
    armed.print = print;
    armed.user = user;
    g_armed = std::move(armed);
    return 0;
}

__attribute__((visibility("default"))) int TessarkDialogScriptEnd(void) {
    return command::scripted::g_last_end;
}

// Reports TESSARK_COLOUR_NOT_SCRIPTED when no runtime is active or no answer is pending; number
// may be null and is written only for a chosen colour.
__attribute__((visibility("default"))) int TessarkDialogScriptColour(int* number) {
    ui::Runtime* rt = ui::Runtime::active();
    const std::optional<ui::Runtime::HostColour> answer =
        rt ? rt->take_host_colour() : std::nullopt;
    if (!answer) return TESSARK_COLOUR_NOT_SCRIPTED;
    if (answer->cancelled) return TESSARK_COLOUR_CANCELLED;
    if (number) *number = answer->number;
    return TESSARK_COLOUR_CHOSEN;
}

__attribute__((visibility("default"))) const char* TessarkFormList(void) {
    // Built once on the first call, so the returned pointer stays valid for the rest of the
    // program.
    static const std::string text = command::forms::form_listing();
    return text.c_str();
}

}  // extern "C"
