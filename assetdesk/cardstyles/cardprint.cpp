/*
 * Prints asset cards, or one blank form, by drawing each layout row of a card style at its
 * converted screen position. The company's layout rows and lookup maps are loaded first; then the
 * card query is walked, each printed card starting a page and taking its style from its category.
 * Device and change tables follow below the card when asked for, and may run on to further pages.
 * The datasets belong to the shared data module, so the card set has to stay open through the loop
 * while the detail queries use another one.
 */
#include "assetdesk/cardstyles/cardprint.h"

#include <algorithm>
#include <map>
#include <vector>

#include "assetdesk/cards/cardtexts.h"
#include "assetdesk/cards/changekinds.h"
#include "assetdesk/session/dmclientpub.h"
#include "assetdesk/session/session.h"
#include "common/session/datamodulepubvexo.h"
#include "platform/base/strutils.h"
#include "platform/vcl/dialogs.h"
#include "platform/vcl/forms.h"

namespace assetdesk {

namespace {

// One layout row copied out of the dataset, with its position and width in screen pixels. Rows of
// different styles sit in one vector, and Ysdm tells them apart when drawing.
struct TStyleRow {
    int Ysdm = 0;
    int Xmdm = 0;
    std::string Caption;
    std::string Style;
    int Left = 0, Top = 0, Width = 0;
    std::string FontName;
    int FontSize = 0;
    vcl::TColor FontColor = 0;
};

// The alias must bring its own dot, as in "a.", because it is put straight before the column name.
std::string CompanyIs(const char* alias = "") {
    return std::string(alias) + "gsdm=" + base::QuotedStr(Session().GszCompanyCode);
}

// Loads the rows of all the company's styles at once, so that cards of different categories can be
// drawn without another layout query.
std::vector<TStyleRow> StyleRows(data::TClientDataSet& set, const char* table) {
    set.Close();
    set.SetData(set.DataRequest(
        data::Variant(std::string("select * from ") + table + " where " + CompanyIs())));
    std::vector<TStyleRow> rows;
    for (set.First(); !set.Eof(); set.Next()) {
        TStyleRow row;
        row.Ysdm = set.FieldByName("ysdm").AsInteger();
        row.Xmdm = set.FieldByName("xmdm").AsInteger();
        row.Caption = common::FieldText(set, "xmmc");
        row.Style = common::FieldText(set, "style");
        row.Left = set.FieldByName("xleft").AsInteger();
        row.Top = set.FieldByName("xtop").AsInteger();
        row.Width = set.FieldByName("xwidth").AsInteger();
        row.FontName = common::FieldText(set, "xFontName");
        row.FontSize = set.FieldByName("xFontSize").AsInteger();
        row.FontColor = set.FieldByName("xFontColor").AsInteger();
        rows.push_back(row);
    }
    set.Close();
    return rows;
}

// Two trimmed columns of every row of a query, as a map from the first to the second.
std::map<std::string, std::string> Pairs(data::TClientDataSet& set, const std::string& sql) {
    set.Close();
    set.SetData(set.DataRequest(data::Variant(sql)));
    // The columns are taken by position, so the order in the select decides which is the key. When
    // a key occurs twice, emplace keeps the first row's value.
    std::map<std::string, std::string> pairs;
    for (set.First(); !set.Eof(); set.Next())
        pairs.emplace(common::FieldText(set, set.Fields()[0]->FieldName()),
                      common::FieldText(set, set.Fields()[1]->FieldName()));
    set.Close();
    return pairs;
}

// An empty text or a card number of 0 leaves that bound out. The company test is added regardless,
// so the result is never empty and can follow an "and" directly. Card numbers 10 to 20 alone give
// "a.kpbh>=10 and a.kpbh<=20" and the company test.
std::string CardCondition(const TCardPrintRange& range) {
    std::vector<std::string> parts;
    // Codes are prefixes that match themselves only, whatever characters they hold.
    if (!range.CategoryPrefix.empty())
        parts.push_back("a.lbdm like " + base::QuotedStr(LikeLiteral(range.CategoryPrefix) + "%"));
    if (!range.DepartmentPrefix.empty())
        parts.push_back("a.bmdm like " +
                        base::QuotedStr(LikeLiteral(range.DepartmentPrefix) + "%"));
    if (!range.FromDate.empty()) parts.push_back("a.lrrq>=" + base::QuotedStr(range.FromDate));
    if (!range.ToDate.empty()) parts.push_back("a.lrrq<=" + base::QuotedStr(range.ToDate));
    if (range.FirstCard != 0) parts.push_back("a.kpbh>=" + std::to_string(range.FirstCard));
    if (range.LastCard != 0) parts.push_back("a.kpbh<=" + std::to_string(range.LastCard));
    parts.push_back(CompanyIs("a."));
    std::string condition;
    for (const std::string& part : parts) condition += (condition.empty() ? "" : " and ") + part;
    return condition;
}

// Draws the card's items and rules; gives the largest top of an item in screen pixels.
int DrawCard(common::TWPrinter& p, const std::vector<TStyleRow>& rows, int style,
             const std::map<std::string, std::string>* structure, data::TDataSet* card) {
    int largestTop = 0;
    for (const TStyleRow& row : rows) {
        if (row.Ysdm != style) continue;
        // Counted before the kind of row is known, so titles and rules push the tables below down
        // as well.
        largestTop = std::max(largestTop, row.Top);
        const int right = p.ScreenToDeviceX(row.Left + row.Width);
        if (!base::Trim(row.Caption).empty()) {
            p.Font().SetName(row.FontName);
            if (row.FontSize > 0) p.Font().SetSize(row.FontSize);
            p.Font().SetColor(row.FontColor);
            p.Font().SetStyle({});
            const int x = p.ScreenToDeviceX(row.Left), y = p.ScreenToDeviceY(row.Top);
            p.TextOut(x, y, row.Caption);
            // A title ends here with its caption; numbered items go on to a value and an
            // underline.
            if (row.Xmdm <= 0) continue;
            // A blank form passes no structure and so gets the underline without a value. On a
            // real card, a caption missing from the structure skips both.
            if (structure) {
                auto item = structure->find(row.Caption);
                if (item == structure->end()) continue;
                // The card holds the method as a code; the card query joins its name in as zjffmc,
                // which is printed instead.
                const std::string column = item->second == "zjff" ? "zjffmc" : item->second;
                const std::string value =
                    card->FindField(column) ? common::FieldText(*card, column) : "";
                p.TextOutRight(right, y, value);
            }
            p.Pen().SetStyle(vcl::psSolid);
            p.Pen().SetWidth(p.MmToDeviceY(0.15));
            // The rule runs just below the text, from 3 device units after the caption to the
            // item's right edge, under the value.
            const int line = y + p.TextHeight() + 2;
            p.MoveTo(p.TextWidth(row.Caption) + x + 3, line);
            p.LineTo(right, line);
            continue;
        }
        const int y = p.ScreenToDeviceY(row.Top);
        int from = p.ScreenToDeviceX(row.Left);
        if (row.Style == "1" || row.Style == "3") {
            p.Pen().SetStyle(row.Style == "1" ? vcl::psSolid : vcl::psDot);
            p.Pen().SetWidth(p.MmToDeviceY(0.3));
        } else if (row.Style == "2") {
            p.Pen().SetStyle(vcl::psSolid);
            p.Pen().SetWidth(p.MmToDeviceY(0.5));
            // A thick rule starts at the left edge of the print area, whatever the row's own left
            // position.
            from = 0;
        } else {
            continue;
        }
        p.MoveTo(from, y);
        p.LineTo(right, y);
    }
    return largestTop;
}

// Headers, Ends and the cells of a row go by the same index. Ends must ascend and hold an entry
// for each header, as the last one is also the table's width.
struct TTable {
    const char* Title;
    std::vector<const char*> Headers;
    std::vector<double> Ends;  // column ends in millimetres
    std::vector<std::vector<std::string>> Rows;
    int LeftAlignedFrom = -1;  // a column written left of its start (the devices' date)
};

// Draws a table from a position down, going on to new pages; gives the position below it.
int DrawTable(common::TWPrinter& p, const TTable& table, int y) {
    std::vector<int> ends;
    for (double mm : table.Ends) ends.push_back(p.MmToDeviceX(mm));
    const int width = ends.back();
    auto across = [&](int at, double mm) {
        p.Pen().SetStyle(vcl::psSolid);
        p.Pen().SetWidth(p.MmToDeviceY(mm));
        p.MoveTo(0, at);
        p.LineTo(width, at);
    };
    p.Font().SetName("楷体_GB2312");
    p.Font().SetSize(16);
    p.Font().SetColor(vcl::clBlack);
    p.Font().SetStyle({});
    p.TextOutCenter(width / 2, y, table.Title);
    // The height is measured while the title's 16-point font is still set, so this step must come
    // before the change to the 9-point font.
    y += p.MmToDeviceY(5) + p.TextHeight();
    p.Font().SetName("宋体");
    p.Font().SetSize(9);
    int top = y;
    across(y, 0.3);
    for (std::size_t c = 0; c < table.Headers.size(); ++c) {
        const int start = c == 0 ? 0 : ends[c - 1];
        p.TextOutCenter((start + ends[c]) / 2, y + p.MmToDeviceY(1), table.Headers[c]);
    }
    y += p.MmToDeviceY(1) + p.TextHeight();
    across(y, 0.15);
    // Captures top and y by reference, so each call rules the part of the table on the current
    // page. It draws the inner column lines and a thicker bottom line; the outer sides stay open.
    auto close = [&] {
        p.Pen().SetWidth(p.MmToDeviceY(0.15));
        for (std::size_t c = 0; c + 1 < ends.size(); ++c) {
            p.MoveTo(ends[c], top);
            p.LineTo(ends[c], y);
        }
        across(y, 0.3);
    };
    for (std::size_t r = 0; r < table.Rows.size(); ++r) {
        const auto& cells = table.Rows[r];
        for (std::size_t c = 0; c < cells.size() && c < ends.size(); ++c) {
            // This concerns the one column of that index, not those after it. The index must be at
            // least 1, since the text is placed from the end of the column before.
            if (static_cast<int>(c) == table.LeftAlignedFrom)
                p.TextOut(ends[c - 1] + 2, y + p.MmToDeviceY(1), cells[c]);
            else
                p.TextOutRight(ends[c] - 2, y + p.MmToDeviceY(1), cells[c]);
        }
        y += p.MmToDeviceY(1) + p.TextHeight();
        across(y, 0.15);
        // The test comes after a row is drawn, and the check for a further row avoids an empty
        // page after the last one. The table goes on at the top of the new page without its
        // headers.
        if (y >= p.PrintHeight() && r + 1 < table.Rows.size()) {
            close();
            p.NewPage();
            y = top = 0;
            across(0, 0.15);
        }
    }
    close();
    return y;
}

std::vector<std::vector<std::string>> TableRows(data::TClientDataSet& set, const std::string& sql,
                                                const std::vector<const char*>& columns) {
    set.Close();
    set.SetData(set.DataRequest(data::Variant(sql)));
    std::vector<std::vector<std::string>> rows;
    for (set.First(); !set.Eof(); set.Next()) {
        std::vector<std::string> cells;
        for (const char* column : columns) cells.push_back(common::FieldText(set, column));
        rows.push_back(cells);
    }
    set.Close();
    return rows;
}

void DrawDevicesAndChanges(common::TWPrinter& p, const TCardPrintRange& range, data::TDataSet& card,
                           int largestTop) {
    TDMClientPUB& pub = TDMClientPUB::Instance();
    const std::string gddm = common::FieldText(card, "gddm");
    const std::string key = " where gddm=" + base::QuotedStr(gddm) +
                            " and gsdm=" + base::QuotedStr(Session().GszCompanyCode);
    // The tables start 10 mm below the lowest item, but not above 10 mm past mid-page. With a
    // print height of 2000 and 10 mm as 80 units, an item at 700 gives 1080 and one at 1200 gives
    // 1280.
    int y = std::max(p.MmToDeviceY(10) + p.ScreenToDeviceY(largestTop),
                     p.MmToDeviceY(10) + p.PrintHeight() / 2);
    if (range.WithDevices) {
        TTable devices{
            "附属设备",
            {"设备名称", "设备号", "规格型号", "单位", "数量", "金额", "使用日期"},
            {36, 72, 90, 102, 114, 144, 166.7182},
            TableRows(pub.ClientDataSetPub, "select * from FA_Fssb" + key + " order by sbbh",
                      {"sbmc", "sbh", "ggxh", "dw", "sl", "zz", "syrq"}),
            6};
        // Clears a quantity or amount whose text is exactly "0", so that the cell prints blank.
        for (auto& row : devices.Rows)
            for (int c : {4, 5})
                if (row[c] == "0") row[c].clear();
        y = DrawTable(p, devices, y) + p.MmToDeviceY(5);
    }
    if (range.WithChanges) {
        TTable changes{
            "变动记录",
            {"变动编号", "变动类型", "变动前内容", "变动后内容", "变动原因", "变动日期", "录入",
             "审核"},
            {15, 40, 64, 88, 115, 132, 148, 166.7182},
            TableRows(pub.ClientDataSetPub, "select * from FA_Bdd" + key,
                      {"bddbh", "bdlx", "bdqnr", "bdhnr", "bmyy", "bdrq", "jsr", "sxr"})};
        for (auto& row : changes.Rows) {
            // The stored type is looked up by its first character and replaced by the kind's name;
            // an empty or unknown type prints blank.
            const TChangeKind* kind = row[1].empty() ? nullptr : FindChangeKind(row[1][0]);
            row[1] = kind ? kind->name : "";
        }
        DrawTable(p, changes, y);
    }
}

}  // namespace

void PrintAssetCards(common::TWPrinter& printer, const TCardPrintRange& range, bool preview) {
    const vcl::TCursor cursor = vcl::Screen->Cursor();
    vcl::Screen->SetCursor(vcl::crHourGlass);
    // Puts the cursor back on every way out, the early returns and exceptions included.
    struct TRestore {
        vcl::TCursor cursor;
        ~TRestore() { vcl::Screen->SetCursor(cursor); }
    } restore{cursor};

    TDMClientPUB& pub = TDMClientPUB::Instance();
    const bool blank = range.BlankStyle > 0;
    std::map<std::string, std::string> structure;
    if (!blank)
        structure =
            Pairs(pub.ClientDataSetTemp, "select name,FName from FA_Kpjg where " + CompanyIs());
    const std::map<std::string, std::string> styles =
        Pairs(pub.ClientDataSetGDLB, "select lbdm,kpys from FA_GDLB where " + CompanyIs());
    const std::vector<TStyleRow> rows =
        StyleRows(pub.ClientDataSetPubYs, blank && range.LabelLayout ? "FA_YSOUT" : "FA_Ys");
    printer.SetOutPut(preview ? common::opPreview : common::opPrinter);

    data::TClientDataSet& cards = pub.ClientDataSetPubKp;
    cards.Close();
    // For a blank form "select 0" supplies a single row, so the loop below runs once without
    // reading a card. Otherwise the join brings in the method's name and leaves out cards whose
    // method has no row in FA_Zjff.
    cards.SetData(cards.DataRequest(
        data::Variant(blank ? std::string("select 0")
                            : "select a.*,b.zjffmc from FA_Kp a, FA_Zjff b where a.gsdm=b.gsdm and "
                              "a.zjff=b.zjffdm and " +
                                  CardCondition(range))));
    if (cards.RecordCount() == 0) {
        cards.Close();
        vcl::MessageDlg("选择范围内没有卡片。", vcl::mtInformation, {vcl::mbOK});
        return;
    }
    if (!printer.BeginDoc()) {
        cards.Close();
        return;
    }
    printer.SetTransparentBk();
    bool first = true;
    for (cards.First(); !cards.Eof(); cards.Next()) {
        int style = range.BlankStyle;
        if (!blank) {
            auto category = styles.find(common::FieldText(cards, "lbdm"));
            // Skipping comes before the page change, so a card whose category is not in FA_GDLB
            // leaves no empty page behind.
            if (category == styles.end()) continue;
            style = std::atoi(category->second.c_str());
        }
        // BeginDoc has already opened the first page; later cards each ask for their own, wherever
        // the tables of the card before ended.
        if (!first) printer.NewPage();
        first = false;
        const int largestTop =
            DrawCard(printer, rows, style, blank ? nullptr : &structure, blank ? nullptr : &cards);
        if (!blank && (range.WithDevices || range.WithChanges))
            DrawDevicesAndChanges(printer, range, cards, largestTop);
    }
    cards.Close();
    printer.RestoreBkMode();
    printer.EndDoc();
}

}  // namespace assetdesk
