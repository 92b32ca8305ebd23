#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace acctserver {

// The server's settings: string values of one registry key of the server's user.
inline constexpr const char* ServerSettingsKey = "VuzaRodi for SQLServer";
inline constexpr const char* RunKey = "Software\\Microsoft\\Windows\\CurrentVersion\\Run";
inline constexpr const char* RunValueName = "scktsrvr";

// The values of the key. Password and the fixed key of SafeMode are stored protected.
inline constexpr const char* SettingServerName = "ServerName";
inline constexpr const char* SettingUserName = "UserName";
inline constexpr const char* SettingPassword = "Password";
inline constexpr const char* SettingSafeMode = "SafeMode";
inline constexpr const char* SettingLornLogined = "LornLogined";
// Where the server listens for clients: a numeric address and a TCP port.
inline constexpr const char* SettingListenAddress = "ListenAddress";
inline constexpr const char* DefaultListenAddress = "127.0.0.1";
inline constexpr const char* SettingPort = "Port";
// Above the ports that only the system may open.
inline constexpr std::uint16_t DefaultPort = 2110;

// Limits of the listener and of the operators' logins, whole numbers; times in seconds.
inline constexpr const char* SettingMaxConnections = "MaxConnections";
inline constexpr const char* SettingMaxConnectionsPerPeer = "MaxConnectionsPerPeer";
inline constexpr const char* SettingMaxAwaitingLogin = "MaxAwaitingLogin";
inline constexpr const char* SettingMessageTimeout = "MessageTimeout";
inline constexpr const char* SettingQueryTimeLimit = "QueryTimeLimit";
inline constexpr const char* SettingLoginCheckSlots = "LoginCheckSlots";
// The memory in MiB that the password checks running at once may hold, which sizes their slots
// when LoginCheckSlots is not set.
inline constexpr const char* SettingLoginCheckMemory = "LoginCheckMemory";
inline constexpr const char* SettingLoginLockFailures = "LoginLockFailures";
inline constexpr const char* SettingLoginLockTime = "LoginLockTime";

// The data-security choices of "SafeMode", by their index: random session keys and a random
// server key both run the link over TLS with the server's certificate; a fixed key runs it
// with that key as the link's pre-shared key; no key leaves it plain, on loopback only.
enum TLinkSecurity { lsSessionKeys = 0, lsServerKey = 1, lsFixedKey = 2, lsNoKey = 3 };

// "" when the value is missing. The key is created when missing, as on every write.
std::string ReadServerSetting(std::string_view name);
// A non-blank password is stored protected, a blank one as an empty value; "SafeMode" as its
// choice's digit followed by the fixed key protected; every other value as given.
void WriteServerSetting(std::string_view name, std::string_view text);

std::string EncodeServerPassword(std::string_view text);
// Whether the stored value is in the protected form; text receives the password when it is.
bool DecodeServerPassword(std::string_view stored, std::string& text);

// The connection settings of the process: read at start-up, used by every module instance.
struct TServerSettings {
    std::string ConfiguredServerName;
    std::string ConfiguredUserName;
    std::string ConfiguredPassword;  // unprotected
};

// The settings as the registry holds them: a password that unprotects is replaced by its text,
// one that does not (typed into the registry by hand) is used as it stands.
TServerSettings LoadServerSettings();
// The port of a text of 1 to 5 digits from 1 to 65535 (blanks around allowed); none otherwise.
std::optional<std::uint16_t> ParsePort(std::string_view text);
// Whether the text is a numeric IPv4 address, the only form the listener takes.
bool IsListenAddress(std::string_view text);
// The stored port and address; DefaultPort and DefaultListenAddress when blank or not valid.
std::uint16_t ConfiguredPort();
// A setting that holds a whole number from 1 to 1,000,000; defaultValue when it is missing or
// holds anything else.
int ConfiguredNumber(std::string_view name, int defaultValue);
std::string ConfiguredListenAddress();
// The choice of "SafeMode" (its first digit; the second choice when it is empty or not a digit
// from 0 to 3) and the fixed key that follows it. A key stored in clear (as older versions did)
// is read and then stored protected; one that does not open with this server's key reads as
// no key.
TLinkSecurity ConfiguredLinkSecurity(std::string& fixedKey);

// Whether the settings name a database server and a login to reach it with; until they do,
// the server is "not configured" and says so to its operator and to clients.
bool IsConfigured(const TServerSettings& settings);

// The process-wide settings. Every access takes one lock, so module threads read them whole
// while another thread writes the defaults below.
TServerSettings ServerSettings();
void SetServerSettings(TServerSettings settings);
// A blank server name becomes ".", for the rest of the run; returns the settings after that.
// A blank login stays blank: the server has no login of its own to fall back on, and never
// takes the database server's administrator unless it is told to.
TServerSettings UseLoginDefaults();
// The server name as clients are to reach the database server: a configured "." is replaced
// by this computer's name, for the rest of the run.
std::string ServerNameForClients();

// The first-run step: unless "LornLogined" reads "1", records the program in the Run value of
// the machine so that the listener starts at logon, then sets "LornLogined". When the Run value
// cannot be written the step ends there and repeats at the next start. Returns whether the
// step ran this time.
bool RunFirstStartStep(const std::string& programFile);

}  // namespace acctserver
