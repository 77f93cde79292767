#pragma once
// Modal message boxes, the open and save file dialogs, the program's own modal windows and the
// default beep. Texts are UTF-8. The Qt implementation shows real windows; ScriptedDialogs
// answers from a script and records every text, so no test ever waits on a modal window.

#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

class QDialog;
class QWidget;

namespace tessaryn::platform {

enum class MessageKind { Warning, Information, Confirmation, Error };

// The buttons of a box: OK; Cancel alone, for a refusal that leaves the user where they were;
// or Yes and No, for a question.
enum class MessageButtons { Ok, Cancel, YesNo };

struct FileFilter {
    std::string Name;    // "Ivarel File"
    std::string Pattern; // "*.IVR"; several patterns separated by ";"
};

// A modal list to choose one row from: a title, column headings and the rows' cells.
struct ListChoiceRequest {
    std::string Title;
    std::vector<std::string> Columns;
    std::vector<std::vector<std::string>> Rows;
};

struct FileDialogRequest {
    std::string Title;
    std::vector<FileFilter> Filters;
    int FilterIndex = 0;      // the filter chosen when the dialog opens
    std::string InitialDirectory;
    // What the name box shows when the dialog opens: a name, or a pattern such as "*.ivr". A
    // pattern is never chosen as a file: confirming it lists the files it matches instead.
    std::string FileName;
    bool OverwritePrompt = true;
};

class Dialogs {
public:
    virtual ~Dialogs() = default;
    // The window the boxes open over: the one that asked, while a DialogOwner names it; the
    // active window otherwise.
    QWidget *Owner() const { return owner_; }
    void SetOwner(QWidget *owner) { owner_ = owner; }
    // A box with one button, OK or Cancel (YesNo is taken as OK); `beep` sounds the default beep
    // first.
    virtual void Message(MessageKind kind, const std::string &text, bool beep = false,
                         MessageButtons buttons = MessageButtons::Ok) = 0;
    // A box with Yes and No, Yes the default button; true for Yes, false for No or for closing
    // the box. `kind` chooses the icon: a confirmation, or a warning that asks whether to go on.
    virtual bool AskYesNo(const std::string &text, bool beep = false,
                          MessageKind kind = MessageKind::Confirmation) = 0;
    // A box with a button for each of `choices` (at least one; their texts as shown, the first
    // the default); the index of the one pressed. Escape and the close button choose the last,
    // which is the one that changes nothing.
    virtual std::size_t Choose(MessageKind kind, const std::string &text, const std::vector<std::string> &choices) = 0;
    // A report of any length and a line below it, with the buttons of a box (YesNo unless told):
    // the report wraps and scrolls in a dialog that always fits the screen, so its buttons stay
    // in reach. Yes is the default; true for Yes, false for No, OK, Escape or the close button.
    virtual bool ShowReport(MessageKind kind, const std::string &report, const std::string &question,
                            MessageButtons buttons = MessageButtons::YesNo) = 0;
    // The chosen path, or nothing when the user cancelled.
    virtual std::optional<std::string> OpenFile(const FileDialogRequest &request) = 0;
    virtual std::optional<std::string> SaveFile(const FileDialogRequest &request) = 0;
    // The index of the chosen row, or nothing when the user cancelled (or there are no rows).
    virtual std::optional<std::size_t> ChooseFromList(const ListChoiceRequest &request) = 0;
    // A box that asks for one line of text: `title`, `label` above the line and `initial` in it,
    // selected so that typing replaces it. The text as confirmed with OK, or nothing when the
    // user cancelled.
    virtual std::optional<std::string> AskText(const std::string &title, const std::string &label,
                                               const std::string &initial) = 0;
    // Shows one of the program's own dialogs as a modal window and returns, once it has closed,
    // its result (QDialog::Accepted or QDialog::Rejected).
    virtual int RunModal(QDialog &dialog) = 0;
    virtual void Beep() = 0;

private:
    QWidget *owner_ = nullptr;
};

// While it lives, the boxes of `dialogs` open over `window` (a window that asks a question and
// may answer a wrong answer with a box, as the active window can change between the two).
class DialogOwner {
public:
    DialogOwner(Dialogs &dialogs, QWidget *window) : dialogs_(dialogs), previous_(dialogs.Owner())
    {
        dialogs_.SetOwner(window);
    }
    ~DialogOwner() { dialogs_.SetOwner(previous_); }
    DialogOwner(const DialogOwner &) = delete;
    DialogOwner &operator=(const DialogOwner &) = delete;

private:
    Dialogs &dialogs_;
    QWidget *previous_;
};

// Qt's message boxes and file dialogs, parented to the owner or the active window.
class QtDialogs final : public Dialogs {
public:
    void Message(MessageKind kind, const std::string &text, bool beep = false,
                 MessageButtons buttons = MessageButtons::Ok) override;
    bool AskYesNo(const std::string &text, bool beep = false,
                  MessageKind kind = MessageKind::Confirmation) override;
    std::size_t Choose(MessageKind kind, const std::string &text, const std::vector<std::string> &choices) override;
    bool ShowReport(MessageKind kind, const std::string &report, const std::string &question,
                    MessageButtons buttons = MessageButtons::YesNo) override;
    std::optional<std::string> OpenFile(const FileDialogRequest &request) override;
    std::optional<std::string> SaveFile(const FileDialogRequest &request) override;
    std::optional<std::size_t> ChooseFromList(const ListChoiceRequest &request) override;
    std::optional<std::string> AskText(const std::string &title, const std::string &label,
                                       const std::string &initial) override;
    int RunModal(QDialog &dialog) override;
    void Beep() override;
};

// Answers from queues filled by the test; an empty queue answers No / Cancel.
class ScriptedDialogs : public Dialogs {
public:
    struct Shown {
        MessageKind Kind;
        std::string Text;
        bool Beeped;
        MessageButtons Buttons;
        std::vector<std::string> Choices = {}; // the buttons of a Choose box
        bool Report = false;                   // ShowReport; Text is the report, "\n", the question
        QWidget *Owner = nullptr;              // the window it was to open over, when one was named
    };
    struct TextRequest {
        std::string Title, Label, Initial;
        QWidget *Owner = nullptr;
    };

    void Message(MessageKind kind, const std::string &text, bool beep = false,
                 MessageButtons buttons = MessageButtons::Ok) override;
    bool AskYesNo(const std::string &text, bool beep = false,
                  MessageKind kind = MessageKind::Confirmation) override;
    std::size_t Choose(MessageKind kind, const std::string &text, const std::vector<std::string> &choices) override;
    bool ShowReport(MessageKind kind, const std::string &report, const std::string &question,
                    MessageButtons buttons = MessageButtons::YesNo) override;
    std::optional<std::string> OpenFile(const FileDialogRequest &request) override;
    std::optional<std::string> SaveFile(const FileDialogRequest &request) override;
    std::optional<std::size_t> ChooseFromList(const ListChoiceRequest &request) override;
    std::optional<std::string> AskText(const std::string &title, const std::string &label,
                                       const std::string &initial) override;
    // Shows `dialog` as exec() does, application-modal, and makes it the active window, as a
    // person would have it; then runs the next of `modalAnswers` and returns the dialog's
    // result. A dialog the answer leaves open, or one with no answer left, is rejected, as
    // Escape would close it.
    int RunModal(QDialog &dialog) override;
    void Beep() override { ++beeps; }

    std::deque<bool> yesNoAnswers; // for AskYesNo, and ShowReport with YesNo
    std::deque<std::size_t> chooseAnswers; // an empty queue closes the box (the last choice)
    std::deque<std::optional<std::string>> openAnswers;
    std::deque<std::optional<std::string>> saveAnswers;
    std::deque<std::optional<std::size_t>> listAnswers;
    std::deque<std::optional<std::string>> textAnswers; // an empty queue cancels the box
    // What the user does in each modal window, in the order the windows open; an answer may
    // open another (Save in the editor opens the repeat-save choice), which takes the next.
    std::deque<std::function<void()>> modalAnswers;

    std::vector<Shown> shown;                  // every message and question, in order
    std::vector<FileDialogRequest> openRequests;
    std::vector<FileDialogRequest> saveRequests;
    std::vector<ListChoiceRequest> listRequests;
    std::vector<TextRequest> textRequests;
    std::vector<std::string> modalRuns; // the objectName of each dialog run modally, in order
    int beeps = 0; // calls of Beep(); a box's own beep is in Shown::Beeped

private:
    bool NextYesNo(); // the next scripted answer, or No when the script is used up
};

} // namespace tessaryn::platform
