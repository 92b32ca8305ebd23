/*
 * Keeps the payroll client's options in one shared file object and moves the main window's options
 * between that file and the session. Strings are read with the session's present value as the
 * default, and flags are read straight into the session's members. Loading and saving walk the
 * same flag tables, so an entry added to a table takes part in both.
 */
#include "paydesk/session/sysini.h"

#include "paydesk/session/paysession.h"

namespace paydesk {

namespace {

constexpr const char* Options = "OPTIONS";

struct TFlagOption {
    const char* Name;
    bool TPaySession::*Flag;
};
// In the order the close writes them, after the desk's flags.
constexpr TFlagOption Flags[] = {
    {"gvDTitle", &TPaySession::gvDTitle},
};

}  // namespace

// Built at the first call and kept until the process ends, so callers may hold the reference.
const common::TOptionsFile& SysIni() {
    static const common::TOptionsFile file("GZsys.ini");
    return file;
}

std::string ReadSysIniString(const std::string& section, const std::string& key,
                             const std::string& defaultValue) {
    return SysIni().ReadString(section, key, defaultValue);
}

bool ReadSysIniBool(const std::string& section, const std::string& key, bool& flag) {
    return SysIni().ReadBool(section, key, flag);
}

void WriteSysIniString(const std::string& section, const std::string& key,
                       const std::string& text) {
    SysIni().WriteString(section, key, text);
}

void WriteSysIniBool(const std::string& section, const std::string& key, bool flag) {
    SysIni().WriteBool(section, key, flag);
}

void LoadMainOptions() {
    TPaySession& s = Session();
    s.GszBGImageFileName = ReadSysIniString(Options, "GszBGImageFileName", s.GszBGImageFileName);
    for (const common::TDeskFlagOption& option : common::DeskFlagOptions)
        ReadSysIniBool(Options, option.Name, s.*option.Flag);
    for (const TFlagOption& option : Flags) ReadSysIniBool(Options, option.Name, s.*option.Flag);
    // Read outside the table, because the save walks the same table and would write the key back.
    ReadSysIniBool(Options, "hasSeparater", s.hasSeparater);
}

void SaveMainOptions() {
    const TPaySession& s = Session();
    WriteSysIniString(Options, "GszBGImageFileName", s.GszBGImageFileName);
    for (const common::TDeskFlagOption& option : common::DeskFlagOptions)
        WriteSysIniBool(Options, option.Name, s.*option.Flag);
    for (const TFlagOption& option : Flags) WriteSysIniBool(Options, option.Name, s.*option.Flag);
    // The category's name is stored, not its code: the login dialog looks this text up among the
    // names it lists.
    WriteSysIniString(Options, "GblGZLB", s.gvLBMC);
}

}  // namespace paydesk
