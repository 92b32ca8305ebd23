/*
 * Translates a bank's file layout between editable text rows and the tables GZ_YHDATA and GZ_YH.
 * LoadLayoutRows joins the stored columns to the category's wage items and sorts them by position;
 * CheckLayoutRows fills blanks, validates the edited rows and asks before data may be lost;
 * SaveBankLayout replaces the bank's rows in one transaction. Position and padding share the
 * column BackData, so the order of the vector is what gets saved, as a number in front of a
 * two-character padding code.
 */
#include "paydesk/bank/banklayout.h"

#include <algorithm>

#include "paydesk/wages/wagedatareader.h"
#include "platform/base/conversions.h"
#include "platform/base/exceptions.h"
#include "platform/base/gbk.h"
#include "platform/base/strutils.h"

namespace paydesk::bank {

namespace {

std::string Q(const std::string& text) { return base::QuotedStr(text); }
using base::Trimmed;

struct TPadding {
    const char* text;
    const char* code;
};
// Searched by text in PaddingCode and by code in PaddingText, so each text and each code must
// occur once. The digit stands before the plus for padding in front and after it for padding
// behind.
constexpr TPadding Paddings[] = {{"空格在前", "1+"}, {"空格在后", "+1"}, {"零在前", "0+"},
                                 {"零在后", "+0"},   {"逗号在前", "2+"}, {"逗号在后", "+2"}};

// The whole trimmed text must be a number: "12" and "-3" pass, while "", "1.5", "12a" and values
// too large for an int fail. Do not use value after a failure, since "12a" still sets it to 12.
bool ParseInt(const std::string& text, int& value) {
    const std::string t = Trimmed(text);
    if (t.empty()) return false;
    std::size_t used = 0;
    try {
        value = std::stoi(t, &used);
    } catch (const std::exception&) {
        return false;
    }
    return used == t.size();
}

// Only the name sought is trimmed, so the items must hold trimmed names, as LoadCategoryItems
// makes them. The result points into the vector and is valid only while that is unchanged.
const TLayoutItem* FindItem(const std::vector<TLayoutItem>& items, const std::string& name) {
    for (const TLayoutItem& item : items)
        if (item.name == Trimmed(name)) return &item;
    return nullptr;
}

}  // namespace

std::string TypeText(char type) {
    switch (type) {
        case 'C': return "字符型";
        case 'N': return "数值型";
        case 'D': return "日期型";
        case 'I': return "整型";
        default: return {};
    }
}

// Goes through TypeText so that the wordings stand in one place; an unknown or empty text gives 0.
char TypeLetter(const std::string& text) {
    for (char type : {'C', 'N', 'D', 'I'})
        if (TypeText(type) == Trimmed(text)) return type;
    return 0;
}

std::string PaddingCode(const std::string& text) {
    for (const TPadding& p : Paddings)
        if (Trimmed(text) == p.text) return p.code;
    // An unknown or empty text falls back to blanks in front, the same default PaddingText ends
    // with.
    return "1+";
}

std::string PaddingText(const std::string& code, const std::string& padChar) {
    for (const TPadding& p : Paddings)
        if (code == p.code) return p.text;
    // Reached when BackData holds no known code: the bank's pad character then decides. "03" with
    // the pad character "0" reads as zeros behind.
    if (padChar == "0") return "零在后";
    if (padChar == "，") return "逗号在前";
    return "空格在前";
}

namespace {

// The two-character padding code at the end of a BackData ("1+", "+0" …), empty when none: a
// code may begin with a digit, so it is told by its "+".
std::string CodeOf(const std::string& backData) {
    const std::string text = Trimmed(backData);
    // The plus may be the last character or the one before it: "031+" gives "1+" and "03+1" gives
    // "+1".
    if (text.size() >= 2 && (text.back() == '+' || text[text.size() - 2] == '+'))
        return text.substr(text.size() - 2);
    return {};
}

}  // namespace

int LayoutPosition(const std::string& backData) {
    const std::string text = Trimmed(backData);
    // The code is cut off first because it may start with a digit: "031+" must give 3, but read
    // straight through it would give 31. Text without leading digits gives 0 and so sorts first.
    const std::string digits = text.substr(0, text.size() - CodeOf(text).size());
    int position = 0;
    for (char c : digits) {
        if (c < '0' || c > '9') break;
        position = position * 10 + (c - '0');
    }
    return position;
}

std::vector<TBank> LoadBanks(wages::IPayrollDatabase& db, const std::string& gsdm) {
    data::DataPacket rows = db.Select("select yhdm, yhname from GZ_YH where gsdm=" + Q(gsdm));
    std::vector<TBank> banks;
    // yhdm is kept as stored, because it goes back into the where clauses as the key; only the
    // name is trimmed.
    for (std::size_t i = 0; i < rows.Rows.size(); ++i)
        banks.push_back({wages::PacketText(rows, i, "yhdm"), Trimmed(wages::PacketText(rows, i, "yhname"))});
    return banks;
}

std::vector<TLayoutItem> LoadCategoryItems(wages::IPayrollDatabase& db, const std::string& gsdm,
                                           const std::string& lbdm) {
    data::DataPacket rows = db.Select(
        "select name, FieldName, FieldType, FieldLen, FieldDec from GZ_Ysgzx where gsdm=" + Q(gsdm) +
        " and lbdm=" + Q(lbdm) + " order by gzdm");
    std::vector<TLayoutItem> items;
    for (std::size_t i = 0; i < rows.Rows.size(); ++i) {
        const std::string type = wages::PacketText(rows, i, "FieldType");
        const data::Variant len = wages::PacketValue(rows, i, "FieldLen");
        const data::Variant dec = wages::PacketValue(rows, i, "FieldDec");
        // An item without a type counts as 'C' and a null length or decimal count as 0.
        // CheckLayoutRows uses these figures as defaults for blank cells and as the limits below
        // which it asks.
        items.push_back({Trimmed(wages::PacketText(rows, i, "name")),
                         Trimmed(wages::PacketText(rows, i, "FieldName")), type.empty() ? 'C' : type[0],
                         len.IsNull() ? 0 : static_cast<int>(len.AsInt64()),
                         dec.IsNull() ? 0 : static_cast<int>(dec.AsInt64())});
    }
    return items;
}

TBankFileRow LoadBankFileRow(wages::IPayrollDatabase& db, const std::string& gsdm,
                             const std::string& yhdm) {
    data::DataPacket rows = db.Select("select FixWidth, bwf, fgf, xmyh, fjxx, hang from GZ_YH where gsdm=" +
                                      Q(gsdm) + " and yhdm=" + Q(yhdm));
    TBankFileRow row;
    // With no such bank the row goes back with found not set, which is how a caller tells it from
    // a bank whose settings are empty.
    if (rows.Rows.empty()) return row;
    // The pad character and the separator may be a blank: only the padding of char columns goes.
    const auto text = [&](const char* column) {
        const data::Variant v = wages::PacketValue(rows, 0, column);
        return v.IsNull() ? std::string() : v.AsString();
    };
    // A value of blanks only is a real setting and shrinks to one blank; " , " becomes "," and an
    // empty value stays empty.
    const auto blankOrTrimmed = [](const std::string& v) {
        const std::string t = Trimmed(v);
        return t.empty() && !v.empty() ? std::string(" ") : t;
    };
    row.found = true;
    row.fixWidth = Trimmed(text("FixWidth"));
    row.bwf = blankOrTrimmed(text("bwf"));
    row.fgf = blankOrTrimmed(text("fgf"));
    row.xmyh = blankOrTrimmed(text("xmyh"));
    row.fjxx = text("fjxx");
    row.hang = Trimmed(text("hang"));
    return row;
}

std::vector<TLayoutRow> LoadLayoutRows(wages::IPayrollDatabase& db, const std::string& gsdm,
                                       const std::string& lbdm, const std::string& yhdm) {
    // Needed for rows whose BackData carries no padding code; PaddingText then falls back on this
    // character.
    const std::string padChar = LoadBankFileRow(db, gsdm, yhdm).bwf;
    // GZ_YHDATA is read by company and bank, and the join to the category's items turns each
    // stored field name into the item name shown. A column whose field the category lacks does not
    // appear.
    data::DataPacket rows = db.Select(
        "select Y.name, H.DataType, H.DataLen, H.dataDec, H.foreData, H.afterData, H.BackData "
        "from GZ_Ysgzx Y, GZ_YHDATA H where H.data=Y.FieldName and H.gsdm=" + Q(gsdm) +
        " and Y.gsdm=" + Q(gsdm) + " and Y.lbdm=" + Q(lbdm) + " and H.yhdm=" + Q(yhdm));
    struct TPlaced {
        int position;
        TLayoutRow row;
    };
    std::vector<TPlaced> placed;
    for (std::size_t i = 0; i < rows.Rows.size(); ++i) {
        const std::string back = Trimmed(wages::PacketText(rows, i, "BackData"));
        const std::string type = wages::PacketText(rows, i, "DataType");
        placed.push_back({LayoutPosition(back),
                          {Trimmed(wages::PacketText(rows, i, "name")), TypeText(type.empty() ? 0 : type[0]),
                           wages::PacketValue(rows, i, "DataLen").AsString(),
                           wages::PacketValue(rows, i, "dataDec").AsString(),
                           Trimmed(wages::PacketText(rows, i, "foreData")),
                           Trimmed(wages::PacketText(rows, i, "afterData")),
                           PaddingText(CodeOf(back), padChar)}});
    }
    // The sort is stable, so rows with equal positions, such as several without a number, keep the
    // order in which the query gave them.
    std::stable_sort(placed.begin(), placed.end(),
                     [](const TPlaced& a, const TPlaced& b) { return a.position < b.position; });
    std::vector<TLayoutRow> layout;
    for (const TPlaced& p : placed) layout.push_back(p.row);
    return layout;
}

// Stops at the first bad row and returns its index with a message; an empty message means that the
// user declined to keep a short width or decimal count. Rows are normalized in place, so those
// already passed stay changed even when a later one fails.
TLayoutFailure CheckLayoutRows(std::vector<TLayoutRow>& rows, const std::vector<TLayoutItem>& items,
                               bool twoDigitYear, const std::function<bool(const std::string&)>& ask) {
    for (std::size_t r = 0; r < rows.size(); ++r) {
        TLayoutRow& row = rows[r];
        const int index = static_cast<int>(r);
        const TLayoutItem* item = FindItem(items, row.name);
        if (!item) return {index, "输入的项目名称不存在，请重新输入！"};
        row.name = item->name;
        // The type always comes from the wage item, whatever the row said before.
        row.typeText = TypeText(item->type);
        int width = 0;
        if (Trimmed(row.width).empty()) {
            row.width = std::to_string(item->length);
        } else if (ParseInt(row.width, width) &&
                   width + (item->type == 'D' && twoDigitYear ? 2 : 0) < item->length &&
                   !ask("项目：" + item->name + "对应的字段长度小于项目原有字段长度，可能造成数据丢失，是否保持定义的数据。")) {
            return {index, ""};
        }
        int decimals = 0;
        if (Trimmed(row.decimals).empty()) {
            row.decimals = std::to_string(item->decimals);
        } else if (ParseInt(row.decimals, decimals) && decimals < item->decimals &&
                   !ask("项目：" + item->name + "对应的小数位数小于项目原有小数位数，可能造成数据丢失，是否保持定义的数据。")) {
            return {index, ""};
        }
        // A cell that is no whole number is refused as an empty one would be.
        if (!ParseInt(row.width, width)) return {index, "字段长度不能为空，请输入。"};
        if (!ParseInt(row.decimals, decimals)) return {index, "小数位数不能为空，请输入。"};
        switch (item->type) {
            case 'C':
                if (width < 1) return {index, "字段长度不能小于0，请重新输入。"};
                if (decimals != 0) return {index, "字符型数值不能定义小数位数。"};
                break;
            case 'N':
                if (width < 1) return {index, "字段长度不能小于0，请重新输入。"};
                if (decimals < 0) return {index, "小数位数不能小于0。"};
                // The width must exceed the decimals: 3 with 2 decimals passes, 2 with 2 is
                // refused.
                if (decimals >= width) return {index, "字段长度不能小于等于小数位数，请重新输入。"};
                break;
            case 'D':
                if (decimals != 0) return {index, "整型或日期型不能定义小数位数。"};
                break;
            case 'I':
                if (width < 1) return {index, "字段长度不能小于0，请重新输入。"};
                if (decimals != 0) return {index, "整型或日期型不能定义小数位数。"};
                break;
            default:
                break;
        }
    }
    return {};
}

// All statements are built before any is run, so a row with an unknown item or a width that is no
// number returns its message with the database untouched.
std::string SaveBankLayout(wages::IPayrollDatabase& db, const std::string& gsdm, const TBank& bank,
                           const std::vector<TLayoutRow>& rows, const std::vector<TLayoutItem>& items,
                           const TBankFileRow& settings) {
    const std::string bankRows = " where gsdm=" + Q(gsdm) + " and yhdm=" + Q(bank.yhdm);
    // The bank's rows are deleted and inserted anew, so removed, added and reordered rows need no
    // separate handling.
    std::vector<std::string> statements = {
        "delete from GZ_YHDATA where gsdm=" + Q(gsdm) + " and (yhdm='' or data='')",
        "delete from GZ_YHDATA" + bankRows,
    };
    for (std::size_t r = 0; r < rows.size(); ++r) {
        const TLayoutRow& row = rows[r];
        const TLayoutItem* item = FindItem(items, row.name);
        if (!item) return "输入的项目名称不存在，请重新输入！";
        int width = 0;
        int decimals = 0;
        if (!ParseInt(row.width, width) || !ParseInt(row.decimals, decimals))
            return "字段长度不能为空，请输入。";
        // The item's own type steps in when the row's type text is not one of the known wordings.
        const char letter = TypeLetter(row.typeText) ? TypeLetter(row.typeText) : item->type;
        // The position is the place in the vector, padded to two digits: the third row with zeros
        // behind is stored as "03+0", which LayoutPosition reads back as 3.
        const std::string position = (r + 1 < 10 ? "0" : "") + std::to_string(r + 1);
        statements.push_back(
            "insert into GZ_YHDATA (gsdm, yhdm, yhname, data, DataType, DataLen, dataDec, foreData, "
            "afterData, BackData) values (" + Q(gsdm) + ", " + Q(bank.yhdm) + ", " +
            Q(base::GbkCut(bank.yhname, 30)) + ", " + Q(item->field) + ", " + Q(std::string(1, letter)) +
            ", " + std::to_string(width) + ", " + std::to_string(decimals) + ", " +
            Q(base::GbkCut(Trimmed(row.leading), 16)) + ", " + Q(base::GbkCut(Trimmed(row.trailing), 16)) +
            ", " + Q(position + PaddingCode(row.padding)) + ")");
    }
    // Line breaks are dropped so that the text is stored as a single line.
    std::string total;
    for (char c : settings.fjxx)
        if (c != '\r' && c != '\n') total += c;
    total = base::GbkCut(total, 100);
    // When that text is blank, hang is stored as "2" whatever the settings say.
    const std::string hang = Trimmed(total).empty() ? "2" : settings.hang;
    std::string update = "update GZ_YH set ";
    // An empty FixWidth or bwf is left out, so the stored value stays. An empty fgf or xmyh is
    // written as one blank instead, which LoadBankFileRow gives back as a blank.
    if (!settings.fixWidth.empty()) update += "FixWidth=" + Q(settings.fixWidth) + ", ";
    if (!settings.bwf.empty()) update += "bwf=" + Q(settings.bwf) + ", ";
    update += "fgf=" + Q(settings.fgf.empty() ? " " : settings.fgf) + ", xmyh=" +
              Q(settings.xmyh.empty() ? " " : settings.xmyh) + ", fjxx=" + Q(total) + ", hang=" + Q(hang) +
              bankRows;
    statements.push_back(update);
    // The deletes, inserts and the update share one transaction, because a failure after the
    // deletes would otherwise leave the bank without its layout.
    const std::string error = wages::ExecuteInTransaction(db, statements);
    return error;
}

}  // namespace paydesk::bank
