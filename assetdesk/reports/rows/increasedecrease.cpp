/*
 * Reads the changes of a month range from FA_BDD joined to the cards, once for kind 1 and once for
 * kind 2, and merges them in date order. It then spreads them under the one-character ways of
 * FA_ZJFS. A head row is reserved before its group's detail rows and filled once their subtotal is
 * known, so the row left over after the last group can take the totals.
 */
#include "assetdesk/reports/rows/increasedecrease.h"

#include <algorithm>
#include <cmath>

#include "assetdesk/reports/rows/reportroutines.h"
#include "platform/base/conversions.h"
#include "platform/base/strutils.h"
#include "platform/bde/sqltext.h"

namespace assetdesk {

const char* const IncreaseDecreaseColumns[7] = {"ColMonth", "ColDay", "ColZjfs", "ColKbph",
                                                "ColZcmc",  "ColJse", "ColZje"};

namespace {

struct TChange {
    std::string bdrq, zjfs, zjfsdm, zcmc, gddm;
    // Signed: bdhnr minus bdqnr, so a fall in value is negative.
    double amount = 0;
};

}  // namespace

// Months are compared as six-character text, "2024" and "03" giving '202403', so they need their
// leading zero. A card both started and written off in the range counts once, because the two
// tests are joined by "or".
std::string IncreaseDecreaseCountSql(const TIncreaseDecreaseQuery& q) {
    const std::string from = bde::QuotedStr(q.year + q.fromMonth);
    const std::string to = bde::QuotedStr(q.year + q.toMonth);
    return "select count(gddm) sl from FA_KP where gsdm=" + bde::QuotedStr(q.company) +
           " and ((substring(ksrq,1,6)>=" + from + " and substring(ksrq,1,6)<=" + to +
           ") or (substring(zxrq,1,6)>=" + from + " and substring(zxrq,1,6)<=" + to + "))" +
           CodePrefixCondition("bmdm", q.department) + CodePrefixCondition("lbdm", q.category);
}

TReportRows LoadIncreaseDecreaseRows(ICardDatabase& db, const TIncreaseDecreaseQuery& q) {
    TReportRows out({std::begin(IncreaseDecreaseColumns), std::end(IncreaseDecreaseColumns)});
    // Additions with the card's increase way, reductions with its decrease way.
    const std::string common =
        " From FA_BDD B,FA_KP K,FA_ZJFS Z Where B.ysh='1' and substring(B.bdrq,1,6)>=" +
        bde::QuotedStr(q.year + q.fromMonth) + " and substring(B.bdrq,1,6)<=" +
        bde::QuotedStr(q.year + q.toMonth) +
        " and B.gddm=K.gddm and K.gsdm=B.gsdm and Z.gsdm=B.gsdm and B.gsdm=" +
        bde::QuotedStr(q.company) + CodePrefixCondition("K.bmdm", q.department) +
        CodePrefixCondition("K.lbdm", q.category);
    std::vector<TChange> changes;
    for (const char* kind : {"1", "2"}) {
        const bool added = std::string(kind) == "1";
        const std::string way = added ? "K.zjfs" : "K.jsfs";
        const TQueryRows rows = db.Select(
            "select B.bdrq bdrq," + way + " zjfs,Z.zjdm zjfsdm,K.gdmc zcmc,B.gddm gddm,B.bdqnr "
            "bdqnr,B.bdhnr bdhnr" + common + " and B.bdlx='" + kind + "' and " + way + "=Z.zjfs");
        for (std::size_t r = 0; r < rows.rows.size(); ++r)
            changes.push_back({CellText(rows, r, "bdrq"), CellText(rows, r, "zjfs"), CellText(rows, r, "zjfsdm"),
                               CellText(rows, r, "zcmc"), CellText(rows, r, "gddm"),
                               base::StrToFloatDef(CellText(rows, r, "bdhnr"), 0) -
                                   base::StrToFloatDef(CellText(rows, r, "bdqnr"), 0)});
    }
    if (changes.empty()) return out;
    // Dates order correctly as text with the year first. The stable sort keeps kind 1 before kind
    // 2 on the same date.
    std::stable_sort(changes.begin(), changes.end(),
                     [](const TChange& a, const TChange& b) { return a.bdrq < b.bdrq; });
    const TQueryRows ways = db.Select("Select zjdm,zjfs From FA_ZJFS where zjdm like '_' and gsdm=" +
                                      bde::QuotedStr(q.company));

    double increases = 0, decreases = 0;
    std::size_t head = out.AddRow();
    for (std::size_t w = 0; w < ways.rows.size(); ++w) {
        const std::string code = CellText(ways, w, "zjdm"), name = CellText(ways, w, "zjfs");
        double subtotal = 0;
        bool any = false;
        for (const TChange& c : changes) {
            // A change belongs to the way whose code begins its own: way "1" takes "1" and "102".
            if (c.zjfsdm.compare(0, code.size(), code) != 0) continue;
            any = true;
            subtotal += c.amount;
            const std::size_t r = out.AddRow();
            out.At(r, "ColMonth") = c.bdrq.substr(4, 2);
            out.At(r, "ColDay") = c.bdrq.substr(6, 2);
            out.At(r, "ColKbph") = c.gddm;
            out.At(r, "ColZjfs") = "  " + c.zjfsdm + c.zjfs;
            out.At(r, "ColZcmc") = c.zcmc;
            // The sign picks the column, not the kind: a change from 5000 to 3000 puts "2000" in
            // ColJse.
            out.At(r, c.amount >= 0 ? "ColZje" : "ColJse") = AmountText(std::fabs(c.amount));
        }
        if (!any) continue;
        // A group whose changes cancel out keeps its detail rows under a blank head row and adds
        // to neither total.
        if (std::fabs(subtotal) > 0.001) {
            out.At(head, "ColZjfs") = code + name;
            if (subtotal >= 0) {
                out.At(head, "ColZje") = AmountText(subtotal);
                // The totals sum group subtotals, not single changes: a group of +500 and -200
                // adds 300 here and nothing to the decreases.
                increases += subtotal;
            } else {
                out.At(head, "ColJse") = AmountText(-subtotal);
                decreases += -subtotal;
            }
        }
        head = out.AddRow();  // the next group's head row
    }
    // After the loop, head is the row that no group used. It stays blank when both totals are at
    // most 0.001.
    if (decreases > 0.001 || increases > 0.001) {
        out.At(head, "ColZjfs") = "合计";
        out.At(head, "ColJse") = TotalText(decreases);
        out.At(head, "ColZje") = TotalText(increases);
    }
    return out;
}

}  // namespace assetdesk
