#pragma once

#include <functional>
#include <string>
#include <vector>

#include "paydesk/wages/payrolldatabase.h"

// A bank's file layout as it is stored: the file settings in the bank's GZ_YH row (FixWidth
// the kind, bwf the pad character, fgf the separator, xmyh the quote, fjxx the total line, hang
// its place) and one GZ_YHDATA row per output item (data the GZ_GZ column, DataType C N D I,
// DataLen the width in bytes, dataDec the decimals, foreData and afterData the texts around the
// value, BackData the position with at least two digits followed by the two-character padding
// code). Plain values in and out over wages::IPayrollDatabase, every value quoted; nothing
// here opens a window.
namespace paydesk::bank {

struct TBank {
    std::string yhdm;
    std::string yhname;
};

// A wage item of the category (GZ_Ysgzx).
struct TLayoutItem {
    std::string name;
    std::string field;  // FieldName
    char type = 'C';    // FieldType
    int length = 0;
    int decimals = 0;
};

// The file settings of a bank's GZ_YH row, as stored.
struct TBankFileRow {
    bool found = false;
    std::string fixWidth;
    std::string bwf;
    std::string fgf;
    std::string xmyh;
    std::string fjxx;
    std::string hang;
};

// One row of the layout grid: the item's name, its type text, the width and decimals cells,
// the two texts and the padding text (空格在前 …).
struct TLayoutRow {
    std::string name;
    std::string typeText;
    std::string width;
    std::string decimals;
    std::string leading;
    std::string trailing;
    std::string padding;
};

// 字符型, 数值型, 日期型, 整型 of C, N, D, I; empty for another letter; and back (0 for none).
std::string TypeText(char type);
char TypeLetter(const std::string& text);
// The stored code of a padding text ("1+" for any other text) and the text of a code; an
// empty code shows the default of the pad character: 空格在前, 零在后 for "0", 逗号在前 for "，".
std::string PaddingCode(const std::string& text);
std::string PaddingText(const std::string& code, const std::string& padChar);
// The position a BackData holds: its digits before the padding code; 0 for none.
int LayoutPosition(const std::string& backData);

std::vector<TBank> LoadBanks(wages::IPayrollDatabase& db, const std::string& gsdm);
std::vector<TLayoutItem> LoadCategoryItems(wages::IPayrollDatabase& db, const std::string& gsdm,
                                           const std::string& lbdm);
TBankFileRow LoadBankFileRow(wages::IPayrollDatabase& db, const std::string& gsdm,
                             const std::string& yhdm);
// The bank's stored rows whose column is an item of the category, in the order of their
// positions as numbers, so that a layout of a hundred items and more reloads in its order.
std::vector<TLayoutRow> LoadLayoutRows(wages::IPayrollDatabase& db, const std::string& gsdm,
                                       const std::string& lbdm, const std::string& yhdm);

// The checks of OK over the grid's rows (empty names already removed): the first failure's
// row and message, or row -1. `ask` puts the two questions on a width or decimals below the
// item's own (true: keep them). Rows take the stored name and type text, and an empty width or
// decimals the item's own.
struct TLayoutFailure {
    int row = -1;
    std::string message;
};
TLayoutFailure CheckLayoutRows(std::vector<TLayoutRow>& rows, const std::vector<TLayoutItem>& items,
                               bool twoDigitYear, const std::function<bool(const std::string&)>& ask);

// Stores the bank's layout in one transaction: its rows replaced by the grid's, in grid
// order, the positions written as before ("01" … "99", "100" …), the company's rows with an
// empty bank or column removed, and the file settings (the total line without line breaks,
// cut to 100 bytes, `hang` "2" when it is blank). Empty, or the server's message with nothing
// stored.
std::string SaveBankLayout(wages::IPayrollDatabase& db, const std::string& gsdm, const TBank& bank,
                           const std::vector<TLayoutRow>& rows, const std::vector<TLayoutItem>& items,
                           const TBankFileRow& settings);

}  // namespace paydesk::bank
