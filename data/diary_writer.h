#pragma once
// Building a diary file image from the store's records.

#include "data/diary_types.h"
#include "data/entry_table.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace tessaryn {

// A record that cannot be written: its data would not fit the 12-bit record length.
struct BuildError {
    std::uint32_t RecordIndex = 0;
    std::string ItemText;        // the entry's text (Windows-1252), empty for other records
    std::size_t DataLength = 0;  // the bytes the record would need
};

struct BuildResult {
    std::vector<std::uint8_t> Bytes;  // empty when Error is set
    std::optional<BuildError> Error;
};

// How the records that a loaded file still holds (not written since the load) are written.
// Both ways give the same bytes; copying is the fast one.
enum class LoadedRecords {
    Copy,     // copied from the loaded image where they stand as written, with what differs set anew
    Reencode, // decoded and encoded like every other record
};

// The fixed 32-byte header, then each record in store order, skipping empty slots; directly
// after each repeating entry its repeat record, owned by the offset the entry got in this image,
// with the disabled dates last to first. Records of types 6..14 are written back byte for byte.
// Fails as a whole, naming the first record whose data would exceed 4095 bytes.
BuildResult BuildDiaryImage(const EntryTable &entries, LoadedRecords loaded = LoadedRecords::Copy);

// "The entry "..." is too long ...": the message for a refused save, in Windows-1252.
std::string DescribeBuildError(const BuildError &error);

} // namespace tessaryn
