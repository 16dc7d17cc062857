#pragma once
// The person's driver of the dialog runtime. As an observer it keeps a real window for
// every form on screen (FormWindow); as the driver it refreshes them from their forms
// whenever the runtime waits, then runs the toolkit's event loop until the person acts and
// hands that act back as the same action a script holds. Message and input boxes become
// real boxes whose buttons answer them. The runtime's screen is the real one: its size and
// work area, twips per pixel from the screen's resolution, and the real mouse position.
//
// With a script the session shows the windows while the script plays the user (input to
// the windows is ignored then); a person watching may ask for a pause before each action.
// Either way it can write a picture of every dialog as shown and after each action that
// changed it, and it keeps what happened as a script, so a session of a person can be
// replayed: typing merged into one "type" line per control, message boxes with their
// texts ("expect msgbox"), and the mouse position wherever the command read it.
//
// Acts that no longer fit when the runtime asks (a second click on a form that has closed,
// a click on a control disabled meanwhile) are dropped, never handed over to fail the run.
//
// While an action is carried out the cursor is busy; work that tells how far it is
// (ui::Progress) and lasts shows that in a progress window, and the windows repaint
// meanwhile.
#include <chrono>
#include <deque>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "gui/snapshot.h"
#include "gui/units.h"
#include "ui/ui.h"

class QEvent;
class QEventLoop;
class QObject;
class QProgressDialog;
class QWidget;

namespace gui {

class FormWindow;

// Drops the notes an off-screen platform prints about what it cannot do (raise a window,
// grab the keyboard); every other message of the toolkit is printed as before.
void quiet_platform_notes();

class Session : public ui::Driver, public ui::Observer {
  public:
    struct Options {
        // A script plays the user on screen; none: the person does.
        std::optional<ui::Script> script;
        // A picture of every dialog as shown and changed goes here; empty: none.
        std::filesystem::path screenshots;
        // With a script: a pause before each action, milliseconds.
        int delay_ms = 0;
        // Work of an action that lasts longer than this (milliseconds) shows its progress
        // in a window of its own, besides the busy cursor every action shows.
        int progress_after_ms = 500;
    };

    explicit Session(Options options);
    ~Session() override;
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    // ui::Driver
    std::optional<ui::Action> next() override;
    std::optional<ui::Action> next_for(const ui::Waiting& waiting) override;
    std::optional<platform::screen::Point> live_cursor() override;
    void attached(ui::Runtime& runtime) override;
    void detached(ui::Runtime& runtime) override;
    void yielded() override;
    void working(std::string_view what, size_t done, size_t total) override;

    // ui::Observer
    void form_shown(const ui::Form& form) override;
    void form_resumed(const ui::Form& form) override;
    void form_unloaded(const ui::Form& form) override;
    void action(const ui::Action& action) override;
    void box(const ui::ShownBox& box) override;

    // Played instead of waiting whenever the person is asked to act (tests): it acts on the
    // windows or the box as a person would; when that leaves no act, the run ends there.
    std::function<void()> person;

    // The window of an open form (null when none), and the box window that waits (null
    // when none).
    FormWindow* window(std::string_view form) const;
    QWidget* box_window() const { return box_window_; }
    // The window on top of the open forms (null when none).
    FormWindow* top_window() const;

    const Metrics& metrics() const { return metrics_; }
    bool scripted() const { return options_.script.has_value(); }
    // How many actions of the script were not used (0 without a script).
    size_t unused_actions() const;
    // What happened, as a script that replays it.
    std::string recorded_script() const;
    Snapshots& snapshots() { return shots_; }

    // The person acted on a window or a box (the windows call it).
    void act(ui::Action action);
    // The person answered the host's colour dialog (nullopt: closed it without a choice):
    // recorded before the action that opened it, so a replay answers the same.
    void host_colour_chosen(std::optional<int32_t> number);
    // Keys and input of the windows: what the event filter of the application passes here.
    bool filter_event(QObject* watched, QEvent* event);

  private:
    FormWindow* ensure_window(const ui::Form& form);
    FormWindow* window_of(const QWidget* top) const;
    void refresh_all();
    // Lets the windows lay out and paint what the refresh changed.
    void settle();
    void pause();
    std::optional<ui::Action> answer_box(const ui::ShownBox& box);
    std::optional<ui::Action> wait_for_person(const ui::Waiting& waiting);
    bool acceptable(const ui::Action& a, const ui::Waiting& waiting) const;
    // An action is being carried out: a busy cursor until the session waits again, and
    // then no more progress window either.
    void begin_busy();
    void end_busy();
    void record(ui::Action a);
    // Records an action that came before the one being carried out (the last recorded).
    void record_before_current(ui::Action a);

    Options options_;
    Metrics metrics_;
    Snapshots shots_;
    ui::Runtime* runtime_ = nullptr;
    std::vector<std::unique_ptr<FormWindow>> windows_;
    QWidget* box_window_ = nullptr;
    std::deque<ui::Action> pending_;
    QEventLoop* loop_ = nullptr;
    std::unique_ptr<QObject> filter_;
    std::vector<ui::Action> recorded_;
    std::optional<platform::screen::Point> recorded_cursor_;
    int acts_ = 0;
    bool busy_ = false;
    std::chrono::steady_clock::time_point busy_since_, progress_shown_;
    QProgressDialog* progress_ = nullptr;
};

}  // namespace gui
