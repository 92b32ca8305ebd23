/*
 * Prepares the parts of the budget-subject summary: code lists and run keys as the procedure takes
 * them, the item columns to show, and the finished call text. The list and key builders work on
 * plain values, and the call builder only joins text; the item query alone touches the database.
 */
#include "paydesk/reports/budgetsubjects.h"

#include <cstdio>

#include "platform/base/strutils.h"

namespace paydesk::reports {

// The separator counts towards the length: 500 codes of 15 characters make exactly 8000 and pass,
// while 16 characters each make 8500 and are refused. An empty list gives an empty text, which
// differs from the refusal.
std::optional<std::string> CodeListParameter(const std::vector<std::string>& codes) {
    if (codes.size() > MaxListedCodes) return std::nullopt;
    std::string text;
    for (const std::string& code : codes) text += std::string(base::Trim(code)) + ";";
    if (text.size() > MaxCodeListText) return std::nullopt;
    return text;
}

// Padding keeps text order equal to run order: "200103" sorts before "200112", where an unpadded
// "20013" would sort after it.
std::string PayRunKey(const std::string& year, int run) {
    char digits[8];
    std::snprintf(digits, sizeof digits, "%02d", run);
    return year + digits;
}

std::vector<TGZFields> BudgetSummaryItems(wages::IPayrollDatabase& db, const TReportScope& s) {
    const data::DataPacket rows = db.Select(
        "select distinct Name, FieldName from GZ_Ysgzx where gsdm=" + base::QuotedStr(s.gsdm) +
        " and lbdm=" + base::QuotedStr(s.lbdm) + " and FieldType in ('I','N') and FieldName<>'ffcs'"
        " order by FieldName desc");
    std::vector<TGZFields> items;
    // Each item gets 2 decimals here, since the query does not read the defined ones.
    for (std::size_t r = 0; r < rows.Rows.size(); ++r)
        items.push_back({std::string(base::Trim(wages::PacketText(rows, r, "Name"))),
                         std::string(base::Trim(wages::PacketText(rows, r, "FieldName"))), 2});
    return items;
}

std::string BudgetSummaryCall(const TReportScope& s, int operatorID, const std::string& modes,
                              const TBudgetSummaryConditions& c, const std::string& scheme,
                              int fullLength, int level) {
    using base::QuotedStr;
    // Two switches need care: hiding zero rows sends -1, and @IsMX runs opposite to Detail, so a
    // detailed summary sends 0.
    return "exec dbo.gzsp_yskmdwhzb @GSDM=" + QuotedStr(s.gsdm) + ", @CZYID=" + std::to_string(operatorID) +
           ", @gvLBDM=" + QuotedStr(s.lbdm) + ", @QYQX='0', @CXcs1=" + QuotedStr(PayRunKey(c.Year, c.FirstRun)) +
           ", @CXcs2=" + QuotedStr(PayRunKey(c.Year, c.LastRun)) + ", @showdata=" + (c.HideZeroRows ? "-1" : "0") +
           ", @YSKMFJ=" + QuotedStr(scheme) + ", @SJQXFX=" + QuotedStr(modes) +
           ", @jbmaxlen=" + std::to_string(fullLength) + ", @YSKM=" + QuotedStr(c.Subjects) +
           ", @szdw=" + QuotedStr(c.Departments) + ", @CurFJ=" + std::to_string(level) +
           ", @IsMX=" + (c.Detail ? "0" : "1");
}

}  // namespace paydesk::reports
