#include "platform/dialogs.h"

#include <QApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontMetrics>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QInputDialog>
#include <QLineEdit>
#include <QLabel>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QSpacerItem>
#include <QStringList>
#include <QStyle>
#include <QTextDocument>

#include <algorithm>
#include <cmath>

namespace tessaryn::platform {

namespace {

QString Text(const std::string &utf8)
{
    return QString::fromStdString(utf8);
}

QString Title()
{
    const QString name = QGuiApplication::applicationDisplayName();
    return name.isEmpty() ? QStringLiteral("Tessaryn") : name;
}

QMessageBox::Icon IconOf(MessageKind kind)
{
    switch (kind) {
    case MessageKind::Warning:
        return QMessageBox::Warning;
    case MessageKind::Information:
        return QMessageBox::Information;
    case MessageKind::Confirmation:
        return QMessageBox::Question;
    case MessageKind::Error:
        return QMessageBox::Critical;
    }
    return QMessageBox::NoIcon;
}

// The window a box opens over.
QWidget *ParentOf(const Dialogs &dialogs)
{
    return dialogs.Owner() != nullptr ? dialogs.Owner() : QApplication::activeWindow();
}

// What a title bar takes besides its caption: the window's icon and up to three buttons, with the
// gaps desktops leave between them.
constexpr int kTitleBarRoom = 120;

// Widens a box to show its caption whole in its title bar: Qt sizes a box to its text and
// buttons, and a short message ("Text not found") left the desktop room for "Te…n" alone.
void WidenForTitle(QMessageBox &box)
{
    QFont bold = box.font(); // desktops write captions in a bold face of the dialog font
    bold.setBold(true);
    const int wanted = QFontMetrics(bold).horizontalAdvance(box.windowTitle()) + kTitleBarRoom;
    // The box takes its width from its layout, so the room is asked for there.
    if (auto *grid = qobject_cast<QGridLayout *>(box.layout()))
        grid->addItem(new QSpacerItem(wanted, 0, QSizePolicy::Minimum, QSizePolicy::Fixed), grid->rowCount(), 0, 1,
                      grid->columnCount());
}

// A screen reader says an alert's text from its labels that cannot take the focus; a style that
// lets the text be selected makes the label focusable, and the box was heard as its title and
// its buttons alone. The text stays selectable by mouse. (The same text as the box's description
// as well was heard twice.)
void ExposeTextToScreenReaders(QMessageBox &box)
{
    for (QLabel *label : box.findChildren<QLabel *>())
        if (label->text() == box.text())
            label->setFocusPolicy(Qt::NoFocus);
}

int Ask(QWidget *parent, MessageKind kind, const std::string &text, bool beep, QMessageBox::StandardButtons buttons,
        QMessageBox::StandardButton defaultButton)
{
    if (beep)
        QApplication::beep();
    QMessageBox box(IconOf(kind), Title(), Text(text), buttons, parent);
    // The texts are fixed sentences with file names in them, never markup.
    box.setTextFormat(Qt::PlainText);
    box.setDefaultButton(defaultButton);
    WidenForTitle(box);
    ExposeTextToScreenReaders(box);
    return box.exec();
}

QStyle::StandardPixmap PixmapOf(MessageKind kind)
{
    switch (kind) {
    case MessageKind::Warning:
        return QStyle::SP_MessageBoxWarning;
    case MessageKind::Information:
        return QStyle::SP_MessageBoxInformation;
    case MessageKind::Confirmation:
        return QStyle::SP_MessageBoxQuestion;
    case MessageKind::Error:
        return QStyle::SP_MessageBoxCritical;
    }
    return QStyle::SP_MessageBoxInformation;
}

// The largest a report dialog opens, and what it leaves free at the screen's edges. A message
// box grows with its text until its buttons are off the screen; this dialog scrolls instead.
constexpr QSize kReportSize(640, 480);
constexpr int kScreenMargin = 40;

// The report's box asks for the size its text was measured at, so that the dialog's size hint
// is what the whole dialog needs to show the report without scrolling.
class ReportBox final : public QPlainTextEdit {
public:
    using QPlainTextEdit::QPlainTextEdit;
    QSize sizeHint() const override { return wanted; }

    QSize wanted;
};

// Sizes the dialog to its report: the text's widest line and all its lines, but no larger than
// kReportSize or the screen less its margins; a report that needs more wraps and scrolls.
void FitToReport(QDialog &dialog, ReportBox &box)
{
    QWidget *parent = dialog.parentWidget();
    // The dialog opens over its parent, so on the parent's screen.
    const QScreen *screen = (parent != nullptr ? parent : &dialog)->screen();
    QSize limit = kReportSize;
    if (screen != nullptr)
        limit = limit.boundedTo(screen->availableGeometry().size() - QSize(2 * kScreenMargin, 2 * kScreenMargin));

    const QMargins margins = dialog.layout()->contentsMargins();
    const int frame = 2 * box.frameWidth();
    // The scroll bar's room is kept even when the text fits, so the text wraps where measured.
    const int scrollBar = box.style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, &box);
    const int around = frame + scrollBar + margins.left() + margins.right();

    QTextDocument measure;
    measure.setDefaultFont(box.font());
    measure.setDocumentMargin(box.document()->documentMargin());
    QTextOption wrap;
    wrap.setWrapMode(box.wordWrapMode());
    measure.setDefaultTextOption(wrap);
    measure.setPlainText(box.toPlainText());
    // A pixel more each way: the box keeps one beside each line for the text cursor, and scrolls
    // unless one is free below the last line.
    const int natural = static_cast<int>(std::ceil(measure.idealWidth())) + 1;
    const int width = std::max(1, std::min(natural, limit.width() - around));
    measure.setTextWidth(width);
    const int height = static_cast<int>(std::ceil(measure.size().height())) + 1;
    box.wanted = QSize(width + frame + scrollBar, height + frame);
    box.updateGeometry();
    dialog.resize(dialog.sizeHint().boundedTo(limit));
}

// "Ivarel File" and "*.IVR;*.TXT" as Qt writes a filter: "Ivarel File (*.IVR *.TXT)".
QString FilterText(const FileFilter &filter)
{
    QStringList patterns;
    for (const QString &part : Text(filter.Pattern).split(u';', Qt::SkipEmptyParts))
        if (const QString pattern = part.trimmed(); !pattern.isEmpty())
            patterns << pattern;
    return Text(filter.Name) + QStringLiteral(" (") + patterns.join(u' ') + u')';
}

bool IsPattern(const QString &name) { return name.contains(u'*') || name.contains(u'?'); }

// Qt's file dialog with the name box of the common dialogs: a pattern there ("*.ivr") is not a
// file name. Open or Save with a pattern in the box lists the files it matches and chooses
// nothing; Qt's own dialog would report "File not found" or take the pattern for a new file.
class FileDialog final : public QFileDialog {
public:
    using QFileDialog::QFileDialog;

    void accept() override
    {
        const QStringList chosen = selectedFiles();
        const QString name = chosen.isEmpty() ? QString() : QFileInfo(chosen.front()).fileName();
        if (IsPattern(name)) {
            ListMatching(name);
            return;
        }
        QFileDialog::accept();
    }

private:
    // Chooses the filter that is exactly this pattern (in any case), adding it when none is.
    void ListMatching(const QString &pattern)
    {
        QStringList filters = nameFilters();
        for (const QString &filter : filters) {
            const qsizetype open = filter.lastIndexOf(u'(');
            const QString patterns = open < 0 ? filter : filter.mid(open + 1).chopped(1);
            if (patterns.trimmed().compare(pattern, Qt::CaseInsensitive) == 0) {
                selectNameFilter(filter);
                return;
            }
        }
        filters << pattern;
        setNameFilters(filters);
        selectNameFilter(pattern);
    }
};

std::optional<std::string> RunFileDialog(QWidget *parent, const FileDialogRequest &request, bool save)
{
    FileDialog dialog(parent, Text(request.Title), Text(request.InitialDirectory));
    // Qt's own dialog everywhere, so the filters and options below mean the same on every system.
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    // Only the filter's name is shown, as the names are written for it ("Ivarel File").
    dialog.setOption(QFileDialog::HideNameFilterDetails);
    dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialog.setFileMode(save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    dialog.setOption(QFileDialog::DontConfirmOverwrite, !request.OverwritePrompt);
    // The organiser's files are named "WEEK.IVR" or "week.ivr" alike, and both are diaries.
    dialog.setFilter(dialog.filter() & ~QDir::CaseSensitive);

    QStringList filters;
    for (const FileFilter &filter : request.Filters)
        filters << FilterText(filter);
    if (!filters.isEmpty()) {
        dialog.setNameFilters(filters);
        const bool known = request.FilterIndex >= 0 && request.FilterIndex < filters.size();
        dialog.selectNameFilter(filters[known ? request.FilterIndex : 0]);
    }
    if (!request.FileName.empty())
        dialog.selectFile(Text(request.FileName));

    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    const QStringList chosen = dialog.selectedFiles();
    if (chosen.isEmpty() || chosen.front().isEmpty())
        return std::nullopt;
    return QDir::toNativeSeparators(chosen.front()).toStdString();
}

} // namespace

void QtDialogs::Message(MessageKind kind, const std::string &text, bool beep, MessageButtons buttons)
{
    const QMessageBox::StandardButton button = buttons == MessageButtons::Cancel ? QMessageBox::Cancel : QMessageBox::Ok;
    Ask(ParentOf(*this), kind, text, beep, button, button);
}

bool QtDialogs::AskYesNo(const std::string &text, bool beep, MessageKind kind)
{
    // Yes is the default, so Enter goes on with what the user asked for; Escape and the close
    // button answer No, since the box has no Cancel.
    return Ask(ParentOf(*this), kind, text, beep, QMessageBox::Yes | QMessageBox::No, QMessageBox::Yes) == QMessageBox::Yes;
}

std::size_t QtDialogs::Choose(MessageKind kind, const std::string &text, const std::vector<std::string> &choices)
{
    QMessageBox box(IconOf(kind), Title(), Text(text), QMessageBox::NoButton, ParentOf(*this));
    box.setTextFormat(Qt::PlainText);
    std::vector<QPushButton *> buttons;
    for (std::size_t i = 0; i < choices.size(); ++i) {
        const QMessageBox::ButtonRole role = i + 1 == choices.size() ? QMessageBox::RejectRole
                                             : i == 0                ? QMessageBox::AcceptRole
                                                                     : QMessageBox::ActionRole;
        buttons.push_back(box.addButton(Text(choices[i]), role));
    }
    if (buttons.empty())
        return 0;
    box.setDefaultButton(buttons.front());
    box.setEscapeButton(buttons.back());
    WidenForTitle(box);
    ExposeTextToScreenReaders(box);
    box.exec();
    for (std::size_t i = 0; i < buttons.size(); ++i)
        if (box.clickedButton() == buttons[i])
            return i;
    return buttons.size() - 1;
}

bool QtDialogs::ShowReport(MessageKind kind, const std::string &report, const std::string &question,
                           MessageButtons buttons)
{
    QDialog dialog(ParentOf(*this));
    dialog.setWindowTitle(Title());
    dialog.setSizeGripEnabled(true);

    auto *box = new ReportBox(&dialog);
    box->setObjectName("report");
    box->setReadOnly(true);
    box->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    // A summary of 255 characters without a space wraps too, rather than running off the box.
    box->setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    QString text = Text(report);
    while (text.endsWith(u'\n')) // the report ends its last line; an empty line below it would scroll
        text.chop(1);
    box->setPlainText(text);

    auto *icon = new QLabel(&dialog);
    icon->setObjectName("icon");
    const int iconSize = dialog.style()->pixelMetric(QStyle::PM_MessageBoxIconSize, nullptr, &dialog);
    icon->setPixmap(dialog.style()->standardIcon(PixmapOf(kind), nullptr, &dialog).pixmap(iconSize, iconSize));
    auto *label = new QLabel(Text(question), &dialog);
    label->setObjectName("question");
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);

    const bool yesNo = buttons == MessageButtons::YesNo;
    const QDialogButtonBox::StandardButton only =
        buttons == MessageButtons::Cancel ? QDialogButtonBox::Cancel : QDialogButtonBox::Ok;
    auto *answers = new QDialogButtonBox(
        yesNo ? QDialogButtonBox::Yes | QDialogButtonBox::No : QDialogButtonBox::StandardButtons(only), &dialog);
    answers->setObjectName("answers");
    // Enter answers Yes, as in the message boxes; Escape and the close button reject, so No.
    answers->button(yesNo ? QDialogButtonBox::Yes : only)->setDefault(true);
    QObject::connect(answers, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(answers, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);

    auto *layout = new QVBoxLayout(&dialog);
    layout->addWidget(box, 1);
    auto *questionRow = new QHBoxLayout;
    questionRow->addWidget(icon);
    questionRow->addWidget(label, 1);
    layout->addLayout(questionRow);
    layout->addWidget(answers);

    dialog.ensurePolished(); // the style's fonts and metrics, before the report is measured
    FitToReport(dialog, *box);
    return dialog.exec() == QDialog::Accepted && yesNo;
}

std::optional<std::string> QtDialogs::OpenFile(const FileDialogRequest &request)
{
    return RunFileDialog(ParentOf(*this), request, false);
}

std::optional<std::string> QtDialogs::SaveFile(const FileDialogRequest &request)
{
    return RunFileDialog(ParentOf(*this), request, true);
}

std::optional<std::size_t> QtDialogs::ChooseFromList(const ListChoiceRequest &request)
{
    if (request.Rows.empty())
        return std::nullopt;
    QDialog dialog(ParentOf(*this));
    dialog.setWindowTitle(Text(request.Title));
    auto *list = new QTreeWidget(&dialog);
    list->setObjectName("choices");
    list->setRootIsDecorated(false);
    list->setUniformRowHeights(true);
    QStringList headings;
    for (const std::string &column : request.Columns)
        headings << Text(column);
    list->setHeaderLabels(headings);
    for (const std::vector<std::string> &row : request.Rows) {
        QStringList cells;
        for (const std::string &cell : row)
            cells << Text(cell);
        list->addTopLevelItem(new QTreeWidgetItem(cells));
    }
    list->setCurrentItem(list->topLevelItem(0));
    for (int column = 0; column < list->columnCount(); ++column)
        list->resizeColumnToContents(column);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    QObject::connect(list, &QTreeWidget::itemDoubleClicked, &dialog, &QDialog::accept);
    auto *layout = new QVBoxLayout(&dialog);
    layout->addWidget(list);
    layout->addWidget(buttons);
    dialog.resize(460, 280);
    if (dialog.exec() != QDialog::Accepted || list->currentItem() == nullptr)
        return std::nullopt;
    return static_cast<std::size_t>(list->indexOfTopLevelItem(list->currentItem()));
}

std::optional<std::string> QtDialogs::AskText(const std::string &title, const std::string &label,
                                              const std::string &initial)
{
    bool confirmed = false;
    const QString text =
        QInputDialog::getText(ParentOf(*this), Text(title), Text(label), QLineEdit::Normal, Text(initial),
                              &confirmed);
    if (!confirmed)
        return std::nullopt;
    return text.toStdString();
}

int QtDialogs::RunModal(QDialog &dialog) { return dialog.exec(); }

void QtDialogs::Beep()
{
    QApplication::beep();
}

void ScriptedDialogs::Message(MessageKind kind, const std::string &text, bool beep, MessageButtons buttons)
{
    shown.push_back({kind, text, beep, buttons == MessageButtons::Cancel ? MessageButtons::Cancel : MessageButtons::Ok,
                     {}, false, Owner()});
}

bool ScriptedDialogs::AskYesNo(const std::string &text, bool beep, MessageKind kind)
{
    shown.push_back({kind, text, beep, MessageButtons::YesNo, {}, false, Owner()});
    return NextYesNo();
}

bool ScriptedDialogs::ShowReport(MessageKind kind, const std::string &report, const std::string &question,
                                 MessageButtons buttons)
{
    shown.push_back({kind, report + "\n" + question, false, buttons, {}, true, Owner()});
    return buttons == MessageButtons::YesNo && NextYesNo();
}

bool ScriptedDialogs::NextYesNo()
{
    if (yesNoAnswers.empty())
        return false;
    const bool answer = yesNoAnswers.front();
    yesNoAnswers.pop_front();
    return answer;
}

std::size_t ScriptedDialogs::Choose(MessageKind kind, const std::string &text, const std::vector<std::string> &choices)
{
    shown.push_back({kind, text, false, MessageButtons::Ok, choices, false, Owner()});
    const std::size_t last = choices.empty() ? 0 : choices.size() - 1;
    if (chooseAnswers.empty())
        return last;
    const std::size_t answer = std::min(chooseAnswers.front(), last);
    chooseAnswers.pop_front();
    return answer;
}

std::optional<std::string> ScriptedDialogs::OpenFile(const FileDialogRequest &request)
{
    openRequests.push_back(request);
    if (openAnswers.empty())
        return std::nullopt;
    std::optional<std::string> answer = openAnswers.front();
    openAnswers.pop_front();
    return answer;
}

std::optional<std::string> ScriptedDialogs::SaveFile(const FileDialogRequest &request)
{
    saveRequests.push_back(request);
    if (saveAnswers.empty())
        return std::nullopt;
    std::optional<std::string> answer = saveAnswers.front();
    saveAnswers.pop_front();
    return answer;
}

std::optional<std::size_t> ScriptedDialogs::ChooseFromList(const ListChoiceRequest &request)
{
    listRequests.push_back(request);
    if (listAnswers.empty())
        return std::nullopt;
    std::optional<std::size_t> answer = listAnswers.front();
    listAnswers.pop_front();
    return answer;
}

std::optional<std::string> ScriptedDialogs::AskText(const std::string &title, const std::string &label,
                                                    const std::string &initial)
{
    textRequests.push_back({title, label, initial, Owner()});
    if (textAnswers.empty())
        return std::nullopt;
    std::optional<std::string> answer = std::move(textAnswers.front());
    textAnswers.pop_front();
    return answer;
}

int ScriptedDialogs::RunModal(QDialog &dialog)
{
    modalRuns.push_back(dialog.objectName().toStdString());
    // Up as exec() shows it: modal, so it is the application's active modal window.
    const bool wasModal = dialog.testAttribute(Qt::WA_ShowModal);
    dialog.setAttribute(Qt::WA_ShowModal, true);
    dialog.setResult(QDialog::Rejected);
    dialog.show();
    QApplication::setActiveWindow(&dialog);
    if (!modalAnswers.empty()) {
        // Taken off the queue first: the answer may run a dialog of its own, which takes the next.
        const std::function<void()> answer = std::move(modalAnswers.front());
        modalAnswers.pop_front();
        answer();
    }
    if (dialog.isVisible())
        dialog.reject();
    dialog.setAttribute(Qt::WA_ShowModal, wasModal);
    return dialog.result();
}

} // namespace tessaryn::platform
