#pragma once
// Options > "Sync Settings...": the server's address, the user, the password, the calendar
// chosen from those the server lists for the account, and whether each save syncs. The
// password goes to the desktop's keyring when the dialog is confirmed; the field never shows
// a kept one back, it only says that one is kept.

#include "app/configuration.h"
#include "sync/caldav_client.h"

#include <QDialog>

#include <functional>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace tessaryn::platform {
class Dialogs;
class SecretStore;
} // namespace tessaryn::platform

namespace tessaryn::app {

class SyncSettingsDialog : public QDialog {
    Q_OBJECT
public:
    // Finds the calendars of an account; by default the CalDAV client's discovery.
    using Discovery = std::function<sync::DavResult<std::vector<sync::CalendarInfo>>(const sync::Account &)>;

    SyncSettingsDialog(platform::Dialogs &dialogs, platform::SecretStore &secrets, QWidget *parent = nullptr);

    // Fills the fields from `settings`; the password field starts empty.
    void ShowSettings(const SyncSettings &settings);
    // What the fields say now.
    SyncSettings Settings() const;
    void SetDiscovery(Discovery discovery) { discovery_ = std::move(discovery); }
    void SetSecretStore(platform::SecretStore &secrets) { secrets_ = &secrets; }

    // "Find Calendars": asks the server for the account's calendars and lists them in the
    // chooser, the one chosen before kept when it is among them. Says why when none can be found.
    void FindCalendars();

    QLineEdit *serverAddress;
    QLineEdit *userName;
    QLineEdit *password;
    QLabel *passwordNote;
    QPushButton *findCalendarsButton;
    QComboBox *calendarChoice;
    QCheckBox *syncAfterSave;
    QPushButton *okButton;
    QPushButton *cancelButton;

protected:
    // Refuses an address the client cannot use, and keeps a typed password in the keyring under
    // the account's key; the dialog stays open when either fails.
    void accept() override;

private:
    // The account as the fields say, the password typed or else the one kept.
    std::optional<sync::Account> AccountOfFields();
    void ShowPasswordNote();

    platform::Dialogs &dialogs_;
    platform::SecretStore *secrets_;
    Discovery discovery_;
    SyncSettings shown_; // as ShowSettings filled the fields
};

} // namespace tessaryn::app
