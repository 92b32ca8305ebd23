/*
 * Reads and writes departments and staff through SQL text composed here, with string values passed
 * through QuotedStr. Some functions only return a select for the caller to run, the yes-or-no
 * lookups run one and test whether it brought rows, and the writes on departments go as a batch to
 * TryInOneTransaction. A department's subtree is found by the prefix of its code, so the functions
 * on a subtree depend on lower codes beginning with the code above them.
 */
#include "assetdesk/codetables/departmentstaff.h"

#include <vector>

#include "assetdesk/codetables/transactionbatch.h"
#include "platform/base/strutils.h"

namespace assetdesk {

namespace {

using base::QuotedStr;

// The condition is joined with "and" and gets no parentheses, so one with a top-level "or" would
// reach beyond the company. The table name goes in unquoted and has to be a plain identifier.
bool Any(ICardDatabase& db, const std::string& table, const std::string& gsdm,
         const std::string& condition) {
    return !db.Select("select * from " + table + " where gsdm=" + QuotedStr(gsdm) + " and " +
                      condition)
                .Empty();
}

// Leaves out the department itself: for 01 it matches 0101 and 010203 but not 01.
std::string Below(const std::string& bmdm) {
    return "bmdm like " + QuotedStr(bmdm + "%") + " and bmdm<>" + QuotedStr(bmdm);
}

}  // namespace

std::string DepartmentListSelect(const std::string& gsdm) {
    return "select * from PUBBMXX where gsdm=" + QuotedStr(gsdm) + " order by bmdm";
}

std::string DepartmentNamesSelect(const std::string& gsdm) {
    return "select bmdm, bmmc from PUBBMXX where gsdm=" + QuotedStr(gsdm) + " order by bmdm";
}

// The outer join keeps departments without a responsible person, with fzr null. The case has no
// else, so a syzt outside '0' to '3' prints as null.
std::string DepartmentPrintSelect(const std::string& gsdm) {
    return "select rtrim(b.bmdm) bmdm, rtrim(b.bmmc) bmmc, rtrim(z.zyxm) fzr, b.tel, case b.syzt "
           "when '0' then '未使用' when '1' then '已使用' when '2' then '已冻结' when "
           "'3' then '使用且冻结' end syzt from PUBBMXX b left outer join PUBZYXX z on "
           "z.zydm=b.fzrdm and z.gsdm=b.gsdm where b.gsdm=" +
           QuotedStr(gsdm) + " order by b.bmdm";
}

// Ends inside the where clause without an order, because StaffListSelect appends a further
// condition and the order to it.
std::string StaffSelect(const std::string& gsdm) {
    return "select gsdm, zyxm, zydm, zjm, xb, bmdm, zylb, sfzh, zw, tel, email, jtzz, csny, "
           "whcd, dzrq, lzrq, syzt, glzt, bz, scgzzn, jlr_id, jl_rq, xgr_id, xg_rq, sjly from "
           "PUBZYXX where gsdm=" +
           QuotedStr(gsdm);
}

// A blank bmdm adds no condition and lists the staff of the whole company.
std::string StaffListSelect(const std::string& gsdm, const std::string& bmdm) {
    return StaffSelect(gsdm) + (bmdm.empty() ? "" : " and bmdm like " + QuotedStr(bmdm + "%")) +
           " order by zydm";
}

// A blank result does not tell a missing staff member from one whose name is blank;
// StaffCodeExists does.
std::string StaffName(ICardDatabase& db, const std::string& gsdm, const std::string& zydm) {
    const TQueryRows rows = db.Select("select zyxm from PUBZYXX where gsdm=" + QuotedStr(gsdm) +
                                      " and zydm=" + QuotedStr(zydm));
    return rows.Empty() ? std::string() : base::Trimmed(rows.Value(0, "zyxm").AsString());
}

bool StaffCodeExists(ICardDatabase& db, const std::string& gsdm, const std::string& zydm) {
    return !db.Select("select zydm from PUBZYXX where zydm=" + QuotedStr(zydm) +
                      " and gsdm=" + QuotedStr(gsdm))
                .Empty();
}

// The update has no where clause, so every row of GL_Ztcs takes the scheme. It runs by itself,
// outside TryInOneTransaction.
void SaveDepartmentScheme(ICardDatabase& db, const std::string& scheme) {
    db.Execute("update GL_Ztcs set bmBmfa=" + QuotedStr(scheme));
}

bool DepartmentCodeExists(ICardDatabase& db, const std::string& gsdm, const std::string& bmdm) {
    return Any(db, "PUBBMXX", gsdm, "bmdm=" + QuotedStr(bmdm));
}

// When a department is renamed its own code goes into exceptBmdm, so that keeping the name does
// not count as a clash.
bool DepartmentNameTaken(ICardDatabase& db, const std::string& gsdm, const std::string& bmmc,
                         const std::string& exceptBmdm) {
    return Any(db, "PUBBMXX", gsdm,
               "bmmc=" + QuotedStr(bmmc) +
                   (exceptBmdm.empty() ? "" : " and bmdm<>" + QuotedStr(exceptBmdm)));
}

bool HasSubDepartments(ICardDatabase& db, const std::string& gsdm, const std::string& bmdm) {
    return Any(db, "PUBBMXX", gsdm, Below(bmdm));
}

// Any state but '0' counts as held. A null syzt does not, since SQL's <> is not true for null.
bool SubDepartmentsHeld(ICardDatabase& db, const std::string& gsdm, const std::string& bmdm) {
    return Any(db, "PUBBMXX", gsdm, Below(bmdm) + " and syzt<>'0'");
}

// Unlike the checks built on Below, this one includes the staff of the department itself.
bool StaffOfSubtreeHeld(ICardDatabase& db, const std::string& gsdm, const std::string& bmdm) {
    return Any(db, "PUBZYXX", gsdm, "bmdm like " + QuotedStr(bmdm + "%") + " and syzt<>'0'");
}

bool DepartmentRenameTriggerPresent(ICardDatabase& db) {
    try {
        // sp_help raises an error for an object that does not exist, so the result is dropped and
        // only the absence of an exception counts. Any other std::exception also reads as no
        // trigger.
        db.Select("sp_help TG_PUBBMXX_FAKP");
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

// The state is the literal '0' whatever entry.syzt holds. The change columns start as -1 and blank
// until ChangeDepartment fills them.
bool AddDepartment(ICardDatabase& db, const std::string& gsdm, const TDepartmentEntry& entry,
                   int operatorId, const std::string& today) {
    return TryInOneTransaction(
        db, {"insert into PUBBMXX (bmdm, gsdm, bmmc, bmlb, fzrdm, tel, syzt, Jlr_ID, Jl_RQ, "
             "Xgr_ID, Xg_RQ) values (" +
             QuotedStr(entry.bmdm) + ", " + QuotedStr(gsdm) + ", " + QuotedStr(entry.bmmc) +
             ", '', " + QuotedStr(entry.fzrdm) + ", " + QuotedStr(entry.tel) + ", '0', " +
             std::to_string(operatorId) + ", " + QuotedStr(today) + ", -1, '')"});
}

// The code finds the row and is not itself changed. The name's copies go into the same batch, so
// the department and the copies change together or not at all.
bool ChangeDepartment(ICardDatabase& db, const std::string& gsdm, const TDepartmentEntry& entry,
                      int operatorId, const std::string& today, bool carryName,
                      const std::string& oldName) {
    const std::string company = QuotedStr(gsdm);
    std::vector<std::string> batch{
        "update PUBBMXX set bmmc=" + QuotedStr(entry.bmmc) + ", fzrdm=" + QuotedStr(entry.fzrdm) +
        ", tel=" + QuotedStr(entry.tel) + ", syzt=" + QuotedStr(entry.syzt) +
        ", Xgr_ID=" + std::to_string(operatorId) + ", Xg_RQ=" + QuotedStr(today) +
        " where gsdm=" + company + " and bmdm=" + QuotedStr(entry.bmdm)};
    if (carryName) {
        const std::string n = QuotedStr(entry.bmmc);
        const std::string d = QuotedStr(entry.bmdm);
        // The copies of the name in the tables of the modules the account set has.
        auto ifTable = [&batch](const std::string& table, const std::string& statement) {
            batch.push_back("if object_id(" + QuotedStr(table) + ") is not null " + statement);
        };
        ifTable("FA_KP",
                "update FA_KP set bmmc=" + n + " where gsdm=" + company + " and bmdm=" + d);
        // A card holds a second pair of code and name, sybmdm and sybm. It needs its own update
        // because the two codes on one card can differ.
        ifTable("FA_KP",
                "update FA_KP set sybm=" + n + " where gsdm=" + company + " and sybmdm=" + d);
        // The allocation has one name column for each month, bmmc01 to bmmc12, with the zero put
        // in below 10. Rows are matched by the old name and not by code, so oldName must be the
        // name as stored before the change.
        for (int month = 1; month <= 12; ++month) {
            const std::string column =
                std::string("bmmc") + (month < 10 ? "0" : "") + std::to_string(month);
            ifTable("FA_ZJFP", "update FA_ZJFP set " + column + "=" + n + " where gsdm=" + company +
                                   " and " + column + "=" + QuotedStr(oldName));
        }
        for (const char* table : {"GZ_ZYXX", "GZ_GZ"})
            ifTable(table, std::string("update ") + table + " set bmmc=" + n +
                               " where gsdm=" + company + " and bmdm=" + d);
    }
    return TryInOneTransaction(db, batch);
}

// Makes no check of its own for sub-departments or held staff. The same prefix is used on all
// three tables, so staff and account rows go with their departments in one transaction, and the
// cards are not touched.
bool DeleteDepartmentTree(ICardDatabase& db, const std::string& gsdm, const std::string& bmdm) {
    std::vector<std::string> batch;
    for (const char* table : {"PUBBMXX", "PUBZYXX", "FA_BMZJ"})
        batch.push_back(std::string("delete from ") + table + " where gsdm=" + QuotedStr(gsdm) +
                        " and bmdm like " + QuotedStr(bmdm + "%"));
    return TryInOneTransaction(db, batch);
}

}  // namespace assetdesk
