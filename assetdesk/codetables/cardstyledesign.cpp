/*
 * Supplies the card style designer with the items it can place and stores the finished layout. A
 * style has two layouts of the same columns in two tables, and a flag for labels picks the one
 * that is read or written. A label draws its items from the style's stored card layout, so the
 * card has to be saved before a label can offer them. A save replaces the whole layout, together
 * with any change to the style's name row, in one batch.
 */
#include "assetdesk/codetables/cardstyledesign.h"

#include "assetdesk/codetables/transactionbatch.h"
#include "platform/base/strutils.h"

namespace assetdesk {

namespace {

using base::QuotedStr;

std::string Text(const data::Variant& value) {
    std::string text = value.IsNull() ? std::string() : value.AsString();
    // Cuts only trailing blanks. For a text of nothing but blanks npos + 1 wraps to 0 and the
    // whole text goes.
    text.erase(text.find_last_not_of(' ') + 1);
    return text;
}

int FirstNumber(const TQueryRows& rows) {
    if (rows.Empty() || rows.rows[0].empty() || rows.rows[0][0].IsNull()) return 0;
    return rows.rows[0][0].AsInteger();
}

}  // namespace

bool LabelLayoutExists(ICardDatabase& db, const std::string& gsdm, int ysdm) {
    return FirstNumber(db.Select("select count(*) cc from FA_YSOUT where gsdm=" +
                                 QuotedStr(gsdm) + " and ysdm=" + std::to_string(ysdm))) > 0;
}

// The two selects name the item's name column differently, xmmc or name, so the reads below must
// follow the same `labels` choice. The condition xmdm>=0 keeps the lines drawn on the card out of
// a label's items.
std::vector<TPlaceableItem> PlaceableItems(ICardDatabase& db, const std::string& gsdm, int ysdm,
                                           bool labels) {
    const TQueryRows rows =
        db.Select(labels ? "select xmdm,xmmc from FA_YS where gsdm=" + QuotedStr(gsdm) +
                               " and ysdm=" + std::to_string(ysdm) + " and xmdm>=0 order by xmdm"
                         : "select xmdm,name,FType,FLen from FA_KPJG where gsdm=" +
                               QuotedStr(gsdm) + " order by xmdm");
    std::vector<TPlaceableItem> items;
    for (std::size_t r = 0; r < rows.rows.size(); ++r) {
        TPlaceableItem item;
        item.xmdm = rows.Value(r, "xmdm").AsInteger();
        item.name = Text(rows.Value(r, labels ? "xmmc" : "name"));
        // The label select returns no FType column, so it is read for cards only.
        if (!labels) item.ftype = Text(rows.Value(r, "FType"));
        items.push_back(item);
    }
    return items;
}

// The condition leaves out gsdm on purpose of the shared names: a match in another company's rows
// counts too.
bool CardStyleNameTaken(ICardDatabase& db, const std::string& ysmc) {
    return !db.Select("select ysdm from FA_YSLB where ysmc=" + QuotedStr(ysmc)).Empty();
}

// With no styles at all max() gives null, read as 0, and the first style takes 1.
int NextCardStyleNumber(ICardDatabase& db) {
    return FirstNumber(db.Select("select max(ysdm) dd from FA_YSLB")) + 1;
}

// `isNew`, `renamed` and `ysmc` count only when a card is saved; a label save leaves the name row
// alone. When both flags are set, `isNew` wins and the name is inserted.
void SaveCardStyleLayout(ICardDatabase& db, const std::string& gsdm, const TStyleSave& save,
                         const std::vector<TStylePlace>& places) {
    const std::string company = QuotedStr(gsdm);
    const std::string style = std::to_string(save.ysdm);
    const std::string table = save.labels ? "FA_YSOUT" : "FA_YS";
    std::vector<std::string> statements;
    if (!save.labels && save.isNew) {
        statements.push_back("insert into FA_YSLB (gsdm,ysdm,ysmc) values (" + company + "," +
                             style + "," + QuotedStr(save.ysmc) + ")");
        // Without this, LabelLayoutExists would report a label for a style that has just been
        // created.
        statements.push_back("delete FA_YSOUT where gsdm=" + company + " and ysdm=" + style);
    } else if (!save.labels && save.renamed) {
        statements.push_back("update FA_YSLB set ysmc=" + QuotedStr(save.ysmc) +
                             " where gsdm=" + company + " and ysdm=" + style);
    }
    // Must come before the inserts, or it would remove the rows they add. With no places given,
    // the layout ends up empty.
    statements.push_back("delete " + table + " where gsdm=" + company + " and ysdm=" + style);
    // xheight is stored as 0 for each place, as TStylePlace carries no height. The style character
    // is made a string first, so that it is joined as text.
    for (const TStylePlace& p : places)
        statements.push_back(
            "insert into " + table +
            " (gsdm,ysdm,xmdm,xmmc,style,xleft,xtop,xwidth,xheight,xFontName,xFontSize,"
            "xFontColor,xFontEffect) values (" +
            company + "," + style + "," + std::to_string(p.xmdm) + "," + QuotedStr(p.xmmc) +
            ",'" + std::string(1, p.style) + "'," + std::to_string(p.left) + "," +
            std::to_string(p.top) + "," + std::to_string(p.width) + ",0," +
            QuotedStr(p.fontName) + "," + std::to_string(p.fontSize) + "," +
            std::to_string(p.fontColor) + "," + std::to_string(p.fontEffect) + ")");
    RunInOneTransaction(db, statements);
}

}  // namespace assetdesk
