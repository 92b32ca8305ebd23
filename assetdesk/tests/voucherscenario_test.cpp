// A month of the fixed-asset books meeting the general ledger: the depreciation run, its
// voucher, the vouchers of the month's changes, and the voucher box's void, restore and
// delete, with the close's voucher check after each step.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "assetdesk/closing/formcalculatezj.h"
#include "assetdesk/closing/monthlink.h"
#include "assetdesk/monthend/monthclose.h"
#include "assetdesk/session/functionrights.h"
#include "assetdesk/session/session.h"
#include "assetdesk/shell/mainform.h"
#include "assetdesk/vouchers/assetvouchers.h"
#include "assetdesk/vouchers/formdjbnew.h"
#include "assetdesk/vouchers/formfamadepz.h"
#include "assetdesk/vouchers/formselectpzlx.h"
#include "assetdeskfixture.h"
#include "common/controls/thdbgrid.h"
#include "common/session/gllookup.h"
#include "common/vouchers/formpz.h"
#include "common/vouchers/formpznotepad.h"
#include "platform/base/datetime.h"
#include "platform/base/strutils.h"
#include "platform/vcl/buttons.h"
#include "platform/vcl/datetimepicker.h"
#include "platform/vcl/listview.h"
#include "platform/vcl/menus.h"
#include "platform/vcl/pagecontrol.h"
#include "platform/vcl/screen.h"
#include "platform/vcl/speedbar.h"
#include "platform/vcl/stdctrls.h"
#include "platform/vcl/tabs.h"
#include "testsupport/vcl/pictures.h"
#include "testsupport/vcl/press.h"

namespace assetdesk::testing {
namespace {

using ::testing::ElementsAre;

class VoucherScenario : public AssetDeskFixture {
protected:
    // The tables are filled before the login and Start, so the application comes up on these
    // books. Department 01 is charged to 55001 and 02 to 55002, and zjpz starts at '0', meaning
    // that the month's depreciation has no voucher yet. Reasons 购入 and 报废 carry the accounts 1002
    // and 5701 for the later increase and reduction.
    VoucherScenario() {
        Sql("update FA_Ztcs set jzqpz='1', dzbpjz='1'\n"
            "delete FA_Kp\ndelete FA_Bdd\ndelete FA_Zjfp\ndelete FA_Syzk\ndelete FA_Bmzj\n"
            "delete FA_Zjfs\ndelete GL_PZML\ndelete GL_PZNR\ndelete GL_PZLX\n"
            "delete PubBmxx where gsdm=' '\n"
            "insert into PubBmxx (gsdm, bmdm, bmmc) values (' ', '01', '行政部')\n"
            "insert into PubBmxx (gsdm, bmdm, bmmc) values (' ', '02', '车间')\n"
            "insert into FA_Syzk (gsdm, zkdm, zkmc, jtzj) values (' ', '11', '在用', '1')\n"
            "delete from GL_KMXX where kmdm in ('55001', '55002', '1501', '1502', '1002', '5701')\n"
            "insert into GL_KMXX (kmdm, gsdm, kmmc) values ('55001', ' ', '管理费用')\n"
            "insert into GL_KMXX (kmdm, gsdm, kmmc) values ('55002', ' ', '制造费用')\n"
            "insert into GL_KMXX (kmdm, gsdm, kmmc) values ('1501', ' ', '固定资产')\n"
            "insert into GL_KMXX (kmdm, gsdm, kmmc) values ('1502', ' ', '累计折旧')\n"
            "insert into GL_KMXX (kmdm, gsdm, kmmc) values ('1002', ' ', '银行存款')\n"
            "insert into GL_KMXX (kmdm, gsdm, kmmc) values ('5701', ' ', '营业外支出')\n"
            "insert into FA_Bmzj (gsdm, bmdm, kmdm) values (' ', '01', '55001')\n"
            "insert into FA_Bmzj (gsdm, bmdm, kmdm) values (' ', '02', '55002')\n"
            "insert into FA_Zjfs (gsdm, zjdm, zjfs, kmdm) values (' ', '101', '购入', '1002')\n"
            "insert into FA_Zjfs (gsdm, zjdm, zjfs, kmdm) values (' ', '201', '报废', '5701')\n"
            "insert into GL_PZLX (pzlxdm, gsdm, pzlxjc, pzlxmc, syzt) values "
            "('记', ' ', '记', '记账凭证', '0')\n"
            "update FA_rq set rq='20010301', zjpz='0'");
        // Cards W01 to W04 are worth 12000, 24000, 36000 and 48000, in all 120000. The first two
        // stand in department 01 and the others in 02, so the voucher needs two debit lines with
        // different sums.
        for (int i = 1; i <= 4; ++i)
            Sql("insert into FA_Kp (gsdm, kpbh, gddm, lbdm, lbmc, gdmc, zjff, yz, ljzj, jcz, jczl, "
                "jz, yjnx, yynx, yyyf, bmdm, bmmc, zkdm, zkmc, ksrq, lrrq, lrr, bzpz, ysh, yzx, "
                "zjfs) values (' ', " + std::to_string(i) + ", 'W0" + std::to_string(i) +
                "', '01', '房屋', '办公楼', 2, " + std::to_string(12000 * i) + ", 0, 0, 0, " +
                std::to_string(12000 * i) + ", 10, 2, 2, '0" + std::to_string(i <= 2 ? 1 : 2) +
                "', '" + (i <= 2 ? "行政部" : "车间") + "', '11', '在用', '20000101', '20000101', "
                "'李', '0', '1', '0', '购入')");
        ScriptLogin(Admin);
        EXPECT_TRUE(app_->Start());
        TMainForm& main = *app_->MainForm();
        main.Show();
        vcl::Application->ProcessMessages();
        // Decides the cents below: 1/120 a month held to six decimals is 0.008333, and 120000
        // times that is 999.96, where an unrounded rate would give 1000.00.
        Session().FiMonthRateDecimals = 6;
        // Rights are found by their script names, so the test does not depend on their positions
        // in the array.
        for (const char* right : {"(固资)折旧计算", "(固资)折旧分配表", "(固资)凭证编制",
                                  "(固资)凭证箱", "(固资)卡片变动登记簿_凭证"})
            Session().FunctionRights[static_cast<std::size_t>(FunctionRightIndex(right))] = true;
        // Must match the type in GL_PZLX and the name given to VoucherNumberText, or the numbers
        // the test looks up would not be those of the vouchers made.
        Session().FszVoucherTypeName = "记";
        dialogs_.ClearMessages();
    }
    // This body runs before the fixture's base is destroyed, so windows left open go while the
    // application still exists. Looking them up by name also covers a test that stopped early at a
    // failed assertion.
    ~VoucherScenario() override {
        for (const char* name : {"FormDJBNew", "FormPZNotePad"})
            if (auto* open = vcl::Screen->FindForm(name)) delete open;
    }
    // The editor opened on a voucher: its number, debit and credit totals.
    void ExpectEditor(std::vector<std::string>& shown) {
        // The handler keeps a reference to shown, so the vector has to outlive the opening of the
        // editor. Closing with mrOk lets the caller's modal call return.
        dialogs_.OnModal("FormPZ", [&shown](vcl::TCustomForm& form) {
            auto& editor = dynamic_cast<common::TFormPZ&>(form);
            shown.push_back(editor.EditPzxh->Text() + " " + editor.LabelHJJFJE->Caption() + " " +
                            editor.LabelHJDFJE->Caption());
            editor.SetModalResult(vcl::mrOk);
        });
    }
    // Builds a new link and close object at each call, so the answer reflects the books as they
    // stand after the step just taken.
    bool CloseCheckPasses() {
        TMonthLink link;
        return TMonthClose(link.Context()).CheckVouchersMade();
    }
    // Five marks separated by strokes: the month's depreciation, change 21, its card W05, change
    // 22 and its card W04. After the first, a mark is the flag followed by the voucher number, and
    // a null number adds nothing. So "0" alone is a record without a voucher, while "0" with a
    // number is one whose voucher has been voided.
    std::string Marks() {
        return Scalar("select zjpz from FA_RQ") + "/" +
               Scalar("select bzpz + rtrim(isnull(pzh,'')) from FA_BDD where bddbh=21") + "/" +
               Scalar("select bzpz + rtrim(isnull(pzh,'')) from FA_KP where gddm='W05'") + "/" +
               Scalar("select bzpz + rtrim(isnull(pzh,'')) from FA_BDD where bddbh=22") + "/" +
               Scalar("select bzpz + rtrim(isnull(pzh,'')) from FA_KP where gddm='W04'");
    }
};

TEST_F(VoucherScenario, TheMonthsRunItsVouchersAndTheBoxKeepTheBooksInStep) {
    TMainForm& main = *app_->MainForm();
    // The run, which ends on the workbench's allocation table.
    dialogs_.OnModal("FormInputGZL", [](vcl::TCustomForm& form) {
        dynamic_cast<TFormInputGZL&>(form).BitBtnOk->Click();
    });
    // Both handlers are in place before the menu click, since the run goes through its modal
    // windows inside that one call.
    dialogs_.OnModal("FormCalculateZJSpeed_new", [](vcl::TCustomForm& form) {
        dynamic_cast<TFormCalculateZJSpeed_new&>(form).ButtonStar->Click();
    });
    main.MenuItem("NZJJS").Click();
    auto* bench = dynamic_cast<TFormDjbNew*>(vcl::Screen->FindForm("FormDJBNew"));
    ASSERT_NE(bench, nullptr) << ::testing::PrintToString(Texts());
    // Sums by department straight from the run's rows, ordered by department. They are kept as
    // text in the form Rows returns and serve below as the expected debit lines.
    const std::vector<std::string> sums =
        Rows("select rtrim(k.bmdm), sum(z.zj03) from FA_Zjfp z join FA_Kp k on k.gsdm=z.gsdm and "
             "k.gddm=z.gddm group by rtrim(k.bmdm) order by rtrim(k.bmdm)");
    ASSERT_EQ(sums.size(), 2u);
    // The run is done but has no voucher, which is enough to fail the close's check.
    EXPECT_FALSE(CloseCheckPasses());

    // The depreciation voucher: a debit line per department account with the department's
    // sum of FA_ZJFP, the credit with the total; opened in the editor.
    dialogs_.OnModal("formSelectPZLX", [](vcl::TCustomForm& form) {
        auto& d = dynamic_cast<TformSelectPZLX&>(form);
        // Picks the first voucher type in the grid; the constructor left a single one, 记.
        testsupport::ClickCell(*d.DBGrid1);
        d.BitBtnOk->Click();
    });
    std::vector<std::string> shown;
    ExpectEditor(shown);
    // Answers the question whether to edit the new voucher at once; the yes is what brings up the
    // editor that ExpectEditor waits for.
    dialogs_.Answer(vcl::mrYes);
    bench->SpeedItemPZ->Click();
    const std::string depreciation = common::VoucherNumberText("记", 1);
    // Ordered by line number and compared with sums ordered by department, so the order of the
    // debit lines is checked along with their amounts.
    EXPECT_EQ(Rows("select rtrim(bmdm), je from GL_PZNR where jdbz='借' and pzh='" + depreciation +
                   "' order by flh"),
              sums);
    EXPECT_EQ(Scalar("select je from GL_PZNR where jdbz='贷'"),
              Scalar("select sum(zj03) from FA_Zjfp"));
    // The debit accounts come first, one for each department, and the credit to 1502 closes the
    // voucher.
    EXPECT_EQ(Rows("select rtrim(kmdm) from GL_PZNR order by flh"),
              (std::vector<std::string>{"55001", "55002", "1502"}));
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0], "1 999.96 999.96");
    EXPECT_EQ(Scalar("select zjpz from FA_RQ"), "1");

    // The month's changes: a new card's increase, a card's reduction and a department
    // transfer, all audited. The transfer needs no voucher; the other two get theirs.
    Sql("insert into FA_Kp (gsdm, kpbh, gddm, lbdm, lbmc, gdmc, zjff, yz, ljzj, jz, bmdm, bmmc, "
        "lrrq, lrr, bzpz, ysh, yzx, zjfs) values (' ', 5, 'W05', '01', '房屋', '仓库', 2, 6000, 0, "
        "6000, '01', '行政部', '20010310', '李', '0', '1', '0', '购入')\n"
        "update FA_Kp set ljzj=30000, jz=18000 where gddm='W04'\n"
        "insert into FA_Bdd (gsdm, bddbh, gddm, bdlx, bdqnr, bdhnr, bdrq, jsr, bzpz, ysh, bmyy) "
        "values (' ', 21, 'W05', '1', '0', '6000', '20010310', '李', '0', '1', '购入')\n"
        "insert into FA_Bdd (gsdm, bddbh, gddm, bdlx, bdqnr, bdhnr, bdrq, jsr, bzpz, ysh, bmyy) "
        "values (' ', 22, 'W04', '2', '48000', '0', '20010311', '李', '0', '1', '报废')\n"
        "insert into FA_Bdd (gsdm, bddbh, gddm, bdlx, bdqnr, bdhnr, bdrq, jsr, bzpz, ysh, bmyy) "
        "values (' ', 23, 'W01', 'Y', '01', '02', '20010312', '李', '0', '1', '')");
    // The register: the workbench opened by the run shows the allocation only, so it is
    // closed and opened again from 卡片变动登记簿.
    delete bench;
    main.MenuItem("NKpbddjb").Click();
    bench = dynamic_cast<TFormDjbNew*>(vcl::Screen->FindForm("FormDJBNew"));
    ASSERT_NE(bench, nullptr);
    bench->PageControl_BDBdata->SimulateSelectTab(1);
    // The department transfer 23 is found on this tab, apart from the changes of value, for which
    // the next tab is chosen.
    EXPECT_EQ(bench->ClientDataSet_BDBGrid.FieldByName("bddbh").AsInteger(), 23);
    bench->PageControl_BDBdata->SimulateSelectTab(2);
    std::vector<std::string> waiting;
    dialogs_.OnModal("FormFAMadePZ", [&](vcl::TCustomForm& form) {
        // The captions are gathered before a voucher is made, because records leave the list as
        // they are dealt with.
        auto& d = dynamic_cast<TFormFAMadePZ&>(form);
        for (int i = 0; i < d.ListView1->Items().Count(); ++i)
            waiting.push_back(d.ListView1->Items().Item(i)->Caption());
        // One record at a time: each its own voucher, each opened in the editor.
        for (int round = 0; round < 2; ++round) {
            // Item 0 in both rounds: once change 21 has its voucher it is no longer listed, and 22
            // has moved up to the first place.
            d.ListView1->Items().Item(0)->SetSelected(true);
            d.SpeedButton_tosel->Click();
            // Registered again in each round, for the editor that this round's voucher opens.
            ExpectEditor(shown);
            d.ButtonOK->Click();
        }
        d.ButtonExit->Click();
    });
    bench->Speed_BDBPZ->Click();
    // Change 23, the transfer, is not offered, though it is audited and unvouchered like the other
    // two.
    EXPECT_THAT(waiting, ElementsAre("21", "22"));
    // The vector has grown since the depreciation voucher. The increase is W05's 6000, and the
    // reduction is W04's full 48000, made up of the 30000 and 18000 set by the update above.
    EXPECT_THAT(shown, ElementsAre("1 999.96 999.96", "2 6,000.00 6,000.00",
                                   "3 48,000.00 48,000.00"));
    const std::string increase = common::VoucherNumberText("记", 2),
                      reduction = common::VoucherNumberText("记", 3);
    // Debits count as plus and credits as minus, so a balanced voucher sums to zero.
    for (const std::string& number : {depreciation, increase, reduction})
        EXPECT_EQ(Scalar("select sum(case when jdbz='借' then je else -je end) from GL_PZNR "
                         "where pzh='" + number + "'"),
                  "0")
            << number;
    // A change and its card carry the same flag and number; voiding or deleting has to move both
    // together.
    EXPECT_EQ(Marks(), "1/1" + increase + "/1" + increase + "/1" + reduction + "/1" + reduction);
    EXPECT_TRUE(CloseCheckPasses());

    // The box: void the depreciation and the increase voucher, restore them, then void and
    // delete the latest, the reduction.
    main.MenuItem("NPZNotePad").Click();
    auto* box = dynamic_cast<common::TFormPZNotePad*>(vcl::Screen->FindForm("FormPZNotePad"));
    ASSERT_NE(box, nullptr);
    // The range spans the whole month of the books, so the three vouchers made above are listed.
    box->DateFrom->SetDate(base::EncodeDate(2001, 3, 1));
    box->DateTo->SetDate(base::EncodeDate(2001, 3, 31));
    box->MRefresh->Click();
    EXPECT_EQ(box->LabelPZZS->Caption(), "3");
    // Selects rows of a tab by their position from 0. The grid marks whichever record is current,
    // so the list has to be walked record by record. The old selection is cleared first, or rows
    // from an earlier call would be acted on as well. A position beyond the list selects nothing.
    auto select = [&](int tab, std::initializer_list<int> rows) {
        box->TabSetPZZT->SetTabIndex(tab);
        box->MSelectNone->Click();
        data::TClientDataSet& list = box->ClientDataSetPZNotePad;
        int row = 0;
        for (list.First(); !list.Eof(); list.Next(), ++row)
            if (std::find(rows.begin(), rows.end(), row) != rows.end())
                box->THDBGridPZNotePad->SelectedRows().SetCurrentRowSelected(true);
        list.First();
    };
    // Rows 0 and 1 are vouchers 1 and 2, the depreciation and the increase; the reduction stays
    // out and serves as a control.
    select(1, {0, 1});
    dialogs_.Answer(vcl::mrYes);
    box->MVoid->Click();
    // Voiding puts the flags back to 0 but leaves the number on the change and its card, which is
    // how a restore can find them again.
    EXPECT_EQ(Marks(), "0/0" + increase + "/1" + increase + "/1" + reduction + "/1" + reduction);
    EXPECT_FALSE(CloseCheckPasses());
    // The month's own test for the depreciation voucher must agree with the mark in FA_RQ.
    EXPECT_FALSE(DepreciationVoucherMade());
    testsupport::KeepPicture(*box, "scenario_box_void.png");
    // Voided vouchers are listed on tab 4, where the two start again at position 0.
    select(4, {0, 1});
    dialogs_.Answer(vcl::mrYes);
    box->MRestore->Click();
    // The same marks as before the void, so restoring has undone it in full.
    EXPECT_EQ(Marks(), "1/1" + increase + "/1" + increase + "/1" + reduction + "/1" + reduction);
    EXPECT_TRUE(CloseCheckPasses());
    // The restored vouchers are back in their places, so the reduction is the third row. Once
    // voided, it stands alone on tab 4 as row 0.
    select(1, {2});
    dialogs_.Answer(vcl::mrYes);
    box->MVoid->Click();
    select(4, {0});
    dialogs_.Answer(vcl::mrYes);
    box->MDelete->Click();
    // Deleting clears the number as well as the flag, unlike voiding: change 22 and card W04 show
    // a bare 0 and wait for a voucher again.
    EXPECT_EQ(Marks(), "1/1" + increase + "/1" + increase + "/0/0");
    EXPECT_EQ(Scalar("select count(*) from GL_PZML"), "2");
    EXPECT_EQ(Scalar("select count(*) from GL_PZNR where pzh='" + reduction + "'"), "0");
    // Depreciation and increase are in order, so it is the reduction without a voucher that fails
    // the check here.
    EXPECT_FALSE(CloseCheckPasses());
    // Messages have been gathered since the constructor cleared them. A superset is asked for
    // because other texts may appear among these three, in whatever order.
    EXPECT_THAT(Texts(), ::testing::IsSupersetOf({"是否需要立即修改凭证？",
                                                  " 本月折旧计算没有编制凭证",
                                                  "凭证删除后，将无法再恢复，确定删除吗？"}));
}

}  // namespace
}  // namespace assetdesk::testing
