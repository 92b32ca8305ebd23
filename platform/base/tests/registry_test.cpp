/*
 * Exercises the registry store through its calls and through the bytes of the text file behind it.
 * Values are often written by one TRegistry object and read by another, which shows that they do
 * not live in the writer alone. Reads and writes of values act on the key opened last, so the
 * order of OpenKey, SetRootKey and CloseKey calls matters in each test. The tests reuse key names
 * such as "K" and "Quorrel" and rely on the temporary-folder fixture to start without them.
 */
#include "platform/base/registry.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "platform/base/gbk.h"
#include "platform/base/paths.h"
#include "platform/base/stringlist.h"
#include "testsupport/tempfolder.h"

namespace {

namespace fs = std::filesystem;
using base::ERegistryException;
using base::TRegistry;
using base::TStringList;

std::string RegistryBytes() {
    // Binary mode keeps CR LF and the GBK bytes as they are, and the stream-buffer iterator does
    // not skip blanks. If the file cannot be opened the result is an empty string.
    std::ifstream file(base::paths::RegistryFile(), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), {});
}

// Compares the whole message, since it names the value concerned. An exception of another type is
// not caught here and fails the test through the framework.
void ExpectRegistryError(const std::function<void()>& call, const std::string& message) {
    try {
        call();
        ADD_FAILURE() << "no exception, expected " << message;
    } catch (const ERegistryException& e) {
        EXPECT_EQ(e.Message(), message);
    }
}

class RegistryTest : public testsupport::TempFolderTest {};

TEST_F(RegistryTest, ValuesWrittenByOneProcessAreReadByTheNext) {
    {
        // The inner block destroys the writer before the file is read.
        TRegistry registry;
        ASSERT_TRUE(registry.OpenKey("VuzaRodi for SQLServer", true));
        registry.WriteString("ServerName", "DBHOST");
        registry.WriteString("LornLogined", "1");
        registry.WriteInteger("Retries", 3);
        registry.WriteBool("SafeMode", true);
    }
    // Values stand in the order written. Booleans and integers share the dword form with eight hex
    // digits, while strings carry no prefix.
    EXPECT_EQ(RegistryBytes(),
              "[HKEY_CURRENT_USER\\VuzaRodi for SQLServer]\r\n"
              "ServerName=DBHOST\r\n"
              "LornLogined=1\r\n"
              "Retries=dword:00000003\r\n"
              "SafeMode=dword:00000001\r\n");

    TRegistry other;
    // The parent exists but "missing" does not, and with false as second argument OpenKey must not
    // create it.
    EXPECT_FALSE(other.OpenKey("\\vuzarodi FOR sqlserver\\missing", false));
    ASSERT_TRUE(other.OpenKey("\\vuzarodi FOR sqlserver", false));
    // Keys match without regard to case, yet CurrentPath gives the spelling asked for, not the one
    // in the file.
    EXPECT_EQ(other.CurrentPath(), "vuzarodi FOR sqlserver");
    EXPECT_EQ(other.ReadString("servername"), "DBHOST");
    EXPECT_EQ(other.ReadInteger("RETRIES"), 3);
    EXPECT_TRUE(other.ReadBool("SafeMode"));
    TStringList names;
    other.GetValueNames(names);
    EXPECT_EQ(names.CommaText(), "ServerName,LornLogined,Retries,SafeMode");
}

TEST_F(RegistryTest, StringsAndIntegersComeBackExactly) {
    TRegistry registry;
    ASSERT_TRUE(registry.OpenKey("Quorrel", true));
    // Texts that a line-based file could misread: blanks at the ends, quotes, a text that looks
    // like a dword, and the characters '=' and ';'.
    const std::string strings[] = {
        "",        ".",     " lead",   "trail ", "\"quoted\"", "'single'", "\"",
        "dword:1", "str:x", "DWORD:2", "a=b;c",  "系统管理员", "\t",
    };
    for (const auto& s : strings) {
        registry.WriteString("v", s);
        // A new reader in each pass has to see the value just overwritten.
        TRegistry reader;
        ASSERT_TRUE(reader.OpenKey("Quorrel", false));
        EXPECT_EQ(reader.ReadString("v"), s) << '[' << s << ']';
    }
    // The lower limit is written as a subtraction because 2147483648 does not fit an int. The
    // value -1 needs all 32 bits of the dword.
    for (int n : {0, 1, -1, 2147483647, -2147483647 - 1}) {
        registry.WriteInteger("n", n);
        EXPECT_EQ(registry.ReadInteger("n"), n);
    }
    registry.WriteBool("b", false);
    EXPECT_FALSE(registry.ReadBool("b"));
}

TEST_F(RegistryTest, ReadsAFileWrittenByHand) {
    // The text is converted because the file is held in GBK. Blanks around the name and value are
    // dropped, the one inside "plain text" stays, and 0000000A reads as 10.
    std::ofstream(base::paths::RegistryFile(), std::ios::binary) << base::Utf8ToGbk(
        "; edited by hand\r\n"
        "[HKEY_CURRENT_USER\\Quorrel]\r\n"
        "DBServerName = 服务器 \r\n"
        "DBLoginPassword=plain text\r\n"
        "Timeout=dword:0000000A\r\n");
    TRegistry registry;
    ASSERT_TRUE(registry.OpenKey("QUORREL", false));
    EXPECT_EQ(registry.ReadString("DBServerName"), "服务器");
    EXPECT_EQ(registry.ReadString("DBLoginPassword"), "plain text");
    EXPECT_EQ(registry.ReadInteger("Timeout"), 10);
}

TEST_F(RegistryTest, ReadingAsTheWrongKindOrAMissingValue) {
    TRegistry registry;
    ASSERT_TRUE(registry.OpenKey("K", true));
    registry.WriteString("text", "12");
    registry.WriteInteger("number", 12);

    // A missing string reads as empty, but a missing integer or boolean throws. The kinds are not
    // converted either: the text "12" is no integer.
    EXPECT_EQ(registry.ReadString("missing"), "");
    ExpectRegistryError([&] { registry.ReadInteger("missing"); },
                        "Failed to get data for 'missing'");
    ExpectRegistryError([&] { registry.ReadBool("missing"); }, "Failed to get data for 'missing'");
    ExpectRegistryError([&] { registry.ReadInteger("text"); }, "Invalid data type for 'text'");
    ExpectRegistryError([&] { registry.ReadString("number"); }, "Invalid data type for 'number'");
}

TEST_F(RegistryTest, KeyPathsRelativeAndAbsolute) {
    TRegistry registry;
    // A leading backslash starts at the root, and a path without one continues from the open key.
    // Trailing and doubled backslashes add no empty level.
    ASSERT_TRUE(registry.OpenKey("\\Software\\Tavo\\", true));
    ASSERT_TRUE(registry.OpenKey("Desk\\\\FA", true));
    EXPECT_EQ(registry.CurrentPath(), "Software\\Tavo\\Desk\\FA");
    registry.WriteString("Left", "10");

    EXPECT_TRUE(registry.KeyExists("\\SOFTWARE"));  // a key that only has subkeys
    EXPECT_TRUE(registry.KeyExists("\\software\\tavo\\desk"));
    EXPECT_FALSE(registry.KeyExists("Desk"));  // relative to Software\Tavo\Desk\FA
    EXPECT_FALSE(registry.OpenKey("Nothing", false));
    // The failed OpenKey just before must leave the earlier key open.
    EXPECT_EQ(registry.CurrentPath(), "Software\\Tavo\\Desk\\FA");

    ASSERT_TRUE(registry.OpenKey("\\Software", false));
    registry.WriteString("AtSoftware", "1");  // an implied key takes values
    ASSERT_TRUE(registry.OpenKey("Tavo\\Desk\\FA", false));
    EXPECT_EQ(registry.ReadString("Left"), "10");

    // "tavo" and "Tavo" must lead to the same key, or the list below would lack a name. Only
    // direct subkeys are listed, so "deep" is absent, and the order ignores case: by bytes "Desk"
    // would precede "alpha".
    registry.OpenKey("\\Software\\tavo\\Zeta", true);
    registry.OpenKey("\\Software\\Tavo\\alpha\\deep", true);
    registry.OpenKey("\\Software\\Tavo", false);
    TStringList keys;
    registry.GetKeyNames(keys);
    EXPECT_EQ(keys.CommaText(), "alpha,Desk,Zeta");

    registry.CloseKey();
    EXPECT_EQ(registry.CurrentPath(), "");
    // With no key open a string reads as empty, while a write throws because it has nowhere to go.
    EXPECT_EQ(registry.ReadString("Left"), "");
    ExpectRegistryError([&] { registry.WriteString("x", "1"); }, "Failed to set data for 'x'");
}

TEST_F(RegistryTest, RootsAreKeptApart) {
    TRegistry registry;
    registry.SetRootKey(base::HKEY_LOCAL_MACHINE);
    ASSERT_TRUE(registry.OpenKey("SOFTWARE\\Microsoft\\Windows\\CurrentVersion", true));
    registry.WriteString("ProductName", "Linux");
    registry.SetRootKey(base::HKEY_CURRENT_USER);
    EXPECT_EQ(registry.CurrentPath(), "");  // changing the root closes the key
    EXPECT_FALSE(registry.OpenKey("SOFTWARE\\Microsoft\\Windows\\CurrentVersion", false));
    registry.SetRootKey(base::HKEY_LOCAL_MACHINE);
    ASSERT_TRUE(registry.OpenKey("SOFTWARE\\Microsoft\\Windows\\CurrentVersion", false));
    EXPECT_EQ(registry.ReadString("ProductName"), "Linux");
    EXPECT_THROW(registry.SetRootKey(0x80000000), ERegistryException);
}

TEST_F(RegistryTest, DeleteKeyTakesItsSubkeysAndNothingElse) {
    TRegistry registry;
    // The set holds a key, a descendant two levels down, a sibling sharing its first letter and an
    // unrelated key, to show where the deletion stops.
    for (const char* key :
         {"\\Software\\A", "\\Software\\A\\B\\C", "\\Software\\AB", "\\Software\\Other"}) {
        ASSERT_TRUE(registry.OpenKey(key, true));
        registry.WriteString("v", key);
    }
    registry.SetRootKey(base::HKEY_LOCAL_MACHINE);
    // The same path under the other root must survive the deletion below.
    registry.OpenKey("\\Software\\A", true);
    registry.WriteString("v", "machine");
    registry.SetRootKey(base::HKEY_CURRENT_USER);

    EXPECT_TRUE(registry.DeleteKey("\\software\\a"));
    EXPECT_FALSE(registry.DeleteKey("\\Software\\A"));  // gone already
    EXPECT_FALSE(registry.KeyExists("\\Software\\A"));
    EXPECT_FALSE(registry.KeyExists("\\Software\\A\\B\\C"));
    EXPECT_TRUE(registry.KeyExists("\\Software\\AB"));  // a name that merely begins alike
    EXPECT_TRUE(registry.KeyExists("\\Software\\Other"));
    registry.OpenKey("\\Software", false);
    TStringList keys;
    registry.GetKeyNames(keys);
    EXPECT_EQ(keys.CommaText(), "AB,Other");
    EXPECT_TRUE(registry.DeleteKey("Other"));  // relative to the open key
    EXPECT_FALSE(registry.DeleteKey("\\"));    // the root stays

    TRegistry machine;
    machine.SetRootKey(base::HKEY_LOCAL_MACHINE);
    ASSERT_TRUE(machine.OpenKey("Software\\A", false));
    EXPECT_EQ(machine.ReadString("v"), "machine");
}

TEST_F(RegistryTest, AKeyDeletedByAnotherProcessTakesNoMoreValues) {
    TRegistry first;
    ASSERT_TRUE(first.OpenKey("Session", true));
    first.WriteString("a", "1");
    TRegistry second;
    EXPECT_TRUE(second.DeleteKey("Session"));
    EXPECT_FALSE(first.ValueExists("a"));
    // The first object still has the deleted key open. Its write must fail and not bring the key
    // back, which the last check confirms.
    ExpectRegistryError([&] { first.WriteString("a", "2"); }, "Failed to set data for 'a'");
    EXPECT_FALSE(second.KeyExists("Session"));
}

TEST_F(RegistryTest, ValueExistsAndDeleteValue) {
    TRegistry registry;
    ASSERT_TRUE(registry.OpenKey("K", true));
    registry.WriteString("a", "");
    EXPECT_TRUE(registry.ValueExists("A"));  // an empty string is a value
    EXPECT_TRUE(registry.DeleteValue("a"));
    EXPECT_FALSE(registry.ValueExists("a"));
    EXPECT_FALSE(registry.DeleteValue("a"));
    // The path is absolute because K is the open key, and a plain "K" would mean K\K.
    EXPECT_TRUE(registry.KeyExists("\\K"));  // the key stays without values
}

TEST_F(RegistryTest, RefusesValuesTheStoreCannotHold) {
    TRegistry registry;
    ASSERT_TRUE(registry.OpenKey("K", true));
    registry.WriteString("a", "kept");
    // Taken after one good write, so each refused write below must leave these bytes unchanged.
    const std::string before = RegistryBytes();
    ExpectRegistryError([&] { registry.WriteString("a", "two\nlines"); },
                        "Failed to set data for 'a'");
    ExpectRegistryError([&] { registry.WriteString("", "x"); }, "Failed to set data for ''");
    // Written out, this would be the line "x=y=x", which reads back as name "x" with value "y=x".
    ExpectRegistryError([&] { registry.WriteString("x=y", "x"); }, "Failed to set data for 'x=y'");
    EXPECT_EQ(RegistryBytes(), before);
    // A "]" would end the section header early. A bad key name is reported by false, where a bad
    // value throws.
    EXPECT_FALSE(registry.OpenKey("\\Bad]Name", true));
}

}  // namespace
