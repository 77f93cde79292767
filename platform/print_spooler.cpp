#include "platform/print_spooler.h"

#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>

#include <cups/cups.h>

#include <memory>

namespace tessaryn::platform {

std::string CupsSpooler::DefaultQueue()
{
    // With no default set, Qt's printer takes the first queue there is; so does the print.
    const QString chosen = QPrinterInfo::defaultPrinterName();
    const QStringList all = QPrinterInfo::availablePrinterNames();
    return (!chosen.isEmpty() || all.isEmpty() ? chosen : all.front()).toStdString();
}

namespace {

// The status of this thread's last request to the scheduler is an error.
bool LastRequestFailed() { return cupsLastError() > IPP_STATUS_OK_EVENTS_COMPLETE; }

} // namespace

QueueState CupsSpooler::State(const std::string &queue)
{
    // A connection of its own, so that a scheduler that is not running is told apart from a
    // queue it does not know.
    const std::unique_ptr<http_t, void (*)(http_t *)> http(
        httpConnect2(cupsServer(), ippPort(), nullptr, AF_UNSPEC, cupsEncryption(), 1, 5000, nullptr), httpClose);
    if (!http)
        return QueueState::NoSpooler;
    char uri[HTTP_MAX_URI];
    httpAssembleURIf(HTTP_URI_CODING_ALL, uri, sizeof uri, "ipp", nullptr, "localhost", ippPort(), "/printers/%s",
                     queue.c_str());
    ipp_t *request = ippNewRequest(IPP_OP_GET_PRINTER_ATTRIBUTES);
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr, uri);
    static const char *const wanted[] = {"printer-state", "printer-is-accepting-jobs"};
    ippAddStrings(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes", 2, nullptr, wanted);
    const std::unique_ptr<ipp_t, void (*)(ipp_t *)> response(cupsDoRequest(http.get(), request, "/"), ippDelete);
    if (cupsLastError() == IPP_STATUS_ERROR_SERVICE_UNAVAILABLE)
        return QueueState::NoSpooler;
    if (!response || LastRequestFailed())
        return QueueState::Unknown; // a queue the scheduler does not hold, such as one found on the network
    if (ipp_attribute_t *accepting = ippFindAttribute(response.get(), "printer-is-accepting-jobs", IPP_TAG_BOOLEAN);
        accepting != nullptr && !ippGetBoolean(accepting, 0))
        return QueueState::NotAccepting;
    if (ipp_attribute_t *state = ippFindAttribute(response.get(), "printer-state", IPP_TAG_ENUM);
        state != nullptr && ippGetInteger(state, 0) == IPP_PSTATE_STOPPED)
        return QueueState::Paused;
    return QueueState::Ready;
}

std::optional<std::string> CupsSpooler::RunJob(QPrinter &printer, const std::string &queue, const PageDrawing &draw)
{
    // libcups keeps the status of each thread's last request, and Qt's print engine sends the job
    // from this thread without passing the answer on. A request of this thread's own just before
    // makes sure that the status read afterwards is the job's, not an older one.
    const bool answerReadable = !queue.empty() && State(queue) != QueueState::Unknown && !LastRequestFailed();
    const std::string name = queue.empty() ? printer.outputFileName().toStdString() : queue;
    QPainter painter;
    if (!painter.begin(&printer))
        return "the printer \"" + name + "\" did not take the page";
    draw(painter, printer);
    if (!painter.end() || printer.printerState() == QPrinter::Error || printer.printerState() == QPrinter::Aborted)
        return "the printer \"" + name + "\" reported an error";
    if (answerReadable && LastRequestFailed()) {
        std::string why = cupsLastErrorString();
        while (!why.empty() && (why.back() == '.' || why.back() == ' '))
            why.pop_back();
        return "the print spooler did not take the job for \"" + queue + "\" (" + why + ")";
    }
    return std::nullopt;
}

std::optional<std::string> ScriptedSpooler::RunJob(QPrinter &printer, const std::string &queue, const PageDrawing &)
{
    if (refusal)
        return refusal;
    jobs.push_back({queue, printer.docName().toStdString(), printer.pageLayout()});
    return std::nullopt;
}

} // namespace tessaryn::platform
