#pragma once
// The sample diary shipped as examples/sample.ivr: a small diary that uses every entry kind,
// every repeat kind, every alarm sound kind, two named to-do lists, stored defaults and a
// record the diary keeps without reading it.

#include "data/diary_types.h"

#include <vector>

namespace tessaryn::examples {

// The sample's records in file order, each entry's RecordIndex its position, ending with the
// store's empty slot. Building the same records always gives the same bytes.
std::vector<DiaryEntry> SampleEntries();

} // namespace tessaryn::examples
