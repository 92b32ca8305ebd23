/*
 * Checks that the print engine can read each kind of grid control: the typed string grid, the
 * plain string grid, the database grid and the column string grid. Each test builds a grid on the
 * fixture's form, passes it to SetGrid(), looks at the column items made from it and then searches
 * the preview pages. Hidden columns are the recurring point, because some grids leave them out and
 * others keep an empty item, which decides whether item and grid column numbers agree. The
 * database tests add a data set whose cursor the engine moves while it prints.
 */
#include "common/print/engine/gridprintsources.h"

#include <gtest/gtest.h>

#include "common/controls/dbgridcolumn.h"
#include "common/controls/gridcol.h"
#include "common/controls/gridlayout.h"
#include "common/controls/thdbgrid.h"
#include "common/controls/thstringgrid.h"
#include "common/controls/wcolumn.h"
#include "common/controls/wstringgrid.h"
#include "common/print/tests/printfixture.h"
#include "platform/data/clientdataset.h"
#include "platform/vcl/grids.h"
#include "platform/vcl/stdctrls.h"

namespace common {
namespace {

using testing::HasText;

// Switches a global flag off before the form and its grids exist and back on after they are gone,
// so that neither their creation nor their removal runs with it set.
class GridKinds : public testing::PrintFixture {
protected:
    void SetUp() override {
        GblAutoSaveGridFormat = false;
        PrintFixture::SetUp();
    }
    void TearDown() override {
        PrintFixture::TearDown();
        GblAutoSaveGridFormat = true;
    }
    // A typed grid: 序号 (order numbers), 名称, a hidden 备注, 数量 with 2 decimals, 金额.
    TTHStringGrid* TypedGrid(int fixedRows) {
        // The form owns the grid and frees it, so the tests do not delete it.
        auto* grid = new TTHStringGrid(form.get());
        grid->SetName("Grid1");
        grid->SetParent(form.get());
        grid->SetBounds(20, 60, 600, 300);
        grid->SetColCount(5);
        grid->SetRowCount(4);
        grid->SetFixedCols(0);
        grid->SetFixedRows(fixedRows);
        struct Def {
            const char* Name;
            const char* Caption;
            TTHDataTypePro Type;
            int Dec;
            int Width;
        };
        // A width of -1 hides the column. It stands in the middle so that the columns after it
        // reveal any mix-up between item numbers and grid column numbers.
        const Def defs[] = {{"xh", "序号", dpOrderNo, 0, 40},
                            {"mc", "名称", dpString, 0, 120},
                            {"bz", "备注", dpString, 0, -1},
                            {"sl", "数量", dpDecimal, 2, 60},
                            {"je", "金额", dpCurrency, 2, 80}};
        for (int i = 0; i < 5; ++i) {
            TGridCol* col = grid->GridCols().Items(i);
            col->SetColName(defs[i].Name);
            col->SetCaption(defs[i].Caption);
            col->SetDataTypePro(defs[i].Type);
            col->SetDataWidth(12);
            col->SetDataDec(defs[i].Dec);
            grid->SetColWidths(i, defs[i].Width);
            // Row 0 carries the captions whether or not the grid has a fixed row, so the data
            // starts at row 1 in both variants.
            grid->SetCells(i, 0, defs[i].Caption);
        }
        // The "x" in the order-number column is a value that must not print, since that column
        // shows counted row numbers instead.
        const char* rows[3][5] = {{"x", "电脑", "内部", "2", "12000"},
                                  {"x", "打印机", "", "1", "3500.5"},
                                  {"x", "桌子", "", "10", "800"}};
        for (int r = 0; r < 3; ++r)
            for (int c = 0; c < 5; ++c) grid->SetCells(c, r + 1, rows[r][c]);
        return grid;
    }
};

TEST_F(GridKinds, TypedGridWithFixedRowsPrintsItsShownColumnsByDefinition) {
    TTHStringGrid* grid = TypedGrid(1);
    engine->SetGrid(grid);
    ASSERT_EQ(engine->ColumnItems().Count(), 4) << "the hidden column gives no item";
    // With the hidden column left out, item 2 is grid column 3. The engine has to remember the
    // source column of each item, or quantities would be read from the wrong cells.
    EXPECT_EQ(engine->ColumnItems().Items(2).Caption, "数量");
    EXPECT_EQ(engine->ColumnItems().Items(2).Key, "sl");
    EXPECT_EQ(engine->ColumnItems().Items(2).DataType, fpDecimal);
    EXPECT_EQ(engine->ColumnItems().Items(3).Alignment, paRight);
    EXPECT_EQ(engine->ColumnItems().Items(0).DataType, fpOrder);
    engine->ColumnItems().Items(3).FootValueType = vtSum;
    // The footer sums the amounts as 12000 + 3500.5 + 800 = 16300.5. The quantity column prints
    // its values with two decimals, so plain "1", "2" and "3" can only be the row numbers.
    engine->SumRowCountBottom = 1;
    engine->RowsPerPage = 20;
    engine->Preview();
    const TWPagePicture page = Page(1);
    // Cells come from the grid column each item was built from, past the hidden one.
    for (const char* t : {"电脑", "2.00", "10.00", "3,500.50", "16,300.50", "1", "2", "3"})
        EXPECT_TRUE(HasText(page, t)) << t;
    EXPECT_FALSE(HasText(page, "x")) << "an order-number column prints row numbers";
    EXPECT_FALSE(HasText(page, "内部"));
}

TEST_F(GridKinds, TypedGridWithoutFixedRowsKeepsAnEmptyItemForAHiddenColumn) {
    TTHStringGrid* grid = TypedGrid(0);
    engine->SetGrid(grid);
    // Without a fixed row the hidden column keeps its place as an item with no caption and no
    // width, so item and grid column numbers stay equal. Of the four rows the first is still taken
    // as captions, leaving three.
    ASSERT_EQ(engine->ColumnItems().Count(), 5);
    EXPECT_EQ(engine->ColumnItems().Items(2).Caption, "");
    EXPECT_EQ(engine->ColumnItems().Items(2).Width, 0);
    EXPECT_EQ(engine->ColumnItems().Items(1).Caption, "名称");
    EXPECT_EQ(engine->DataRowCount(), 3);
}

TEST_F(GridKinds, PlainStringGridAndRemovalOfTheGrid) {
    auto* grid = new vcl::TStringGrid(form.get());
    grid->SetName("StringGrid1");
    grid->SetParent(form.get());
    grid->SetColCount(3);
    grid->SetRowCount(3);
    grid->SetColWidths(1, -1);
    for (int c = 0; c < 3; ++c) grid->SetCells(c, 0, "H" + std::to_string(c));
    grid->SetCells(2, 2, "值");
    engine->SetGrid(grid);
    ASSERT_EQ(engine->ColumnItems().Count(), 3);
    EXPECT_EQ(engine->ColumnItems().Items(1).Width, 0);
    // A plain grid has no column names, so the column number as text serves as the key.
    EXPECT_EQ(engine->ColumnItems().Items(2).Key, "2");
    engine->RowsPerPage = 10;
    engine->Preview();
    EXPECT_TRUE(HasText(Page(1), "值"));
    EXPECT_TRUE(HasText(Page(1), "H2"));
    // Frees the grid while the engine still refers to it. The engine has to drop both the grid and
    // the source built on it, or the next print would read a deleted control.
    vcl::Free(grid);
    EXPECT_EQ(engine->Grid(), nullptr);
    EXPECT_EQ(engine->GridSource(), nullptr);
}

TEST_F(GridKinds, ControlBoundTextsFollowTheGridAndTheirControl) {
    TTHStringGrid* grid = TypedGrid(1);
    auto* above = new vcl::TLabel(form.get());
    above->SetName("LabelTitle");
    above->SetParent(form.get());
    above->SetBounds(20, 20, 200, 16);
    above->SetCaption("资产清单");
    auto* below = new vcl::TEdit(form.get());
    below->SetName("EditMan");
    below->SetParent(form.get());
    below->SetBounds(40, 400, 100, 22);
    below->SetText("张三");
    engine->SetGrid(grid);
    // Bound after SetGrid() because the item's position is measured from the grid: the label at 20
    // and the grid at 60 give a Top of -40.
    AddItem(ptNormal).SetComponent(above);
    AddItem(ptNormal).SetComponent(below);
    below->SetText("李四");  // read again at print time
    engine->RowsPerPage = 20;
    engine->Preview();
    const TWPagePicture page = Page(1);
    EXPECT_TRUE(HasText(page, "资产清单"));
    EXPECT_TRUE(HasText(page, "李四"));
    // The label 40 pixels above the grid prints 40 screen pixels above the printed grid.
    EXPECT_EQ(engine->OtherItems().Items(0).Top, -40);
    // The item stays in the list when its control is freed, but its link to the control must
    // become null.
    vcl::Free(below);
    EXPECT_EQ(engine->OtherItems().Items(1).Component(), nullptr);
}

// Adds a data set of 50 records, where record r holds 10.5 × r and odd records carry the first of
// two names, with a grid showing all three fields.
class DataGridKind : public GridKinds {
protected:
    void SetUp() override {
        GridKinds::SetUp();
        dataSet.FieldDefs().Add("dm", data::ftString, 10);
        dataSet.FieldDefs().Add("mc", data::ftString, 20);
        dataSet.FieldDefs().Add("je", data::ftFloat);
        dataSet.CreateDataSet();
        for (int r = 1; r <= 50; ++r) {
            dataSet.Append();
            dataSet.FieldByName("dm").SetAsString("D" + std::to_string(r));
            dataSet.FieldByName("mc").SetAsString(r % 2 ? "甲" : "乙");
            dataSet.FieldByName("je").SetAsFloat(r * 10.5);
            dataSet.Post();
        }
        // Appending leaves the cursor on the last record, so it goes back to the first before the
        // grid is connected.
        dataSet.First();
        source.SetDataSet(&dataSet);
        grid = new TTHDBGrid(form.get());
        grid->SetName("DBGrid1");
        grid->SetParent(form.get());
        grid->SetBounds(0, 0, 500, 300);
        for (auto [field, caption] : {std::pair{"dm", "代码"}, {"mc", "名称"}, {"je", "金额"}}) {
            TColumn* column = grid->Columns().Add();
            column->Title().SetCaption(caption);
            column->SetFieldName(field);
            // Compares as a string because field is a plain character pointer, and comparing
            // pointers would not compare the text.
            if (std::string(field) == "je") {
                column->SetDataTypePro(dpCurrency);
                column->SetDataWidth(14);
                column->SetDataDec(2);
            }
            column->SetWidth(90);
        }
        grid->RebuildColumnDefinitions();
        grid->SetDataSource(&source);
    }
    void TearDown() override {
        // The data set and its source are members of this class and are destroyed before those of
        // the base, which holds the form. Releasing the form first keeps the grid from outliving
        // the source it is connected to.
        form.reset();
        GridKinds::TearDown();
    }
    data::TClientDataSet dataSet;
    data::TDataSource source;
    TTHDBGrid* grid = nullptr;
};

TEST_F(DataGridKind, PrintsEveryRecordByMovingTheCursor) {
    engine->SetGrid(grid);
    ASSERT_EQ(engine->ColumnItems().Count(), 3);
    EXPECT_EQ(engine->ColumnItems().Items(2).DataType, fpCurrency);
    EXPECT_EQ(engine->FixedCols, 0) << "the indicator column is no printed column";
    engine->ColumnItems().Items(2).FootValueType = vtSum;
    engine->SumRowCountBottom = 1;
    engine->PrintSum = true;
    // Header and subtotal take two of the 32 rows. With the last record excluded, 49 records
    // remain and split into 30 and 19.
    engine->RowsPerPage = 32;  // 30 data rows a page
    engine->ExclusionRecord = 1;
    engine->Preview();
    ASSERT_EQ(StoredPages(), 2);
    EXPECT_TRUE(HasText(Page(1), "D30"));
    EXPECT_FALSE(HasText(Page(1), "D31"));
    EXPECT_TRUE(HasText(Page(2), "D49"));
    EXPECT_FALSE(HasText(Page(2), "D50")) << "the excluded last record";
    EXPECT_TRUE(HasText(Page(2), "12,862.50"));  // 10.5 × (1 + ... + 49)
    // The exclusion is a setting and not a counter, so a print must leave it as it was for the
    // next one.
    EXPECT_EQ(engine->ExclusionRecord, 1);
}

TEST_F(DataGridKind, AFilterTextPrintsAllRecordsAndAClosedSetNothing) {
    // Leaves the 25 odd records, the last of which is D49.
    dataSet.SetFilter("mc = '甲'");
    dataSet.SetFiltered(true);
    engine->SetGrid(grid);
    // With a filter text in force the exclusion does not apply, so D49 prints although it is the
    // last record shown. All 25 fit within the 39 data rows of one page.
    engine->ExclusionRecord = 1;
    engine->RowsPerPage = 40;
    engine->Preview();
    ASSERT_EQ(StoredPages(), 1);
    EXPECT_TRUE(HasText(Page(1), "D49"));
    // Removes the first preview so that the null check at the end proves no new one was opened.
    vcl::Free(engine->Printer().PreviewForm());
    dataSet.Close();
    // A closed data set is not the same as an empty table: the empty one in the pagination tests
    // still gives a blank page, while here Preview() stops before opening a form.
    EXPECT_FALSE(engine->HasDataToPrint());
    engine->Preview();
    EXPECT_EQ(engine->Printer().PreviewForm(), nullptr);
}

TEST_F(GridKinds, ColumnStringGridPrintsItsShownColumns) {
    auto* grid = new TWStringgrid(form.get());
    grid->SetName("WGrid1");
    grid->SetParent(form.get());
    grid->SetColCount(3);
    grid->SetRowCount(3);
    const char* names[] = {"bh", "bz", "je"};
    const char* titles[] = {"编号", "备注", "金额"};
    for (int c = 0; c < 3; ++c) {
        TWColumn* column = grid->Columns().GetColumn(c);
        column->SetColName(names[c]);
        column->Title().SetCaption(titles[c]);
        // In this grid a width of 0 marks the hidden column. It gives no item, so item 1 is the
        // third column, with its key taken from the column name.
        column->SetWidth(c == 1 ? 0 : 80);
    }
    grid->Columns().GetColumn(2)->SetDataType(ctCurrency);
    grid->Columns().GetColumn(2)->SetDataDec(2);
    grid->SetCells(0, 1, "001");
    grid->SetCells(1, 1, "不印");
    grid->SetCells(2, 1, "1234.5");
    engine->SetGrid(grid);
    ASSERT_EQ(engine->ColumnItems().Count(), 2);
    EXPECT_EQ(engine->ColumnItems().Items(1).Key, "je");
    engine->RowsPerPage = 10;
    engine->Preview();
    EXPECT_TRUE(HasText(Page(1), "1,234.50"));
    EXPECT_TRUE(HasText(Page(1), "编号"));
    EXPECT_FALSE(HasText(Page(1), "不印"));
}

}  // namespace
}  // namespace common
