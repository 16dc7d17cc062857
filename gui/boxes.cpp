/*
 * Builds the Qt windows for the runtime's waiting boxes: make_box_window gives an input box an
 * InputBox and every other kind a QMessageBox from message_box. Each message box button holds its
 * answer number in an "answer" property, and the buttonClicked handler turns that into a
 * kAnswerMsgBox action for `answered`. The input box sends kAnswerInput with the edited text, or
 * kCancelInput, and its done_ flag lets only the first of these go out. Both windows are
 * application modal, and the captions of both come from button_caption.
 */
#include "gui/boxes.h"

#include <QDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QVBoxLayout>

#include "gui/units.h"

namespace gui {

namespace {

namespace mb = ui::mb;
namespace answer = ui::answer;

// Replaces CR LF before lone CR, so "a\r\nb\rc" shows as three lines; in the other order each CR
// LF would become two line breaks.
QString box_text(const std::string& text) {
    QString s = qs(text);
    s.replace("\r\n", "\n");
    s.replace('\r', '\n');
    return s;
}

// Maps the runtime's icon code to Qt's; any code not listed here, 0 included, shows no icon.
QMessageBox::Icon icon_of(int icon) {
    switch (icon) {
        case mb::kCritical:
            return QMessageBox::Critical;
        case mb::kQuestion:
            return QMessageBox::Question;
        case mb::kExclamation:
            return QMessageBox::Warning;
        case mb::kInformation:
            return QMessageBox::Information;
        default:
            return QMessageBox::NoIcon;
    }
}

// Buttons are added in the order ui::box_buttons gives them, and the first becomes the default
// that Enter presses. All of them use AcceptRole because the answer is read from the "answer"
// property, not from the role.
QWidget* message_box(const ui::ShownBox& box, QWidget* parent,
                     std::function<void(ui::Action)> answered) {
    auto* m = new QMessageBox(parent);
    m->setObjectName("msgbox");
    m->setWindowTitle(qs(box.title));
    m->setText(box_text(box.text));
    m->setTextFormat(Qt::PlainText);
    m->setIcon(icon_of(box.icon()));
    m->setWindowModality(Qt::ApplicationModal);
    QPushButton* first = nullptr;
    for (int a : ui::box_buttons(box.style)) {
        QPushButton* b = m->addButton(button_caption(a), QMessageBox::AcceptRole);
        b->setObjectName(qs(ui::answer_name(a)));
        b->setProperty("answer", a);
        if (!first) first = b;
        // Esc answers Cancel whenever the box has one; an OK-only box has no Cancel, so there Esc
        // answers OK.
        if (a == answer::kCancel || (a == answer::kOk && box.buttons() == mb::kOkOnly))
            m->setEscapeButton(b);
    }
    m->setDefaultButton(first);
    // `answered` is captured by copy, so the handler still holds it after this function returns.
    QObject::connect(m, &QMessageBox::buttonClicked, m, [answered](QAbstractButton* b) {
        ui::Action a;
        a.kind = ui::Action::Kind::kAnswerMsgBox;
        a.a = b->property("answer").toInt();
        answered(std::move(a));
    });
    return m;
}

// The input box: the prompt at the top left, OK and Cancel at the right, the text below.
class InputBox : public QDialog {
  public:
    InputBox(const ui::ShownBox& box, QWidget* parent, std::function<void(ui::Action)> answered)
        : QDialog(parent), answered_(std::move(answered)) {
        setObjectName("inputbox");
        setWindowTitle(qs(box.title));
        setWindowModality(Qt::ApplicationModal);
        auto* prompt = new QLabel(box_text(box.text), this);
        prompt->setWordWrap(true);
        prompt->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        prompt->setMinimumWidth(220);
        auto* ok = new QPushButton(button_caption(answer::kOk), this);
        ok->setObjectName("OK");
        ok->setDefault(true);
        auto* cancel = new QPushButton(button_caption(answer::kCancel), this);
        cancel->setObjectName("Cancel");
        edit_ = new QLineEdit(qs(box.initial), this);
        edit_->setObjectName("text");
        // The offered text starts selected, so the first key typed replaces it.
        edit_->selectAll();
        auto* buttons = new QVBoxLayout;
        buttons->addWidget(ok);
        buttons->addWidget(cancel);
        buttons->addStretch();
        auto* top = new QHBoxLayout;
        top->addWidget(prompt, 1);
        top->addLayout(buttons);
        auto* all = new QVBoxLayout(this);
        all->addLayout(top, 1);
        all->addWidget(edit_);
        QObject::connect(ok, &QPushButton::clicked, this, [this] { finish(true); });
        QObject::connect(cancel, &QPushButton::clicked, this, [this] { finish(false); });
        // What is typed goes into the text: it comes first in the tab order and has the
        // focus when the box opens, with OK answering Enter.
        setTabOrder(edit_, ok);
        setTabOrder(ok, cancel);
        // The focus is set here and again in showEvent, once the dialog is shown.
        edit_->setFocus(Qt::OtherFocusReason);
    }

  protected:
    // Esc and closing the window both go through reject, which sends a cancel answer rather than
    // only hiding the dialog.
    void reject() override { finish(false); }
    void showEvent(QShowEvent* event) override {
        QDialog::showEvent(event);
        edit_->setFocus(Qt::OtherFocusReason);
    }

  private:
    // done_ lets one answer out even when OK, Cancel and reject all fire; the box is hidden before
    // answered_ runs, so the handler finds it already closed.
    void finish(bool ok) {
        if (done_) return;
        done_ = true;
        ui::Action a;
        a.kind = ok ? ui::Action::Kind::kAnswerInput : ui::Action::Kind::kCancelInput;
        if (ok) a.text = utf8(edit_->text());
        hide();
        answered_(std::move(a));
    }

    std::function<void(ui::Action)> answered_;
    QLineEdit* edit_ = nullptr;
    bool done_ = false;
};

}  // namespace

// An answer code not listed shows "?"; the letter after & in a caption is its keyboard mnemonic.
QString button_caption(int a) {
    switch (a) {
        case answer::kOk:
            return "OK";
        case answer::kCancel:
            return "キャンセル";
        case answer::kAbort:
            return "中止(&A)";
        case answer::kRetry:
            return "再試行(&R)";
        case answer::kIgnore:
            return "無視(&I)";
        case answer::kYes:
            return "はい(&Y)";
        case answer::kNo:
            return "いいえ(&N)";
        default:
            return "?";
    }
}

QWidget* make_box_window(const ui::ShownBox& box, QWidget* parent,
                         std::function<void(ui::Action)> answered) {
    if (box.kind == ui::ShownBox::Kind::kInput)
        return new InputBox(box, parent, std::move(answered));
    return message_box(box, parent, std::move(answered));
}

}  // namespace gui
