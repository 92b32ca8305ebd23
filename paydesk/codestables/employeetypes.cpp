/*
 * Builds the SQL that lists, checks and maintains a company's employee types and hands it to the
 * caller's database. The types form a tree through their codes: a subordinate's code begins with
 * its superior's, so a pattern of the code and '%' reaches a whole branch. Inserting or deleting a
 * type leaves the marks of its superiors as stored, and they agree with the tree again once
 * UpdateEmployeeTypeDetailMarks has run.
 */
#include "paydesk/codestables/employeetypes.h"

#include <algorithm>

#include "platform/base/strutils.h"

namespace paydesk::codes {

namespace {

using base::QuotedStr;

}  // namespace

std::string EmployeeTypeListSelect(const std::string& gsdm) {
    return "select * from GZ_ZYLX where gsdm=" + QuotedStr(gsdm) + " order by lxdm";
}

// The rows come in no promised order, and a mark other than '0' or '1' prints as null because the
// case has no else branch.
std::string EmployeeTypePrintSelect(const std::string& gsdm) {
    return "select lxdm,lxmc,lxmx= case lxmx when '0' then '否' when '1' then '是' end from "
           "GZ_ZYLX "
           "where gsdm=" +
           QuotedStr(gsdm);
}

// The pattern takes in the subordinates: for "1" a record of type "101" counts as well, so a
// superior type is in use as soon as one type below it is.
bool IsEmployeeTypeUsed(wages::IPayrollDatabase& db, const std::string& gsdm,
                        const std::string& lxdm) {
    return !db.Select("select lxdm from GZ_ZYXX where (lxdm like " + QuotedStr(lxdm + "%") +
                      " and  gsdm=" + QuotedStr(gsdm) + ")")
                .Rows.empty();
}

bool EmployeeTypeExists(wages::IPayrollDatabase& db, const std::string& gsdm,
                        const std::string& lxdm) {
    return !db.Select("select lxdm from GZ_ZYLX where lxdm=" + QuotedStr(lxdm) +
                      " and  gsdm=" + QuotedStr(gsdm))
                .Rows.empty();
}

void InsertEmployeeType(wages::IPayrollDatabase& db, const std::string& gsdm,
                        const std::string& lxdm, const std::string& lxmc) {
    // A new type enters as a detail, '1'. A superior that was a detail until now keeps its '1'
    // until the marks are recalculated.
    db.Execute("insert into GZ_ZYLX (gsdm, lxdm, lxmc, lxmx) values (" + QuotedStr(gsdm) + ", " +
               QuotedStr(lxdm) + ", " + QuotedStr(lxmc) + ", '1')");
}

void RenameEmployeeType(wages::IPayrollDatabase& db, const std::string& gsdm,
                        const std::string& lxdm, const std::string& lxmc) {
    db.Execute("update GZ_ZYLX set lxmc=" + QuotedStr(lxmc) + " where gsdm=" + QuotedStr(gsdm) +
               " and lxdm=" + QuotedStr(lxdm));
}

// Deletes by prefix: "1" also takes "101" and "10102". Employee records are not looked at here, so
// IsEmployeeTypeUsed has to be asked first.
void DeleteEmployeeType(wages::IPayrollDatabase& db, const std::string& gsdm,
                        const std::string& lxdm) {
    db.Execute("delete GZ_ZYLX where gsdm=" + QuotedStr(gsdm) + " and lxdm like " +
               QuotedStr(lxdm + "%"));
}

void UpdateEmployeeTypeDetailMarks(wages::IPayrollDatabase& db, const std::string& gsdm) {
    const data::DataPacket p =
        db.Select("select lxdm, lxmx from GZ_ZYLX where gsdm=" + QuotedStr(gsdm));
    std::vector<std::pair<std::string, std::string>> types;
    for (std::size_t r = 0; r < p.Rows.size(); ++r)
        types.emplace_back(wages::PacketText(p, r, "lxdm"), wages::PacketText(p, r, "lxmx"));
    std::string batch;
    for (const auto& [code, mark] : types) {
        // A type is a detail when no other code starts with its own; rfind from position 0 matches
        // at the start only. With 1, 101 and 2 stored, 1 gets '0' while 101 and 2 get '1'.
        const bool detail = std::none_of(types.begin(), types.end(), [&](const auto& other) {
            return other.first != code && other.first.rfind(code, 0) == 0;
        });
        const std::string wanted = detail ? "1" : "0";
        if (mark != wanted)
            batch += "update GZ_ZYLX set lxmx='" + wanted + "' where gsdm=" + QuotedStr(gsdm) +
                     " and lxdm=" + QuotedStr(code) + "\n";
    }
    // With the marks already right there is no statement to send, and the server is not called.
    if (!batch.empty()) db.Execute(batch);
}

}  // namespace paydesk::codes
