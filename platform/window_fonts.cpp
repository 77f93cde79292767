#include "platform/window_fonts.h"

#include <QApplication>
#include <QFont>

namespace tessaryn::platform {

void InstallWindowFonts()
{
    // Arial's metrics are the usual stand-in for the two bitmap dialog fonts; "Aerial" is a
    // misspelling of Arial in the week view's layout; "Small Fonts" has no outline twin at all.
    for (const char *name : {"MS Sans Serif", "System", "Arial", "Aerial", "Small Fonts", "SmallFonts", "small fonts",
                             "smallfonts"})
        QFont::insertSubstitution(name, "Liberation Sans");
    QFont::insertSubstitution("Times New Roman", "Liberation Serif");
    QFont::insertSubstitution("Courier New", "Liberation Mono");
    // Arial Black has no twin: its windows ask for Arial's twin at the heaviest weight.
    QFont::insertSubstitution("Arial Black", "Liberation Sans");
    QFont dialogFont("MS Sans Serif");
    dialogFont.setPointSize(8);
    QApplication::setFont(dialogFont);
}

} // namespace tessaryn::platform
