/*
 * Reads a company's categories for the card windows, either as select text for the caller to run
 * or as rows turned into plain values. Null texts become empty and null numbers 0, so callers
 * never meet a null. The functions that read rows take the columns by position, so a change to a
 * select's column list has to be matched in the reads below it.
 */
#include "assetdesk/codetables/categoryrows.h"

#include "platform/base/strutils.h"

namespace assetdesk {

using base::QuotedStr;

namespace {

std::string TrimmedText(const data::Variant& value) {
    return value.IsNull() ? std::string() : base::Trimmed(value.AsString());
}

int Whole(const data::Variant& value) {
    return value.IsNull() ? 0 : static_cast<int>(value.AsInteger());
}

}  // namespace

std::string CategoryTreeSelect(const std::string& gsdm) {
    return "select * from FA_GDLB where gsdm=" + QuotedStr(gsdm) + " order by lbdm";
}

std::string CategoryNamesSelect(const std::string& gsdm) {
    return "select lbdm, lbmc from FA_GDLB where gsdm=" + QuotedStr(gsdm) + " order by lbdm";
}

std::string CategoryNamesStylesSelect(const std::string& gsdm) {
    return "select lbdm, lbmc, kpys from FA_GDLB where gsdm=" + QuotedStr(gsdm) + " order by lbdm";
}

// Position 0 is lbdm and 1 is kpys, in the order of the select. A category without a style stays
// in the list with 0.
std::vector<TCategoryStyle> CategoryStyles(ICardDatabase& db, const std::string& gsdm) {
    const TQueryRows rows = db.Select(
        "select lbdm, kpys from FA_GDLB where gsdm=" + QuotedStr(gsdm) + " order by lbdm");
    std::vector<TCategoryStyle> styles;
    for (const auto& row : rows.rows) styles.push_back({TrimmedText(row[0]), Whole(row[1])});
    return styles;
}

// Matches the full code only; a style set on a category above is not looked up.
int CategoryStyle(ICardDatabase& db, const std::string& gsdm, const std::string& lbdm) {
    const TQueryRows rows = db.Select("select kpys from FA_GDLB where gsdm=" + QuotedStr(gsdm) +
                                      " and lbdm=" + QuotedStr(lbdm));
    return rows.Empty() ? 0 : Whole(rows.rows[0][0]);
}

// On false `defaults` is left as it was, so a caller that reuses the struct still holds the
// earlier category's values.
bool ReadCategoryDefaults(ICardDatabase& db, const std::string& gsdm, const std::string& lbdm,
                          TCategoryDefaults& defaults) {
    const TQueryRows rows = db.Select(
        "select lbmc, yjnx, cjl, jldw, zjff, jtss from FA_GDLB where gsdm=" + QuotedStr(gsdm) +
        " and lbdm=" + QuotedStr(lbdm));
    if (rows.Empty()) return false;
    // Positions 0 to 5 follow the select: lbmc, yjnx, cjl, jldw, zjff, jtss. yjnx is handed on as
    // text, while cjl and zjff become numbers.
    const std::vector<data::Variant>& row = rows.rows[0];
    defaults.lbmc = TrimmedText(row[0]);
    defaults.yjnx = TrimmedText(row[1]);
    defaults.cjl = row[2].IsNull() ? 0 : row[2].AsFloat();
    defaults.jldw = TrimmedText(row[3]);
    defaults.zjff = Whole(row[4]);
    defaults.jtss = TrimmedText(row[5]);
    return true;
}

}  // namespace assetdesk
