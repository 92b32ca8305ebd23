/*
 * Reads the ledger's voucher types and saves the asset parameters by building SQL text for an
 * ICardDatabase. SaveAssetSetParameters first counts the rows of FA_Ztcs to choose between update
 * and insert, then hands that statement, after the supervisor's if one is given, to
 * TryInOneTransaction.
 */
#include "assetdesk/codetables/assetsetoptions.h"

#include <exception>
#include <iterator>

#include "assetdesk/codetables/transactionbatch.h"
#include "platform/base/strutils.h"

namespace assetdesk {

namespace {

using base::QuotedStr;

// The quotes are part of the result, so it goes into a statement as it is.
std::string Flag(bool on) {
    return on ? "'1'" : "'0'";
}

// A null field reads as an empty string.
std::string Text(const data::Variant& value) {
    return value.IsNull() ? std::string() : base::Trimmed(value.AsString());
}

}  // namespace

std::vector<TVoucherTypeName> LedgerVoucherTypes(ICardDatabase& db, const std::string& gsdm) {
    const TQueryRows rows =
        db.Select("select pzlxdm, pzlxjc from GL_Pzlx where gsdm=" + QuotedStr(gsdm));
    std::vector<TVoucherTypeName> types;
    for (std::size_t r = 0; r < rows.rows.size(); ++r)
        types.push_back({Text(rows.Value(r, "pzlxdm")), Text(rows.Value(r, "pzlxjc"))});
    return types;
}

bool SaveAssetSetParameters(ICardDatabase& db, const TAssetSetParameters& p,
                            const std::optional<std::string>& supervisor) {
    std::vector<std::string> batch;
    if (supervisor) batch.push_back("update GL_Ztcs set cwzg=" + QuotedStr(*supervisor));
    const std::string values[] = {QuotedStr(p.qyrq),     QuotedStr(p.gdfj),
                                  Flag(p.jspz),          Flag(p.jzqpz),
                                  std::to_string(p.scnx), QuotedStr(p.gzdzkmdm),
                                  QuotedStr(p.zjdzkmdm), QuotedStr(p.gzkmdm),
                                  QuotedStr(p.zjkmdm),   Flag(p.tzzj),
                                  Flag(p.dzbpjz),        std::to_string(p.zjlDec),
                                  Flag(p.checkSelf),     QuotedStr(p.pzlxdm),
                                  QuotedStr(p.pzlxmc),   std::to_string(p.yzjldec)};
    // Columns and values are paired by position, for the update and the insert alike: entry 4 is
    // scnx with the number p.scnx. A new parameter needs its entry at the same place in both
    // arrays.
    const char* const columns[] = {"qyrq",      "gdfj",   "jspz",   "jzqpz",  "scnx",   "gzdzkmdm",
                                   "zjdzkmdm",  "gzkmdm", "zjkmdm", "TZZJ",   "dzbpjz", "zjlDec",
                                   "CheckSelf", "pzlxdm", "pzlxmc", "yzjldec"};
    int rows = 0;
    try {
        const TQueryRows count = db.Select("select count(*) n from FA_Ztcs");
        rows = count.Value(0, "n").AsInteger();
    } catch (const std::exception&) {
        // Without the count the choice cannot be made, and nothing has been written yet.
        return false;
    }
    if (rows > 0) {
        // jtzj stands outside the arrays because only the update sets it; coming first, it also
        // lets each later column start with a comma.
        std::string sets = "jtzj=" + Flag(p.jtzj);
        for (std::size_t i = 0; i < std::size(columns); ++i)
            sets += std::string(", ") + columns[i] + "=" + values[i];
        batch.push_back("update FA_Ztcs set " + sets);
    } else {
        std::string names, list;
        for (std::size_t i = 0; i < std::size(columns); ++i) {
            names += std::string(i ? ", " : "") + columns[i];
            list += (i ? ", " : "") + values[i];
        }
        batch.push_back("insert into FA_Ztcs (" + names + ") values (" + list + ")");
    }
    return TryInOneTransaction(db, batch);
}

}  // namespace assetdesk
