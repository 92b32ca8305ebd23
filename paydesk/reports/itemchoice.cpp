/*
 * Turns a company's item definitions into names to choose from, and chosen names back into items
 * with column and decimals. The names are the only link between the two calls. Both build their
 * filter from the company condition and from whether the scope holds a real category.
 */
#include "paydesk/reports/itemchoice.h"

#include <algorithm>

#include "platform/base/strutils.h"

namespace paydesk::reports {

namespace {

using base::Trimmed;

constexpr const char* Numeric = " and FieldType in ('N','I')";

}  // namespace

std::vector<std::string> AvailableWageItems(wages::IPayrollDatabase& db, const TReportScope& s,
                                            bool wholeCompany) {
    std::string sql = "select name from Gz_YsGzx where " + OwnCompany(s) + Numeric;
    // Without wholeCompany the category filter is left out only for a group set's summary
    // category; in other scopes the code is compared as it stands, even when it is not a real
    // category.
    if (wholeCompany)
        sql += " group by FieldName, Name";
    else if (!(s.jtzt && !RealCategory(s)))
        sql += " and lbdm=" + base::QuotedStr(s.lbdm);
    data::DataPacket rows = db.Select(sql);
    std::vector<std::string> names;
    for (std::size_t r = 0; r < rows.Rows.size(); ++r) names.push_back(Trimmed(wages::PacketText(rows, r, "name")));
    return names;
}

std::vector<TGZFields> ChosenWageItems(wages::IPayrollDatabase& db, const TReportScope& s,
                                       const std::vector<std::string>& names) {
    std::string list;
    for (const std::string& name : names) list += (list.empty() ? "" : ",") + base::QuotedStr(Trimmed(name));
    // An empty "in ()" is not valid SQL, so no names means no request.
    if (list.empty()) return {};
    const std::string sql =
        RealCategory(s)
            ? "select Name, FieldName, FieldDec from GZ_Ysgzx where " + OwnCompany(s) +
                  " and lbdm=" + base::QuotedStr(s.lbdm) + " and Ltrim(Rtrim(Name)) in (" + list + ")"
            : "select distinct name, FieldName, FieldDec from Gz_YsGzx where " + OwnCompany(s) + Numeric +
                  " and Ltrim(Rtrim(Name)) in (" + list + ") group by gzdm, Name, FieldName, FieldDec";
    data::DataPacket rows = db.Select(sql);
    std::vector<TGZFields> found;
    for (std::size_t r = 0; r < rows.Rows.size(); ++r)
        found.push_back({Trimmed(wages::PacketText(rows, r, "name")), Trimmed(wages::PacketText(rows, r, "FieldName")),
                         static_cast<int>(wages::PacketValue(rows, r, "FieldDec").AsInt64())});
    // The order of the chosen list.
    std::stable_sort(found.begin(), found.end(), [&names](const TGZFields& a, const TGZFields& b) {
        // The sort key is the position in names: for B,A item B gets 0 and A gets 1. A name not
        // found there gets the list's length and goes last.
        auto at = [&names](const std::string& n) { return std::find(names.begin(), names.end(), n) - names.begin(); };
        return at(a.Name) < at(b.Name);
    });
    return found;
}

}  // namespace paydesk::reports
