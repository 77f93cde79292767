#pragma once
// The pictures of the main window's tool bar buttons, drawn by the program at the screen's
// pixel density.

#include <QIcon>

namespace tessaryn::app {

enum class ToolImage { Open, Save, SaveAs, LinkProgram, DataProgram };

// 50 x 20: a small picture and a one-word label.
QIcon ToolBarIcon(ToolImage image);

} // namespace tessaryn::app
