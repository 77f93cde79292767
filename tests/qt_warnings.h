#pragma once
// The warnings Qt prints while an object of this class lives, taken instead of printed; other
// messages go where they went before.

#include <QtGlobal>
#include <QString>

#include <string>
#include <vector>

namespace tessaryn::test {

class QtWarnings {
public:
    QtWarnings() : previous_(qInstallMessageHandler(&QtWarnings::Take)) { Taken().clear(); }
    ~QtWarnings() { qInstallMessageHandler(previous_); }
    QtWarnings(const QtWarnings &) = delete;
    QtWarnings &operator=(const QtWarnings &) = delete;

    const std::vector<std::string> &Messages() const { return Taken(); }

private:
    static std::vector<std::string> &Taken()
    {
        static std::vector<std::string> taken;
        return taken;
    }
    static void Take(QtMsgType type, const QMessageLogContext &, const QString &message)
    {
        if (type == QtWarningMsg)
            Taken().push_back(message.toStdString());
    }

    QtMessageHandler previous_;
};

} // namespace tessaryn::test
