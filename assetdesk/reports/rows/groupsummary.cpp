/*
 * Builds the group's three monthly summaries: by company, by company and usage state, and by
 * company and category. Each takes the month's lines from the procedure channel and walks the
 * company list, summing a company's lines into one row. Two of them then write the detail lines
 * beneath that row. The total adds company figures, never the detail rows, so an amount is not
 * counted twice. The cards count for the dialog is a separate SQL text, chosen by the report's
 * key.
 */
#include "assetdesk/reports/rows/groupsummary.h"

#include "platform/bde/sqltext.h"

namespace assetdesk {

const char* const GroupSummaryColumns[5] = {"Colgsmc", "ColTzjyz", "ColBqzj", "ColLjzj", "Coljz"};
const char* const GroupUsageStateListColumns[6] = {"Colgsmc", "ColSyzk", "ColTzjyz",
                                                   "ColBqzj", "ColLjzj", "Coljz"};
const char* const GroupCategoryDepreciationColumns[8] = {
    "Colgsmc", "ColZclb", "ColDw", "ColSl", "ColTzjyz", "ColBqzj", "ColLjzj", "Coljz"};

namespace {

// Must stay in the order WriteGroupAmounts reads: original value, month's depreciation,
// accumulated depreciation, net value. All three reports share these column names.
constexpr const char* const Amounts[4] = {"ColTzjyz", "ColBqzj", "ColLjzj", "Coljz"};
// The usage states have two levels: codes of one character and of four.
constexpr const char* UsageStateRule = "1-3";

// The column arrays differ in length, so they are passed as a pair of pointers to the first name
// and past the last.
TReportRows Columns(const char* const* begin, const char* const* end) {
    return TReportRows(std::vector<std::string>(begin, end));
}

TFigures SumOf(const TGroupLines& lines, const std::string& company) {
    TFigures f;
    for (const TGroupLine& l : lines)
        if (l.gsdm == company) f.Add(l.figures);
    return f;
}

// Tells a company without any line from one whose lines add up to zero; SumOf alone gives zero
// figures for both.
bool HasLines(const TGroupLines& lines, const std::string& company) {
    for (const TGroupLine& l : lines)
        if (l.gsdm == company) return true;
    return false;
}

void CompanyRow(TReportRows& out, const TCodeName& company, const TFigures& f) {
    const std::size_t row = out.AddRow();
    out.At(row, "Colgsmc") = company.code + company.name;
    // The month's depreciation shows from anything above 0 here, while the total row needs more
    // than 0.001.
    WriteGroupAmounts(out, row, Amounts, f, 0, false);
}

void TotalRow(TReportRows& out, const TFigures& total) {
    const std::size_t row = out.AddRow();
    out.At(row, "Colgsmc") = "总计";
    WriteGroupAmounts(out, row, Amounts, total, 0.001, false);
}

}  // namespace

std::string GroupCardsCountSql(const std::string& key, const std::string& ym,
                               const std::string& company) {
    const std::string end = bde::QuotedStr(ym + "31");
    // The join drops cards whose state name is not in their own company's table. For 202406 a card
    // written off on 20240615 counts here, since it sorts after 202406; the other query compares
    // with 20240631 and leaves it out. A null or blank zxrq means no write-off.
    if (key == "SYZK")
        return "select count(*) sl from FA_KP K, FA_SYZK Z where K.ksrq<=" + end +
               " and (K.zxrq is null or ltrim(rtrim(K.zxrq))='' or K.zxrq>=" +
               bde::QuotedStr(ym) + ")" + CodePrefixCondition("K.gsdm", company) +
               " and K.gsdm=Z.gsdm and K.zkmc=Z.zkmc";
    return "select count(*) sl from FA_KP where ksrq<=" + end +
           " and (zxrq is null or ltrim(zxrq)='' or zxrq>=" + end + ")" +
           CodePrefixCondition("gsdm", company);
}

TReportRows LoadGroupSummaryRows(IProcedureChannel& procedures, ICardDatabase& db,
                                 const std::string& company, const std::string& ym) {
    TReportRows out = Columns(std::begin(GroupSummaryColumns), std::end(GroupSummaryColumns));
    const std::vector<TCodeName> companies = LoadGroupCompanies(db, company);
    // A bare code limits the procedure to that company, matching the exact company list loaded
    // above.
    const TGroupLines lines = LoadGroupCategoryLines(procedures, ym, company.empty() ? "%" : company);
    TFigures total;
    for (const TCodeName& c : companies) {
        // Companies without lines are passed over, but one whose figures are zero keeps its row.
        // If none has lines, the total row stands alone.
        if (!HasLines(lines, c.code)) continue;
        const TFigures f = SumOf(lines, c.code);
        CompanyRow(out, c, f);
        total.Add(f);
    }
    TotalRow(out, total);
    return out;
}

TReportRows LoadGroupUsageStateListRows(IProcedureChannel& procedures, ICardDatabase& db,
                                        const std::string& company, const std::string& ym,
                                        bool oneCompany) {
    TReportRows out =
        Columns(std::begin(GroupUsageStateListColumns), std::end(GroupUsageStateListColumns));
    // For a company with those under it the procedure is asked for the whole group, and the prefix
    // list of companies below makes the selection.
    const TGroupLines lines =
        LoadGroupUsageStateLines(procedures, ym, oneCompany ? company : std::string("%"));
    if (lines.empty()) throw EReportStop("选择期间内没有数据。", false);
    auto stateRow = [&](const TGroupLine& l) {
        const std::size_t row = out.AddRow();
        out.At(row, "ColSyzk") = Spaces(2 * (CodeLevel(UsageStateRule, l.code) - 1)) + l.code + l.name;
        // A state's line shows accumulated depreciation even at zero, unlike the company line
        // above it.
        WriteGroupAmounts(out, row, Amounts, l.figures, 0, true);
    };
    TFigures total;
    if (oneCompany) {
        for (const TGroupLine& l : lines) total.Add(l.figures);
        const std::vector<TCodeName> named = LoadGroupCompanies(db, company);
        // The name falls back to empty when the company list does not know the code. The condition
        // governs the company's line alone; the states follow in any case.
        if (total.yz.Count() > 0)
            CompanyRow(out, {company, named.empty() ? std::string() : named.front().name}, total);
        for (const TGroupLine& l : lines) stateRow(l);
    } else {
        for (const TCodeName& c : LoadGroupCompanies(db, company, TMatch::Prefix)) {
            const TFigures f = SumOf(lines, c.code);
            // A company not above 0 is left out together with its states, and its figures stay out
            // of the total.
            if (f.yz.Count() <= 0) continue;
            CompanyRow(out, c, f);
            total.Add(f);
            for (const TGroupLine& l : lines)
                if (l.gsdm == c.code) stateRow(l);
        }
    }
    TotalRow(out, total);
    return out;
}

TReportRows LoadGroupCategoryDepreciationRows(IProcedureChannel& procedures, ICardDatabase& db,
                                              const std::string& company, const std::string& ym,
                                              const std::string& categoryRule) {
    TReportRows out = Columns(std::begin(GroupCategoryDepreciationColumns),
                              std::end(GroupCategoryDepreciationColumns));
    const TGroupLines lines = LoadGroupCategoryLines(procedures, ym);
    if (lines.empty()) throw EReportStop("选择期间内没有数据。", false);
    TFigures total;
    for (const TCodeName& c : LoadGroupCompanies(db, company)) {
        if (!HasLines(lines, c.code)) continue;
        const TFigures f = SumOf(lines, c.code);
        CompanyRow(out, c, f);
        total.Add(f);
        for (const TGroupLine& l : lines) {
            // Categories without a positive original value get no line, yet they are part of the
            // company's sum, so the listed categories need not add up to it.
            if (l.gsdm != c.code || l.figures.yz.Count() <= 0) continue;
            const std::size_t row = out.AddRow();
            out.At(row, "ColZclb") =
                Spaces(2 * (CodeLevel(categoryRule, l.code) - 1)) + l.code + l.name;
            // With false, accumulated depreciation of 0.001 or less leaves the cell empty.
            WriteGroupAmounts(out, row, Amounts, l.figures, 0, false);
        }
    }
    TotalRow(out, total);
    return out;
}

}  // namespace assetdesk
