/*
 * Moves the per-database options between the session and the options file. The read and write
 * functions are thin passes to one TOptionsFile, and LoadSysOptions and SaveSysOptions walk the
 * same tables of flags, so an option added to a table is both read and written. Keys are built
 * from the session's database name, which therefore has to be set before either of them runs.
 */
#include "assetdesk/session/sysoptions.h"

#include "assetdesk/session/session.h"
#include "platform/base/gbk.h"

namespace assetdesk {

namespace {

constexpr const char* Options = "OPTIONS";

// For a database "FA01" the option "FblFBD" is kept under "FA01.FblFBD", so the sets share one
// section without colliding.
std::string Key(const char* option) {
    return Session().GszDbName + "." + option;
}

// The flag options in the file's order, the texts of the asset code among them.
struct TFlagOption {
    const char* Name;
    // A pointer to member, so the table names a field once and the loops apply it to whichever
    // session object they hold.
    bool TAssetSession::*Flag;
};
// After the desk's flags.
constexpr TFlagOption DeskFlags[] = {
    {"GblAutoSaveGridFormat", &TAssetSession::GblAutoSaveGridFormat},
    {"FblBDLastMonth", &TAssetSession::FblBDLastMonth},
    {"FblFBD", &TAssetSession::FblFBD},
};
constexpr TFlagOption AssetFlags[] = {
    {"FblYZJLBD", &TAssetSession::FblYZJLBD},
    {"FblYZLJZJ", &TAssetSession::FblYZLJZJ},
    {"FblJZJSZJ", &TAssetSession::FblJZJSZJ},
};

}  // namespace

const common::TOptionsFile& SysOptions() {
    static const common::TOptionsFile file("RAved.ini");
    return file;
}

std::string SysIniFile() {
    return SysOptions().Path();
}

std::string ReadSysIniString(const std::string& section, const std::string& key,
                             const std::string& defaultValue) {
    return SysOptions().ReadString(section, key, defaultValue);
}

bool ReadSysIniBool(const std::string& section, const std::string& key, bool& flag) {
    return SysOptions().ReadBool(section, key, flag);
}

void WriteSysIniString(const std::string& section, const std::string& key,
                       const std::string& text) {
    SysOptions().WriteString(section, key, text);
}

void WriteSysIniBool(const std::string& section, const std::string& key, bool flag) {
    SysOptions().WriteBool(section, key, flag);
}

// The session's current values serve as defaults, so an option missing from the file keeps what
// the session held before, also after a change of account set.
void LoadSysOptions() {
    TAssetSession& s = Session();
    s.GszBGImageFileName =
        ReadSysIniString(Options, Key("GszBGImageFileName"), s.GszBGImageFileName);
    for (const common::TDeskFlagOption& option : common::DeskFlagOptions)
        ReadSysIniBool(Options, Key(option.Name), s.*option.Flag);
    for (const TFlagOption& option : DeskFlags)
        ReadSysIniBool(Options, Key(option.Name), s.*option.Flag);
    // The file's keys for the asset code differ from the field names; SaveSysOptions must use the
    // same two keys.
    s.GszAssetCodeKind =
        base::GbkLeft(ReadSysIniString(Options, Key("GblGDDMLX"), s.GszAssetCodeKind), 2);
    // Covers both a missing key with an empty session value and a key stored empty; the kind is
    // never left empty after a load.
    if (s.GszAssetCodeKind.empty()) s.GszAssetCodeKind = "ZD";
    s.GszAssetCodeLength =
        base::GbkLeft(ReadSysIniString(Options, Key("GblGDDMCD"), s.GszAssetCodeLength), 2);
    for (const TFlagOption& option : AssetFlags)
        ReadSysIniBool(Options, Key(option.Name), s.*option.Flag);
}

// Writes the values as the session holds them. Saving after the database name has changed would
// put them under the new set's keys.
void SaveSysOptions() {
    const TAssetSession& s = Session();
    WriteSysIniString(Options, Key("GszBGImageFileName"), s.GszBGImageFileName);
    for (const common::TDeskFlagOption& option : common::DeskFlagOptions)
        WriteSysIniBool(Options, Key(option.Name), s.*option.Flag);
    for (const TFlagOption& option : DeskFlags)
        WriteSysIniBool(Options, Key(option.Name), s.*option.Flag);
    WriteSysIniString(Options, Key("GblGDDMLX"), s.GszAssetCodeKind);
    WriteSysIniString(Options, Key("GblGDDMCD"), s.GszAssetCodeLength);
    for (const TFlagOption& option : AssetFlags)
        WriteSysIniBool(Options, Key(option.Name), s.*option.Flag);
}

}  // namespace assetdesk
