/*
 * Looks codes up through one table, CodeTables, which gives the SQL names for a kind. FindCodeName
 * and AnyCodeOf both pick the first entry of the kind and build their select from it, so a new
 * kind needs only an entry here besides its enumerator.
 */
#include "paydesk/codestables/codenames.h"

#include "platform/base/strutils.h"

namespace paydesk::codes {

namespace {

struct TCodeTable {
    TCodeKind kind;
    const char* table;
    const char* code;
    const char* name;
    // Appended after a finished where clause, so it is either empty or begins with " and ".
    const char* condition;
};

// Two kinds may share a table: a GZ_Zylx code whose lxmx is not '1' is found as EmployeeType but
// not as DetailEmployeeType.
constexpr TCodeTable CodeTables[] = {
    {TCodeKind::Department, "PUBBMXX", "BMDM", "bmmc", ""},
    {TCodeKind::EmployeeType, "GZ_Zylx", "lxdm", "lxmc", ""},
    {TCodeKind::DetailEmployeeType, "GZ_Zylx", "lxdm", "lxmc", " and lxmx='1'"},
    {TCodeKind::Category, "GZ_gzlb", "lbdm", "lbmc", ""},
    {TCodeKind::Bank, "GZ_Yh", "yhdm", "yhname", ""},
    {TCodeKind::BudgetSubject, "Gl_fzxzl", "fzdm", "fzmc", " and lbdm='4'"},
};

}  // namespace

std::optional<TCodeName> FindCodeName(wages::IPayrollDatabase& db, const std::string& gsdm,
                                      TCodeKind kind, const std::string& code) {
    for (const TCodeTable& t : CodeTables) {
        if (t.kind != kind) continue;
        const data::DataPacket p =
            db.Select(std::string("Select ") + t.code + "," + t.name + " from " + t.table +
                      " where " + t.code + "=" + base::QuotedStr(code) +
                      " and GSDM=" + base::QuotedStr(gsdm) + t.condition);
        if (p.Rows.empty()) return std::nullopt;
        return TCodeName{wages::PacketText(p, 0, t.code), wages::PacketText(p, 0, t.name)};
    }
    // Reached only for a kind without an entry, which the caller sees as a code not found.
    return std::nullopt;
}

bool AnyCodeOf(wages::IPayrollDatabase& db, const std::string& gsdm, TCodeKind kind) {
    for (const TCodeTable& t : CodeTables)
        if (t.kind == kind)
            return !db.Select(std::string("Select ") + t.code + " from " + t.table +
                              " where GSDM=" + base::QuotedStr(gsdm) + t.condition)
                        .Rows.empty();
    return false;
}

}  // namespace paydesk::codes
