#pragma once
/* The dialog-script entry of libtessark.so: a runner (tessark-run) that plays the user
 * hands the library a script of user actions and a printer before it calls the control's
 * ZolInitCommand. The dialog runtime lives inside the library, so the script and the
 * printer must be handed over here rather than set up in the runner.
 *
 *   TessarkSetDialogScript(path, print, user)
 *       Arms the next ZolInitCommand: its dialogs take their actions from the script file
 *       at `path` (the format of the dialog runtime's scripts; NULL: no actions at all, so
 *       the first dialog that waits ends the run) and every dialog shown, action taken and
 *       box answered is printed, one UTF-8 line per call of print(line, user). The script
 *       action "call urgent-exit" makes the host's urgent exit. Without a script the run
 *       stops quietly at the first dialog or box that waits (it is printed, then every
 *       dialog closes) and ends as TESSARK_SCRIPT_NO_SCRIPT. Returns 0, or 1 when the
 *       script cannot be read (the reason is printed). One run uses it up.
 *
 *   TessarkSetDialogDriver(layout, driver, observer, print, user)
 *       Arms the next ZolInitCommand with a driver of the dialog runtime made outside the
 *       library: the person's driver of the graphical runner (tessark-gui), which shows
 *       the dialogs in real windows and hands back what the person does, or a script it
 *       plays on screen. `driver` is a ui::Driver and `observer` a ui::Observer (or NULL)
 *       of the caller, built from the same sources as the library: `layout` is
 *       ui::layout_tag() as the caller computed it, and a different tag is refused
 *       (returns 1, the reason printed). The printer hears what a scripted run prints.
 *       Neither object is owned; both must outlive the run.
 *
 *   TessarkDialogScriptEnd()
 *       How the last scripted or driven run ended: TESSARK_SCRIPT_... below.
 *
 *   TessarkDialogScriptColour(number)
 *       For the host's colour dialog, opening while the command runs: what the user played
 *       by the running script (or recorded in it) answers there, one "colour" action of the
 *       script for each opening. TESSARK_COLOUR_CHOSEN with the colour number in *number,
 *       TESSARK_COLOUR_CANCELLED when the dialog is closed without a choice, or
 *       TESSARK_COLOUR_NOT_SCRIPTED when the script says nothing (the host answers as it
 *       would).
 *
 *   TessarkFormList()
 *       Every dialog of the command with its controls (name, kind, caption), as UTF-8
 *       text: the names a script uses. The text lives as long as the library.
 *
 * Plain C, so any host can use it through dlsym. */
#ifdef __cplusplus
extern "C" {
#endif

typedef void (*TessarkPrintLine)(const char* utf8_line, void* user);

enum {
    TESSARK_SCRIPT_NOT_RUN = -1,       /* no scripted run has ended yet */
    TESSARK_SCRIPT_FINISHED = 0,       /* the command ended and every action was used */
    TESSARK_SCRIPT_ERROR = 1,          /* the script could not go on (the reason is printed) */
    TESSARK_SCRIPT_URGENT_EXIT = 2,    /* the script's urgent exit closed every dialog */
    TESSARK_SCRIPT_UNUSED_ACTIONS = 3, /* the command ended before the script did */
    TESSARK_SCRIPT_NO_SCRIPT = 4       /* armed without a script: the first wait ended it */
};

int TessarkSetDialogScript(const char* path, TessarkPrintLine print, void* user);
int TessarkSetDialogDriver(unsigned long long layout, void* driver, void* observer,
                           TessarkPrintLine print, void* user);
int TessarkDialogScriptEnd(void);
enum { TESSARK_COLOUR_NOT_SCRIPTED = 0, TESSARK_COLOUR_CHOSEN = 1, TESSARK_COLOUR_CANCELLED = 2 };
int TessarkDialogScriptColour(int* number);
const char* TessarkFormList(void);

#ifdef __cplusplus
}
#endif
