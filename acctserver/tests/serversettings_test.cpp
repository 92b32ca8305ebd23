/*
 * Checks that server settings survive the trip through the registry: the password and the fixed
 * link key are sealed on the way in, while a server name is kept in clear. Tests store values with
 * WriteServerSetting, or put raw text under the same registry key, then compare the stored text
 * with what the reading functions return. Sealing relies on a key file, so some tests delete that
 * file or change its mode between two steps to see how the readers and writers react.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>
#include <functional>

#include "platform/base/secretbox.h"
#include "acctserver/serversettings.h"
#include "platform/base/registry.h"
#include "testsupport/tempfolder.h"

namespace acctserver {
namespace {

class ServerSettingsTest : public testsupport::TempFolderTest {
protected:
    // Reads the stored text without decoding it, which is how a test tells a sealed value from one
    // in clear.
    static std::string RawValue(const char* name) {
        base::TRegistry registry;
        registry.OpenKey(ServerSettingsKey, true);
        return registry.ReadString(name);
    }
    // Goes around WriteServerSetting, so nothing is sealed or trimmed, as when someone edits the
    // registry by hand.
    static void SetRawValue(const char* name, const std::string& value) {
        base::TRegistry registry;
        registry.OpenKey(ServerSettingsKey, true);
        registry.WriteString(name, value);
    }
};

TEST_F(ServerSettingsTest, ThePasswordIsStoredProtectedAndReadBack) {
    WriteServerSetting(SettingPassword, "s3cret pw");
    WriteServerSetting(SettingServerName, "DBHOST");

    std::string stored = RawValue(SettingPassword);
    EXPECT_EQ(stored.find("s3cret"), std::string::npos);
    EXPECT_EQ(RawValue(SettingServerName), "DBHOST");

    std::string text;
    ASSERT_TRUE(DecodeServerPassword(stored, text));
    EXPECT_EQ(text, "s3cret pw");

    TServerSettings loaded = LoadServerSettings();
    EXPECT_EQ(loaded.ConfiguredServerName, "DBHOST");
    EXPECT_EQ(loaded.ConfiguredPassword, "s3cret pw");
}

TEST_F(ServerSettingsTest, BlankPasswordIsStoredEmpty) {
    WriteServerSetting(SettingPassword, "old");
    // Blanks count as no password, and the earlier value has to be replaced, not kept.
    WriteServerSetting(SettingPassword, "   ");
    EXPECT_EQ(RawValue(SettingPassword), "");
    EXPECT_EQ(LoadServerSettings().ConfiguredPassword, "");
}

TEST_F(ServerSettingsTest, PlainPasswordTypedIntoTheRegistryIsUsedUnchanged) {
    SetRawValue(SettingPassword, "typed by hand");
    // The marker shows that a failed decode leaves the output alone; the loader then uses the raw
    // text as the password.
    std::string text = "untouched";
    EXPECT_FALSE(DecodeServerPassword("typed by hand", text));
    EXPECT_EQ(text, "untouched");
    EXPECT_EQ(LoadServerSettings().ConfiguredPassword, "typed by hand");
}

TEST_F(ServerSettingsTest, KeyFileIsReadableByTheUserAlone) {
    std::string sealed = EncodeServerPassword("x");
    struct stat info {};
    ASSERT_EQ(::stat(base::SecretKeyFile().c_str(), &info), 0);
    // The mask drops the file type bits of st_mode and leaves the permissions: read and write for
    // the owner, nothing for group or others.
    EXPECT_EQ(info.st_mode & 0777, 0600u);

    // A second sealing of the same text differs (fresh nonce) but opens to the same text.
    EXPECT_NE(EncodeServerPassword("x"), sealed);
    EXPECT_EQ(base::UnprotectSecret(sealed), "x");
}

TEST_F(ServerSettingsTest, ValueSealedWithAnotherKeyDoesNotOpen) {
    std::string sealed = EncodeServerPassword("x");
    ::unlink(base::SecretKeyFile().c_str());
    EXPECT_EQ(base::UnprotectSecret(sealed), std::nullopt);
    std::string tampered = EncodeServerPassword("x");
    // Whatever the last character was, it changes: '0' becomes '1' and anything else becomes '0',
    // while the length stays the same.
    tampered.back() = tampered.back() == '0' ? '1' : '0';
    EXPECT_EQ(base::UnprotectSecret(tampered), std::nullopt);
    EXPECT_EQ(base::UnprotectSecret("sbx1:zz"), std::nullopt);
}

TEST_F(ServerSettingsTest, KeyFileOpenToOthersIsRefused) {
    EncodeServerPassword("x");
    ::chmod(base::SecretKeyFile().c_str(), 0644);
    // The key file exists by now and its mode lets others read it, so sealing must throw instead
    // of using that key.
    EXPECT_THROW(EncodeServerPassword("x"), base::EInOutError);
}

TEST_F(ServerSettingsTest, FirstStartRecordsTheRunValueOnce) {
    EXPECT_TRUE(RunFirstStartStep("/opt/tavo/acctserver"));
    EXPECT_EQ(RawValue(SettingLornLogined), "1");
    base::TRegistry machine;
    machine.SetRootKey(base::HKEY_LOCAL_MACHINE);
    // Opened with false so that a key missing here fails the test instead of being created by it.
    ASSERT_TRUE(machine.OpenKey(RunKey, false));
    EXPECT_EQ(machine.ReadString(RunValueName), "/opt/tavo/acctserver");

    // An edited value tells a skipped second step from one that writes the same path again.
    machine.WriteString(RunValueName, "changed");
    EXPECT_FALSE(RunFirstStartStep("/opt/tavo/acctserver"));
    EXPECT_EQ(machine.ReadString(RunValueName), "changed");
}

TEST_F(ServerSettingsTest, LoginDefaultsFillABlankServerNameButNoLogin) {
    SetServerSettings({" ", "", "pw"});
    TServerSettings used = UseLoginDefaults();
    EXPECT_EQ(used.ConfiguredServerName, ".");
    EXPECT_EQ(used.ConfiguredUserName, "");
    EXPECT_EQ(used.ConfiguredPassword, "pw");
    // The filled-in name is also kept in the shared settings, not just in the returned copy.
    EXPECT_EQ(ServerSettings().ConfiguredServerName, ".");

    SetServerSettings({"DB1", "app", ""});
    EXPECT_EQ(UseLoginDefaults().ConfiguredUserName, "app");
    EXPECT_EQ(ServerNameForClients(), "DB1");
}

TEST_F(ServerSettingsTest, PortSetting) {
    // Blanks around a number are dropped, but "12a" is refused whole, not read as 12. 70000 is
    // above the 16-bit limit of 65535; cut to 16 bits it would pass as port 4464.
    const std::pair<const char*, std::uint16_t> cases[] = {
        {"", DefaultPort},  {"8211", 8211},         {" 9000 ", 9000},
        {"0", DefaultPort}, {"70000", DefaultPort}, {"12a", DefaultPort}};
    for (const auto& [text, port] : cases) {
        WriteServerSetting(SettingPort, text);
        EXPECT_EQ(ConfiguredPort(), port) << text;
    }
}

// The stored value is one digit for the choice followed by the key, and just the key part is
// sealed. "0old key" keeps its key although its choice is not the fixed key.
TEST_F(ServerSettingsTest, TheFixedKeyIsStoredSealedAndAKeyInClearIsSealedOnItsFirstRead) {
    struct Case {
        const char* name;
        std::function<void()> store;
        TLinkSecurity choice;
        const char* key;
    };
    const Case cases[] = {
        {"written", [] { WriteServerSetting(SettingSafeMode, "2一把固定的钥匙"); }, lsFixedKey,
         "一把固定的钥匙"},
        {"left in clear by an older version",
         [] { SetRawValue(SettingSafeMode, "2一把固定的钥匙"); }, lsFixedKey, "一把固定的钥匙"},
        {"in clear with another choice", [] { SetRawValue(SettingSafeMode, "0old key"); },
         lsSessionKeys, "old key"},
        {"no key", [] { WriteServerSetting(SettingSafeMode, "3"); }, lsNoKey, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.store();
        std::string key;
        EXPECT_EQ(ConfiguredLinkSecurity(key), c.choice);
        EXPECT_EQ(key, c.key);
        const std::string stored = RawValue(SettingSafeMode);
        EXPECT_EQ(stored.substr(0, 1), std::to_string(c.choice));
        // An empty key is left out because find("") returns 0, not npos.
        if (*c.key) {
            EXPECT_EQ(stored.find(c.key), std::string::npos) << stored;
            EXPECT_EQ(base::UnprotectSecret(stored.substr(1)), c.key);
        }
        // Read again, the sealed value stands as it is.
        EXPECT_EQ(ConfiguredLinkSecurity(key), c.choice);
        EXPECT_EQ(key, c.key);
        // Each sealing uses a fresh nonce, so equal text proves that the second read did not seal
        // again.
        EXPECT_EQ(RawValue(SettingSafeMode), stored);
    }
}

TEST_F(ServerSettingsTest, AFixedKeySealedWithAnotherKeyFileReadsAsNoKeyAndStaysAsItIs) {
    WriteServerSetting(SettingSafeMode, "2secret");
    const std::string stored = RawValue(SettingSafeMode);
    ::unlink(base::SecretKeyFile().c_str());
    std::string key = "untouched";
    // The choice digit stands outside the sealed part, so it is still read when the key cannot be
    // opened; the key then comes back empty.
    EXPECT_EQ(ConfiguredLinkSecurity(key), lsFixedKey);
    EXPECT_EQ(key, "");
    EXPECT_EQ(RawValue(SettingSafeMode), stored) << "not sealed a second time";
}

}  // namespace
}  // namespace acctserver
