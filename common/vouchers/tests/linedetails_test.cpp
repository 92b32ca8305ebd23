// The line dialogs of the editor: the split over cash-flow items and the source document's
// quantity and price.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "common/session/gllookup.h"
#include "common/vouchers/formflmx.h"
#include "common/vouchers/formpz.h"
#include "common/vouchers/formyspzxx.h"
#include "platform/base/strutils.h"
#include "platform/vcl/curredit.h"
#include "voucherfixture.h"

namespace common::testing {
namespace {

using ::testing::ElementsAre;

// A voucher whose first line is a cash account split by cash-flow items and whose second is
// a stock account with quantity and price.
class LineDetails : public VoucherTest {
protected:
    LineDetails() {
        // The accounts differ in their kinds: 1001 has X, which calls for a cash-flow split, and
        // 1403 has S, for quantity and price. The flow items are emptied first so that 01 and 02
        // are the whole set, which makes 99 an unknown code in the split test.
        Ok("insert into GL_KMXX (kmdm, gsdm, kmmc, kmlb, fzhs, fzsm, syzt) values "
           "('1001', ' ', '库存现金', '1', 'X', '', '0')\n"
           "insert into GL_KMXX (kmdm, gsdm, kmmc, kmlb, fzhs, fzsm, syzt) values "
           "('1403', ' ', '原材料', '1', 'S', '', '0')\n"
           "delete from GL_Xjllxm\n"
           "insert into GL_Xjllxm (xjdm, gsdm, xjmc, xjlx, syzt) values ('01', ' ', '销售收款', '入', '0')\n"
           "insert into GL_Xjllxm (xjdm, gsdm, xjmc, xjlx, syzt) values ('02', ' ', '其他收款', '入', '0')");
        const std::string number = VoucherNumberText("记账", 1);
        StoreHeader("200103", number, "20010305");
        StoreLine("200103", number, 1, "收款", "1001", true, 100);
        StoreLine("200103", number, 2, "领料", "1403", false, 0);
        BindToProvider(list_, server_.get(), "ProviderStaticDosk");
        // The list holds what is stored at this moment, so the header has to be in place before
        // this request.
        list_.SetData(list_.DataRequest(data::Variant(std::string(
            "select Gsdm=gsdm, Kjqj=kjqj, Pzly=pzly, PZH=pzh, pzrq, zt, srID from GL_PZML"))));
        editor_ = std::make_unique<TFormPZ>(nullptr, TFormPZ::ModeEdit, list_);
        editor_->Show();
    }
    ~LineDetails() override {
        // The editor works on list_ and has to be gone before the list closes.
        editor_.reset();
        list_.Close();
    }
    std::string Cell(TTHStringGrid& g, int row, const char* name) {
        std::string text;
        g.GetCellByName(row, name, text);
        return text;
    }
    // The detail list's rows: kind, line key, code, amount.
    std::vector<std::string> Details() {
        std::vector<std::string> rows;
        TTHStringGrid& d = *editor_->THStringGridMXXM;
        // Starts at row 2 and skips rows without a code, so an empty result means that the editor
        // holds no split entries. Amounts are read as cell text, which is why the tests expect 60
        // and not 60.00.
        for (int r = 2; r < d.RowCount(); ++r)
            if (!Cell(d, r, "Code").empty())
                rows.push_back(Cell(d, r, "Type") + " " + Cell(d, r, "LSFLH") + " " +
                               Cell(d, r, "Code") + " " + Cell(d, r, "JE"));
        return rows;
    }
    std::vector<std::string> Messages() {
        std::vector<std::string> texts;
        for (const auto& m : dialogs_.Messages()) texts.push_back(m.Text);
        return texts;
    }
    data::TClientDataSet list_;
    std::unique_ptr<TFormPZ> editor_;
};

// The line has 100. Row 1 takes 60, so F7 in row 2 must enter the remaining 40 and bring the total
// to 100.00. Confirming then writes both entries into the editor's detail list.
TEST_F(LineDetails, TheSplitTakesTheRestWithF7AndWritesTheLinesDetails) {
    TFormFLMX split(nullptr, *editor_, 1, 'X');
    TTHStringGrid& g = *split.THStringGridFLMX;
    EXPECT_EQ(split.Caption(), "现金流量");
    EXPECT_EQ(split.LabelJDJE->Caption(), "现金流向：流入 100.00");
    EXPECT_FALSE(split.LabelFX->Visible());
    g.SetCellByName(1, "MXXM", "01[销售收款]");
    g.SetCellFloatByName(1, "JE", 60);
    g.SetCellByName(2, "MXXM", "02[其他收款]");
    g.SetRow(2);
    g.SimulateKeyDown(vcl::VK_F7);
    EXPECT_EQ(split.LabelHJJE->Caption(), "100.00");
    // An unknown code stops the confirmation with its row.
    g.SetCellByName(3, "MXXM", "99");
    split.BitBtnOk->Click();
    EXPECT_THAT(Messages(), ElementsAre("第3行代码并不存在，请重新输入。"));
    // A refused confirmation writes nothing, not even the two valid rows above the bad one.
    EXPECT_THAT(Details(), ::testing::IsEmpty());
    // A row with its code blanked again is ignored, so the second confirmation goes through.
    g.SetCellByName(3, "MXXM", "");
    split.BitBtnOk->Click();
    // This key ties the detail rows to their voucher line. It is read after the confirmation, and
    // each detail row must repeat it.
    const std::string key = Cell(*editor_->THStringGridPz, 1, "LSFLH");
    EXPECT_FALSE(key.empty());
    EXPECT_THAT(Details(), ElementsAre("X " + key + " 01 60", "X " + key + " 02 40"));
    // Opened again, the dialog shows the line's stored entries.
    TFormFLMX again(nullptr, *editor_, 1, 'X');
    EXPECT_EQ(Cell(*again.THStringGridFLMX, 2, "MXXM"), "02[其他收款]");
    EXPECT_EQ(again.LabelHJJE->Caption(), "100.00");
}

TEST_F(LineDetails, AnOperatorInTheAmountOpensTheCalculator) {
    TFormFLMX split(nullptr, *editor_, 1, 'X');
    TTHStringGrid& g = *split.THStringGridFLMX;
    // The key press below runs the calculator modally, so the handler must be registered first. It
    // completes the operation begun by the asterisk: 1,250.00 * 2 = 2500.
    dialogs_.OnModal("RxCalculatorForm", [](vcl::TCustomForm& form) {
        auto& calculator = dynamic_cast<vcl::TCalculatorForm&>(form);
        for (char k : std::string("2=")) calculator.PressKey(k);
        calculator.ButtonOk->Click();
    });
    g.SetCellByName(1, "JE", "1,250.00");
    g.SetRow(1);
    g.SetCol(g.ColumnIndexByName("JE"));
    g.SimulateKeyPress('*');
    // The cell takes the result without a thousands separator and possibly with blanks around it,
    // hence the Trim. The total label does show the separator.
    EXPECT_EQ(base::Trim(Cell(g, 1, "JE")), "2500.00");
    EXPECT_EQ(split.LabelHJJE->Caption(), "2,500.00");
}

// The totals trace the steps. 30 + 70 = 100, pasting a copy of row 1 into row 3 gives 130,
// deleting row 2 with its 70 leaves 60, and undoing that returns to 130.
TEST_F(LineDetails, ThePopUpMenuCopiesDeletesAndRestoresRows) {
    TFormFLMX split(nullptr, *editor_, 1, 'X');
    TTHStringGrid& g = *split.THStringGridFLMX;
    g.SetCellByName(1, "MXXM", "01[销售收款]");
    g.SetCellFloatByName(1, "JE", 30);
    g.SetCellByName(2, "MXXM", "02[其他收款]");
    g.SetCellFloatByName(2, "JE", 70);
    EXPECT_FALSE(split.NPaste->Enabled());
    EXPECT_FALSE(split.NUndo->Enabled());
    g.SetRow(1);
    split.NCopy->Click();
    g.SetRow(3);
    split.NPaste->Click();
    EXPECT_EQ(Cell(g, 3, "MXXM"), "01[销售收款]");
    EXPECT_EQ(split.LabelHJJE->Caption(), "130.00");
    g.SetRow(2);
    split.NDelete->Click();
    // The rows below a deleted one move up, so row 2 now shows the copy that was pasted into row
    // 3.
    EXPECT_EQ(Cell(g, 2, "MXXM"), "01[销售收款]");
    EXPECT_EQ(split.LabelHJJE->Caption(), "60.00");
    ASSERT_TRUE(split.NUndo->Enabled());
    split.NUndo->Click();
    EXPECT_EQ(Cell(g, 2, "MXXM"), "02[其他收款]");
    EXPECT_EQ(split.LabelHJJE->Caption(), "130.00");
    // One undo uses up the remembered row, and the menu item is disabled again.
    EXPECT_FALSE(split.NUndo->Enabled());
    // Leaving a changed split asks first.
    dialogs_.Answer(vcl::mrNo);
    split.BitBtnCancel->Click();
    EXPECT_THAT(Messages(), ElementsAre("当前数据信息已被修改，确定放弃吗？"));
    // Answering No keeps the dialog open: the modal result stays mrNone and the entries are not
    // abandoned.
    EXPECT_EQ(split.ModalResult(), vcl::mrNone);
}

TEST_F(LineDetails, ASplitLineWithADepartmentShowsItBesideTheFlow) {
    Ok("update GL_KMXX set fzhs='0X' where kmdm='1001'");
    // The editor is replaced after the account's kinds change, so that the new one loads the line
    // with 0X. The old one is destroyed first, so that two editors never work on list_ together.
    editor_.reset();
    editor_ = std::make_unique<TFormPZ>(nullptr, TFormPZ::ModeEdit, list_);
    editor_->Show();
    editor_->THStringGridPz->SetCellByName(1, "BM", "01[办公室]");
    // The cell was set by code and not typed, so the auxiliary labels are refreshed explicitly
    // before the dialog's labels are compared with them.
    editor_->ShowLineAuxInfo(1);
    TFormFLMX split(nullptr, *editor_, 1, 'X');
    EXPECT_TRUE(split.LabelFX->Visible());
    EXPECT_EQ(split.LabelFX->Caption(), editor_->LabelFX1->Caption());
    EXPECT_EQ(split.LabelFXValue->Caption(), "01[办公室]");
}

// With 4 units at 2.5 the line must get 4 * 2.5 = 10 as its debit and keep a credit of 0.
TEST_F(LineDetails, QuantityAndPriceGoToTheDebitOfALineWithoutAmounts) {
    TFormYSPZXX source(nullptr, *editor_, 2);
    // Account 1403 has S as its one kind, so the quantity group is shown and the auxiliary codes
    // are hidden.
    EXPECT_TRUE(source.GroupBoxYWSJ->Visible());
    EXPECT_FALSE(source.GroupBoxFZHS->Visible());
    source.RxCalcEditSL->SetText("4");
    source.RxCalcEditDJ->SetText("2.5");
    // The test does not set this box itself. It must come up checked, because the debit expected
    // below rests on it.
    ASSERT_TRUE(source.CheckBoxDRJF->Checked());
    source.BitBtnOk->Click();
    TTHStringGrid& line = *editor_->THStringGridPz;
    double debit = 0, credit = 0;
    line.GetCellFloatByName(2, "Jfje", debit);
    line.GetCellFloatByName(2, "Dfje", credit);
    EXPECT_EQ(debit, 10);
    EXPECT_EQ(credit, 0);
}

}  // namespace
}  // namespace common::testing
