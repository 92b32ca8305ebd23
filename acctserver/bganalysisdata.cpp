/*
 * Fetches what the analysis formulas need from the database and hands it on as text. Selects run
 * through Rows, on which Column and the name lists are built, while CallProcedure binds the
 * arguments of a value procedure and picks out its result. Both pass their values through
 * ValueText, so callers see one text form whatever the column type. Nothing is caught here:
 * database errors reach the caller.
 */
#include "acctserver/bganalysisdata.h"

#include "platform/base/formatting.h"
#include "platform/base/strutils.h"

namespace acctserver {

namespace {

// NULL and the types not tested for become "", so a caller cannot tell them from an empty text.
std::string ValueText(const sqlserver::Value& value) {
    if (const auto* text = std::get_if<std::string>(&value)) return std::string(base::Trim(*text));
    if (const auto* whole = std::get_if<std::int64_t>(&value)) return std::to_string(*whole);
    if (const auto* real = std::get_if<double>(&value)) return base::FloatToStr(*real);
    return {};
}

}  // namespace

std::string TBGAnalysisData::CallProcedure(
    const std::string& procedure,
    const std::vector<common::formula::TProcedureArgument>& arguments) {
    std::vector<sqlserver::ProcArgument> params;
    // The 0.0 gives the output parameter its float type; the final true marks it as output.
    params.push_back({"@Result", sqlserver::Value(0.0), true});
    for (const auto& argument : arguments) {
        sqlserver::Value value;
        if (const auto* text = std::get_if<std::string>(&argument.Value))
            value = *text;
        else
            value = static_cast<std::int64_t>(std::get<int>(argument.Value));
        params.push_back({"@" + argument.Name, std::move(value), false});
    }
    const sqlserver::ProcedureResult result = database_.CallProcedure(procedure, params);
    // The result is found by name in any case, not by position; without it the answer is "".
    for (const auto& argument : result.arguments)
        if (argument.output && base::SameText(argument.name, "@Result"))
            return ValueText(argument.value);
    return {};
}

std::vector<std::vector<std::string>> TBGAnalysisData::Rows(const std::string& select) {
    const sqlserver::BatchResult result = database_.Execute(select);
    std::vector<std::vector<std::string>> rows;
    // Only the first result set is read; a batch without one gives no rows.
    if (const sqlserver::ResultSet* set = result.FirstResultSet())
        for (const auto& row : set->rows) {
            std::vector<std::string> texts;
            for (const auto& value : row) texts.push_back(ValueText(value));
            rows.push_back(std::move(texts));
        }
    return rows;
}

std::vector<std::string> TBGAnalysisData::Column(const std::string& select) {
    std::vector<std::string> values;
    for (auto& row : Rows(select))
        if (!row.empty()) values.push_back(std::move(row.front()));
    return values;
}

std::vector<std::string> TBGAnalysisData::ReportItemNames(const std::string& reportName) {
    return Column("SELECT XMMC FROM BGVIEW_BBXM WHERE BBMC = " + base::QuotedStr(reportName) +
                  " AND GSDM = '_' ORDER BY XMXH");
}

std::vector<std::string> TBGAnalysisData::OtherReportItemNames(const std::string& reportName) {
    std::vector<std::string> names;
    // Names are joined as report．item, with the separator that references in formulas use.
    for (const auto& row :
         Rows("SELECT BBMC, XMMC FROM BGVIEW_BBXM WHERE BBMC <> " + base::QuotedStr(reportName) +
              " AND GSDM = '_' ORDER BY BBBH, XMXH"))
        names.push_back(row.at(0) + "．" + row.at(1));
    return names;
}

std::vector<std::string> TBGAnalysisData::FixedIndicatorNames() {
    return Column("SELECT ZBXMC from BG_GDZBX  WHERE  GSDM='_'");
}

}  // namespace acctserver
