#pragma once
// A store with the compiled repeat rules of its records kept beside it. Its write calls are the
// only way to change the records it holds, and each brings the rules up to date in the same
// step, so the rules always match the records whoever writes.

#include "data/diary_store.h"
#include "engine/day_listing.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace tessaryn {

class RuledStore {
public:
    // Holds `store` and compiles the rules of its records.
    explicit RuledStore(DiaryStore store = {});

    const DiaryStore &Store() const { return store_; }
    const EntryTable &Entries() const { return store_.Entries; }
    const RuleIndex &Rules() const { return rules_; }

    // The store is replaced whole; the rules are compiled afresh.
    void ReplaceStore(DiaryStore store);
    // Record i becomes `record` (i < Entries().size()).
    void Replace(std::uint32_t i, DiaryEntry record);
    // Adds `record` after the last record.
    void Append(DiaryEntry record);
    // Drops the records from n on; nothing when n >= Entries().size().
    void Truncate(std::size_t n);

    // The parts no rule reads.
    void SetTodoListNames(std::vector<std::string> names) { store_.TodoListNames = std::move(names); }
    void SetBuiltInDefaults() { store_.SetBuiltInDefaults(); }

private:
    DiaryStore store_;
    RuleIndex rules_;
};

} // namespace tessaryn
