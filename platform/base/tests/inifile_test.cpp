/*
 * Exercises INI reading and editing through TIniFile on real files in a temporary folder, and in
 * the last test through IniDocument on bytes alone. A typical test puts raw bytes on disk, opens
 * the path, then compares either the values read or the exact bytes left behind. Names and values
 * pass through the calls as UTF-8 while the file holds GBK, so expected file contents with Chinese
 * text are converted before comparing. No test calls a save or reload: an edit must be on disk
 * when the call returns, and a read must reflect the file as it is at that moment.
 */
#include "platform/base/inifile.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "platform/base/gbk.h"
#include "platform/base/paths.h"
#include "platform/base/stringlist.h"
#include "testsupport/tempfolder.h"

namespace {

namespace fs = std::filesystem;
using base::TIniFile;
using base::TStringList;

// Binary mode keeps \r\n and lone \n apart, which the byte comparisons depend on. A file that
// cannot be opened gives an empty string, not an error.
std::string ReadBytes(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), {});
}

// Creates the parent folders first, because an ofstream does not. The stream is a temporary, so it
// is flushed and closed at the end of the statement and the next line can already read the file.
// Existing content is replaced in place.
void WriteBytes(const std::string& path, const std::string& bytes) {
    fs::create_directories(fs::path(path).parent_path());
    std::ofstream(path, std::ios::binary) << bytes;
}

// A file as an administrator leaves it after editing it by hand: a comment on top, odd
// spacing, mixed letter case, quotes, a line without '=', Chinese text, a key outside any
// section, a second section of a name already used, and no line break at the end.
const std::string HandEdited = base::Utf8ToGbk(
    "; 固定资产 client settings\r\n"
    "orphan=1\r\n"
    "\r\n"
    "[OPTIONS]\r\n"
    "LogicalServerName = 192.168.0.1  \r\n"
    "  databasekind=ORACLE\r\n"
    "Title = \"固定资产管理\"\r\n"
    "ZYGZTZSelect='a','b'\r\n"
    "Half=\"open\r\n"
    "NoEquals\r\n"
    "Url=http://x/?a=b\r\n"
    "\r\n"
    "; kept with the section\r\n"
    "[ Grid_A ]\r\n"
    "CN0=编号\r\n"
    "CW0=80\r\n"
    "[options]\r\n"
    "LogicalServerName=second section\r\n"
    "Extra=only here");

class IniFileTest : public testsupport::TempFolderTest {
protected:
    // The cfg folder does not exist when a test starts; WriteBytes or the first write through
    // TIniFile has to create it.
    std::string FilePath() const { return TempPath() + "/cfg/Test.ini"; }
    // Rewrites the file on each call, so a test that edits it begins from the same bytes as one
    // that only reads.
    TIniFile HandEditedFile() const {
        WriteBytes(FilePath(), HandEdited);
        return TIniFile(FilePath());
    }
};

TEST_F(IniFileTest, ReadsAHandEditedFileAsWindowsDoes) {
    const TIniFile ini = HandEditedFile();
    struct Case {
        const char* section;
        const char* key;
        const char* expected;
    } cases[] = {
        {"OPTIONS", "LogicalServerName", "192.168.0.1"},  // blanks around the value trimmed
        {"options", "DATABASEKIND", "ORACLE"},            // names without regard to case
        {"Options", "title", "固定资产管理"},             // a pair of double quotes removed
        {"OPTIONS", "ZYGZTZSelect", "a','b"},             // the outer single quotes removed
        {"OPTIONS", "Half", "\"open"},                    // an unmatched quote stays
        {"OPTIONS", "NoEquals", ""},
        {"OPTIONS", "Url", "http://x/?a=b"},  // the value starts after the first '='
        {"grid_a", "CN0", "编号"},            // blanks inside the brackets trimmed
        {"OPTIONS", "Extra", "(default)"},    // a repeated section does not count
        {"", "orphan", "(default)"},          // nor does a key before any section
        {"OPTIONS", "Missing", "(default)"},
        {"NoSection", "CN0", "(default)"},
    };
    // The default is a text that no line of the file holds, so a missing key and a key with an
    // empty value can be told apart: NoEquals gives "", while Extra, present only in the repeated
    // section, gives the default.
    for (const auto& c : cases) {
        EXPECT_EQ(ini.ReadString(c.section, c.key, "(default)"), c.expected)
            << c.section << "/" << c.key;
    }
}

TEST_F(IniFileTest, ListsSectionsKeysAndValues) {
    const TIniFile ini = HandEditedFile();
    TStringList list;
    // Each Read call has to replace the list's content and not append to it; this entry would show
    // up in the first comparison otherwise.
    list.Add("left over");

    ini.ReadSections(list);
    // Names come in file order with the file's own spelling. The later [options] adds no second
    // entry, and the blanks inside [ Grid_A ] are gone.
    EXPECT_EQ(list.Text(), "OPTIONS\r\nGrid_A\r\n");
    ini.ReadSection("options", list);
    EXPECT_EQ(list.CommaText(),
              "LogicalServerName,databasekind,Title,ZYGZTZSelect,Half,NoEquals,Url");
    ini.ReadSectionValues("GRID_A", list);
    EXPECT_EQ(list.Text(), "CN0=编号\r\nCW0=80\r\n");
    ini.ReadSection("none", list);
    // The list still held the two Grid_A lines, so a section that is not found must clear it too.
    EXPECT_EQ(list.Count(), 0);

    EXPECT_TRUE(ini.SectionExists("grid_a"));
    EXPECT_FALSE(ini.SectionExists("none"));
    EXPECT_TRUE(ini.ValueExists("OPTIONS", "noequals"));
    EXPECT_FALSE(ini.ValueExists("OPTIONS", "Extra"));
}

// A header with no keys below it counts as absent for SectionExists, yet ReadSections still lists
// it. Code that walks the section names can therefore meet one that SectionExists denies.
TEST_F(IniFileTest, AnEmptySectionDoesNotExistAsTheClassLibrarySeesIt) {
    WriteBytes(FilePath(), "[Empty]\r\n; only a comment\r\n[Full]\r\na=1\r\n");
    const TIniFile ini(FilePath());
    EXPECT_FALSE(ini.SectionExists("Empty"));
    EXPECT_TRUE(ini.SectionExists("FULL"));
    TStringList sections;
    ini.ReadSections(sections);
    EXPECT_EQ(sections.CommaText(), "Empty,Full");
}

// One edit and its effect on the whole file: edit receives a TIniFile already opened on a file
// holding before, and after is everything that must be on disk once it returns.
struct EditCase {
    const char* name;
    std::function<void(TIniFile&)> edit;
    std::string before;  // UTF-8; both are GBK on disk
    std::string after;
};

TEST_F(IniFileTest, AnEditChangesOnlyTheLinesItIsAbout) {
    // Mixes indentation, blanks around '=', a lone \n and a comment ahead of [B], so that any
    // rewriting of untouched lines shows. Only the line being set is normalised: "  Key1 = one"
    // becomes "Key1=一", losing its indentation and blanks but keeping its key spelling.
    const std::string sample =
        "; top\r\n"
        "[A]\r\n"
        "  Key1 = one\r\n"
        "key2=two\n"  // a line end of another system, kept
        "\r\n"
        "; about B\r\n"
        "[B]\r\n"
        "x=1\r\n";
    // A section reaches from its header to the next one, so erasing A also takes the blank line
    // and "; about B". A new key is placed after the last key instead, ahead of that blank line,
    // and ends with \r\n even where the line above ends with \n.
    const EditCase cases[] = {
        {"replace keeps the file's spelling of the key",
         [](TIniFile& f) { f.WriteString("a", "KEY1", "一"); }, sample,
         "; top\r\n[A]\r\nKey1=一\r\nkey2=two\n\r\n; about B\r\n[B]\r\nx=1\r\n"},
        {"a new key goes after the last key of its section",
         [](TIniFile& f) { f.WriteString("A", "Key3", "three"); }, sample,
         "; top\r\n[A]\r\n  Key1 = one\r\nkey2=two\nKey3=three\r\n\r\n; about B\r\n[B]\r\nx=1\r\n"},
        {"a new key in the last section", [](TIniFile& f) { f.WriteInteger("b", "y", 2); }, sample,
         sample + "y=2\r\n"},
        {"a new section at the end", [](TIniFile& f) { f.WriteBool("工资", "On", true); }, sample,
         sample + "[工资]\r\nOn=1\r\n"},
        {"a file without a final line break gets one before new lines",
         [](TIniFile& f) { f.WriteString("C", "k", "v"); }, "[A]\r\na=1",
         "[A]\r\na=1\r\n[C]\r\nk=v\r\n"},
        {"a key in an empty section goes after its header",
         [](TIniFile& f) { f.WriteString("E", "k", "v"); }, "[E]\r\n\r\n[F]\r\n",
         "[E]\r\nk=v\r\n\r\n[F]\r\n"},
        {"delete a key", [](TIniFile& f) { f.DeleteKey("A", "KEY2"); }, sample,
         "; top\r\n[A]\r\n  Key1 = one\r\n\r\n; about B\r\n[B]\r\nx=1\r\n"},
        {"erase a section with its comments up to the next one",
         [](TIniFile& f) { f.EraseSection("a"); }, sample, "; top\r\n[B]\r\nx=1\r\n"},
        {"erase every section of the name", [](TIniFile& f) { f.EraseSection("A"); },
         "[A]\r\na=1\r\n[B]\r\nb=1\r\n[a]\r\na=2\r\n", "[B]\r\nb=1\r\n"},
        {"deleting what is not there leaves the file alone",
         [](TIniFile& f) {
             f.DeleteKey("A", "none");
             f.DeleteKey("none", "x");
             f.EraseSection("none");
         },
         sample, sample},
    };
    for (const auto& c : cases) {
        WriteBytes(FilePath(), base::Utf8ToGbk(c.before));
        TIniFile ini(FilePath());
        // The object is still alive when the bytes are read below, so the edit may not wait for
        // the destructor to reach the disk.
        c.edit(ini);
        EXPECT_EQ(ReadBytes(FilePath()), base::Utf8ToGbk(c.after)) << c.name;
    }
}

TEST_F(IniFileTest, WritingTheHandEditedFileKeepsEveryOtherLine) {
    TIniFile ini = HandEditedFile();
    ini.WriteString("OPTIONS", "LOGICALSERVERNAME", "本地机");
    std::string expected = HandEdited;
    // Pure ASCII has the same bytes in GBK, so this can be searched for without conversion. It
    // includes the trailing blanks and line break because the whole line is replaced; the line of
    // the same key in the later [options] differs and must stay.
    const std::string oldLine = "LogicalServerName = 192.168.0.1  \r\n";
    expected.replace(expected.find(oldLine), oldLine.size(),
                     base::Utf8ToGbk("LogicalServerName=本地机\r\n"));
    EXPECT_EQ(ReadBytes(FilePath()), expected);
    EXPECT_EQ(ini.ReadString("options", "logicalservername", ""), "本地机");
}

// Each case stores its text under one key and reads it back, so a case depends on the write
// replacing the previous value. The defaults are chosen so that a parsed value and a fallback
// cannot be confused.
TEST_F(IniFileTest, NumbersAndBooleansAsTheClassLibraryReadsThem) {
    WriteBytes(FilePath(), "[N]\r\n");
    TIniFile ini(FilePath());
    struct IntegerCase {
        const char* text;
        int expected;
    } integers[] = {
        {"12", 12},
        {" 42 ", 42},
        {"-7", -7},
        {"+3", 3},
        {"0x1F", 31},
        {"0X1f", 31},
        {"$10", 16},
        {"0xFFFFFFFF", -1},
        {"2147483647", 2147483647},
        {"-2147483648", -2147483647 - 1},
        {"2147483648", -99},
        {"0x100000000", -99},
        {"12abc", -99},
        {"", -99},
        {"1.5", -99},
        {"0x", -99},
        {"True", -99},
    };
    // Hexadecimal is taken as 32 bits, so 0xFFFFFFFF reads as -1, while 0x100000000 needs a 33rd
    // bit and falls back to the default. Decimal must fit a signed int: 2147483648 is one too
    // many. Text left over after the digits, as in 12abc, also gives the default.
    for (const auto& c : integers) {
        ini.WriteString("N", "i", c.text);
        EXPECT_EQ(ini.ReadInteger("N", "i", -99), c.expected) << '"' << c.text << '"';
    }
    EXPECT_EQ(ini.ReadInteger("N", "missing", 5), 5);

    struct BoolCase {
        const char* text;
        bool defaultValue;
        bool expected;
    } bools[] = {
        {"1", false, true},    {"0", true, false},     {"5", false, true},
        {"-1", false, true},   {"True", false, false},  // not an integer: the default
        {"False", true, true}, {"", true, true},
    };
    // The value is read as an integer and anything but 0 is true. For numbers the default is the
    // opposite of the expected result; for "True", "False" and empty text it is the result, so
    // "False" with a default of true reads as true.
    for (const auto& c : bools) {
        ini.WriteString("N", "b", c.text);
        EXPECT_EQ(ini.ReadBool("N", "b", c.defaultValue), c.expected) << '"' << c.text << '"';
    }

    struct FloatCase {
        const char* text;
        double expected;
    } floats[] = {
        {"1.5", 1.5}, {"-0.25", -0.25}, {"1e3", 1000}, {".5", 0.5},  {"+2", 2},
        {"1,5", -1},  {"abc", -1},      {"inf", -1},   {"1.5x", -1}, {"", -1},
    };
    // The whole text has to be a plain number with a point: "1,5", "1.5x" and even "inf", which
    // strtod would accept, give -1.
    for (const auto& c : floats) {
        ini.WriteString("N", "f", c.text);
        EXPECT_EQ(ini.ReadFloat("N", "f", -1), c.expected) << '"' << c.text << '"';
    }
}

// Floats carry at most 15 significant digits, hence 0.333333333333333. 999999999999999 still fits
// and stays plain, while 1e15 needs a 16th digit and becomes 1E15. On the small side 0.00001 is
// plain and 0.000005 turns into 5E-6; the exponent has no plus sign or leading zeros.
TEST_F(IniFileTest, WritesNumbersAsTheClassLibraryFormatsThem) {
    TIniFile ini(FilePath());
    struct Case {
        std::function<void()> write;
        const char* expected;
    } cases[] = {
        {[&] { ini.WriteInteger("W", "v", -5); }, "-5"},
        {[&] { ini.WriteBool("W", "v", true); }, "1"},
        {[&] { ini.WriteBool("W", "v", false); }, "0"},
        {[&] { ini.WriteFloat("W", "v", 0.1); }, "0.1"},
        {[&] { ini.WriteFloat("W", "v", 100); }, "100"},
        {[&] { ini.WriteFloat("W", "v", -2.5); }, "-2.5"},
        {[&] { ini.WriteFloat("W", "v", 123456.789); }, "123456.789"},
        {[&] { ini.WriteFloat("W", "v", 1.0 / 3); }, "0.333333333333333"},
        {[&] { ini.WriteFloat("W", "v", 999999999999999); }, "999999999999999"},
        {[&] { ini.WriteFloat("W", "v", 1e15); }, "1E15"},
        {[&] { ini.WriteFloat("W", "v", 1e20); }, "1E20"},
        {[&] { ini.WriteFloat("W", "v", 0.0001); }, "0.0001"},
        {[&] { ini.WriteFloat("W", "v", 0.00001); }, "0.00001"},
        {[&] { ini.WriteFloat("W", "v", 0.000005); }, "5E-6"},
        {[&] { ini.WriteFloat("W", "v", -1.5e-7); }, "-1.5E-7"},
        {[&] { ini.WriteFloat("W", "v", 0); }, "0"},
    };
    // The first write creates the file and the later ones replace the single line, so the file can
    // be compared as a whole each time.
    for (const auto& c : cases) {
        c.write();
        EXPECT_EQ(ReadBytes(FilePath()), std::string("[W]\r\nv=") + c.expected + "\r\n");
    }
    // Eight significant digits fit within the 15 written, so the text reads back to the identical
    // double and exact comparison is valid.
    ini.WriteFloat("W", "v", 1234.5678);
    EXPECT_EQ(ini.ReadFloat("W", "v", 0), 1234.5678);
}

TEST_F(IniFileTest, AMissingFileReadsEmptyAndAWriteCreatesItAndItsFolder) {
    const std::string path = TempPath() + "/new/deeper/Fmt.ini";
    TIniFile ini(path);
    EXPECT_EQ(ini.ReadString("S", "k", "d"), "d");
    // Deleting from a file that does not exist must not create it or raise an error.
    ini.DeleteKey("S", "k");
    EXPECT_FALSE(fs::exists(path));

    ini.WriteString("S", "k", "v");
    EXPECT_EQ(ReadBytes(path), "[S]\r\nk=v\r\n");
    // Written through a temporary file that is gone again.
    EXPECT_EQ(
        std::distance(fs::directory_iterator(TempPath() + "/new/deeper"), fs::directory_iterator()),
        1);
}

// A name without a folder is looked up in the Windows folder. An existing file wins whatever its
// letter case, and FileName then reports the spelling on disk; with no match the given spelling is
// used to create one. A drive path maps below DrivesFolder, with the drive letter in lower case as
// a folder: D:\Cfg\a.ini becomes d/Cfg/a.ini.
TEST_F(IniFileTest, ABareNameLivesInTheWindowsFolderFoundWithoutRegardToCase) {
    const std::string windows = base::paths::WindowsFolder();
    WriteBytes(windows + "raved.INI", "[OPTIONS]\r\nDatabaseKind=ORACLE\r\n");
    const TIniFile existing("RAved.ini");
    EXPECT_EQ(existing.FileName(), windows + "raved.INI");
    EXPECT_EQ(existing.ReadString("OPTIONS", "DatabaseKind", ""), "ORACLE");

    TIniFile created("GZsys.ini");
    created.WriteString("OPTIONS", "FilterString", "00");
    EXPECT_TRUE(fs::exists(windows + "GZsys.ini"));

    const TIniFile mapped("D:\\Cfg\\a.ini");
    EXPECT_EQ(mapped.FileName(), base::paths::DrivesFolder() + "d/Cfg/a.ini");
}

// Both objects are opened before the file exists and stay open throughout, so a reader that kept
// its first view would fail at "first". The file is changed in three ways: by another TIniFile, by
// overwriting it in place, and by removing it.
TEST_F(IniFileTest, ReadsSeeWhatAnotherWriterLeft) {
    TIniFile reader(FilePath());
    TIniFile writer(FilePath());
    EXPECT_EQ(reader.ReadString("S", "k", "none"), "none");
    writer.WriteString("S", "k", "first");
    EXPECT_EQ(reader.ReadString("S", "k", ""), "first");
    writer.WriteString("S", "k", "second");
    EXPECT_EQ(reader.ReadString("S", "k", ""), "second");

    // An edit in place by another program.
    WriteBytes(FilePath(), "[S]\r\nk=edited by hand\r\n");
    EXPECT_EQ(reader.ReadString("S", "k", ""), "edited by hand");
    fs::remove(FilePath());
    EXPECT_EQ(reader.ReadString("S", "k", "gone"), "gone");
}

// Every thread has an object of its own on the same path, so a lock inside one object would not be
// enough. If two writers loaded the same content and each stored its result, the later would wipe
// out the earlier one's key; all 4 * 20 = 80 values must survive. The file does not exist at the
// start, so its creation is contended as well.
TEST_F(IniFileTest, WritersInSeveralThreadsLoseNoChanges) {
    constexpr int Threads = 4;
    constexpr int WritesEach = 20;
    std::vector<std::thread> threads;
    for (int t = 0; t < Threads; ++t) {
        // t is copied because the loop variable changes while the threads run. What is captured by
        // reference outlives them, since they are joined below.
        threads.emplace_back([&, t] {
            TIniFile ini(FilePath());
            for (int i = 0; i < WritesEach; ++i) {
                ini.WriteInteger("T" + std::to_string(t), "k" + std::to_string(i), i);
            }
        });
    }
    for (auto& thread : threads) thread.join();
    const TIniFile ini(FilePath());
    for (int t = 0; t < Threads; ++t) {
        for (int i = 0; i < WritesEach; ++i) {
            // The default of -1 is no written value, so a lost key cannot pass as a stored one.
            EXPECT_EQ(ini.ReadInteger("T" + std::to_string(t), "k" + std::to_string(i), -1), i);
        }
    }
}

// Each of these would read back as something else: a line break would start a new line or section,
// '=' in a key would move the split between key and value, and ']' would end the header early. The
// refusal has to come before the file is touched, which is why the bytes are compared after each
// case.
TEST_F(IniFileTest, RefusesWhatTheFileCannotHoldAndLeavesItAsItWas) {
    WriteBytes(FilePath(), "[S]\r\nk=v\r\n");
    TIniFile ini(FilePath());
    const std::function<void()> refused[] = {
        [&] { ini.WriteString("S", "k", "two\r\nlines"); },
        [&] { ini.WriteString("S", "k", "injected\n[Other]"); },
        [&] { ini.WriteString("S", "a=b", "v"); },
        [&] { ini.WriteString("S", "", "v"); },
        [&] { ini.WriteString("S]x", "k", "v"); },
        [&] { ini.WriteString("S", "k", "\xF0\x9F\x98\x80"); },  // GBK has no emoji
    };
    for (std::size_t i = 0; i < std::size(refused); ++i) {
        EXPECT_THROW(refused[i](), base::Exception) << i;
        EXPECT_EQ(ReadBytes(FilePath()), "[S]\r\nk=v\r\n") << i;
    }
}

TEST_F(IniFileTest, AFileThatCannotBeWrittenRaisesEIniFileException) {
    // An ordinary file stands where the folder should be, so the write fails whatever rights the
    // test runs with; a read-only folder would not stop an administrator.
    WriteBytes(TempPath() + "/plain", "not a folder");
    const std::string path = TempPath() + "/plain/a.ini";
    TIniFile ini(path);
    try {
        ini.WriteString("S", "k", "new");
        ADD_FAILURE() << "no exception";
    } catch (const base::EIniFileException& e) {
        EXPECT_EQ(e.Message(), "Unable to write to " + path);
    }
    // After the failed write the object must not answer with the value it could not store.
    EXPECT_EQ(ini.ReadString("S", "k", "none"), "none");
}

// Keeping a line and understanding it are separate: the undecodable line is left out of Keys, yet
// Bytes gives it back unchanged after another key is edited. Converting the whole text at once
// would fail on that single byte.
TEST(IniDocument, LinesThatAreNotGbkAreKeptAndIgnored) {
    const std::string bytes = "[S]\r\nbad=\x81\r\nk=v\r\n";  // a lead byte without its trail
    base::IniDocument document = base::IniDocument::FromBytes(bytes);
    EXPECT_EQ(document.Keys("S"), std::vector<std::string>{"k"});
    document.SetValue("S", "k", "w");
    EXPECT_EQ(document.Bytes(), "[S]\r\nbad=\x81\r\nk=w\r\n");
}

}  // namespace
