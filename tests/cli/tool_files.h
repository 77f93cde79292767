#pragma once
// Helpers for the tool's tests: a scratch folder, files in and out, and a tool run captured.

#include "cli/tool_commands.h"
#include "platform/clock.h"
#include "tests/day_numbers.h"

#include <gtest/gtest.h>

#include <QString>
#include <QTemporaryDir>

#include <cstdint>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

namespace tessaryn::test {

using Bytes = std::vector<std::uint8_t>;

// A fresh folder for one test, removed with everything in it when the test ends.
class ScratchDir {
public:
    // The backups the tool keeps of what it writes over go into the folder too, not the user's.
    ScratchDir()
    {
        EXPECT_TRUE(dir_.isValid()) << dir_.errorString().toStdString();
        qputenv("XDG_DATA_HOME", dir_.filePath("data").toLocal8Bit());
    }

    std::string File(const std::string &name) const { return dir_.filePath(QString::fromStdString(name)).toStdString(); }

private:
    QTemporaryDir dir_;
};

inline Bytes ReadBytes(const std::string &path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline void WriteBytes(const std::string &path, const Bytes &bytes)
{
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char *>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

struct ToolRun {
    int Status = -1;
    std::string Out;
    std::string Err;
};

// The moment the tool's tests run at unless they say otherwise: Thursday 24 December 2026, 10:00.
inline platform::Moment TestMoment() { return {Day(2026, 12, 24), 10 * 60, 0}; }

inline ToolRun Run(std::vector<std::string> args, platform::Moment now = TestMoment())
{
    std::ostringstream out;
    std::ostringstream err;
    ToolRun run;
    const platform::FixedClock clock(now);
    run.Status = cli::RunTool(std::move(args), clock, out, err);
    run.Out = out.str();
    run.Err = err.str();
    return run;
}

} // namespace tessaryn::test
