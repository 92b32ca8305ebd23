/*
 * Reads and writes the server's settings in the registry and keeps one copy of the connection
 * settings in memory under a lock. The Configured functions read the registry at each call and
 * fall back to a default on blank or invalid text. LoadServerSettings only returns what it read;
 * the memory copy changes when a caller hands that to SetServerSettings. Names filled in later,
 * such as the "." default, stay in memory and are not written back.
 */
#include "acctserver/serversettings.h"

#include <arpa/inet.h>

#include <mutex>

#include "platform/base/secretbox.h"
#include "platform/base/registry.h"
#include "platform/base/strutils.h"
#include "platform/win/computername.h"

namespace acctserver {

namespace {

base::TRegistry OpenSettings() {
    base::TRegistry registry;
    registry.SetRootKey(base::HKEY_CURRENT_USER);
    registry.OpenKey(ServerSettingsKey, true);
    return registry;
}

std::string ReadPassword() {
    std::string stored = ReadServerSetting(SettingPassword);
    if (base::Trim(stored).empty()) return stored;
    std::string text;
    return DecodeServerPassword(stored, text) ? text : stored;
}

// The choice's digit, then the key sealed.
std::string ProtectSafeMode(std::string_view text) {
    // One character or none means there is no key to seal: "1" stays "1", while "2abc" becomes "2"
    // followed by the sealed form of "abc".
    if (text.size() <= 1) return std::string(text);
    return std::string(text.substr(0, 1)) + base::ProtectSecret(text.substr(1));
}

// Guards settings below. It is not recursive, so a function that holds it must not call
// ServerSettings or SetServerSettings.
std::mutex settingsLock;
TServerSettings settings;

}  // namespace

std::string ReadServerSetting(std::string_view name) {
    return OpenSettings().ReadString(name);
}

void WriteServerSetting(std::string_view name, std::string_view text) {
    base::TRegistry registry = OpenSettings();
    // Protection is chosen by the setting's name, so callers pass Password and SafeMode in clear.
    if (name == SettingPassword)
        registry.WriteString(name,
                             base::Trim(text).empty() ? std::string() : EncodeServerPassword(text));
    else if (name == SettingSafeMode)
        registry.WriteString(name, ProtectSafeMode(text));
    else
        registry.WriteString(name, text);
}

std::string EncodeServerPassword(std::string_view text) {
    return base::ProtectSecret(text);
}

bool DecodeServerPassword(std::string_view stored, std::string& text) {
    std::optional<std::string> open = base::UnprotectSecret(stored);
    // On failure text keeps its old content, so callers must go by the result.
    if (!open) return false;
    text = std::move(*open);
    return true;
}

TServerSettings LoadServerSettings() {
    TServerSettings loaded;
    loaded.ConfiguredServerName = ReadServerSetting(SettingServerName);
    loaded.ConfiguredUserName = ReadServerSetting(SettingUserName);
    loaded.ConfiguredPassword = ReadPassword();
    return loaded;
}

std::optional<std::uint16_t> ParsePort(std::string_view text) {
    const std::string digits(base::Trim(text));
    // The length is checked before stoul, so the number cannot overflow. Five digits still admit
    // 99999, which the range check below refuses; a sign or an inner blank fails here.
    if (digits.empty() || digits.size() > 5 ||
        digits.find_first_not_of("0123456789") != std::string::npos)
        return std::nullopt;
    const unsigned long port = std::stoul(digits);
    if (port == 0 || port > 65535) return std::nullopt;
    return static_cast<std::uint16_t>(port);
}

bool IsListenAddress(std::string_view text) {
    const std::string address(base::Trim(text));
    in_addr parsed{};
    return inet_pton(AF_INET, address.c_str(), &parsed) == 1;
}

std::uint16_t ConfiguredPort() {
    return ParsePort(ReadServerSetting(SettingPort)).value_or(DefaultPort);
}

int ConfiguredNumber(std::string_view name, int defaultValue) {
    const std::string text(base::Trim(ReadServerSetting(name)));
    // Seven digits hold 1000000 and fit an int, so stoi cannot throw. "0" and "1000001" pass this
    // test and get the default from the range check.
    if (text.empty() || text.size() > 7 ||
        text.find_first_not_of("0123456789") != std::string::npos)
        return defaultValue;
    const int value = std::stoi(text);
    return value < 1 || value > 1'000'000 ? defaultValue : value;
}

std::string ConfiguredListenAddress() {
    std::string address(base::Trim(ReadServerSetting(SettingListenAddress)));
    return IsListenAddress(address) ? address : DefaultListenAddress;
}

TLinkSecurity ConfiguredLinkSecurity(std::string& fixedKey) {
    const std::string safeMode = ReadServerSetting(SettingSafeMode);
    // This is a view into safeMode, which must stay unchanged while the view is in use.
    const std::string_view stored = safeMode.size() > 1 ? std::string_view(safeMode).substr(1) : "";
    fixedKey.clear();
    if (base::IsProtectedForm(stored)) {
        fixedKey = base::UnprotectSecret(stored).value_or("");
    } else if (!stored.empty()) {
        fixedKey = stored;
        // The write goes through ProtectSafeMode, which seals the key; fixedKey already holds it
        // in clear for this call.
        WriteServerSetting(SettingSafeMode, safeMode);
    }
    // The range check keeps the cast within the enumerators: "2" gives lsFixedKey. fixedKey can be
    // filled under another choice too, so callers look at the choice first.
    if (safeMode.empty() || safeMode[0] < '0' || safeMode[0] > '3') return lsServerKey;
    return static_cast<TLinkSecurity>(safeMode[0] - '0');
}

// Returns a copy made under the lock, so the caller can read it without holding the lock.
TServerSettings ServerSettings() {
    std::lock_guard lock(settingsLock);
    return settings;
}

void SetServerSettings(TServerSettings value) {
    std::lock_guard lock(settingsLock);
    settings = std::move(value);
}

bool IsConfigured(const TServerSettings& settings) {
    return !base::Trim(settings.ConfiguredServerName).empty() &&
           !base::Trim(settings.ConfiguredUserName).empty();
}

TServerSettings UseLoginDefaults() {
    std::lock_guard lock(settingsLock);
    if (base::Trim(settings.ConfiguredServerName).empty()) settings.ConfiguredServerName = ".";
    return settings;
}

std::string ServerNameForClients() {
    std::lock_guard lock(settingsLock);
    // Only an exact "." is replaced; a blank name comes back blank unless UseLoginDefaults has
    // turned it into "." before. ServerSettings returns the replaced name from then on.
    if (settings.ConfiguredServerName == ".") settings.ConfiguredServerName = win::ComputerName();
    return settings.ConfiguredServerName;
}

bool RunFirstStartStep(const std::string& programFile) {
    if (ReadServerSetting(SettingLornLogined) == "1") return false;
    try {
        base::TRegistry machine;
        machine.SetRootKey(base::HKEY_LOCAL_MACHINE);
        machine.OpenKey(RunKey, true);
        machine.WriteString(RunValueName, programFile);
    } catch (const base::ERegistryException&) {
        // The result is true here as well, so it does not tell the caller that the Run value was
        // written.
        return true;
    }
    WriteServerSetting(SettingLornLogined, "1");
    return true;
}

}  // namespace acctserver
