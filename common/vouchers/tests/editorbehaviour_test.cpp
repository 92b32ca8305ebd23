// The editor's modes, rights, navigation, summaries and line commands.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "common/controls/inplaceedit.h"
#include "common/messagebox.h"
#include "common/session/gllookup.h"
#include "common/session/glparams.h"
#include "common/vouchers/formcheckpz.h"
#include "common/vouchers/formfindpz.h"
#include "common/vouchers/formpz.h"
#include "common/vouchers/formpzxsxx.h"
#include "common/vouchers/formyspzxx.h"
#include "common/vouchers/voucherdisplay.h"
#include "common/vouchers/voucherprofile.h"
#include "platform/vcl/curredit.h"
#include "voucherfixture.h"

namespace common::testing {
namespace {

using ::testing::ElementsAre;

// Fixture for the editor tests: the constructor stores the vouchers, Open loads them as a list and
// puts an editor on one record, and the small helpers read the editor or type into it. Every
// amount differs, so an amount alone tells which voucher is on show.
class EditorBehaviour : public VoucherTest {
protected:
    // Four vouchers over two periods and two types, each of two lines.
    EditorBehaviour() {
        Voucher("200102", VoucherNumberText("记账", 1), "20010210", 11);
        Voucher("200103", VoucherNumberText("收", 1), "20010301", 22);
        Voucher("200103", VoucherNumberText("记账", 1), "20010302", 33);
        Voucher("200103", VoucherNumberText("记账", 2), "20010303", 44);
    }
    // The editor is built on list_, so it has to go before the list is closed.
    ~EditorBehaviour() override {
        form_.reset();
        list_.Close();
    }
    // Stores a header and two lines of the same amount on opposite sides, 101 and 10201, so a
    // voucher balances until a test alters it.
    void Voucher(const char* period, const std::string& number, const char* date, double amount,
                 int state = 1, int preparer = 1) {
        StoreHeader(period, number, date, state, preparer);
        StoreLine(period, number, 1, "摘要", "101", true, amount);
        StoreLine(period, number, 2, "摘要", "10201", false, amount);
    }
    // Row counts from 1 in the order of period and number: 1 is 200102 记账1, 2 is 200103 记账1, 3 is
    // 200103 记账2 and 4 is 200103 收1. A test that opens twice first resets the form and closes the
    // list.
    TFormPZ& Open(int row, int mode = TFormPZ::ModeEdit) {
        BindToProvider(list_, server_.get(), "ProviderStaticDosk");
        list_.SetData(list_.DataRequest(data::Variant(std::string(
            "select Gsdm=gsdm, Kjqj=kjqj, Pzly=pzly, PZH=pzh, pzrq, zt, srID from GL_PZML "
            "order by kjqj, pzh"))));
        list_.SetRecNo(row);
        form_ = std::make_unique<TFormPZ>(nullptr, mode, list_);
        form_->Show();
        return *form_;
    }
    // Period, type, number and debit total in one string, such as "200103 记账1 33.00", so one
    // comparison checks that the whole voucher was switched.
    std::string Shown() {
        return form_->VoucherPeriod() + " " + form_->LabelPzlx->Caption() +
               form_->EditPzxh->Text() + " " + form_->LabelHJJFJE->Caption();
    }
    std::string Cell(int row, const char* name) {
        std::string text;
        form_->THStringGridPz->GetCellByName(row, name, text);
        return text;
    }
    // Leaves the text in the in-place editor, as if still being typed. It reaches the cell when a
    // test hides the editor, sends it a key or moves to another cell. F2 is sent only when no
    // editor is open yet.
    void Type(int row, const char* column, const std::string& text) {
        TTHStringGrid& g = *form_->THStringGridPz;
        g.SetFocus();
        g.SetRow(row);
        g.SetCol(g.ColumnIndexByName(column));
        if (!g.EditorMode()) g.SimulateKeyDown(vcl::VK_F2);
        g.InplaceEditor()->SetText(text);
    }
    std::vector<std::string> Messages() {
        std::vector<std::string> texts;
        for (const auto& m : dialogs_.Messages()) texts.push_back(m.Text);
        return texts;
    }

    data::TClientDataSet list_;
    std::unique_ptr<TFormPZ> form_;
};

// The list runs 11, 33, 44, 22, so the walk crosses a period between the first two and a voucher
// type between the last two.
TEST_F(EditorBehaviour, NavigatesAcrossTypesAndPeriods) {
    // The list in period and number order: 记账 sorts before 收 in GBK.
    TFormPZ& f = Open(2);
    EXPECT_EQ(Shown(), "200103 记账1 33.00");
    EXPECT_TRUE(f.SpeedItemPrior->Enabled());
    f.SpeedItemFirst->Click();
    EXPECT_EQ(Shown(), "200102 记账1 11.00");
    EXPECT_FALSE(f.SpeedItemFirst->Enabled());
    EXPECT_FALSE(f.SpeedItemPrior->Enabled());
    f.SpeedItemNext->Click();
    EXPECT_EQ(Shown(), "200103 记账1 33.00");
    f.SpeedItemLast->Click();
    EXPECT_EQ(Shown(), "200103 收1 22.00");
    EXPECT_FALSE(f.SpeedItemNext->Enabled());
    // The button is disabled on the last record, so the method is called directly: it gives a
    // message and stays where it is.
    f.NextVoucher();
    EXPECT_THAT(Messages(), ElementsAre("当前查询范围内没有下张凭证，请设置查询范围。"));
    EXPECT_EQ(Shown(), "200103 收1 22.00");
    f.SpeedItemPrior->Click();
    EXPECT_EQ(Shown(), "200103 记账2 44.00");
    // Ctrl+PgUp goes to the first voucher, Ctrl+Down to the next.
    f.THStringGridPz->SimulateKeyDown(vcl::VK_PRIOR, vcl::TShiftState{vcl::ssCtrl});
    EXPECT_EQ(Shown(), "200102 记账1 11.00");
    f.THStringGridPz->SimulateKeyDown(vcl::VK_DOWN, vcl::TShiftState{vcl::ssCtrl});
    EXPECT_EQ(Shown(), "200103 记账1 33.00");
}

// Each answer is used up by one question, in turn: the first Next is cancelled, the second
// discards the change.
TEST_F(EditorBehaviour, AChangedVoucherAsksBeforeMovingOn) {
    TFormPZ& f = Open(3);
    Type(1, "Zy", "改了");
    f.THStringGridPz->HideEditor();
    EXPECT_TRUE(f.SpeedItemSave->Enabled());
    dialogs_.Answer(mrMyCancel);  // 取消: stays
    f.SpeedItemNext->Click();
    EXPECT_EQ(Shown(), "200103 记账2 44.00");
    dialogs_.Answer(mrAbolish);  // 放弃: goes on without saving
    f.SpeedItemNext->Click();
    EXPECT_EQ(Shown(), "200103 收1 22.00");
    EXPECT_EQ(Scalar("select count(*) from GL_PZNR where zy='改了'"), "0");
    EXPECT_THAT(Messages(), ElementsAre("当前数据信息已被修改，确定存盘吗？",
                                        "当前数据信息已被修改，确定存盘吗？"));
}

// The updates set the records apart: 1 gets zt 2, 4 gets zt 0, 3 gets another preparer, and 2
// stays as stored. Each case then opens one of them under its own rights and grant.
TEST_F(EditorBehaviour, StatesModesAndRightsDecideWhetherTheVoucherCanBeChanged) {
    Ok("update GL_PZML set zt=2 where kjqj='200102'");
    Ok("update GL_PZML set zt=0 where pzh like '收%'");
    // The number text comes to ten bytes in GBK: 记账 takes four, five spaces follow, then the
    // digit.
    Ok("update GL_PZML set srID=2 where pzh='记账     2'");
    struct Case {
        const char* what;
        int row;
        int mode;
        bool editRight;
        const char* grant;  // a GL_PZQX row for operator 1 over preparer 2
        // Of the grants tried here only W opens another preparer's voucher; ModeReadOnly by itself
        // does not lock one that state and rights allow to be changed.
        bool editable;
        bool voidStamp;
    } cases[] = {
        {"audited, opened to edit", 1, TFormPZ::ModeEdit, true, "", false, false},
        {"void", 4, TFormPZ::ModeEdit, true, "", false, true},
        {"not audited, opened read-only", 2, TFormPZ::ModeReadOnly, true, "", true, false},
        {"no edit right", 2, TFormPZ::ModeEdit, false, "", false, false},
        {"another preparer's voucher", 3, TFormPZ::ModeEdit, true, "", false, false},
        {"another preparer's voucher, changes granted", 3, TFormPZ::ModeEdit, true, "W", true,
         false},
        {"another preparer's voucher, only viewing granted", 3, TFormPZ::ModeEdit, true, "R",
         false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Ok("delete from GL_PZQX");
        if (*c.grant)
            Ok(std::string("insert into GL_PZQX (UserID, Qxlx, PZSR) values (1, '") + c.grant +
               "', 2)");
        TVoucherProfile profile = VoucherProfile();
        profile.CanEdit = [&c] { return c.editRight; };
        SetVoucherProfile(profile);
        TFormPZ& f = Open(c.row, c.mode);
        EXPECT_EQ(f.Editable(), c.editable);
        EXPECT_EQ(f.MenuInsertLine->Enabled(), c.editable);
        EXPECT_EQ(f.SpinEditFJZS->Enabled(), c.editable);
        EXPECT_EQ(f.LabelStampVoid->Visible(), c.voidStamp);
        EXPECT_FALSE(f.DateEditRQ->Enabled());
        form_.reset();
        list_.Close();
    }
}

// Header and lines both move to company 002 so that they still belong together, and the answer No
// keeps the session's company. The voucher may then be looked at, but a save would file it under
// the wrong company, so it is refused.
TEST_F(EditorBehaviour, AVoucherOfAnotherCompanyIsShownButNeverSavedUnderTheSession) {
    Ok("update GL_PZML set gsdm='002' where pzh like '收%'");
    Ok("update GL_PZNR set gsdm='002' where pzh like '收%'");
    GLParams().GroupAccountSet = true;
    dialogs_.Answer(vcl::mrNo);
    TFormPZ& f = Open(4);  // 002's voucher of 收 sorts last
    EXPECT_THAT(Messages(),
                ElementsAre("凭证所属公司不是系统当前设定公司，改变系统当前设定公司吗？"));
    EXPECT_EQ(f.LabelPzlx->Caption(), "收");
    EXPECT_FALSE(f.Editable());
    EXPECT_FALSE(f.SaveVoucher());
    EXPECT_EQ(Scalar("select count(*) from GL_PZML where gsdm=' ' and pzh like '收%'"), "0");
    EXPECT_EQ(GLParams().CompanyCode, " ");
}

// *009 is there to fix the next free code at *010. The quotes in the second row, in code and
// summary, make sure that text is escaped wherever it goes into a statement.
TEST_F(EditorBehaviour, SummariesFromTheLibraryAndIntoIt) {
    Ok("insert into GL_PZZY (zydm, zynr, zjm, kmdm) values ('*009', '旧的', '', '')");
    Ok("insert into GL_PZZY (zydm, zynr, zjm, kmdm) values ('a''b', '付''款', '', '')");
    TFormPZ& f = Open(3);
    TTHStringGrid& g = *f.THStringGridPz;
    // A code ending in '+' becomes its summary, quoted as typed.
    Type(1, "Zy", "a'b");
    g.InplaceEditor()->SimulateKeyPress('+');
    EXPECT_EQ(Cell(1, "Zy"), "付'款");
    EXPECT_EQ(g.Col(), g.ColumnIndexByName("Km"));
    // A summary ending in '/' takes the plus sign itself.
    Type(2, "Zy", "3/");
    g.HideEditor();
    g.SimulateKeyPress('+');
    EXPECT_EQ(Cell(2, "Zy"), "3+");
    // Ctrl+W stores a summary with a quote under the next code, once.
    Type(2, "Zy", "它's 摘要");
    g.HideEditor();
    g.SimulateKeyDown('W', vcl::TShiftState{vcl::ssCtrl});
    EXPECT_THAT(Messages(), ElementsAre("当前行摘要已经正确写入常用凭证摘要库。"));
    EXPECT_EQ(Scalar("select zydm from GL_PZZY where zynr='它''s 摘要'"), "*010");
    g.SimulateKeyDown('W', vcl::TShiftState{vcl::ssCtrl});
    EXPECT_EQ(Messages().size(), 1u);
}

// Detail rows hang on a line through its LSFLH value. The copy must not keep the original's 1, or
// both lines would share one set of details.
TEST_F(EditorBehaviour, APastedLineGetsDetailRowsOfItsOwn) {
    Ok("insert into GL_PZFLMX (gsdm, kjqj, pzly, pzh, flh, mxxh, mxlx, fzdm, je) values "
       "(' ', '200103', 'FA', '记账     1', 1, 1, 'X', '9901', 33)");
    TFormPZ& f = Open(2);
    TTHStringGrid& g = *f.THStringGridPz;
    EXPECT_EQ(Cell(1, "LSFLH"), "1");
    g.SetRow(1);
    f.CopyLine();
    g.SetRow(3);
    f.PasteLine();
    EXPECT_EQ(Cell(3, "Zy"), "摘要");
    EXPECT_NE(Cell(3, "LSFLH"), "");
    EXPECT_NE(Cell(3, "LSFLH"), "1");
    EXPECT_NE(Cell(3, "LSFLH"), "2");
    // The pasted line adds 33 to one side, so a fourth line of 33 on the other is needed before
    // the voucher balances again.
    Type(4, "Zy", "平");
    Type(4, "Km", "10201");
    Type(4, "Dfje", "33");
    g.HideEditor();
    f.SaveCommand();
    EXPECT_THAT(Messages(), ::testing::IsEmpty());
    EXPECT_THAT(Rows("select flh, mxxh, fzdm, je from GL_PZFLMX order by flh"),
                ElementsAre("1\t1\t9901        \t33", "3\t1\t9901        \t33"));
    // Deleting the pasted line leaves the first line's details alone.
    g.SetRow(3);
    f.DeleteLine();
    f.RestoreDeletedLine();
    EXPECT_EQ(Cell(3, "Zy"), "摘要");
    EXPECT_EQ(Cell(3, "LSFLH"), "");
}

// Works on text functions alone, so no editor is opened. -1234.5 fills ten places without its
// sign: four strokes, then 1 2 3 4 for the yuan, 5 and 0 for jiao and fen.
TEST_F(EditorBehaviour, CapitalFiguresStandUnderTheirHeadings) {
    EXPECT_EQ(CapitalFigures(-1234.5),
              " /    /    /    /   壹   贰   叁   肆   伍   零   ");
    EXPECT_EQ(CapitalHeadings(10), "仟   佰   拾   万   仟   佰   拾   元   角   分");
    // From a hundred million on the amount takes more places, shown whole.
    EXPECT_EQ(CapitalPlaces(99999999.99), 10);
    EXPECT_EQ(CapitalPlaces(123456789.12), 11);
    EXPECT_EQ(CapitalFigures(123456789.12),
              "壹   贰   叁   肆   伍   陆   柒   捌   玖   壹   贰   ");
    EXPECT_EQ(CapitalHeadings(11), "亿   仟   佰   拾   万   仟   佰   拾   元   角   分");
    EXPECT_EQ(VoucherTitleText("收款凭证"), "收 款 凭 证");
    EXPECT_EQ(VoucherTitleText("A收款"), "A收款");
    EXPECT_EQ(VoucherPageCount(7), 2);
    EXPECT_EQ(VoucherPageOfRow(6, 2), 2);
    EXPECT_EQ(VoucherPageOfRow(1, 2), 1);
}

TEST_F(EditorBehaviour, TheTrialAuditChecksFromTheCurrentRowOn) {
    Ok("update GL_PZNR set je=40 where pzh='记账     2' and flh=2");
    BindToProvider(list_, server_.get(), "ProviderStaticDosk");
    list_.SetData(list_.DataRequest(data::Variant(std::string(
        "select Gsdm=gsdm, Kjqj=kjqj, Pzly=pzly, Pzh=pzh, pzrq, zt, srID from GL_PZML "
        "order by kjqj, pzh"))));
    list_.SetRecNo(2);
    TFormCheckPZ* check = RunVoucherTrialAudit(list_);
    EXPECT_EQ(check->RichEditMess->Text(),
              "(1) 记账1 通过试审核。\r\n(2) 记账2有错：\r\n\r\n借贷金额不平,请检查.\r\n"
              "(3) 收1 通过试审核。");
    EXPECT_FALSE(check->BitBtnStop->Visible());
    EXPECT_TRUE(check->BitBtnClose->Visible());
    check->BitBtnClose->Click();
}

}  // namespace
}  // namespace common::testing

namespace common::testing {
namespace {

TEST_F(EditorBehaviour, ANonLeafDepartmentBecomesOneLinePerLeaf) {
    Ok("insert into PubBmxx (bmdm, gsdm, bmmc, syzt) values ('0202', ' ', '二车间', '0')");
    TFormPZ& f = Open(2);
    // The handler has to be in place before the account is typed, since the dialog opens while the
    // typed account is being taken in. It clicks OK without leaving the box, so the notice comes
    // from the check in OkClick.
    dialogs_.OnModal("FormYSPZXX", [](vcl::TCustomForm& form) {
        auto& d = dynamic_cast<TFormYSPZXX&>(form);
        d.SMaskEditFX1->SetText("02");
        d.BitBtnOk->Click();
    });
    Type(2, "Km", "52101");
    f.THStringGridPz->HideEditor();
    EXPECT_THAT(dialogs_.ModalForms(), ElementsAre("FormYSPZXX"));
    EXPECT_THAT(Messages(), ElementsAre("非明细部门，将被自动按明细部门展开。"));
    EXPECT_EQ(Cell(2, "BM"), "0201[一车间]");
    EXPECT_EQ(Cell(3, "BM"), "0202[二车间]");
    EXPECT_EQ(Cell(2, "Km"), "52101[管理费用-折旧费]");
    EXPECT_EQ(Cell(3, "Km"), "52101[管理费用-折旧费]");
    // Starts at 1 so that a 0 afterwards was really read from the cell; the added line takes none
    // of the amount.
    double amount = 1;
    f.THStringGridPz->GetCellFloatByName(3, "Dfje", amount);
    EXPECT_EQ(amount, 0);
}

// The currency columns are hidden until a line uses an account kept in a currency. The base amount
// is the foreign amount divided by the rate: 700 / 7 = 100.
TEST_F(EditorBehaviour, AForeignCurrencyAccountFillsItsRateAndItsBaseAmount) {
    Ok("insert into PubBizh (wbdm, kmnd, gsdm, wbmc, wbzsfs, wbhl3) values "
       "('USD', '2001', ' ', '美元', '1', 7)\n"
       "insert into GL_KMXX (kmdm, gsdm, kmmc, kmlb, fzhs, fzsm, kmbz, syzt) values "
       "('10202', ' ', '美元户', '1', 'W', '', 'USD', '0')");
    TFormPZ& f = Open(2);
    TTHStringGrid& g = *f.THStringGridPz;
    EXPECT_LE(g.ColWidths(g.ColumnIndexByName("Wb")), 0);
    Type(3, "Zy", "收美元");
    Type(3, "Km", "10202");
    g.HideEditor();
    EXPECT_GT(g.ColWidths(g.ColumnIndexByName("Wb")), 0);
    EXPECT_EQ(g.ColumnIndexByName("Wb"), g.ColumnIndexByName("Km") + 1);
    EXPECT_EQ(Cell(3, "Wb"), "USD");
    EXPECT_EQ(Cell(3, "Fzhs"), "vWf");
    double rate = 0, debit = 0;
    g.GetCellFloatByName(3, "HL", rate);
    EXPECT_EQ(rate, 7);
    Type(3, "WBJE", "700");
    g.HideEditor();
    g.GetCellFloatByName(3, "Jfje", debit);
    EXPECT_EQ(debit, 100);
    // The next voucher keeps no currency: the columns go again.
    dialogs_.Answer(mrAbolish);
    f.SpeedItemFirst->Click();
    EXPECT_LE(g.ColWidths(g.ColumnIndexByName("Wb")), 0);
}

TEST_F(EditorBehaviour, SevenLinesMakeTwoPagesAndTheTitleFollowsTheType) {
    for (int flh = 3; flh <= 7; ++flh)
        StoreLine("200103", VoucherNumberText("收", 1), flh, "摘要", "101", flh % 2, 1);
    TFormPZ& f = Open(4);
    EXPECT_EQ(f.THStringGridPz->RowCount(), 8);
    EXPECT_EQ(f.LabelPosition->Caption(), "1/2");
    f.THStringGridPz->SetRow(6);
    EXPECT_EQ(f.UpdatePageLabel(), 2);
    EXPECT_EQ(f.LabelPosition->Caption(), "2/2");
    EXPECT_EQ(f.RxLabelTitle->Caption(), "记 账 凭 证");
    f.MenuTitleLinked->Click();
    EXPECT_EQ(f.RxLabelTitle->Caption(), "收 款 凭 证");
    f.MenuTitleLinked->Click();
    EXPECT_EQ(f.RxLabelTitle->Caption(), "记 账 凭 证");
}

}  // namespace
}  // namespace common::testing

namespace common::testing {
namespace {

// The begin callback returns 7 and the end callback gets the same 7, which ties the two log
// entries together. The right is read through a reference, so it can be changed between two
// openings.
TEST_F(EditorBehaviour, ThePayrollProfileLogsTheEditorAndGuardsItsRight) {
    Ok("update GL_PZML set pzly='GZ'");
    Ok("update GL_PZNR set pzly='GZ'");
    bool right = false;
    std::vector<std::string> log;
    SetVoucherProfile(PayrollVoucherProfile(
        1, "系统管理员", [&right] { return right; },
        [&log](const std::string& text) {
            log.push_back("begin " + text);
            return 7;
        },
        [&log](int row) { log.push_back("end " + std::to_string(row)); }));
    TFormPZ& f = Open(2);
    EXPECT_THAT(log, ElementsAre("begin 编辑，修改凭证"));
    EXPECT_EQ(f.LabelPzly->Caption(), "GZ");
    EXPECT_EQ(f.LabelSR->Caption(), "制单：系统管理");  // shown as stored
    EXPECT_FALSE(f.Editable());
    EXPECT_FALSE(f.MenuCopyLine->Enabled());
    EXPECT_FALSE(f.SaveVoucher());
    form_.reset();
    EXPECT_THAT(log, ElementsAre("begin 编辑，修改凭证", "end 7"));
    list_.Close();
    right = true;
    EXPECT_TRUE(Open(2).Editable());
}

}  // namespace
}  // namespace common::testing

namespace common::testing {
namespace {

// The calculator starts with the 33 in the cell and the typed *, so 3 and = are enough: 33 * 3 =
// 99, which goes into both the cell and the total.
TEST_F(EditorBehaviour, AnOperatorInAnAmountOpensTheCalculator) {
    TFormPZ& f = Open(2);
    dialogs_.OnModal("RxCalculatorForm", [](vcl::TCustomForm& form) {
        auto& calculator = dynamic_cast<vcl::TCalculatorForm&>(form);
        for (char k : std::string("3=")) calculator.PressKey(k);
        calculator.ButtonOk->Click();
    });
    Type(1, "Jfje", "33");
    f.THStringGridPz->InplaceEditor()->SimulateKeyPress('*');
    double debit = 0;
    f.THStringGridPz->GetCellFloatByName(1, "Jfje", debit);
    EXPECT_EQ(debit, 99);
    EXPECT_EQ(f.LabelHJJFJE->Caption(), "99.00");
}

}  // namespace
}  // namespace common::testing

namespace common::testing {
namespace {

// The dialog opens on the current voucher's values, year 2001, month 2, number 1, and the search
// moves the editor within the list.
TEST_F(EditorBehaviour, FindsAVoucherOfTheListByPeriodAndNumber) {
    TFormPZ& f = Open(1);
    dialogs_.OnModal("FormFindPZ", [](vcl::TCustomForm& form) {
        auto& d = dynamic_cast<TFormFindPZ&>(form);
        EXPECT_EQ(d.SpinEditKJND->Value(), 2001);
        EXPECT_TRUE(d.SpinEditKJYD->Visible());
        EXPECT_EQ(d.SpinEditKJYD->Value(), 2);
        EXPECT_EQ(d.SpinEditPZXH->Value(), 1);
        EXPECT_EQ(d.Label_PZLX->Caption(), "记账");
        d.SpinEditKJYD->SetValue(3);
        d.SpinEditPZXH->SetValue(2);
        d.BitBtnOK->Click();
    });
    f.SpeedItemFind->Click();
    EXPECT_EQ(Shown(), "200103 记账2 44.00");
    // A number the list does not hold asks whether to go on; Cancel gives up.
    dialogs_.OnModal("FormFindPZ", [](vcl::TCustomForm& form) {
        auto& d = dynamic_cast<TFormFindPZ&>(form);
        d.SpinEditPZXH->SetValue(9);
        d.BitBtnOK->Click();
    });
    dialogs_.Answer(vcl::mrCancel);
    f.SpeedItemFind->Click();
    EXPECT_THAT(Messages(), ElementsAre("未找到指定凭证，继续查找吗？"));
    EXPECT_EQ(Shown(), "200103 记账2 44.00");
    // A year alone searches by year.
    TFormFindPZ dialog(nullptr, list_, " ");
    // A period of four digits is a year alone, so the month is hidden and left out of
    // SoughtPeriod.
    dialog.Preset("2001", VoucherNumberText("收", 12));
    EXPECT_FALSE(dialog.SpinEditKJYD->Visible());
    EXPECT_EQ(dialog.SoughtPeriod(), "2001");
    // SoughtNumber puts the type from this shared value before the number. It is set to 记账 at the
    // end so that this test's 收 does not stay behind.
    CurrentVoucherType() = "收";
    EXPECT_EQ(dialog.SoughtNumber(), "收      12");
    CurrentVoucherType() = "记账";
}

TEST_F(EditorBehaviour, TheDisplayOptionsSetTheMaskOfTheFreeFormat) {
    TFormPZ& f = Open(2);
    TTHStringGrid& g = *f.THStringGridPz;
    EXPECT_FALSE(f.MenuDisplayOptions->Enabled());
    f.MenuFreeFormat->Click();
    EXPECT_TRUE(f.MenuDisplayOptions->Enabled());
    auto options = [&](const char* button) {
        dialogs_.OnModal("FormPZXSXX", [button](vcl::TCustomForm& form) {
            auto& d = dynamic_cast<TFormPZXSXX&>(form);
            (std::string(button) == "all" ? d.BitBtnSelectAll : d.BitBtnUnSelectAll)->Click();
            d.BitBtnOK->Click();
        });
        f.MenuDisplayOptions->Click();
    };
    options("all");
    EXPECT_EQ(g.Tag(), 131071);
    EXPECT_GT(g.ColWidths(g.ColumnIndexByName("FZSM9")), 0);
    EXPECT_GT(g.ColWidths(g.ColumnIndexByName("BM")), 0);
    options("none");
    EXPECT_EQ(g.Tag(), 0);
    EXPECT_LE(g.ColWidths(g.ColumnIndexByName("BM")), 0);
    // The mask decides what the free format shows; the regular one hides them all.
    g.SetTag(4 | 16);
    f.MenuRegularFormat->Click();
    f.MenuFreeFormat->Click();
    EXPECT_GT(g.ColWidths(g.ColumnIndexByName("BM")), 0);
    EXPECT_GT(g.ColWidths(g.ColumnIndexByName("Wl")), 0);
    EXPECT_LE(g.ColWidths(g.ColumnIndexByName("SL")), 0);
    f.MenuRegularFormat->Click();
    EXPECT_LE(g.ColWidths(g.ColumnIndexByName("BM")), 0);
}

}  // namespace
}  // namespace common::testing

namespace common::testing {
namespace {

// The new line goes in at row 1, so the rows below move down by one. Both toggles start switched
// on, and one click takes their option out of the grid.
TEST_F(EditorBehaviour, ThePopupMenuAndTheEditingTogglesReachTheGrid) {
    TFormPZ& f = Open(2);
    TTHStringGrid& g = *f.THStringGridPz;
    ASSERT_EQ(g.PopupMenu(), f.PopupMenuPz);
    EXPECT_EQ(f.PopupMenuPz->Items()->Count(), 8);
    const int rows = g.RowCount();
    g.SetRow(1);
    auto* insert = dynamic_cast<vcl::TMenuItem*>(f.FindComponent("PopupInsertLine"));
    // ASSERT ends the test here, because the next line would go through a null pointer.
    ASSERT_NE(insert, nullptr);
    insert->Click();
    EXPECT_EQ(g.RowCount(), rows + 1);
    EXPECT_EQ(Cell(2, "Km"), "101[现金]");  // the old first line moved down
    EXPECT_TRUE(f.Modified());
    EXPECT_TRUE(g.Options().Contains(vcl::goAlwaysShowEditor));
    f.MenuAlwaysEditing->Click();
    EXPECT_FALSE(g.Options().Contains(vcl::goAlwaysShowEditor));
    EXPECT_FALSE(f.MenuAlwaysEditing->Checked());
    f.MenuTabMoves->Click();
    EXPECT_FALSE(g.Options().Contains(vcl::goTabs));
}

}  // namespace
}  // namespace common::testing
