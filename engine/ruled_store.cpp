#include "engine/ruled_store.h"

#include <utility>

namespace tessaryn {

RuledStore::RuledStore(DiaryStore store) : store_(std::move(store)), rules_(store_.Entries) {}

void RuledStore::ReplaceStore(DiaryStore store)
{
    store_ = std::move(store);
    rules_.Rebuild(store_.Entries);
}

void RuledStore::Replace(std::uint32_t i, DiaryEntry record)
{
    store_.Entries.Replace(i, std::move(record));
    rules_.Update(store_.Entries, i);
}

void RuledStore::Append(DiaryEntry record)
{
    store_.Entries.Append(std::move(record));
    rules_.Update(store_.Entries, static_cast<std::uint32_t>(store_.Entries.size() - 1));
}

void RuledStore::Truncate(std::size_t n)
{
    if (n >= store_.Entries.size())
        return;
    store_.Entries.Truncate(n);
    rules_.Truncate(n);
}

} // namespace tessaryn
