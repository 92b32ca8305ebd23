/*
 * Loads the card item definitions of FA_KPJG into plain rows and finds one by caption in a list
 * already loaded, so a search costs no query.
 */
#include "assetdesk/cards/carditems.h"

#include "platform/base/strutils.h"
#include "platform/bde/valuetext.h"

namespace assetdesk {

std::vector<TCardItemRow> ReadCardItems(const TCardContext& context, bool ofCompany) {
    TQueryRows rows = context.db.Select(
        "select name, FName, FType, FLen, FDec from FA_KPJG" +
        (ofCompany ? " where " + context.Company() : std::string()) + " order by xmdm");
    std::vector<TCardItemRow> items;
    for (std::size_t i = 0; i < rows.rows.size(); ++i) {
        TCardItemRow item;
        item.name = bde::DisplayText(rows.Value(i, "name"));
        item.fname = bde::DisplayText(rows.Value(i, "FName"));
        item.ftype = bde::DisplayText(rows.Value(i, "FType"));
        // A null length or decimals becomes 0; a fraction is cut off by the cast.
        const data::Variant& len = rows.Value(i, "FLen");
        item.flen = len.IsNull() ? 0 : static_cast<int>(len.AsFloat());
        const data::Variant& dec = rows.Value(i, "FDec");
        item.fdec = dec.IsNull() ? 0 : static_cast<int>(dec.AsFloat());
        items.push_back(item);
    }
    return items;
}

// The caption must match exactly, and the first match in list order wins. The pointer refers into
// the caller's vector, so it holds only while that vector lives unchanged.
const TCardItemRow* FindCardItem(const std::vector<TCardItemRow>& items,
                                 const std::string& caption) {
    for (const TCardItemRow& item : items)
        if (item.name == caption) return &item;
    return nullptr;
}

}  // namespace assetdesk
