#pragma once
// The system's print spooler as the printer service reaches it: which queue is the default,
// what a queue does with a job at this moment, and the running of one job. The CUPS spooler is
// the system's; the scripted one answers as a test tells it and records the jobs.

#include <QPageLayout>

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

class QPainter;
class QPrinter;

namespace tessaryn::platform {

// What a queue does with a job sent to it now.
enum class QueueState {
    Ready,        // takes the job and prints it
    Paused,       // takes the job and holds it until the queue is resumed
    NotAccepting, // refuses the job
    NoSpooler,    // there is no spooler to send it to: it is not running or cannot be reached
    Unknown,      // the spooler does not say: the job is sent and its answer decides
};

// Paints the one page of a job on the painter, which is active on the printer.
using PageDrawing = std::function<void(QPainter &, QPrinter &)>;

class PrintSpooler {
public:
    virtual ~PrintSpooler() = default;
    // The queue a print goes to when the print dialog chose none: the system's default as it
    // is at this moment, else its first queue. Empty when there is no queue, or no spooler to ask.
    virtual std::string DefaultQueue() = 0;
    virtual QueueState State(const std::string &queue) = 0;
    // Runs the one-page job `draw` paints on `printer`, which is set up for `queue`, or for the
    // file it names when `queue` is empty. The reason when the page was not taken: the printer
    // could not start the job, or the spooler refused it.
    virtual std::optional<std::string> RunJob(QPrinter &printer, const std::string &queue,
                                              const PageDrawing &draw) = 0;
};

// The CUPS scheduler that libcups finds (CUPS_SERVER, client.conf, else the local one). Qt's
// print engine sends the job and keeps the scheduler's answer to itself; RunJob reads it back.
class CupsSpooler final : public PrintSpooler {
public:
    std::string DefaultQueue() override;
    QueueState State(const std::string &queue) override;
    std::optional<std::string> RunJob(QPrinter &printer, const std::string &queue, const PageDrawing &draw) override;
};

// Answers from what the test set; for tests. A queue not in `states` is Unknown. Jobs are
// recorded, not drawn: the printer a test's queue gets is no real one.
class ScriptedSpooler final : public PrintSpooler {
public:
    struct Job {
        std::string Queue; // empty for a file
        std::string Title;
        QPageLayout Layout;
    };

    std::string DefaultQueue() override { return defaultQueue; }
    QueueState State(const std::string &queue) override
    {
        const auto found = states.find(queue);
        return found == states.end() ? QueueState::Unknown : found->second;
    }
    std::optional<std::string> RunJob(QPrinter &printer, const std::string &queue, const PageDrawing &draw) override;

    std::string defaultQueue;
    std::map<std::string, QueueState> states;
    std::optional<std::string> refusal; // each job is refused with this reason
    std::vector<Job> jobs;              // the jobs taken, in order
};

} // namespace tessaryn::platform
