#pragma once
// The window captions that carry the open file's name and the calendar's date.

#include <string>

namespace tessaryn::app {

// The file name part of a path ("" for "").
std::string FileNamePart(const std::string &path);

// A view window's caption: `title` (" Day View", " Year View for 2026", ...) then padding,
// "TESSARYN ", padding, " File : " and the file name; the padding is (width div 10) - 35 blanks,
// none when that is not positive.
std::string ViewCaption(const std::string &title, int windowWidth, const std::string &path);

} // namespace tessaryn::app
