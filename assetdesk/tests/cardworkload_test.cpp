/*
 * Checks the monthly workload window from typed entry to stored result. The fixture puts twenty
 * cards on the workload method, Open reaches the window through the menu, Enter types into the
 * grid, and ReadBack fetches the saved figures through the reader the depreciation uses. In the
 * grid, column 4 holds the amount done before the month, column 5 the previous month, column 7 the
 * month's entry and column 6 the running total. Saving has to keep FA_Gzl and the total on FA_KP
 * in step, so the failure test looks at both tables.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "assetdesk/cardforms/formworkload.h"
#include "assetdesk/cards/workloadrows.h"
#include "assetdesk/depreciation/depreciationinputs.h"
#include "assetdesk/session/sessioncards.h"
#include "cardbooks.h"
#include "common/controls/dbtree.h"
#include "common/controls/wstringgrid.h"
#include "platform/vcl/dialogs.h"
#include "platform/vcl/forms.h"
#include "platform/vcl/grids.h"
#include "platform/vcl/menus.h"
#include "platform/vcl/speedbar.h"
#include "platform/vcl/stdctrls.h"

namespace assetdesk::testing {
namespace {

// The twenty audited cards on the workload method: 1,000 hours in all, 100 done before this
// month, 10 of them in February; March (the business month) still at 0.
class CardWorkload : public CardBooks {
public:
    void SetUp() override {
        // The base set-up runs first because the update below needs its cards to exist.
        CardBooks::SetUp();
        std::string sql =
            "update FA_KP set zjff=4, gzzl=1000, ljgzl=100, gzldw='小时' where kpbh<=20\n";
        // Adds one row for each of ZC01 to ZC20, padding numbers below 10 with a zero. The 90 and
        // 10 add up to the 100 set as ljgzl above, so months and total agree from the start.
        for (int n = 1; n <= 20; ++n)
            sql += "insert into FA_Gzl (gsdm, gddm, gzdw, kjnd, gzl01, gzl02) values (' ', 'ZC" +
                   std::string(n < 10 ? "0" : "") + std::to_string(n) +
                   "', '小时', '2001', 90, 10)\n";
        Sql(sql);
        Session().FunctionRights.at(55) = true;
        Session().FunctionRights.at(56) = true;
    }
    TForm_Workload& Open() {
        app_->MainForm()->MenuItem("NGZL").Click();
        auto* form = dynamic_cast<TForm_Workload*>(app_->MainForm()->FindMDIChild("Form_Workload"));
        EXPECT_NE(form, nullptr);
        return *form;
    }
    static void Enter(TForm_Workload& form, int row, const std::string& text) {
        common::TWStringgrid& grid = *form.grid_works;
        grid.SetFocus();
        // Any open editor is closed before the row changes, so its text cannot end up in the new
        // cell. Closing the editor again at the end is what hands the text to the grid and sets
        // off its check.
        grid.SetEditorMode(false);
        grid.SetRow(row);
        grid.SetCol(7);
        grid.SetEditorMode(true);
        // A failed ASSERT returns from Enter only, and the calling test carries on. It also
        // requires this method to return void.
        ASSERT_NE(grid.InplaceEditor(), nullptr);
        grid.InplaceEditor()->SetText(text);
        grid.SetEditorMode(false);
    }
    TCardWorkload ReadBack(const std::string& gddm) {
        TSessionCards cards;
        TCardMonthValues card;
        // Filled by hand with the workload method 4, as in SetUp; the workload itself is left for
        // the reader to supply.
        card.gddm = gddm;
        card.zjff = 4;
        card.yz = 1000;
        card.yjnx = 10;
        auto input = TDepreciationInputReader(cards.Context()).Read(card);
        EXPECT_TRUE(input.has_value());
        // An empty result has already failed the expectation above; returning zeros avoids reading
        // an optional without a value.
        return input ? input->workload : TCardWorkload{};
    }
};

TEST(WorkloadPeriods, TheMonthBeforeAndTheListBackToTheStart) {
    struct TCase {
        const char* date;
        const char* current;
        const char* previous;
    };
    // January is the case that needs care: the month before 200101 is 200012, not 200100.
    for (const TCase& c :
         {TCase{"20010120", "200101", "200012"}, TCase{"20011105", "200111", "200110"},
          TCase{"20011201", "200112", "200111"}}) {
        const TWorkloadPeriods p = SetWorkloadPeriods(c.date);
        EXPECT_EQ(p.current, c.current);
        EXPECT_EQ(p.previous, c.previous);
    }
    // The list starts with the month before the business date and runs back to the starting month,
    // newest first. For a start in the business month itself nothing is left.
    EXPECT_EQ(WorkloadPeriodList("20001101", "20010220"),
              (std::vector<std::string>{"200101", "200012", "200011"}));
    EXPECT_TRUE(WorkloadPeriodList("20010201", "20010220").empty());
}

TEST_F(CardWorkload, AMonthOfTwentyCardsIsSavedAndReadByTheDepreciation) {
    TForm_Workload& form = Open();
    common::TWStringgrid& grid = *form.grid_works;
    // One heading row and twenty cards.
    ASSERT_EQ(grid.RowCount(), 21);
    EXPECT_EQ(grid.Cells(0, 1), "1");
    EXPECT_EQ(grid.Cells(4, 1), "100.00");
    EXPECT_EQ(grid.Cells(5, 1), "10.00");
    EXPECT_EQ(grid.Cells(7, 1), "0.00");
    // Row n gets n times 5, so row 3 enters 15 and its running total becomes 100 + 15 = 115.
    for (int row = 1; row <= 20; ++row) Enter(form, row, std::to_string(row * 5));
    EXPECT_EQ(grid.Cells(6, 3), "115.00");
    EXPECT_FALSE(form.Saved());
    // An entry beyond the total is taken back at once.
    dialogs_.ClearMessages();
    // 100 already done plus 950 makes 1050, over the total of 1000. The entry falls to 0, not back
    // to the 20 typed before, and ZC04 is saved that way.
    Enter(form, 4, "950");
    EXPECT_EQ(Texts(), std::vector<std::string>{"累计工作量不能大于工作总量,请重新输入。"});
    EXPECT_EQ(grid.Cells(7, 4), "0");
    EXPECT_EQ(grid.Cells(6, 4), "100.00");
    form.Speed_Save->Click();
    EXPECT_TRUE(form.Saved());
    for (int n : {1, 7, 19}) {
        const std::string gddm = "ZC" + std::string(n < 10 ? "0" : "") + std::to_string(n);
        const TCardWorkload workload = ReadBack(gddm);
        EXPECT_DOUBLE_EQ(workload.month, n * 5) << gddm;
        EXPECT_DOUBLE_EQ(workload.accumulated, 100 + n * 5) << gddm;
    }
    EXPECT_DOUBLE_EQ(ReadBack("ZC04").month, 0);
    // A past month is shown, not edited.
    form.ComboBox_Work->SimulateSelect(1);
    EXPECT_EQ(form.ComboBox_Work->Items()[1], "200102");
    EXPECT_EQ(grid.Cells(7, 1), "10");
    EXPECT_EQ(grid.Cells(5, 1), "90");
    EXPECT_FALSE(form.Speed_Save->Enabled());
    if (const char* shots = std::getenv("TAVO_SCREENSHOTS"))
        vcl::GrabToPng(form, std::string(shots) + "/workload.png");
}

// Keys typed into this month's cell: a number is taken into the month's total; a slip with a
// letter in it is refused with a message naming the column and the cell goes back to 0.
TEST_F(CardWorkload, ATypedSlipIsRefusedWithAMessageNamingTheColumn) {
    const struct {
        const char* typed;
        const char* entry;       // the cell once left
        const char* cumulative;  // 本期累计工作量
        const char* message;     // null: none
    } cases[] = {
        {"125", "125", "225.00", nullptr},
        {"12.5", "12.5", "112.50", nullptr},
        {"1a5", "0", "100.00", "本期工作量只能输入数字，请重新输入。"},
        {"4o", "0", "100.00", "本期工作量只能输入数字，请重新输入。"},
    };
    TForm_Workload& form = Open();
    common::TWStringgrid& grid = *form.grid_works;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        dialogs_.ClearMessages();
        const vcl::TRect cell = grid.CellRect(7, 2);
        const int x = (cell.Left + cell.Right) / 2, y = (cell.Top + cell.Bottom) / 2;
        grid.SimulateMouseDown(vcl::mbLeft, {}, x, y);
        grid.SimulateMouseUp(vcl::mbLeft, {}, x, y);
        // F2 is sent only if the click has not already opened the editor.
        if (!grid.EditorMode()) grid.SimulateKeyDown(vcl::VK_F2);
        ASSERT_NE(grid.InplaceEditor(), nullptr);
        // Every case types into the same cell, so the text left by the previous case is selected
        // and replaced.
        grid.InplaceEditor()->SelectAll();
        grid.InplaceEditor()->SimulateTyping(c.typed);
        // The down key leaves the cell, which triggers the check. The cursor moves on to row 3
        // even when the entry is refused.
        grid.InplaceEditor()->SimulateKeyDown(vcl::VK_DOWN);
        EXPECT_EQ(grid.Row(), 3);
        EXPECT_EQ(grid.Cells(7, 2), c.entry);
        EXPECT_EQ(grid.Cells(6, 2), c.cumulative);
        EXPECT_EQ(Texts(), c.message ? std::vector<std::string>{c.message} : std::vector<std::string>{});
    }
}

TEST_F(CardWorkload, AFailedRowLeavesEveryCardAsItWas) {
    TForm_Workload& form = Open();
    for (int row = 1; row <= 19; ++row) Enter(form, row, "20");
    // The month's column holds no hundred any more: the last card's row is refused.
    ServerSql("alter table FA_Gzl alter column gzl03 numeric(4,2) null");
    // A numeric(4,2) column reaches 99.99 at most, so the nineteen entries of 20 fit and only this
    // 100 overflows.
    Enter(form, 20, "100");
    dialogs_.ClearMessages();
    form.Speed_Save->Click();
    EXPECT_EQ(Texts(), std::vector<std::string>{NoDatabaseText});
    EXPECT_FALSE(form.Saved());
    // A single distinct value means that all rows agree: no card kept its 20 and no running total
    // moved, although nineteen rows were acceptable.
    EXPECT_EQ(Rows("select distinct convert(varchar(20),gzl03) from FA_GZL"),
              std::vector<std::string>{"0.00"});
    EXPECT_EQ(Rows("select distinct convert(varchar(20),ljgzl) from FA_KP where kpbh<=20"),
              std::vector<std::string>{"100.00"});
}

TEST_F(CardWorkload, TheTreeSelectsAndFillingFromLastMonthKeepsToTheTotal) {
    // With 100 done and a total of 105, card 2 has room for only 5 more, less than February's 10.
    Sql("update FA_KP set gzzl=105 where kpbh=2");
    TForm_Workload& form = Open();
    common::TDBTree& tree = *form.DBTree_worksBM;
    vcl::TTreeNode* sales = nullptr;
    for (vcl::TTreeNode* node = tree.Items().GetFirstNode()->GetFirstChild(); node;
         node = node->GetNextSibling())
        if (node->Text().rfind("01", 0) == 0) sales = node;
    ASSERT_NE(sales, nullptr);
    tree.SimulateSelect(sales);
    // Department 01 and its sub-department 0101: cards 1 to 10.
    EXPECT_EQ(form.grid_works->RowCount(), 11);
    // Filling copies last month's amount but stops at the card's total: card 1 takes the full 10
    // and reaches 110, card 2 takes 5 and reaches 105.
    form.Speed_auto->Click();
    EXPECT_EQ(form.grid_works->Cells(7, 1), "10.00");
    EXPECT_EQ(form.grid_works->Cells(6, 1), "110.00");
    EXPECT_EQ(form.grid_works->Cells(7, 2), "5.00");
    EXPECT_EQ(form.grid_works->Cells(6, 2), "105.00");
    // No keeps the window open, which the steps below need.
    dialogs_.Answer(vcl::mrNo);
    form.Speed_Exit->Click();
    EXPECT_EQ(Texts().back(), "工作量数据没有存盘，是否放弃?");
    // The right is withdrawn while the window is open, so the refusal shows that it is checked at
    // the click and not just on opening.
    Session().FunctionRights.at(55) = false;
    dialogs_.ClearMessages();
    form.Speed_clear->Click();
    EXPECT_EQ(Texts(), std::vector<std::string>{"对不起，您无权编辑工作量。"});
}

}  // namespace
}  // namespace assetdesk::testing
