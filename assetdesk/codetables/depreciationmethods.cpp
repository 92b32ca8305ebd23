/*
 * Builds the selects on a company's depreciation methods, and looks up whether a method is in use
 * and which number comes next.
 */
#include "assetdesk/codetables/depreciationmethods.h"

#include "platform/base/strutils.h"

namespace assetdesk {

std::string MethodListSelect(const std::string& gsdm) {
    return MethodRowsSelect(gsdm) + " order by zjffdm";
}

std::string MethodRowsSelect(const std::string& gsdm) {
    return "select * from FA_ZJFF where gsdm=" + base::QuotedStr(gsdm);
}

std::string MethodPrintSelect(const std::string& gsdm) {
    return "select zjffdm,zjffmc,yzjl,yzje,bz from FA_ZJFF where gsdm=" + base::QuotedStr(gsdm) +
           " order by zjffdm";
}

// One row is enough to answer. The table name goes in unquoted, so it must be a fixed identifier.
bool MethodUsedBy(ICardDatabase& db, const std::string& gsdm, const std::string& table,
                  int zjffdm) {
    return !db.Select("select top 1 zjff from " + table + " where gsdm=" + base::QuotedStr(gsdm) +
                      " and zjff=" + std::to_string(zjffdm))
                .Empty();
}

int NextMethodCode(ICardDatabase& db, const std::string& gsdm) {
    const TQueryRows rows =
        db.Select("select max(zjffdm) MaxDM from FA_ZJFF where gsdm=" + base::QuotedStr(gsdm));
    // max over no rows still returns one row, holding null, so the null test is what catches the
    // first method.
    if (rows.Empty() || rows.Value(0, "MaxDM").IsNull()) return 1;
    return rows.Value(0, "MaxDM").AsInteger() + 1;
}

}  // namespace assetdesk
