/*
 * Lists, finds, saves and deletes the departments of a company in PUBBMXX. A subtree is addressed
 * by the code as a prefix, so the tree needs no parent column. Because payroll tables carry the
 * department code, and some its name, deletes and renames reach into them within the same
 * transaction. DeleteDepartmentTree does not ask DepartmentHolders itself; a caller that wants to
 * protect used departments does so first.
 */
#include "paydesk/codestables/departments.h"

#include <cstdlib>
#include <vector>

#include "platform/base/strutils.h"

namespace paydesk::codes {

using base::QuotedStr;

std::string DepartmentListSelect(const std::string& gsdm) {
    return "Select gsdm,bmdm,bmmc,fzrdm,tel,JLR_ID,JL_RQ,XGR_ID,XG_RQ,SYZT from PUBBMXX where "
           "GSDM=" +
           QuotedStr(gsdm) + " order by bmdm";
}

// A state other than '2' or '3', null included, prints as normal. FZR is null when no staff member
// has the code in fzrdm. The head count trims the padding of bmdm before adding '%', since blanks
// inside the pattern would keep '01' from matching '0102'.
std::string DepartmentPrintListSelect(const std::string& gsdm) {
    return "select a.bmdm BMDM,a.bmmc BMMC,a.Tel TEL,SYZT=case a.Syzt when '2' then '已冻结' "
           "when '3' then '已冻结' else '正常' end,FZR=(select z.zyxm from PUBZYXX z where "
           "z.zydm=a.fzrdm and z.gsdm=a.gsdm),CC=(select count(*) from PUBZYXX p where "
           "p.gsdm=a.gsdm and p.bmdm like rtrim(a.bmdm)+'%'),a.fzrdm FZRDM from PUBBMXX a "
           "where a.gsdm=" +
           QuotedStr(gsdm) + " order by a.bmdm";
}

std::optional<TDepartment> FindDepartment(wages::IPayrollDatabase& db, const std::string& gsdm,
                                          const std::string& bmdm) {
    const data::DataPacket p =
        db.Select("Select BMDM,bmmc from PUBBMXX where BMDM=" + QuotedStr(bmdm) +
                  " and GSDM=" + QuotedStr(gsdm));
    if (p.Rows.empty()) return std::nullopt;
    return TDepartment{wages::PacketText(p, 0, "BMDM"), wages::PacketText(p, 0, "bmmc")};
}

int DepartmentHolders(wages::IPayrollDatabase& db, const std::string& gsdm,
                      const std::string& bmdm) {
    // With bmdm "01" this matches 01 itself, 0102 and 010203. An empty bmdm gives '%', which
    // matches any code of the company.
    const std::string below = " and BMDM like " + QuotedStr(bmdm + "%");
    const auto count = [&](const std::string& sql) {
        const data::DataPacket p = db.Select(sql);
        return p.Rows.empty() ? 0 : std::atoi(wages::PacketText(p, 0, "cc").c_str());
    };
    // The sum mixes two kinds of holders, so only zero or not zero has a clear meaning: three
    // payroll records and one frozen child give 4. The department itself counts too if its own
    // syzt is '1', '2' or '3'.
    return count("Select count(*) cc from GZ_ZYXX where GSDM=" + QuotedStr(gsdm) + below) +
           count("Select count(*) cc from PUBBMXX where GSDM=" + QuotedStr(gsdm) + below +
                 " and syzt in ('1','2','3')");
}

std::string DeleteDepartmentTree(wages::IPayrollDatabase& db, const std::string& gsdm,
                                 const std::string& bmdm) {
    std::vector<std::string> statements;
    // The prefix is the same as in DepartmentHolders. Pay rows in GZ_GZ are not among the tables
    // cleared.
    for (const char* table : {"PUBBMXX", "PUBZYXX", "GZ_ZYXX"})
        statements.push_back(std::string("Delete ") + table + " where BMDM like " +
                             QuotedStr(bmdm + "%") + " and GSDM=" + QuotedStr(gsdm));
    return wages::ExecuteInTransaction(db, statements);
}

std::string SaveDepartmentRow(wages::IPayrollDatabase& db, const std::string& gsdm,
                              const TDepartmentRow& row, bool isNew, bool renamed, int operatorId,
                              const std::string& today) {
    const std::string who = std::to_string(operatorId);
    const std::string company = QuotedStr(gsdm);
    std::vector<std::string> statements;
    // The code is the key of the update, so an existing department cannot get a new code here.
    if (!isNew) {
        statements.push_back("update PUBBMXX set bmmc=" + QuotedStr(row.bmmc) +
                             ",fzrdm=" + QuotedStr(row.fzrdm) + ",tel=" + QuotedStr(row.tel) +
                             ",syzt=" + QuotedStr(row.syzt) + ",XGR_ID=" + who +
                             ",XG_RQ=" + QuotedStr(today) + " where GSDM=" + company +
                             " and BMDM=" + QuotedStr(row.bmdm));
        // Both tables hold their own copy of bmmc, which would otherwise keep the old name. No run
        // is named, so the rows of past runs change as well.
        if (renamed)
            for (const char* table : {"GZ_ZYXX", "GZ_GZ"})
                statements.push_back(std::string("update ") + table +
                                     " set bmmc=" + QuotedStr(row.bmmc) + " where gsdm=" + company +
                                     " and bmdm=" + QuotedStr(row.bmdm));
    } else {
        // The operator and date go into the creation columns. The change columns start as -1 and
        // an empty text, and the first update fills them.
        statements.push_back(
            "insert into PUBBMXX (gsdm,bmdm,bmmc,fzrdm,tel,syzt,JLR_ID,JL_RQ,"
            "XGR_ID,XG_RQ) values (" +
            company + "," + QuotedStr(row.bmdm) + "," + QuotedStr(row.bmmc) + "," +
            QuotedStr(row.fzrdm) + "," + QuotedStr(row.tel) + "," + QuotedStr(row.syzt) + "," +
            who + "," + QuotedStr(today) + ",-1,'')");
    }
    return wages::ExecuteInTransaction(db, statements);
}

}  // namespace paydesk::codes
