// Writes the seed corpus of the diary reader fuzz target: small diary files, well formed and
// damaged, that between them reach every record type and every optional part of an entry.
// The bytes are laid out by hand rather than by the writer, so the seeds also hold shapes the
// writer never produces. Usage: make_fuzz_corpus OUTPUT_DIR

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;

void Put8(Bytes &b, unsigned v) { b.push_back(static_cast<std::uint8_t>(v)); }
void Put16(Bytes &b, unsigned v)
{
    Put8(b, v & 0xFF);
    Put8(b, (v >> 8) & 0xFF);
}
void Put32(Bytes &b, std::uint32_t v)
{
    Put16(b, v & 0xFFFF);
    Put16(b, v >> 16);
}
void PutText(Bytes &b, const std::string &s) { b.insert(b.end(), s.begin(), s.end()); }

Bytes Header()
{
    Bytes b;
    PutText(b, "IvarelFileType*");
    b.resize(32, 0);
    b[16] = 0x0F;
    b[17] = 0x10;
    b[18] = 0x20;
    return b;
}

// Appends a record and returns the offset of its word (what a repeat record names as owner).
std::uint32_t Record(Bytes &file, unsigned type, const Bytes &data)
{
    const auto at = static_cast<std::uint32_t>(file.size());
    Put16(file, (type << 12) | (data.size() & 0x0FFF));
    file.insert(file.end(), data.begin(), data.end());
    return at;
}

// ItemFlags: bit 0 no repeat, bit 1 active, bit 2 symbol, bit 3 no alarm, bit 4 no memo.
constexpr unsigned kActive = 0x02;
constexpr unsigned kSymbol = 0x04;
constexpr unsigned kNoRepeat = 0x01;
constexpr unsigned kNoAlarm = 0x08;
constexpr unsigned kNoMemo = 0x10;

Bytes Entry(unsigned type, unsigned flags, const std::string &text, const std::string &memo = "",
            const std::string &sound = std::string("\x01\0\0\0\0\0\0\0", 8))
{
    Bytes d;
    Put16(d, 10000);                       // 19 May 1997
    Put16(d, type == 1 ? 9 * 60 : 0xFFFF); // start time, or no slot
    Put8(d, flags);
    Put8(d, 'X');
    if (type == 1) {
        Put16(d, 90);
    } else if (type == 3) {
        Put16(d, 1960);
        Put8(d, 3);
    } else if (type == 4) {
        Put16(d, 10007);
        Put8(d, 1);
        Put8(d, 0x14);
        Put32(d, 0xDEADBEEF);
    }
    Put8(d, 0x21); // bold and italic
    Put8(d, static_cast<unsigned>(text.size()));
    PutText(d, text);
    if ((flags & kNoAlarm) == 0) {
        Put16(d, 1439 - 8 * 60);
        Put8(d, static_cast<unsigned>(sound.size()));
        PutText(d, sound);
    }
    if ((flags & kNoMemo) == 0) {
        Put16(d, static_cast<unsigned>(memo.size()));
        PutText(d, memo);
    }
    return d;
}

Bytes Repeat(unsigned kind, unsigned entryType, const Bytes &rules, std::uint32_t owner,
             std::initializer_list<unsigned> exceptions)
{
    Bytes d;
    Put8(d, kind);
    Put8(d, 1); // every second one
    Put16(d, 10400);
    Put8(d, entryType);
    d.insert(d.end(), rules.begin(), rules.end());
    Put32(d, owner);
    for (unsigned date : exceptions)
        Put16(d, date);
    return d;
}

Bytes ListName(unsigned list, const std::string &name)
{
    Bytes d{0, static_cast<std::uint8_t>(list)};
    std::string padded = name;
    padded.resize(21, ' ');
    PutText(d, padded);
    return d;
}

// A preferences record: an unrelated sub-record, then the defaults sub-record of `size` bytes.
Bytes Preferences(std::size_t size = 40, std::uint8_t daysBefore = '2')
{
    Bytes defaults(size, 0);
    defaults[2] = 7 * 60 % 256;
    defaults[3] = 7 * 60 / 256;
    defaults[4] = 30;
    defaults[7] = '*';
    defaults[8] = 1;
    defaults[9] = daysBefore;
    defaults[10] = 10 * 60 % 256;
    defaults[11] = 10 * 60 / 256;
    for (int i = 0; i < 8 && 13 + i < static_cast<int>(size); ++i)
        defaults[13 + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>("SYS$AL01"[i]);
    if (size > 36)
        defaults[36] = 0x03;
    Bytes d;
    Put16(d, (1u << 12) | 3); // an unrelated sub-record first
    PutText(d, "abc");
    Put16(d, (5u << 12) | defaults.size());
    d.insert(d.end(), defaults.begin(), defaults.end());
    return d;
}

const unsigned kPlain = kNoRepeat | kActive | kNoAlarm | kNoMemo;
const unsigned kAlarmMemo = kNoRepeat | kActive | kSymbol;

std::vector<std::pair<std::string, Bytes>> Seeds()
{
    std::vector<std::pair<std::string, Bytes>> seeds;
    auto add = [&seeds](const char *name, Bytes file) { seeds.emplace_back(name, std::move(file)); };

    add("header_only.ivr", Header());
    {
        Bytes f = Header();
        f.resize(20);
        add("short_header.ivr", f);
    }
    {
        Bytes f = Header();
        f[0] = 'i';
        Record(f, 2, Entry(2, kNoRepeat | kActive | kNoAlarm | kNoMemo, "unseen"));
        add("wrong_magic.ivr", f);
    }
    const char *typeNames[] = {"", "timed", "untimed", "anniversary", "todo"};
    for (unsigned type = 1; type <= 4; ++type) {
        Bytes f = Header();
        Record(f, type, Entry(type, kAlarmMemo, std::string(typeNames[type]) + " entry", "a memo line\r\nand a second"));
        add((std::string(typeNames[type]) + "_alarm_memo.ivr").c_str(), f);
    }
    {
        // Weekly with three disabled dates, monthly by day, and a repeat record whose owner
        // matches no entry.
        Bytes f = Header();
        const auto weekly = Record(f, 2, Entry(2, kActive | kNoAlarm | kNoMemo, "weekly"));
        Record(f, 5, Repeat(1, 2, {0x15, 0x00}, weekly, {10007, 10014, 10021}));
        const auto monthly = Record(f, 1, Entry(1, kActive | kNoMemo, "monthly", "", "SYS$AL01"));
        Record(f, 5, Repeat(0xFB, 1, {0x01, 0x00, 0x00, 0x00, 0x10}, monthly, {10031}));
        Record(f, 5, Repeat(2, 4, {0x01, 0x00, 0x00, 0x80}, 12345, {}));
        add("repeats_with_exceptions.ivr", f);
    }
    {
        Bytes f = Header();
        Record(f, 9, ListName(0, "  Home"));
        Record(f, 9, ListName(1, "Work\t"));
        Record(f, 9, ListName(2, "   "));
        Record(f, 9, ListName(150, "beyond the table"));
        Record(f, 11, {0, 1});
        Record(f, 4, Entry(4, kPlain, "call back"));
        add("todo_lists.ivr", f);
    }
    {
        Bytes f = Header();
        Record(f, 13, Preferences());
        add("preferences.ivr", f);
    }
    {
        // Only the last preferences record counts, and its defaults are too short to use.
        Bytes f = Header();
        Record(f, 13, Preferences(40, 'x'));
        Record(f, 13, Preferences(20));
        add("preferences_short_defaults.ivr", f);
    }
    {
        // Records the reader keeps whole, and the two it skips.
        Bytes f = Header();
        Record(f, 6, {1, 2, 3});
        Record(f, 13, {0x03, 0x20, 'a', 'b', 'c'}); // preferences without defaults
        Record(f, 0, {9, 9});
        Record(f, 14, {});
        Record(f, 15, {7});
        Record(f, 2, Entry(2, kPlain, "between"));
        add("raw_records.ivr", f);
    }
    {
        Bytes f = Header();
        Record(f, 3, Entry(3, kPlain, "F\x84te \xE9t\xE9 \xB0\xC9")); // bytes above 0x7F
        add("high_bytes_text.ivr", f);
    }
    {
        // A timed entry cut short in the middle of its alarm.
        Bytes f = Header();
        Bytes data = Entry(1, kAlarmMemo, "cut", "never read");
        data.resize(14);
        Put16(f, (1u << 12) | 40);
        f.insert(f.end(), data.begin(), data.end());
        add("truncated_in_alarm.ivr", f);
    }
    {
        // A declared length past the end of the file, and a memo length past the record's end.
        Bytes f = Header();
        Bytes data = Entry(2, kNoRepeat | kActive | kNoAlarm, "memo", "short");
        data[data.size() - 7] = 0xFF; // memo length 0x00FF in a record that holds 5 bytes of it
        Record(f, 2, data);
        Put16(f, (6u << 12) | 0x0FFF);
        PutText(f, "tail");
        add("lengths_past_the_end.ivr", f);
    }
    {
        // The last record word has lost its high byte.
        Bytes f = Header();
        Record(f, 2, Entry(2, kPlain, "last"));
        Put8(f, 0x05);
        add("truncated_record_word.ivr", f);
    }
    {
        // A repeat record cut short inside its rule bytes, and one with an odd trailing byte.
        Bytes f = Header();
        const auto a = Record(f, 2, Entry(2, kActive | kNoAlarm | kNoMemo, "cut rules"));
        Bytes cut = Repeat(3, 2, {0x01, 0x02, 0x04, 0x08, 0x10}, a, {});
        cut.resize(7);
        Record(f, 5, cut);
        const auto b = Record(f, 4, Entry(4, kActive | kNoAlarm | kNoMemo, "odd"));
        Bytes odd = Repeat(4, 4, {}, b, {10100, 10200});
        odd.push_back(0x33);
        Record(f, 5, odd);
        add("damaged_repeats.ivr", f);
    }
    return seeds;
}

} // namespace

int main(int argc, char **argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s OUTPUT_DIR\n", argv[0]);
        return 2;
    }
    const std::filesystem::path dir = argv[1];
    std::filesystem::create_directories(dir);
    for (const auto &[name, bytes] : Seeds()) {
        std::ofstream out(dir / name, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char *>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        if (!out) {
            std::fprintf(stderr, "cannot write %s\n", (dir / name).string().c_str());
            return 1;
        }
    }
    return 0;
}
