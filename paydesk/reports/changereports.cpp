/*
 * Builds the procedure calls of the three change reports and interprets what surrounds them. The
 * rights modes are worked out from the operator's letters and passed into the call as a
 * three-character text; item decimals and the head count serve the display of the result. Apart
 * from two small queries, the functions work on their arguments alone.
 */
#include "paydesk/reports/changereports.h"

#include <cstdlib>

#include "platform/base/strutils.h"

namespace paydesk::reports {

namespace {

const char* ProcedureName(TChangeReport report) {
    switch (report) {
        case TChangeReport::WageChange: return "gzsp_GZYDFX";
        case TChangeReport::SummaryChange: return "GZSP_GZHZBDB";
        case TChangeReport::StaffChange: return "gzsp_RYBDQKFZB";
    }
    return "";
}

}  // namespace

// The position in the result names the kind, so the loop order must stay. Letters "02" give "001":
// department and employee are found, employee type is not. Empty letters give "111".
std::string DataRightsModes(const std::string& modeLetters) {
    std::string modes;
    for (char kind : {'0', '2', 'L'}) modes += modeLetters.find(kind) == std::string::npos ? '1' : '0';
    return modes;
}

// A missing operator row is passed on as empty letters, which yields "111".
std::string DataRightsModes(wages::IPayrollDatabase& db, int operatorID) {
    const data::DataPacket row = db.Select("select KzQx from GL_Czy where ID=" + std::to_string(operatorID));
    return DataRightsModes(row.Rows.empty() ? std::string() : wages::PacketText(row, 0, "KzQx"));
}

int ItemDecimals(wages::IPayrollDatabase& db, const TReportScope& s, const std::string& field) {
    std::string sql = "select FieldDec from GZ_YSGZX where gsdm=" + base::QuotedStr(s.gsdm) +
                      " and FieldName=" + base::QuotedStr(field);
    // Without a real category the item is looked up across the company's categories, and the first
    // row returned supplies the decimals.
    if (RealCategory(s)) sql += " and lbdm=" + base::QuotedStr(s.lbdm);
    const data::DataPacket rows = db.Select(sql);
    // A row with a null FieldDec is treated like a missing item.
    if (rows.Rows.empty() || wages::PacketValue(rows, 0, "FieldDec").IsNull()) return 2;
    return static_cast<int>(wages::PacketValue(rows, 0, "FieldDec").AsInt64());
}

std::string ChangeReportCall(TChangeReport report, const TReportScope& s, int operatorID,
                             const std::string& modes, const TChangeConditions& c) {
    using base::QuotedStr;
    std::string call = std::string("exec ") + ProcedureName(report) + " @Gsdm=" + QuotedStr(s.gsdm) +
                       ", @gvKJND=" + QuotedStr(c.Year) + ", @BJCX=" + QuotedStr(c.Run) +
                       ", @CZYID=" + QuotedStr(std::to_string(operatorID)) + ", @SJQXFX=" + QuotedStr(modes) +
                       ", @gvLBDM=" + QuotedStr(s.lbdm) + ", @gvBMDM=" + QuotedStr(c.Department);
    // The item parameter is added for the wage change procedure alone; the other two calls leave
    // out c.Field even when it is filled.
    if (report == TChangeReport::WageChange) call += ", @GZXMMC=" + QuotedStr(c.Field);
    return call;
}

bool IsChangeTotalRow(const std::string& zydm) {
    // The character 255 as the server's byte, or as the client's text reads it (U+00FF).
    return zydm == "\xFF" || zydm == "\xC3\xBF";
}

// Rows are counted, not distinct codes: "001", "002" and the total row give 2, and a code shown
// twice counts twice.
int StaffHeadcount(const std::vector<std::string>& shownCodes) {
    int people = 0;
    for (const std::string& code : shownCodes) people += IsChangeTotalRow(code) ? 0 : 1;
    return people;
}

}  // namespace paydesk::reports
