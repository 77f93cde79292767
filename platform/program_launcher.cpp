#include "platform/program_launcher.h"

#include <QProcess>
#include <QString>
#include <QStringList>

namespace tessaryn::platform {

bool QtProgramLauncher::Start(const std::string &program, const std::string &workingDirectory)
{
    if (program.empty())
        return false;
    return QProcess::startDetached(QString::fromStdString(program), QStringList(),
                                   QString::fromStdString(workingDirectory));
}

} // namespace tessaryn::platform
