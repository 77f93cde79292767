#include "app/sync_settings_dialog.h"

#include "platform/busy_cursor.h"
#include "platform/dialogs.h"
#include "platform/secret_store.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace tessaryn::app {

namespace {

sync::DavResult<std::vector<sync::CalendarInfo>> DiscoverWithClient(const sync::Account &account)
{
    sync::CaldavClient client(account);
    return client.Discover();
}

std::string Trimmed(const QLineEdit *field) { return field->text().trimmed().toStdString(); }

} // namespace

SyncSettingsDialog::SyncSettingsDialog(platform::Dialogs &dialogs, platform::SecretStore &secrets, QWidget *parent)
    : QDialog(parent), dialogs_(dialogs), secrets_(&secrets), discovery_(DiscoverWithClient)
{
    setObjectName("syncSettingsDialog");
    setWindowTitle("Sync Settings");

    serverAddress = new QLineEdit(this);
    serverAddress->setObjectName("serverAddress");
    serverAddress->setPlaceholderText("https://calendar.example.org/");
    userName = new QLineEdit(this);
    userName->setObjectName("userName");
    password = new QLineEdit(this);
    password->setObjectName("password");
    password->setEchoMode(QLineEdit::Password);
    passwordNote = new QLabel(this);
    passwordNote->setObjectName("passwordNote");
    findCalendarsButton = new QPushButton("&Find Calendars", this);
    findCalendarsButton->setObjectName("findCalendarsButton");
    findCalendarsButton->setAutoDefault(false);
    // Room around the caption, which the style alone leaves tight.
    findCalendarsButton->setMinimumWidth(findCalendarsButton->sizeHint().width() + 16);
    calendarChoice = new QComboBox(this);
    calendarChoice->setObjectName("calendarChoice");
    calendarChoice->setMinimumContentsLength(24);
    calendarChoice->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    syncAfterSave = new QCheckBox("Sync after each &save", this);
    syncAfterSave->setObjectName("syncAfterSave");

    auto *buttons = new QDialogButtonBox(this);
    okButton = buttons->addButton("OK", QDialogButtonBox::AcceptRole);
    okButton->setObjectName("okButton");
    okButton->setDefault(true);
    cancelButton = buttons->addButton("Cancel", QDialogButtonBox::RejectRole);
    cancelButton->setObjectName("cancelButton");

    auto *form = new QFormLayout;
    form->setLabelAlignment(Qt::AlignLeft);
    auto row = [&](const char *text, QWidget *field) {
        auto *label = new QLabel(text, this);
        label->setBuddy(field);
        form->addRow(label, field);
    };
    row("Server &address:", serverAddress);
    row("&User:", userName);
    row("&Password:", password);
    form->addRow(QString(), passwordNote);
    auto *calendarRow = new QHBoxLayout;
    calendarRow->addWidget(calendarChoice, 1);
    calendarRow->addWidget(findCalendarsButton);
    auto *calendarLabel = new QLabel("&Calendar:", this);
    calendarLabel->setBuddy(calendarChoice);
    form->addRow(calendarLabel, calendarRow);
    form->addRow(QString(), syncAfterSave);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(8, 8, 8, 8);
    layout->addLayout(form);
    layout->addWidget(buttons);

    connect(findCalendarsButton, &QPushButton::clicked, this, &SyncSettingsDialog::FindCalendars);
    connect(buttons, &QDialogButtonBox::accepted, this, &SyncSettingsDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &SyncSettingsDialog::reject);
    connect(password, &QLineEdit::textChanged, this, [this] { ShowPasswordNote(); });
    resize(440, sizeHint().height());
}

void SyncSettingsDialog::ShowSettings(const SyncSettings &settings)
{
    shown_ = settings;
    serverAddress->setText(QString::fromStdString(settings.ServerUrl));
    userName->setText(QString::fromStdString(settings.User));
    password->clear();
    calendarChoice->clear();
    if (!settings.CalendarUrl.empty()) {
        const QString name = QString::fromStdString(settings.CalendarName.empty() ? settings.CalendarUrl : settings.CalendarName);
        calendarChoice->addItem(name, QString::fromStdString(settings.CalendarUrl));
        calendarChoice->setItemData(0, QString::fromStdString(settings.CalendarUrl), Qt::ToolTipRole);
    }
    syncAfterSave->setChecked(settings.SyncAfterSave);
    ShowPasswordNote();
}

SyncSettings SyncSettingsDialog::Settings() const
{
    SyncSettings settings;
    settings.ServerUrl = Trimmed(serverAddress);
    settings.User = Trimmed(userName);
    if (calendarChoice->currentIndex() >= 0) {
        settings.CalendarUrl = calendarChoice->currentData().toString().toStdString();
        settings.CalendarName = calendarChoice->currentText().toStdString();
    }
    settings.SyncAfterSave = syncAfterSave->isChecked();
    return settings;
}

void SyncSettingsDialog::ShowPasswordNote()
{
    passwordNote->setText(password->text().isEmpty()
                              ? "Left empty, a password already in the desktop's keyring stays."
                              : "Kept in the desktop's keyring when you press OK.");
}

std::optional<sync::Account> SyncSettingsDialog::AccountOfFields()
{
    sync::Account account{Trimmed(serverAddress), Trimmed(userName), password->text().toStdString()};
    if (account.ServerUrl.empty()) {
        dialogs_.Message(platform::MessageKind::Warning, "Type the address of the CalDAV server first.");
        return std::nullopt;
    }
    if (const std::optional<std::string> refusal = sync::CaldavClient::RefusalOfUrl(account.ServerUrl)) {
        dialogs_.Message(platform::MessageKind::Warning, "The server address cannot be used: " + *refusal);
        return std::nullopt;
    }
    if (account.Password.empty()) {
        const platform::SecretRead kept = secrets_->Read(platform::AccountKey(account.ServerUrl, account.User));
        if (kept.Error) {
            dialogs_.Message(platform::MessageKind::Error, "The password cannot be read: " + *kept.Error);
            return std::nullopt;
        }
        account.Password = kept.Secret.value_or("");
    }
    return account;
}

void SyncSettingsDialog::FindCalendars()
{
    const std::optional<sync::Account> account = AccountOfFields();
    if (!account)
        return;
    sync::DavResult<std::vector<sync::CalendarInfo>> found;
    findCalendarsButton->setEnabled(false);
    {
        platform::BusyCursor busy;
        found = discovery_(*account);
    }
    findCalendarsButton->setEnabled(true);
    if (!found.Ok()) {
        dialogs_.Message(platform::MessageKind::Error, "The calendars cannot be listed: " + found.Error->Text);
        return;
    }
    if (found.Value.empty()) {
        dialogs_.Message(platform::MessageKind::Information,
                         "The server lists no calendar for this account. Make one with the server's own "
                         "pages or another calendar program, then find the calendars again.");
        return;
    }
    const QString chosen = calendarChoice->currentData().toString();
    calendarChoice->clear();
    for (const sync::CalendarInfo &calendar : found.Value) {
        const QString url = QString::fromStdString(calendar.Url);
        calendarChoice->addItem(QString::fromStdString(calendar.Name), url);
        calendarChoice->setItemData(calendarChoice->count() - 1, url, Qt::ToolTipRole);
    }
    const int again = calendarChoice->findData(chosen);
    calendarChoice->setCurrentIndex(again >= 0 ? again : 0);
    calendarChoice->setFocus();
}

void SyncSettingsDialog::accept()
{
    const SyncSettings settings = Settings();
    if (!settings.ServerUrl.empty()) {
        if (const std::optional<std::string> refusal = sync::CaldavClient::RefusalOfUrl(settings.ServerUrl)) {
            dialogs_.Message(platform::MessageKind::Warning, "The server address cannot be used: " + *refusal);
            serverAddress->setFocus();
            return;
        }
    }
    const std::string typed = password->text().toStdString();
    if (!typed.empty()) {
        if (const std::optional<std::string> failed =
                secrets_->Write(platform::AccountKey(settings.ServerUrl, settings.User), typed)) {
            dialogs_.Message(platform::MessageKind::Error, "The password cannot be kept: " + *failed +
                                                               "\n\nNothing is changed.");
            return;
        }
    }
    password->clear();
    QDialog::accept();
}

} // namespace tessaryn::app
