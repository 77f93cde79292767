#include "platform/dialogs.h"

#include <QApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QPushButton>
#include <QStringList>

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

int Ask(MessageKind kind, const std::string &text, bool beep, QMessageBox::StandardButtons buttons,
        QMessageBox::StandardButton defaultButton)
{
    if (beep)
        QApplication::beep();
    QMessageBox box(IconOf(kind), Title(), Text(text), buttons, QApplication::activeWindow());
    // The texts are fixed sentences with file names in them, never markup.
    box.setTextFormat(Qt::PlainText);
    box.setDefaultButton(defaultButton);
    return box.exec();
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

std::optional<std::string> RunFileDialog(const FileDialogRequest &request, bool save)
{
    FileDialog dialog(QApplication::activeWindow(), Text(request.Title), Text(request.InitialDirectory));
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
    Ask(kind, text, beep, button, button);
}

bool QtDialogs::AskYesNo(const std::string &text, bool beep, MessageKind kind)
{
    // Yes is the default, so Enter goes on with what the user asked for; Escape and the close
    // button answer No, since the box has no Cancel.
    return Ask(kind, text, beep, QMessageBox::Yes | QMessageBox::No, QMessageBox::Yes) == QMessageBox::Yes;
}

std::size_t QtDialogs::Choose(MessageKind kind, const std::string &text, const std::vector<std::string> &choices)
{
    QMessageBox box(IconOf(kind), Title(), Text(text), QMessageBox::NoButton, QApplication::activeWindow());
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
    box.exec();
    for (std::size_t i = 0; i < buttons.size(); ++i)
        if (box.clickedButton() == buttons[i])
            return i;
    return buttons.size() - 1;
}

std::optional<std::string> QtDialogs::OpenFile(const FileDialogRequest &request)
{
    return RunFileDialog(request, false);
}

std::optional<std::string> QtDialogs::SaveFile(const FileDialogRequest &request)
{
    return RunFileDialog(request, true);
}

std::optional<std::size_t> QtDialogs::ChooseFromList(const ListChoiceRequest &request)
{
    if (request.Rows.empty())
        return std::nullopt;
    QDialog dialog(QApplication::activeWindow());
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

void QtDialogs::Beep()
{
    QApplication::beep();
}

void ScriptedDialogs::Message(MessageKind kind, const std::string &text, bool beep, MessageButtons buttons)
{
    shown.push_back({kind, text, beep, buttons == MessageButtons::Cancel ? MessageButtons::Cancel : MessageButtons::Ok});
}

bool ScriptedDialogs::AskYesNo(const std::string &text, bool beep, MessageKind kind)
{
    shown.push_back({kind, text, beep, MessageButtons::YesNo});
    if (yesNoAnswers.empty())
        return false;
    const bool answer = yesNoAnswers.front();
    yesNoAnswers.pop_front();
    return answer;
}

std::size_t ScriptedDialogs::Choose(MessageKind kind, const std::string &text, const std::vector<std::string> &choices)
{
    shown.push_back({kind, text, false, MessageButtons::Ok, choices});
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

} // namespace tessaryn::platform
