#pragma once
// The texts of the Statistics and Info boxes.

#include "data/diary_store.h"

#include <string>

namespace tessaryn::app {

// The number of entry slots and of repeat records of the diary as loaded (each the last index
// of its array), and whether day entry defaults were loaded. Lines end in "\n".
std::string StatisticsText(const DiaryStore &store);

// The product name, the version and the authors' credit on the first line, then two contact lines.
std::string InfoText();

} // namespace tessaryn::app
