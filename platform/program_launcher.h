#pragma once
// Starting an external program detached, with its own folder as the working directory. The
// program is given by its path, never through a command string.

#include <string>
#include <vector>

namespace tessaryn::platform {

class ProgramLauncher {
public:
    virtual ~ProgramLauncher() = default;
    // Starts `program` in `workingDirectory`; nothing waits for it. False when it did not start.
    virtual bool Start(const std::string &program, const std::string &workingDirectory) = 0;
};

class QtProgramLauncher final : public ProgramLauncher {
public:
    bool Start(const std::string &program, const std::string &workingDirectory) override;
};

// Records what it was asked to start; for tests.
class RecordingLauncher final : public ProgramLauncher {
public:
    struct Started {
        std::string Program;
        std::string WorkingDirectory;
    };
    bool Start(const std::string &program, const std::string &workingDirectory) override
    {
        started.push_back({program, workingDirectory});
        return true;
    }
    std::vector<Started> started;
};

} // namespace tessaryn::platform
