#include "app/info_texts.h"

namespace tessaryn::app {

namespace {

// The last index of an array, -1 when it is empty, as the counts have always been shown.
long long LastIndex(std::size_t size) { return static_cast<long long>(size) - 1; }

} // namespace

std::string StatisticsText(const DiaryStore &store)
{
    // The lines were once separated by a lone carriage return, which the old message box
    // broke lines at; Qt's message box breaks lines only at "\n".
    return "STATISTICS (of file when loaded):\n Total Records:" + std::string(17, ' ') +
           std::to_string(LastIndex(store.Entries.size())) +
           "\n Total repeating Records: " + std::to_string(LastIndex(store.RepeatRecords.size())) + "\n" +
           (store.DefaultsLoaded ? " Day entry defaults loaded" : "");
}

std::string InfoText()
{
    return "Tessaryn V45.1 \xE2\x80\x94 a desktop diary for organiser files, by the Tessaryn developers\n"
           "Project page: https://tessaryn.example.org\n"
           "Issue tracker: https://tessaryn.example.org/issues";
}

} // namespace tessaryn::app
