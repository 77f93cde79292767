#pragma once
// tessaryn --print-pdf: one view of a diary written to a PDF file with no window on the
// screen, for scripts and for machines without a printer or a display.

#include "app/configuration.h"
#include "session/session.h"

#include <ostream>
#include <string>

namespace tessaryn::app {

// Writes the view line.PrintPdfView ("week", "month" or "year") of the diary line.Files[0] on
// the date line.PrintPdfDate to the PDF file line.PrintPdfOut, as the view's "Print to PDF..."
// does. 0 when the file is written; 1 with the reason on `err` when the diary is missing or
// refused, the date is not a date or the file cannot be written; 2 for an unknown view.
// The configuration is read from `iniPath` when it is not empty, else from nowhere: a run of
// the command changes no configuration of the user's.
int PrintPdfCommand(const CommandLine &line, session::Services services, const std::string &iniPath,
                    std::ostream &err);

} // namespace tessaryn::app
