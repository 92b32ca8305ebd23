/*
 * Plays a user who filters a list: a handler is registered for the dialog, Execute() opens it and
 * runs the handler, and on OK the filter hands its condition text to OnFilter, which here applies
 * it to a client data set. The checks then read the text, the remaining records and the columns
 * still shown. A handler has to be registered before Execute(), since the dialog is worked inside
 * that call. One fixture lays out a string grid and its saved schemes, the other builds the
 * columns of a data grid; two tests need no dialog at all.
 */
#include "common/controls/thfilter.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "common/controls/alang.h"
#include "common/controls/formpfilter.h"
#include "common/controls/gridlayout.h"
#include "common/controls/langmessage.h"
#include "common/controls/lggexchanger.h"
#include "common/controls/thdbgrid.h"
#include "common/controls/thstringgrid.h"
#include "platform/base/exceptions.h"
#include "platform/base/gbk.h"
#include "platform/base/inifile.h"
#include "platform/data/clientdataset.h"
#include "testsupport/tempfolder.h"
#include "testsupport/vcl/scripteddialogs.h"

using namespace common;

namespace {

// The name is the data set's field and the caption is what the user sees. Both are needed, because
// condition rows name their column by caption while the text uses the field.
struct ColumnSpec {
    const char* name;
    const char* caption;
    TTHDataTypePro type;
};

void AddColumns(TGridCols& cols, const std::vector<ColumnSpec>& specs) {
    for (const ColumnSpec& s : specs) {
        TGridCol* col = cols.Add();
        col->SetColName(s.name);
        col->SetCaption(s.caption);
        col->SetDataTypePro(s.type);
    }
}

// The order matters to the index checks (名称 is 1, yz is 2), and the types cover the ways a value
// is written: quoted text, number, date and voucher number.
const std::vector<ColumnSpec> AssetColumns = {
    {"gddm", "资产编码", dpString}, {"mc", "名称", dpString}, {"yz", "原值", dpCurrency},
    {"sl", "数量", dpDecimal},      {"rq", "日期", dpDate1},  {"pzh", "凭证号", dpDateA}};

// Values are written by column type. Numbers go unquoted in short form (2e3 is 2000, abc is 0). A
// voucher number is filled up to ten places in the middle, with 记 counting as two: 记 and 00 make
// four, then four blanks, then 12.
TEST(FilterText, EachKindOfRowGivesItsCondition) {
    TTHFilter filter(nullptr);
    AddColumns(filter.GridCols(), AssetColumns);
    struct Case {
        const char* what;
        // A row lists caption, lower bound, upper bound, fuzzy flag and joiner. The flag is on
        // when it holds 是; two blanks or an empty text mean off.
        std::vector<TFilterCondition> rows;
        const char* text;
    };
    const std::string yes = "是";
    // A row's joiner stands between it and the next row that has a bound. With 资产编码 empty its OR
    // is lost; 名称 gives (mc>='x'), and its own OR is dropped because 原值 holds just a blank. Bounds
    // are trimmed first, so " 01 " becomes '01' and " " counts as empty.
    const Case cases[] = {
        {"bounds", {{"资产编码", "01", "05", "  "}}, "(gddm>='01') and (gddm<='05')"},
        {"equal bounds", {{"资产编码", "01", "01", "  "}}, "(gddm='01')"},
        {"fuzzy", {{"名称", "电脑", "电脑", yes}}, "(mc like '%电脑%')"},
        {"fuzzy only with equal bounds", {{"名称", "a", "b", yes}}, "(mc>='a') and (mc<='b')"},
        {"lower bound alone", {{"资产编码", " 01 ", "", "  "}}, "(gddm>='01')"},
        {"upper bound alone", {{"资产编码", "", "05", "  "}}, "(gddm<='05')"},
        {"AND and a number",
         {{"资产编码", "01", "05", "  ", "AND"}, {"原值", "1000", "", "  ", "AND"}},
         "(gddm>='01') and (gddm<='05') AND (yz>=1000)"},
        {"OR",
         {{"资产编码", "01", "01", "", "OR"}, {"名称", "x", "x", ""}},
         "(gddm='01') OR (mc='x')"},
        {"another joiner is AND",
         {{"资产编码", "01", "01", "", "XOR"}, {"名称", "x", "x", ""}},
         "(gddm='01') AND (mc='x')"},
        {"a quote in a value is doubled",
         {{"名称", "O'Brien", "O'Brien", "  "}},
         "(mc='O''Brien')"},
        {"a quote in a fuzzy value",
         {{"名称", "x' or '1'='1", "x' or '1'='1", yes}},
         "(mc like '%x'' or ''1''=''1%')"},
        {"a date loses its dashes",
         {{"日期", "2001-01-01", "2001-12-31", ""}},
         "(rq>='20010101') and (rq<='20011231')"},
        {"a voucher number in ten places", {{"凭证号", "记0012", "", ""}}, "(pzh>='记00    12')"},
        {"numbers in their shortest form",
         {{"数量", "1000.50", "2e3", ""}},
         "(sl>=1000.5) and (sl<=2000)"},
        {"a number column is never fuzzy", {{"原值", "12", "12", yes}}, "(yz=12)"},
        {"no number is 0", {{"原值", "abc", "", ""}}, "(yz>=0)"},
        {"an empty row adds nothing, not even its joiner",
         {{"资产编码", "", "", "  ", "OR"}, {"名称", "x", "", "", "OR"}, {"原值", " ", "", ""}},
         "(mc>='x')"},
        {"all rows empty", {{"资产编码", "", "", "  "}, {"名称", "", "", "  "}}, ""},
        {"an item without a column names the field", {{"zt", "1", "1", ""}}, "(zt='1')"},
    };
    for (const Case& c : cases) EXPECT_EQ(filter.ConditionText(c.rows), c.text) << c.what;

    // Under these rules equal bounds stay a range of two comparisons; under the default rules the
    // same row shrinks to (gddm='01').
    filter.SetRules(frPayDesk);
    EXPECT_EQ(filter.ConditionText({{"资产编码", "01", "01", "  "}}),
              "(gddm>='01') and (gddm<='01')");
}

TEST(FilterText, ColumnsAreFoundByCaptionExactlyAndByNameIgnoringCase) {
    TTHFilter filter(nullptr);
    AddColumns(filter.GridCols(), AssetColumns);
    // The flag picks the list to search: true means GridCols, false the grid items, which are
    // still empty because no dialog has run, hence -1 for a caption that does exist.
    EXPECT_EQ(filter.IndexOfCaption("名称", true), 1);
    EXPECT_EQ(filter.IndexOfCaption("名", true), -1);
    EXPECT_EQ(filter.IndexOfCaption("名称", false), -1);
    EXPECT_EQ(filter.IndexOfColName("YZ"), 2);
    EXPECT_EQ(filter.IndexOfColName("none"), -1);
}

// A list form: a string grid of assets over a client data set, and its filter.
class AssetList : public testsupport::TempFolderTest {
protected:
    AssetList() {
        GblAutoSaveGridFormat = false;
        form.reset(new vcl::TForm(nullptr));
        form->SetName("FormGdzcList");
        form->SetBounds(0, 0, 600, 300);
        grid = new TTHStringGrid(form.get());
        grid->SetName("Grid");
        grid->SetParent(form.get());
        grid->SetBounds(0, 0, 580, 280);
        grid->SetColCount(4);
        const ColumnSpec columns[] = {{"xh", "序号", dpString},
                                      {"gddm", "资产编码", dpString},
                                      {"mc", "名称", dpString},
                                      {"yz", "原值", dpCurrency}};
        for (int i = 0; i < 4; ++i) {
            TGridCol* col = grid->GridCols().Items(i);
            col->SetColName(columns[i].name);
            col->SetCaption(columns[i].caption);
            col->SetDataTypePro(columns[i].type);
            col->SetWidth(80);
            grid->SetColWidths(i, 80);
        }
        // Without a name this column has no partner among the filter's columns, so the dialog does
        // not list it and 序号 stays shown in the checks below.
        grid->GridCols().Items(0)->SetColName("");
        filter = new TTHFilter(form.get());
        filter->SetName("Filter1");
        AddColumns(
            filter->GridCols(),
            {{"gddm", "资产编码", dpString}, {"mc", "名称", dpString}, {"yz", "原值", dpCurrency}});
        filter->StringGrid = grid;

        assets.FieldDefs().Add("gddm", data::ftString, 10);
        assets.FieldDefs().Add("mc", data::ftString, 20);
        assets.FieldDefs().Add("yz", data::ftCurrency);
        assets.CreateDataSet();
        // The records are picked to pull conditions apart: 电脑 and 电脑桌 share a text but lie far
        // apart in value, and one name carries a quote.
        for (auto [code, name, value] :
             std::vector<std::tuple<const char*, const char*, int>>{{"0101", "电脑", 8000},
                                                                    {"0102", "打印机", 2000},
                                                                    {"0201", "O'Brien 车", 90000},
                                                                    {"0301", "电脑桌", 500}}) {
            assets.Append();
            assets.FieldByName("gddm").SetAsString(code);
            assets.FieldByName("mc").SetAsString(name);
            assets.FieldByName("yz").SetAsString(std::to_string(value));
            assets.Post();
        }
        // The text is noted before the data set sees it, so a condition that raises still counts
        // as delivered. Filtering is off while the text changes, and switching it on applies the
        // new one.
        filter->OnFilter = [this](vcl::TObject*, const std::string& text) {
            delivered.push_back(text);
            assets.SetFiltered(false);
            assets.SetFilter(text);
            assets.SetFiltered(true);
        };
        form->Show();
    }
    ~AssetList() override {
        // Members are destroyed in reverse order, which would free the data set before the form.
        // Resetting the form here takes the grid and the filter away first, with the format switch
        // still off.
        form.reset();
        GblAutoSaveGridFormat = true;
    }
    std::vector<std::string> Codes() {
        std::vector<std::string> codes;
        for (assets.First(); !assets.Eof(); assets.Next())
            codes.push_back(assets.FieldByName("gddm").AsString());
        return codes;
    }
    std::vector<std::string> ShownCaptions() {
        std::vector<std::string> captions;
        // A column hidden by the filter stays in the grid with a width of -1, so the width tells
        // what is shown.
        for (int i = 0; i < grid->ColCount(); ++i)
            if (grid->GridCols().Items(i)->Width() > 0)
                captions.push_back(grid->GridCols().Items(i)->Caption());
        return captions;
    }
    // Types a bound into the condition grid through its editor.
    static void TypeBound(TFormPFilter& d, int col, int row, const std::string& text) {
        TTHStringGrid& g = *d.THStringGridFilter;
        g.SetFocus();
        g.SetCol(col);
        g.SetRow(row);
        g.SimulateKeyDown(vcl::VK_F2);
        ASSERT_NE(g.InplaceEditor(), nullptr);
        g.InplaceEditor()->SetText("");
        g.InplaceEditor()->SimulateTyping(text);
        // Closing the editor stores the text in the cell. It also lets the dialog react: a lower
        // bound typed alone is copied to the upper bound.
        g.HideEditor();
    }
    static int RowOf(TFormPFilter& d, const std::string& caption) {
        // Row 0 holds the headings, so the search starts at 1; -1 means the dialog offers no such
        // column.
        for (int r = 1; r < d.THStringGridFilter->RowCount(); ++r)
            if (d.THStringGridFilter->Cells(TFormPFilter::ColItem, r) == caption) return r;
        return -1;
    }
    static int IndexIn(vcl::TListBox& list, const std::string& caption) {
        for (int i = 0; i < list.Items().Count(); ++i)
            if (list.Items()[i] == caption) return i;
        return -1;
    }

    testsupport::ScriptedDialogs dialogs;
    std::unique_ptr<vcl::TForm> form;
    TTHStringGrid* grid;
    TTHFilter* filter;
    data::TClientDataSet assets;
    std::vector<std::string> delivered;
};

TEST_F(AssetList, TheDialogFilledThroughItsControlsFiltersTheDataSetAndLaysOutTheGrid) {
    dialogs.OnModal("FormPFilter", [&](vcl::TCustomForm& f) {
        auto& d = static_cast<TFormPFilter&>(f);
        EXPECT_EQ(d.Caption(), "筛选");
        // One heading row plus the three filter columns.
        EXPECT_EQ(d.THStringGridFilter->RowCount(), 4);
        EXPECT_EQ(d.THStringGridFilter->Cells(TFormPFilter::ColAO, 1), "AND");
        // A lower bound alone fills the upper bound: an equality, made fuzzy by a double
        // click on its flag.
        int name = RowOf(d, "名称");
        TypeBound(d, TFormPFilter::ColLowArea, name, "电脑");
        EXPECT_EQ(d.THStringGridFilter->Cells(TFormPFilter::ColUpArea, name), "电脑");
        d.THStringGridFilter->SetCol(TFormPFilter::ColIsLike);
        d.THStringGridFilter->SetRow(name);
        d.THStringGridFilter->SimulateDblClick();
        EXPECT_EQ(d.THStringGridFilter->Cells(TFormPFilter::ColIsLike, name), "是");
        // Typing 600 also sets the upper bound to 600, which would mean equality; emptying that
        // cell turns the row into yz>=600.
        TypeBound(d, TFormPFilter::ColLowArea, RowOf(d, "原值"), "600");
        d.THStringGridFilter->SetCells(TFormPFilter::ColUpArea, RowOf(d, "原值"), "");
        // The name column goes to the hidden list.
        d.ListBoxSelected->ClearSelection();
        d.ListBoxSelected->SetSelected(IndexIn(*d.ListBoxSelected, "资产编码"), true);
        d.SpeedButtonUnSelectOne->Click();
        EXPECT_EQ(d.ListBoxNoSelected->Items().ToVector(), (std::vector<std::string>{"资产编码"}));
        d.BitBtnOK->Click();
    });
    filter->Execute();
    // Both 电脑 and 电脑桌 match the name, but 电脑桌 has a value of 500 and fails the second condition,
    // so 0101 remains.
    EXPECT_EQ(filter->FilterText(), "(mc like '%电脑%') AND (yz>=600)");
    EXPECT_EQ(delivered, (std::vector<std::string>{filter->FilterText()}));
    EXPECT_EQ(Codes(), (std::vector<std::string>{"0101"}));
    EXPECT_EQ(ShownCaptions(), (std::vector<std::string>{"序号", "名称", "原值"}));

    // Reopened, the dialog shows the last OK's bounds and flags, the joiners back to AND.
    dialogs.OnModal("FormPFilter", [&](vcl::TCustomForm& f) {
        auto& d = static_cast<TFormPFilter&>(f);
        int name = RowOf(d, "名称");
        EXPECT_EQ(d.THStringGridFilter->Cells(TFormPFilter::ColLowArea, name), "电脑");
        EXPECT_EQ(d.THStringGridFilter->Cells(TFormPFilter::ColIsLike, name), "是");
        EXPECT_EQ(d.ListBoxNoSelected->Items().ToVector(), (std::vector<std::string>{"资产编码"}));
        // The conditions are cleared before Cancel so that a change reaching the stored rows would
        // show below, where row 1 is 名称, the second filter column.
        d.NClear->Click();
        d.BitBtnCancel->Click();
    });
    filter->Execute();
    EXPECT_EQ(filter->ConditionRows()[1].LowArea, "电脑");  // Cancel kept the last OK
    EXPECT_EQ(delivered.size(), 1u);
}

TEST_F(AssetList, AQuoteInAValueFindsItsRow) {
    dialogs.OnModal("FormPFilter", [&](vcl::TCustomForm& f) {
        auto& d = static_cast<TFormPFilter&>(f);
        // The lower bound alone becomes an equality. The quote is doubled in the text and the data
        // set reads the pair as one quote again, which is why record 0201 is found.
        TypeBound(d, TFormPFilter::ColLowArea, RowOf(d, "名称"), "O'Brien 车");
        d.BitBtnOK->Click();
    });
    filter->Execute();
    EXPECT_EQ(filter->FilterText(), "(mc='O''Brien 车')");
    EXPECT_EQ(Codes(), (std::vector<std::string>{"0201"}));
    EXPECT_TRUE(dialogs.Messages().empty());
}

TEST_F(AssetList, AConditionTheDataSetCannotReadIsReported) {
    // The column exists for the filter but not in the data set, so the dialog builds an ordinary
    // condition and the failure comes when OnFilter applies it. Execute() reports the exception as
    // an error message and does not let it escape.
    AddColumns(filter->GridCols(), {{"no such field", "状态", dpString}});
    dialogs.OnModal("FormPFilter", [&](vcl::TCustomForm& f) {
        auto& d = static_cast<TFormPFilter&>(f);
        TypeBound(d, TFormPFilter::ColLowArea, RowOf(d, "状态"), "1");
        d.BitBtnOK->Click();
    });
    filter->Execute();
    ASSERT_EQ(dialogs.Messages().size(), 1u);
    EXPECT_EQ(dialogs.Messages()[0].Kind, vcl::mtError);
    EXPECT_EQ(delivered.size(), 1u);
}

TEST_F(AssetList, OkWithoutAShownColumnKeepsTheDialogOpen) {
    dialogs.OnModal("FormPFilter", [&](vcl::TCustomForm& f) {
        auto& d = static_cast<TFormPFilter&>(f);
        d.SpeedButtonUnSelectAll->Click();
        EXPECT_FALSE(d.SpeedButtonUnSelectAll->Enabled());
        // Refused, because no column is left to show: the modal result stays mrNone, and the hint
        // panel keeps OK disabled until it is hidden. The later OK succeeds because the columns
        // were brought back first.
        d.BitBtnOK->Click();
        EXPECT_EQ(d.ModalResult(), vcl::mrNone);
        EXPECT_TRUE(d.PanelHint->Visible());
        EXPECT_FALSE(d.BitBtnOK->Enabled());
        testsupport::TempFolder shots;  // removed with its picture when the test ends
        vcl::GrabToPng(d, shots.Path() + "/controls_formpfilter_hint.png");
        d.ButtonHide->Click();
        EXPECT_TRUE(d.BitBtnOK->Enabled());
        d.SpeedButtonSelectAll->Click();
        d.BitBtnOK->Click();
    });
    filter->Execute();
    EXPECT_EQ(delivered, (std::vector<std::string>{""}));  // no condition, still delivered
}

TEST_F(AssetList, SchemesAreSavedLoadedAndDeleted) {
    dialogs.OnModal("FormPFilter", [&](vcl::TCustomForm& f) {
        auto& d = static_cast<TFormPFilter&>(f);
        d.ListBoxSelected->ClearSelection();
        d.ListBoxSelected->SetSelected(IndexIn(*d.ListBoxSelected, "资产编码"), true);
        d.SpeedButtonUnSelectOne->Click();
        d.MoveSelectedEntry(1, 0);  // 原值 before 名称
        // The name in the box and the tick together make OK store the layout as a scheme.
        d.ComboBoxGSM->SetText("简表");
        d.CheckBoxSave->SetChecked(true);
        d.BitBtnOK->Click();
    });
    filter->Execute();
    EXPECT_EQ(ShownCaptions(), (std::vector<std::string>{"序号", "原值", "名称"}));
    // The section FormGdzcList_ lists the scheme names, with a semicolon after the name; a
    // scheme's own section has its name appended. An item reads caption, shown flag, width, and
    // the shown columns come first in their chosen order.
    base::TIniFile file(filter->SchemeFileName());
    EXPECT_EQ(file.ReadString("FormGdzcList_", "GSMC", ""), "简表;");
    EXPECT_EQ(file.ReadString("FormGdzcList_简表", "ItemCount", ""), "3");
    EXPECT_EQ(file.ReadString("FormGdzcList_简表", "Item0", ""), "原值,1,80");
    EXPECT_EQ(file.ReadString("FormGdzcList_简表", "Item1", ""), "名称,1,80");
    // Saved after the grid was laid out: the hidden column with its width -1.
    EXPECT_EQ(file.ReadString("FormGdzcList_简表", "Item2", ""), "资产编码,0,-1");

    // Another scheme, written by hand: the code column alone, 120 wide.
    file.WriteString("FormGdzcList_", "GSMC", "简表;编码");
    // This scheme strains the reader: the name list lacks its last semicolon, 名称 is missing from
    // the items, and the width x is no number, for which 50 is taken.
    file.WriteString("FormGdzcList_编码", "ItemCount", "2");
    file.WriteString("FormGdzcList_编码", "Item0", "资产编码,1,120");
    file.WriteString("FormGdzcList_编码", "Item1", "原值,0,x");
    dialogs.OnModal("FormPFilter", [&](vcl::TCustomForm& f) {
        auto& d = static_cast<TFormPFilter&>(f);
        EXPECT_EQ(d.ComboBoxGSM->Items().ToVector(), (std::vector<std::string>{"简表", "编码"}));
        d.ComboBoxGSM->SetFocus();
        d.ComboBoxGSM->SimulateSelect(1);
        EXPECT_EQ(d.ListBoxSelected->Items().ToVector(), (std::vector<std::string>{"资产编码"}));
        // 名称 was not in the scheme: added as hidden.
        EXPECT_EQ(d.ListBoxNoSelected->Items().ToVector(),
                  (std::vector<std::string>{"原值", "名称"}));
        EXPECT_EQ(filter->GridItems().Items(filter->IndexOfCaption("原值", false))->Width(), 50);
        d.BitBtnOK->Click();
    });
    filter->Execute();
    EXPECT_EQ(ShownCaptions(), (std::vector<std::string>{"序号", "资产编码"}));
    EXPECT_EQ(grid->ColWidths(grid->ColumnIndexByName("gddm")), 120);

    dialogs.OnModal("FormPFilter", [&](vcl::TCustomForm& f) {
        auto& d = static_cast<TFormPFilter&>(f);
        d.ComboBoxGSM->SetText("简表");
        // Ctrl+Delete removes the scheme whose name stands in the box, and does so at once: the
        // Cancel that follows does not bring back its list entry or its section.
        d.ComboBoxGSM->SimulateKeyDown(vcl::VK_DELETE, {vcl::ssCtrl});
        EXPECT_EQ(d.ComboBoxGSM->Items().ToVector(), (std::vector<std::string>{"编码"}));
        EXPECT_FALSE(filter->LoadStringGridScheme("简表"));
        EXPECT_FALSE(filter->LoadStringGridScheme(" "));
        d.BitBtnCancel->Click();
    });
    filter->Execute();
    EXPECT_EQ(file.ReadString("FormGdzcList_", "GSMC", ""), "编码;");
    EXPECT_FALSE(file.SectionExists("FormGdzcList_简表"));
}

TEST_F(AssetList, ASchemeNameThatNoLongerFitsTheListIsNotSaved) {
    base::TIniFile file(filter->SchemeFileName());
    std::string list;
    // In GBK 格式 takes four bytes, the number three and the semicolon one, so 25 names make 200.
    for (int i = 0; i < 25; ++i) list += "格式" + std::to_string(100 + i) + ";";  // 8 bytes each
    file.WriteString("FormGdzcList_", "GSMC", list);
    dialogs.OnModal("FormPFilter", [&](vcl::TCustomForm&) {
        EXPECT_TRUE(filter->SaveStringGridScheme("短"));  // 200 + 3 bytes
        // The name has 27 characters of two bytes; with its semicolon it would take the list from
        // 203 to 258 bytes. The save is refused as a whole, so no section is left behind without a
        // list entry.
        EXPECT_FALSE(
            filter->SaveStringGridScheme("很长的格式名称一二三四五六七八九十甲乙丙丁戊己庚辛壬癸"));
        EXPECT_TRUE(filter->SaveStringGridScheme("短"));  // listed: the list stays
    });
    filter->Execute();
    EXPECT_EQ(file.ReadString("FormGdzcList_", "GSMC", ""), list + "短;");
    EXPECT_FALSE(
        file.SectionExists("FormGdzcList_很长的格式名称一二三四五六七八九十甲乙丙丁戊己庚辛壬癸"));
}

TEST_F(AssetList, SchemesWithLyingCountsAndOddItemsLoadWhatTheyHold) {
    base::TIniFile file(filter->SchemeFileName());
    file.WriteString("FormGdzcList_", "GSMC", "多;少;坏;逗号;全隐");
    // The count is an upper limit, not a promise: 多 claims two billion and loads the two items it
    // has, across the gap from Item0 to Item3, while 少 claims one and its Item1 is ignored.
    file.WriteString("FormGdzcList_多", "ItemCount", "2000000000");
    file.WriteString("FormGdzcList_多", "Item0", "名称,1,70");
    file.WriteString("FormGdzcList_多", "Item3", "原值,1,90");
    file.WriteString("FormGdzcList_少", "ItemCount", "1");
    file.WriteString("FormGdzcList_少", "Item0", "原值,1,90");
    file.WriteString("FormGdzcList_少", "Item1", "名称,1,70");
    file.WriteString("FormGdzcList_坏", "ItemCount", "abc");
    file.WriteString("FormGdzcList_逗号", "ItemCount", "1");
    file.WriteString("FormGdzcList_逗号", "Item0", "名,称,1,70");
    // A negative count loads no items, yet the scheme counts as found; 没有 is not in the list and
    // gives false.
    file.WriteString("FormGdzcList_全隐", "ItemCount", "-5");
    dialogs.OnModal("FormPFilter", [&](vcl::TCustomForm& f) {
        auto& d = static_cast<TFormPFilter&>(f);
        auto shown = [&] { return d.ListBoxSelected->Items().ToVector(); };
        EXPECT_TRUE(filter->LoadStringGridScheme("多"));
        EXPECT_EQ(shown(), (std::vector<std::string>{"名称", "原值"}));
        EXPECT_TRUE(filter->LoadStringGridScheme("少"));
        EXPECT_EQ(shown(), (std::vector<std::string>{"原值"}));
        EXPECT_THROW(filter->LoadStringGridScheme("坏"), base::EConvertError);
        // Chosen in the box, the bad count is reported as an error of the input.
        d.ComboBoxGSM->SetFocus();
        d.ComboBoxGSM->SimulateSelect(2);
        EXPECT_EQ(dialogs.Messages().size(), 1u);
        // "名" is no caption: dropped, and every column comes back hidden.
        EXPECT_TRUE(filter->LoadStringGridScheme("逗号"));
        EXPECT_TRUE(shown().empty());
        EXPECT_EQ(d.ListBoxNoSelected->Items().Count(), 3);
        EXPECT_TRUE(filter->LoadStringGridScheme("全隐"));
        EXPECT_FALSE(filter->LoadStringGridScheme("没有"));
        d.BitBtnCancel->Click();
    });
    filter->Execute();
}

TEST_F(AssetList, RecordFilterModeDecidesEachRecord) {
    // In this mode the filter judges the records one by one and builds no text for the data set,
    // so the handler below just switches filtering off and on to have them judged again.
    filter->SetUseOnFilterRecord(true);
    filter->SetDatasetFilter(&assets);
    filter->OnFilter = [this](vcl::TObject*, const std::string& text) {
        delivered.push_back(text);
        assets.SetFiltered(false);
        assets.SetFiltered(true);
    };
    dialogs.OnModal("FormPFilter", [&](vcl::TCustomForm& f) {
        auto& d = static_cast<TFormPFilter&>(f);
        // Typing 0102 copies it to the upper bound, which is then overwritten with 0301. That
        // range drops 0101, and the amount from 1000 drops 0301 with its 500, so 0102 and 0201
        // pass.
        TypeBound(d, TFormPFilter::ColLowArea, RowOf(d, "资产编码"), "0102");
        d.THStringGridFilter->SetCells(TFormPFilter::ColUpArea, RowOf(d, "资产编码"), "0301");
        TypeBound(d, TFormPFilter::ColLowArea, RowOf(d, "原值"), "1000");
        d.THStringGridFilter->SetCells(TFormPFilter::ColUpArea, RowOf(d, "原值"), "");
        d.BitBtnOK->Click();
    });
    filter->Execute();
    EXPECT_EQ(delivered, (std::vector<std::string>{""}));  // the data set's own filter text
    EXPECT_EQ(Codes(), (std::vector<std::string>{"0102", "0201"}));
}

TEST_F(AssetList, UnderEnglishTheDialogAndTheColumnsSpeakEnglish) {
    // The texts are stored in GBK, and binary mode keeps the line ends exactly as given. The
    // folder is created first because opening a file does not create it.
    auto write = [](const std::string& name, const std::string& text) {
        std::string path = LangFilePath(name);
        std::filesystem::create_directories(std::filesystem::path(path).parent_path());
        std::ofstream(path, std::ios::binary) << base::Utf8ToGbk(text);
    };
    // An entry holds the Chinese caption, a bar and the English one. The section names the form
    // and the key the control, followed for a grid or filter column by an underscore and the
    // column.
    write("Alang_P.txt",
          "[FormPFilter]\r\nCaption=筛选|Filter\r\nBitBtnOK=确定(&O)|OK(&O)\r\n"
          "THStringGridFilter_Item=选项|Item\r\nTHStringGridFilter_LowArea=下限值|From.Equal\r\n");
    write("TavoPrgMess.txt", "[ALL]\r\nS=是|Yes|\r\nF=否|No|\r\n");
    write("Alang_G.txt",
          "[FormGdzcList]\r\nFilter1_mc=名称|Name\r\nGrid_yz=原值.本币|Value.Local\r\n");
    auto* exchanger = new TLggExchanger(form.get());
    GLanguage.Code = "E/";
    // Both languages are merged part by part: 原值.本币 with Value.Local becomes 原值Value.本币Local.
    GLanguage.BothForCaptions = true;
    exchanger->Apply();
    // A title without a sub-part keeps the Chinese one as its group.
    EXPECT_EQ(filter->GridCols().Items(1)->Caption(), "名称.Name");
    EXPECT_EQ(grid->GridCols().Items(grid->ColumnIndexByName("yz"))->Caption(),
              "原值Value.本币Local");
    // The dialog now speaks English alone, but the filter's columns were merged by Apply() before
    // this change, so the row is still found under 名称.Name.
    GLanguage.BothForCaptions = false;
    dialogs.OnModal("FormPFilter", [&](vcl::TCustomForm& f) {
        auto& d = static_cast<TFormPFilter&>(f);
        EXPECT_EQ(d.Caption(), "Filter");
        EXPECT_EQ(d.BitBtnOK->Caption(), "OK(&O)");
        EXPECT_EQ(d.THStringGridFilter->GridCols().Items(0)->Caption(), "Item");
        EXPECT_EQ(d.THStringGridFilter->GridCols().Items(1)->Caption(), "From.Equal");
        int row = RowOf(d, "名称.Name");
        ASSERT_GT(row, 0);
        // Both bounds are set, since a fuzzy condition needs equal ones.
        d.THStringGridFilter->SetCells(TFormPFilter::ColLowArea, row, "电");
        d.THStringGridFilter->SetCells(TFormPFilter::ColUpArea, row, "电");
        d.THStringGridFilter->SetCol(TFormPFilter::ColIsLike);
        d.THStringGridFilter->SetRow(row);
        d.THStringGridFilter->SimulateDblClick();
        EXPECT_EQ(d.THStringGridFilter->Cells(TFormPFilter::ColIsLike, row), "Yes");
        testsupport::TempFolder shots;  // removed with its picture when the test ends
        vcl::GrabToPng(d, shots.Path() + "/controls_formpfilter_english.png");
        d.BitBtnOK->Click();
    });
    filter->Execute();
    // The language is global, so it is reset for the tests that follow. The condition was made
    // while the flag read Yes, and it is a like condition all the same.
    GLanguage = TLanguageSettings();
    EXPECT_EQ(filter->FilterText(), "(mc like '%电%')");

    auto* lang = new TALANG(form.get());
    lang->SetOptions({aoTHStringGrid, aoTHFilter});
    lang->SetSave(true);
    base::TIniFile file(lang->FilePath());
    // The entries read here belong to captions the language files left alone, so they are still
    // plain Chinese, followed by two empty places.
    EXPECT_EQ(file.ReadString("FormGdzcList", "Grid_gddm", ""), "资产编码||");
    EXPECT_FALSE(file.ValueExists("FormGdzcList", "Grid_"));  // the order column has no name
    EXPECT_EQ(file.ReadString("FormGdzcList", "Filter1_yz", ""), "原值||");
    EXPECT_EQ(file.ReadString("FormGdzcList", "Filter1_*gddm", ""), "资产编码||");
}

TEST_F(AssetList, KeysOfTheConditionGridAndTheHelpTopic) {
    dialogs.OnModal("FormPFilter", [&](vcl::TCustomForm& f) {
        auto& d = static_cast<TFormPFilter&>(f);
        TTHStringGrid& g = *d.THStringGridFilter;
        g.SetFocus();
        g.SetRow(1);
        g.SetCol(TFormPFilter::ColIsLike);
        // Space switches the flag on and off, and off is stored as two blanks, not as an empty
        // text.
        g.SimulateKeyDown(vcl::VK_SPACE);
        EXPECT_EQ(g.Cells(TFormPFilter::ColIsLike, 1), "是");
        g.SimulateKeyDown(vcl::VK_SPACE);
        EXPECT_EQ(g.Cells(TFormPFilter::ColIsLike, 1), "  ");
        g.SetCol(TFormPFilter::ColAO);
        g.SimulateTyping("x");
        EXPECT_EQ(g.Cells(TFormPFilter::ColAO, 1), "AND");  // typing is dropped here
        g.SimulateDblClick();
        EXPECT_EQ(g.Cells(TFormPFilter::ColAO, 1), "OR");
        g.SimulateDblClick();
        EXPECT_EQ(g.Cells(TFormPFilter::ColAO, 1), "AND");
        // Three requests follow: with no context set the topic is ZW_SX, a name is passed on as
        // the topic, and a text of digits goes out as a number in Data.
        d.BitBtnHelp->Click();
        filter->SetHelpContext("Scribble10019");
        d.BitBtnHelp->Click();
        filter->SetHelpContext("1234");
        d.BitBtnHelp->Click();
        // Escape in the grid closes the dialog like Cancel, so OnFilter is not called.
        g.SimulateKeyDown(vcl::VK_ESCAPE);
    });
    // The application may still hold help requests from earlier tests, so the new ones are counted
    // from here.
    std::size_t before = vcl::Application->HelpRequests().size();
    filter->Execute();
    EXPECT_TRUE(delivered.empty());
    const auto& help = vcl::Application->HelpRequests();
    ASSERT_EQ(help.size(), before + 3);
    EXPECT_EQ(help[before].Topic, "ZW_SX");
    EXPECT_EQ(help[before + 1].Topic, "Scribble10019");
    EXPECT_EQ(help[before + 2].Data, 1234);
}

TEST_F(AssetList, WithoutAGridOnlyConditionsAndColumnsOnlyWithoutThem) {
    // Without a grid there are no columns to lay out: the group is hidden, its list is empty, and
    // the rule that OK needs a shown column does not apply.
    filter->StringGrid = nullptr;
    dialogs.OnModal("FormPFilter", [&](vcl::TCustomForm& f) {
        auto& d = static_cast<TFormPFilter&>(f);
        EXPECT_FALSE(d.GroupBoxXSXX->Visible());
        EXPECT_TRUE(d.ListBoxSelected->Items().Count() == 0);
        d.BitBtnOK->Click();  // no column group: nothing to refuse
    });
    filter->Execute();
    EXPECT_EQ(delivered.size(), 1u);

    filter->StringGrid = grid;
    dialogs.OnModal("FormPFilter", [&](vcl::TCustomForm& f) {
        auto& d = static_cast<TFormPFilter&>(f);
        EXPECT_FALSE(d.GroupBoxTJSR->Visible());
        EXPECT_TRUE(d.GroupBoxXSXX->Visible());
        testsupport::TempFolder shots;  // removed with its picture when the test ends
        vcl::GrabToPng(d, shots.Path() + "/controls_formpfilter_columns.png");
        d.BitBtnOK->Click();
    });
    filter->ExecuteColumnsOnly();
    dialogs.OnModal("FormPFilter", [&](vcl::TCustomForm& f) {
        EXPECT_TRUE(static_cast<TFormPFilter&>(f).GroupBoxTJSR->Visible());  // once only
        static_cast<TFormPFilter&>(f).BitBtnCancel->Click();
    });
    filter->Execute();
}

// Nothing is compared here: the test passes if the dialog with a filled row can be drawn to a file
// and closed.
TEST_F(AssetList, APictureOfTheDialog) {
    dialogs.OnModal("FormPFilter", [&](vcl::TCustomForm& f) {
        auto& d = static_cast<TFormPFilter&>(f);
        d.THStringGridFilter->SetCells(TFormPFilter::ColLowArea, 1, "0101");
        d.THStringGridFilter->SetCells(TFormPFilter::ColUpArea, 1, "0199");
        testsupport::TempFolder shots;  // removed with its picture when the test ends
        vcl::GrabToPng(d, shots.Path() + "/controls_formpfilter.png");
        d.BitBtnCancel->Click();
    });
    filter->Execute();
}

}  // namespace

namespace {

// A register form: a data grid over the assets, its columns built by the filter.
class AssetRegister : public testsupport::TempFolderTest {
protected:
    // The data grid is bound before the filter builds columns, so it starts with its automatic
    // ones. The amounts are not filled in and stay null.
    AssetRegister() {
        GblAutoSaveGridFormat = false;
        assets.FieldDefs().Add("gddm", data::ftString, 10);
        assets.FieldDefs().Add("mc", data::ftString, 20);
        assets.FieldDefs().Add("yz", data::ftCurrency);
        assets.CreateDataSet();
        for (auto [code, name] : std::vector<std::pair<const char*, const char*>>{
                 {"0101", "电脑"}, {"0102", "打印机"}}) {
            assets.Append();
            assets.FieldByName("gddm").SetAsString(code);
            assets.FieldByName("mc").SetAsString(name);
            assets.Post();
        }
        source.SetDataSet(&assets);
        form.reset(new vcl::TForm(nullptr));
        form->SetName("FormGdzcKp");
        form->SetBounds(0, 0, 500, 300);
        grid = new TTHDBGrid(form.get());
        grid->SetName("DBGrid1");
        grid->SetParent(form.get());
        grid->SetBounds(0, 0, 480, 280);
        grid->SetDataSource(&source);
        filter = new TTHFilter(form.get());
        AddColumns(
            filter->GridCols(),
            {{"gddm", "资产编码", dpString}, {"mc", "名称", dpString}, {"yz", "原值", dpCurrency}});
        // A width set here lets the test see that BuildGridColumns() takes widths from the
        // filter's columns.
        filter->GridCols().Items(1)->SetWidth(120);
        filter->DBGrid = grid;
        filter->OnFilter = [this](vcl::TObject*, const std::string& text) {
            assets.SetFiltered(false);
            assets.SetFilter(text);
            assets.SetFiltered(true);
        };
        form->Show();
    }
    ~AssetRegister() override {
        form.reset();
        GblAutoSaveGridFormat = true;
    }
    std::vector<std::string> Titles() {
        std::vector<std::string> titles;
        for (int i = 0; i < grid->Columns().Count(); ++i)
            titles.push_back(grid->Columns().Items(i)->Title().Caption());
        return titles;
    }
    testsupport::ScriptedDialogs dialogs;
    // Declared before the form, so the data set and the source outlive the grid bound to them.
    data::TClientDataSet assets;
    data::TDataSource source;
    std::unique_ptr<vcl::TForm> form;
    TTHDBGrid* grid;
    TTHFilter* filter;
};

TEST_F(AssetRegister, TheDataGridGetsItsColumnsAndTheChoiceOfTheDialog) {
    // The automatic columns are titled by field name; after this call the titles, widths and types
    // come from the filter.
    filter->BuildGridColumns();
    ASSERT_EQ(Titles(), (std::vector<std::string>{"资产编码", "名称", "原值"}));
    EXPECT_EQ(grid->Columns().Items(1)->FieldName(), "mc");
    EXPECT_EQ(grid->Columns().Items(1)->Width(), 120);
    EXPECT_EQ(grid->Columns().Items(2)->DataTypePro(), dpCurrency);

    dialogs.OnModal("FormPFilter", [&](vcl::TCustomForm& f) {
        auto& d = static_cast<TFormPFilter&>(f);
        EXPECT_EQ(d.ListBoxSelected->Items().ToVector(),
                  (std::vector<std::string>{"资产编码", "名称", "原值"}));
        d.ListBoxSelected->ClearSelection();
        // Entry 2 is 原值. In a data grid a hidden column leaves Columns() altogether, where the
        // string grid keeps it with a width of -1.
        d.ListBoxSelected->SetSelected(2, true);
        d.SpeedButtonUnSelectOne->Click();
        // Of the two records 0101 fails this bound, so the filtered count is 1.
        d.THStringGridFilter->SetCells(TFormPFilter::ColLowArea, 1, "0102");
        d.BitBtnOK->Click();
    });
    filter->Execute();
    EXPECT_EQ(Titles(), (std::vector<std::string>{"资产编码", "名称"}));
    EXPECT_EQ(assets.RecordCount(), 1);
    EXPECT_EQ(filter->GridItems().Count(), 0);  // merge mode forgets the items

    // The hidden column of the last OK is offered as hidden again.
    dialogs.OnModal("FormPFilter", [&](vcl::TCustomForm& f) {
        auto& d = static_cast<TFormPFilter&>(f);
        EXPECT_EQ(d.ListBoxNoSelected->Items().ToVector(), (std::vector<std::string>{"原值"}));
        EXPECT_EQ(d.ListBoxSelected->Items().ToVector(),
                  (std::vector<std::string>{"资产编码", "名称"}));
        d.BitBtnCancel->Click();
    });
    filter->Execute();
}

}  // namespace
