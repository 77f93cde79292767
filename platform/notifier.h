#pragma once
// Desktop notifications: a short message the desktop shows beside every window, so that it is
// seen while the program's own windows are minimised or behind others.

#include <memory>
#include <string>
#include <vector>

class QSystemTrayIcon;

namespace tessaryn::platform {

class Notifier {
public:
    virtual ~Notifier() = default;
    // Shows `title` and `text` (UTF-8) as a desktop notification. Where the desktop has no
    // notification area nothing is shown and nothing fails.
    virtual void Notify(const std::string &title, const std::string &text) = 0;
};

// The desktop's notification area, reached through a tray icon of the alarm bell that is made
// on the first notification and stays until the program ends.
class TrayNotifier final : public Notifier {
public:
    TrayNotifier();
    ~TrayNotifier() override;
    void Notify(const std::string &title, const std::string &text) override;

private:
    std::unique_ptr<QSystemTrayIcon> icon_;
};

// Records every notification; for tests.
class RecordingNotifier final : public Notifier {
public:
    struct Shown {
        std::string Title;
        std::string Text;
    };
    void Notify(const std::string &title, const std::string &text) override { shown.push_back({title, text}); }
    std::vector<Shown> shown;
};

} // namespace tessaryn::platform
