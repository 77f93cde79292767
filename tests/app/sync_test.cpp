// File > Sync and Options > Sync Settings driven as a person would: the settings kept without
// the password, the questions before a sync, a sync's changes as one saved Undo step, a failed
// or cancelled sync that changes nothing, and a sync with a real CalDAV server both ways.

#include "app/configuration.h"
#include "app/main_window.h"
#include "app/sync_commands.h"
#include "app/sync_settings_dialog.h"
#include "data/diary_reader.h"
#include "data/diary_store.h"
#include "platform/diary_file.h"
#include "platform/ini_file.h"
#include "platform/secret_store.h"
#include "session/session.h"
#include "sync/state_file.h"
#include "tests/app/untimed_entries.h"
#include "tests/day_numbers.h"
#include "tests/session/test_services.h"
#include "tests/sync/radicale_server.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QProgressDialog>
#include <QPushButton>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>

namespace tessaryn::app {
namespace {


EntryTable Entries(std::initializer_list<const char *> texts) { return EntryTable(test::UntimedEntries(texts)); }

std::vector<std::string> Texts(const EntryTable &entries)
{
    std::vector<std::string> texts;
    for (const DiaryEntry &e : entries)
        if (e.ItemType != 0)
            texts.push_back(std::string(e.ItemText.str()));
    return texts;
}

// The texts of the diary as its file holds it.
std::vector<std::string> TextsOnDisk(const std::string &path)
{
    platform::LoadOutcome loaded = platform::LoadDiaryFile(path);
    EXPECT_EQ(loaded.Status, platform::LoadStatus::Ok) << path;
    DiaryStore store;
    InstallDiary(store, std::move(loaded.Diary));
    return Texts(store.Entries);
}

std::string FileText(const std::string &path)
{
    QFile file(QString::fromStdString(path));
    return file.open(QIODevice::ReadOnly) ? file.readAll().toStdString() : std::string();
}

class SyncTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        ASSERT_TRUE(platform::SaveStore(DiaryPath(), Entries({"Dentist", "Call Anna"})).Ok);
    }
    void TearDown() override { window.reset(); }

    std::string DiaryPath() const { return dir.filePath("diary.ivr").toStdString(); }
    std::string IniPath() const { return dir.filePath("Ivarel.Ini").toStdString(); }

    MainWindow &Start()
    {
        window = std::make_unique<MainWindow>(session, std::vector<std::string>{DiaryPath()}, IniPath());
        window->Sync().UseSecretStore(secrets);
        window->show();
        return *window;
    }

    void Settle(const SyncSettings &settings, const std::string &password)
    {
        platform::IniFile ini(IniPath());
        ASSERT_TRUE(WriteSyncSettings(ini, settings));
        secrets.secrets[platform::AccountKey(settings.ServerUrl, settings.User)] = password;
    }

    // The texts of every box shown since `from`.
    std::vector<std::string> ShownSince(std::size_t from) const
    {
        std::vector<std::string> texts;
        for (std::size_t i = from; i < dialogs.shown.size(); ++i)
            texts.push_back(dialogs.shown[i].Text);
        return texts;
    }

    QTemporaryDir dir;
    test::TestServices services;
    platform::ScriptedDialogs &dialogs = services.dialogs;
    platform::MemorySecretStore secrets;
    session::Session session{services.Services()};
    std::unique_ptr<MainWindow> window;
};

// The settings go to the configuration file and the password to the keyring, never to the file;
// opened again, the dialog shows the settings and leaves the password field empty.
TEST_F(SyncTest, SettingsAreKeptAndReadBackWithoutThePassword)
{
    Start();
    SyncSettingsDialog &dialog = *window->Sync().settingsDialog;
    std::vector<sync::Account> asked;
    dialog.SetDiscovery([&asked](const sync::Account &account) {
        asked.push_back(account);
        return sync::DavResult<std::vector<sync::CalendarInfo>>{
            {{"https://dav.example/ann/home/", "Home", {"VEVENT"}},
             {"https://dav.example/ann/work/", "Work", {"VEVENT", "VTODO"}}},
            std::nullopt};
    });
    dialogs.modalAnswers.push_back([&] {
        EXPECT_EQ(dialog.password->echoMode(), QLineEdit::Password);
        dialog.serverAddress->setText("https://dav.example/");
        dialog.userName->setText("ann");
        dialog.password->setText("hunter2 secret");
        dialog.findCalendarsButton->click();
        ASSERT_EQ(dialog.calendarChoice->count(), 2);
        EXPECT_EQ(dialog.calendarChoice->itemText(1), "Work");
        EXPECT_EQ(dialog.calendarChoice->itemData(1, Qt::ToolTipRole).toString(), "https://dav.example/ann/work/");
        dialog.calendarChoice->setCurrentIndex(1);
        dialog.syncAfterSave->setChecked(true);
        dialog.okButton->click();
    });
    window->syncSettingsAction->trigger();

    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].Password, "hunter2 secret") << "the typed password is the one discovery uses";
    EXPECT_EQ(ReadSyncSettings(platform::IniFile(IniPath())),
              (SyncSettings{"https://dav.example/", "ann", "https://dav.example/ann/work/", "Work", true}));
    EXPECT_EQ(secrets.secrets, (std::map<std::string, std::string>{{"ann@https://dav.example/", "hunter2 secret"}}));
    EXPECT_EQ(FileText(IniPath()).find("hunter2"), std::string::npos);

    // Again: the settings are there, the password is not shown; left empty, the kept one stays
    // and is the one discovery uses.
    dialogs.modalAnswers.push_back([&] {
        EXPECT_EQ(dialog.serverAddress->text(), "https://dav.example/");
        EXPECT_EQ(dialog.userName->text(), "ann");
        EXPECT_EQ(dialog.password->text(), "");
        EXPECT_EQ(dialog.calendarChoice->currentText(), "Work");
        EXPECT_TRUE(dialog.syncAfterSave->isChecked());
        dialog.findCalendarsButton->click();
        dialog.okButton->click();
    });
    window->syncSettingsAction->trigger();
    ASSERT_EQ(asked.size(), 2u);
    EXPECT_EQ(asked[1].Password, "hunter2 secret");
    EXPECT_EQ(secrets.secrets.at("ann@https://dav.example/"), "hunter2 secret");
    EXPECT_EQ(ReadSyncSettings(platform::IniFile(IniPath())).CalendarUrl, "https://dav.example/ann/work/");
    EXPECT_TRUE(dialogs.shown.empty()) << dialogs.shown[0].Text;
}

// What the dialog refuses keeps it open and changes nothing: an address the client cannot use,
// a keyring that cannot keep the password.
TEST_F(SyncTest, SettingsThatCannotBeKeptChangeNothing)
{
    Start();
    SyncSettingsDialog &dialog = *window->Sync().settingsDialog;
    dialogs.modalAnswers.push_back([&] {
        dialog.serverAddress->setText("http://dav.example.org/");
        dialog.okButton->click();
        EXPECT_TRUE(dialog.isVisible()) << "plain http to another machine is refused";
        dialog.serverAddress->setText("https://dav.example.org/");
        dialog.password->setText("secret");
        secrets.failure = "the keyring is locked";
        dialog.okButton->click();
        EXPECT_TRUE(dialog.isVisible());
    });
    window->syncSettingsAction->trigger();
    ASSERT_EQ(dialogs.shown.size(), 2u);
    EXPECT_EQ(dialogs.shown[0].Text.rfind("The server address cannot be used: ", 0), 0u) << dialogs.shown[0].Text;
    EXPECT_EQ(dialogs.shown[1].Text, "The password cannot be kept: the keyring is locked\n\nNothing is changed.");
    EXPECT_EQ(ReadSyncSettings(platform::IniFile(IniPath())), SyncSettings{});
}

// Before a sync: no calendar offers the settings; a new diary must be saved first; unsaved
// changes are saved only when the user says so, and otherwise no sync starts.
TEST_F(SyncTest, SyncAsksBeforeItStarts)
{
    Start();
    window->syncAction->trigger(); // No to "choose one now?"
    ASSERT_EQ(dialogs.shown.size(), 1u);
    EXPECT_EQ(dialogs.shown[0].Text, "No calendar is chosen to sync this diary with.\n\nChoose one in the sync "
                                     "settings now?");
    EXPECT_TRUE(dialogs.modalRuns.empty());
    dialogs.yesNoAnswers = {true}; // Yes: the settings open (and are cancelled)
    window->syncAction->trigger();
    EXPECT_EQ(dialogs.modalRuns, (std::vector<std::string>{"syncSettingsDialog"}));

    Settle({"https://dav.example/", "ann", "https://dav.example/ann/work/", "Work", false}, "pw");
    test::ChangeEntry(session, 0, [](DiaryEntry &e) { e.ItemText = "Dentist at 9"; });
    const std::size_t before = dialogs.shown.size();
    window->syncAction->trigger(); // No to "save them now?"
    EXPECT_EQ(ShownSince(before), (std::vector<std::string>{
                                      "The diary has changes that are not saved, and a sync works on the diary as "
                                      "saved.\n\nSave them now, then sync?"}));
    EXPECT_EQ(secrets.reads, 0) << "no sync was started";
    EXPECT_TRUE(session.HasUnsavedChanges());
    EXPECT_EQ(TextsOnDisk(DiaryPath()), (std::vector<std::string>{"Dentist", "Call Anna"}));

    session.NewDiary();
    session.Places().CurrentFileName.clear();
    const std::size_t again = dialogs.shown.size();
    window->syncAction->trigger(); // No to "save it now?"
    EXPECT_EQ(ShownSince(again), (std::vector<std::string>{
                                     "This diary is not saved to a file yet, and a sync works on the diary as "
                                     "saved.\n\nSave it now, then sync?"}));
    EXPECT_TRUE(dialogs.saveRequests.empty());
    EXPECT_EQ(secrets.reads, 0);
}

// A server that takes the connection and never answers: a sync against it waits until it is
// cancelled.
class SilentServer {
public:
    SilentServer()
    {
        server_.listen(QHostAddress::LocalHost);
        QObject::connect(&server_, &QTcpServer::newConnection, &server_, [this] {
            while (QTcpSocket *socket = server_.nextPendingConnection())
                socket->setParent(&server_);
        });
    }
    std::string Url() const { return "http://127.0.0.1:" + std::to_string(server_.serverPort()) + "/cal/"; }

private:
    QTcpServer server_;
};

// A sync that fails (nobody listens) or is cancelled leaves the diary, its file and its undo
// stack as they were, keeps no state, and says why.
TEST_F(SyncTest, FailedOrCancelledSyncChangesNothing)
{
    Start();
    const std::string file = FileText(DiaryPath());
    QTcpServer closed;
    ASSERT_TRUE(closed.listen(QHostAddress::LocalHost));
    const std::string nobody = "http://127.0.0.1:" + std::to_string(closed.serverPort()) + "/cal/";
    closed.close();
    Settle({nobody, "ann", nobody, "Work", false}, "pw");
    window->syncAction->trigger();
    ASSERT_EQ(dialogs.shown.size(), 1u);
    EXPECT_EQ(dialogs.shown[0].Kind, platform::MessageKind::Error);
    EXPECT_EQ(dialogs.shown[0].Text.rfind("The diary could not be synced with \u201CWork\u201D: ", 0), 0u)
        << dialogs.shown[0].Text;
    EXPECT_NE(dialogs.shown[0].Text.find("The diary is as it was."), std::string::npos);
    EXPECT_EQ(FileText(DiaryPath()), file);
    EXPECT_EQ(session.UndoStack().count(), 0);
    EXPECT_FALSE(session.HasUnsavedChanges());
    EXPECT_FALSE(QFileInfo::exists(QString::fromStdString(sync::StatePathOf(DiaryPath()))));
    EXPECT_EQ(FileText(IniPath()).find("pw"), std::string::npos);

    SilentServer silent;
    Settle({silent.Url(), "ann", silent.Url(), "Work", false}, "pw");
    bool sawProgress = false;
    QTimer::singleShot(300, [&sawProgress] {
        for (QWidget *w : QApplication::topLevelWidgets())
            if (auto *progress = qobject_cast<QProgressDialog *>(w); progress && progress->isVisible()) {
                sawProgress = progress->objectName() == "syncProgress" && progress->isModal();
                if (auto *cancel = progress->findChild<QPushButton *>())
                    cancel->click();
            }
    });
    window->syncAction->trigger();
    EXPECT_TRUE(sawProgress);
    ASSERT_EQ(dialogs.shown.size(), 2u);
    EXPECT_EQ(dialogs.shown[1].Text, "The sync with \u201CWork\u201D was cancelled. The diary is as it was; what "
                                     "reached the server is known to the next sync.");
    EXPECT_EQ(FileText(DiaryPath()), file);
    EXPECT_EQ(session.UndoStack().count(), 0);
}

// Against radicale, through the menu: the diary's entries reach the server, an item made on the
// server reaches the diary as one Undo step named for the sync and saved at once with the state
// beside it; Undo takes it out again, and the next sync says so to the server.
TEST_F(SyncTest, SyncsBothWaysWithARealServer)
{
    test::RadicaleServer &server = test::SharedRadicale();
    ASSERT_TRUE(server.Running()) << server.Error();
    const std::string calendar = server.MakeCalendar(test::FreshName("program"), {"VEVENT", "VTODO"}, "Diary");
    ASSERT_FALSE(calendar.empty());
    Settle({server.Url(), server.User(), calendar, "Diary", false}, server.Password());
    Start();

    window->syncAction->trigger();
    ASSERT_FALSE(dialogs.shown.empty());
    EXPECT_TRUE(dialogs.shown.back().Report) << dialogs.shown.back().Text;
    EXPECT_NE(dialogs.shown.back().Text.find("The diary is synced with \u201CDiary\u201D."), std::string::npos);
    const test::HttpAnswer listing = server.Request("PROPFIND", calendar, "", {{"Depth", "1"}});
    EXPECT_NE(listing.Body.find(".ics"), std::string::npos);
    int onServer = 0;
    for (std::size_t at = 0; (at = listing.Body.find(".ics<", at)) != std::string::npos; ++at)
        ++onServer;
    EXPECT_EQ(onServer, 2) << listing.Body;
    EXPECT_EQ(session.UndoStack().count(), 0) << "nothing came into the diary";
    EXPECT_TRUE(QFileInfo::exists(QString::fromStdString(sync::StatePathOf(DiaryPath()))));

    ASSERT_EQ(server.Put(calendar + "from-phone.ics", test::EventText("from-phone", "Lunch with Bo")).Status / 100, 2);
    window->syncAction->trigger();
    ASSERT_EQ(session.UndoStack().count(), 1);
    EXPECT_EQ(session.UndoStack().undoText().toStdString(), "Sync with \u201CDiary\u201D: 1 added, 0 changed, 0 erased");
    EXPECT_FALSE(session.HasUnsavedChanges()) << "the sync's change is saved at once";
    const std::vector<std::string> withLunch{"Dentist", "Call Anna", "Lunch with Bo"};
    EXPECT_EQ(Texts(session.Store().Entries), withLunch);
    EXPECT_EQ(TextsOnDisk(DiaryPath()), withLunch);
    const sync::StateRead kept = sync::ReadStateFile(DiaryPath());
    ASSERT_FALSE(kept.Error) << *kept.Error;
    EXPECT_EQ(kept.State.Items.size(), 3u);
    EXPECT_EQ(window->Sync().State(), kept.State);

    QAction *undo = window->findChild<QAction *>("undoAction");
    ASSERT_NE(undo, nullptr);
    EXPECT_EQ(undo->text().toStdString(), "&Undo Sync with \u201CDiary\u201D: 1 added, 0 changed, 0 erased");
    undo->trigger();
    EXPECT_EQ(Texts(session.Store().Entries), (std::vector<std::string>{"Dentist", "Call Anna"}));
    EXPECT_TRUE(session.HasUnsavedChanges());

    // The entry taken out is taken out on the server too, once the diary is saved and synced.
    dialogs.yesNoAnswers = {true}; // save first
    window->syncAction->trigger();
    EXPECT_FALSE(session.HasUnsavedChanges());
    EXPECT_EQ(Texts(session.Store().Entries), (std::vector<std::string>{"Dentist", "Call Anna"}));
    EXPECT_EQ(server.Get(calendar + "from-phone.ics").Status, 404);
    EXPECT_EQ(FileText(IniPath()).find(server.Password()), std::string::npos);
}

// The server's items, by the SUMMARY each holds.
std::vector<std::string> Summaries(test::RadicaleServer &server, const std::string &calendar)
{
    const test::HttpAnswer listing = server.Request(
        "REPORT", calendar,
        "<c:calendar-query xmlns:d=\"DAV:\" xmlns:c=\"urn:ietf:params:xml:ns:caldav\"><d:prop><c:calendar-data/>"
        "</d:prop><c:filter><c:comp-filter name=\"VCALENDAR\"/></c:filter></c:calendar-query>",
        {{"Depth", "1"}, {"Content-Type", "application/xml"}});
    std::vector<std::string> summaries;
    for (std::size_t at = 0; (at = listing.Body.find("SUMMARY:", at)) != std::string::npos;) {
        at += 8;
        summaries.push_back(listing.Body.substr(at, listing.Body.find_first_of("\r\n", at) - at));
    }
    std::sort(summaries.begin(), summaries.end());
    return summaries;
}

// An entry changed and saved is still the same item once the diary is loaded again, so the next
// sync changes it on the server rather than adding it; with "Sync after each save" each save
// syncs without asking anything. A damaged state is said once, and the next sync pairs by content.
TEST_F(SyncTest, SavedChangesStayTheSameItems)
{
    test::RadicaleServer &server = test::SharedRadicale();
    ASSERT_TRUE(server.Running()) << server.Error();
    const std::string calendar = server.MakeCalendar(test::FreshName("saves"), {"VEVENT", "VTODO"}, "Diary");
    ASSERT_FALSE(calendar.empty());
    Settle({server.Url(), server.User(), calendar, "Diary", false}, server.Password());
    Start();
    window->syncAction->trigger();
    ASSERT_EQ(Summaries(server, calendar), (std::vector<std::string>{"Call Anna", "Dentist"}));
    const auto hrefs = [this] {
        std::vector<std::string> kept;
        for (const sync::SyncedItem &item : window->Sync().State().Items)
            kept.push_back(item.Href);
        std::sort(kept.begin(), kept.end());
        return kept;
    };
    const std::vector<std::string> items = hrefs();

    test::ChangeEntry(session, 0, [](DiaryEntry &e) { e.ItemText = "Dentist at 9"; });
    ASSERT_TRUE(window->Files().Save());
    ASSERT_TRUE(window->Files().OpenPath(DiaryPath()));
    window->syncAction->trigger();
    EXPECT_EQ(Summaries(server, calendar), (std::vector<std::string>{"Call Anna", "Dentist at 9"}));
    EXPECT_EQ(hrefs(), items) << "the changed entry is the same item, not a new one";

    Settle({server.Url(), server.User(), calendar, "Diary", true}, server.Password());
    test::ChangeEntry(session, 1, [](DiaryEntry &e) { e.ItemText = "Call Anna back"; });
    const std::size_t before = dialogs.shown.size();
    ASSERT_TRUE(window->Files().Save());
    EXPECT_EQ(Summaries(server, calendar), (std::vector<std::string>{"Call Anna back", "Dentist at 9"}));
    ASSERT_EQ(dialogs.shown.size(), before + 1) << "only the report";
    EXPECT_TRUE(dialogs.shown.back().Report);
    ASSERT_TRUE(window->Files().Save()); // nothing to sync: nothing said
    EXPECT_EQ(dialogs.shown.size(), before + 1);

    QFile state(QString::fromStdString(sync::StatePathOf(DiaryPath())));
    ASSERT_TRUE(state.open(QIODevice::WriteOnly));
    state.write("{ not a state");
    state.close();
    ASSERT_TRUE(window->Files().OpenPath(DiaryPath()));
    ASSERT_TRUE(window->Files().OpenPath(DiaryPath()));
    const std::vector<std::string> said = ShownSince(before + 1);
    ASSERT_EQ(said.size(), 1u);
    EXPECT_EQ(said[0].rfind("The sync state kept beside this diary (\"" + sync::StatePathOf(DiaryPath()) +
                                "\") cannot be used: ", 0),
              0u)
        << said[0];
    window->syncAction->trigger();
    EXPECT_EQ(Summaries(server, calendar), (std::vector<std::string>{"Call Anna back", "Dentist at 9"}));
    EXPECT_EQ(Texts(session.Store().Entries), (std::vector<std::string>{"Dentist at 9", "Call Anna back"}));
}

} // namespace
} // namespace tessaryn::app
