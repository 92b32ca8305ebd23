#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/vcl/screen.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "assetdesk/checks/formjsreport.h"
#include "assetdesk/closing/deptcategorytree.h"
#include "assetdesk/closing/formcalculatezj.h"
#include "assetdesk/closing/formclose.h"
#include "assetdesk/closing/formmodifybqzj.h"
#include "assetdesk/closing/formunclose.h"
#include "assetdesk/session/functionrights.h"
#include "assetdesk/session/session.h"
#include "assetdesk/shell/mainform.h"
#include "assetdesk/tests/assetdeskfixture.h"
#include "common/exceptionbox.h"
#include "platform/vcl/paintto.h"
#include "platform/vcl/treeview.h"
#include "testsupport/vcl/press.h"

namespace assetdesk::testing {
namespace {

using ::testing::Contains;
using ::testing::ElementsAre;

// The depreciation run, the month-end close and its undo driven through their windows on the
// fixture's server: four cards depreciated in March 2001, the month closed, the close undone.
class ClosingWindows : public AssetDeskFixture {
protected:
    // `closeUnbalanced`: the set lets the close go on past an unbalanced reconciliation.
    TMainForm& Login(bool closeUnbalanced = true) {
        Sql(std::string("update FA_Ztcs set jzqpz='0', dzbpjz='") + (closeUnbalanced ? "1" : "0") +
            "'\n"
            "delete FA_Kp\ndelete FA_Bdd\ndelete FA_Zjfp\ndelete FA_Syzk\n"
            "delete PubBmxx where gsdm=' '\n"
            "insert into PubBmxx (gsdm, bmdm, bmmc) values (' ', '01', '行政部')\n"
            "insert into FA_Syzk (gsdm, zkdm, zkmc, jtzj) values (' ', '11', '在用', '1')\n"
            "update FA_rq set rq='20010301', zjpz='0'");
        for (int i = 1; i <= 4; ++i)
            Sql("insert into FA_Kp (gsdm, kpbh, gddm, lbdm, lbmc, gdmc, zjff, yz, ljzj, jcz, jczl, "
                "jz, yjnx, yynx, yyyf, bmdm, bmmc, zkdm, zkmc, ksrq, lrrq, lrr, bzpz, ysh, yzx) "
                "values (' ', " + std::to_string(i) + ", 'W0" + std::to_string(i) + "', '01', '房屋', "
                "'办公楼', 2, " + std::to_string(12000 * i) + ", 0, 0, 0, " +
                std::to_string(12000 * i) + ", 10, 2, 2, '01', '行政部', '11', '在用', '20000101', "
                "'20000101', '李', '2', '1', '0')");
        // The server holds the rights of the run and the close (the undo asks it for them).
        Sql(FunctionRightGrant(1, "(固资)折旧计算") + FunctionRightGrant(1, "(固资)期末结帐") +
            FunctionRightGrant(1, "(固资)折旧分配表"));
        TMainForm& main = AssetDeskFixture::Login(Admin);
        Session().FiMonthRateDecimals = 6;  // the set's column comes with the login's patch
        Session().FunctionRights[static_cast<std::size_t>(FunctionRightIndex("(固资)折旧计算"))] = true;
        Session().FunctionRights[static_cast<std::size_t>(FunctionRightIndex("(固资)期末结帐"))] = true;
        Session().FunctionRights[static_cast<std::size_t>(FunctionRightIndex("(固资)折旧分配表"))] = true;
        return main;
    }
    std::vector<std::string> Texts() const {
        std::vector<std::string> texts;
        for (const auto& message : dialogs_.Messages()) texts.push_back(message.Text);
        return texts;
    }
    static std::string Picture(vcl::TCustomForm& form, const std::string& name) {
        const std::string file = ::testing::TempDir() + "closing-" + name + ".png";
        vcl::GrabToPng(form, file);
        std::printf("%s: %s\n", name.c_str(), file.c_str());
        return file;
    }
};

TEST_F(ClosingWindows, RunCloseAndUndoThroughTheirWindows) {
    TMainForm& main = Login();
    // The run: the workload prompt, then the run window, started over all cards.
    dialogs_.OnModal("FormInputGZL", [](vcl::TCustomForm& form) {
        auto& prompt = dynamic_cast<TFormInputGZL&>(form);
        Picture(prompt, "workload-prompt");
        EXPECT_EQ(prompt.Caption(), "计算折旧");
        prompt.BitBtnOk->Click();
    });
    std::string runState;
    dialogs_.OnModal("FormCalculateZJSpeed_new", [&](vcl::TCustomForm& form) {
        auto& run = dynamic_cast<TFormCalculateZJSpeed_new&>(form);
        EXPECT_EQ(run.ComboBoxBM->Text(), "全部部门");
        EXPECT_THAT(run.ComboBoxBM->Items().Count(), ::testing::Gt(1));
        EXPECT_FALSE(run.LabelKp->Visible());
        Picture(run, "run-before");
        run.ButtonStar->Click();
        Picture(run, "run-after");
        runState = run.LabelHint->Caption() + "|" + run.LabelNum->Caption();
    });
    main.MenuItem("NZJJS").Click();
    EXPECT_EQ(runState, "共有 4 张固定资产卡片|已计算 4 张卡片");
    EXPECT_THAT(dialogs_.ModalForms(), ElementsAre("FormLogin", "FormInputGZL", "FormCalculateZJSpeed_new"));
    // The run closed with OK and opened the voucher workbench on the month's allocation table.
    EXPECT_THAT(Texts(), ::testing::IsEmpty());
    vcl::TCustomForm* bench = vcl::Screen->FindForm("FormDJBNew");
    ASSERT_NE(bench, nullptr);
    EXPECT_EQ(bench->Caption(), "折旧分配表");
    delete bench;
    // 1 / 120 = 0.008333 a month of 12000, 24000, 36000, 48000.
    EXPECT_EQ(Rows("select rtrim(gddm), zj03 from FA_Zjfp order by gddm"),
              (std::vector<std::string>{"W01\t100.00", "W02\t199.99", "W03\t299.99", "W04\t399.98"}));

    // The close: five clicks, the check answered "No" (check it), the reconciliation shown.
    dialogs_.ClearMessages();
    dialogs_.Answer(vcl::mrNo);
    dialogs_.OnModal("FormDZResult", [](vcl::TCustomForm& form) {
        auto& result = dynamic_cast<TFormDZResult&>(form);
        Picture(result, "reconciliation");
        EXPECT_EQ(result.LabelLZDg->Caption(), "999.96");
        EXPECT_EQ(result.LabelResult->Caption(), "不平衡：账务系统本月没有记账的凭证");
        EXPECT_EQ(result.LabelLZDg->Font().Color(), vcl::clRed);
        result.BitBtn1->Click();
    });
    dialogs_.OnModal("FormClose_off", [](vcl::TCustomForm& form) {
        auto& close = dynamic_cast<TFormClose_off&>(form);
        Picture(close, "close-step1");
        for (int click = 1; click <= 5; ++click) {
            EXPECT_EQ(close.Step(), click);
            EXPECT_TRUE(close.BitBtnNext->Enabled()) << "step " << close.Step();
            close.BitBtnNext->Click();
        }
        EXPECT_TRUE(close.BitBtnFinish->Visible());
        EXPECT_FALSE(close.BitBtnNext->Visible());
        EXPECT_THAT(close.StepPrompt->Caption(), ::testing::EndsWith("2001年04月01日."));
        Picture(close, "close-done");
        close.BitBtnFinish->Click();
    });
    main.MenuItem("NYMJZ").Click();
    EXPECT_THAT(Texts(), ElementsAre("不检查本期折旧计算。(如不检查，折旧数据如有误无法排除)",
                                     "折旧计算已通过检查！", "所有业务均已审核！"));
    EXPECT_EQ(Session().GszBusinessDate, "20010401");
    EXPECT_EQ(Scalar("select rq from FA_rq"), "20010401");
    // The status bar shows the new date and its period.
    EXPECT_EQ(main.StatusMain->Panels()[1]->Text(), "20010401");
    EXPECT_EQ(main.StatusMain->Panels()[2]->Text(), "200104");

    // The undo: a modeless window; after it only "退出" is left.
    dialogs_.ClearMessages();
    main.MenuItem("N20").SetVisible(true);
    main.MenuItem("N20").Click();
    auto* undo = dynamic_cast<Tformunclose_off*>(vcl::Screen->FindForm("formunclose_off"));
    ASSERT_NE(undo, nullptr);
    EXPECT_TRUE(undo->Labelfjz->Visible());
    Picture(*undo, "undo");
    undo->BitBtnok->Click();
    EXPECT_THAT(Texts(), ElementsAre("反结帐完成！"));
    EXPECT_FALSE(undo->BitBtnok->Enabled());
    EXPECT_TRUE(undo->BitBtnexit->Enabled());
    EXPECT_EQ(Session().GszBusinessDate, "20010325");
    EXPECT_EQ(Scalar("select rq from FA_rq"), "20010325");
    EXPECT_EQ(main.StatusMain->Panels()[1]->Text(), "20010325");
    EXPECT_EQ(main.StatusMain->Panels()[2]->Text(), "200103");
    // The command again brings the open window forward instead of opening a second one.
    main.MenuItem("N20").Click();
    int undoWindows = 0;
    for (int i = 0; i < vcl::Screen->FormCount(); ++i)
        if (vcl::Screen->Forms(i)->Name() == "formunclose_off") ++undoWindows;
    EXPECT_EQ(undoWindows, 1);
    const std::weak_ptr<void> open = undo->Lifetime();
    undo->BitBtnexit->Click();
    vcl::Application->ProcessMessages();
    EXPECT_TRUE(open.expired()) << "the undo window closed is freed with the test";
}

// The close's check shows the engine's box, and "中止" there fails the step, with the progress
// bar shown over the cards while it checks; a close update that fails leaves "下一步" to try
// again, and 帮助 asks for the close's help.
TEST_F(ClosingWindows, CloseWindowAbortsItsCheckAndRetriesAFailedUpdate) {
    TMainForm& main = Login();
    Sql("update FA_Kp set yzje=100 where gddm='W01'\n"
        "insert into FA_Zjfp (gsdm, gddm, kjnd, zj03, zjl03) values (' ', 'W01', '2001', 100, "
        "0.008333)\n"
        "update FA_Kp set yz=0, jz=0 where gddm='W02'");
    std::string during;
    dialogs_.OnModal("FormExceptionMsg", [&](vcl::TCustomForm& box) {
        auto* close = dynamic_cast<TFormClose_off*>(vcl::Screen->FindForm("FormClose_off"));
        during = std::to_string(close->PBarstep->Visible()) + "|" +
                 std::to_string(close->PBarstep->Max());
        dynamic_cast<common::TFormExceptionMsg&>(box).ButtonAbort->Click();
    });
    dialogs_.Answer(vcl::mrNo);  // check the month
    dialogs_.OnModal("FormClose_off", [](vcl::TCustomForm& form) {
        auto& close = dynamic_cast<TFormClose_off&>(form);
        close.BitBtnNext->Click();
        EXPECT_EQ(close.Step(), 1);
        EXPECT_FALSE(close.BitBtnNext->Enabled());
        EXPECT_FALSE(close.PBarstep->Visible());
        close.BitBtn3->Click();
        close.BitBtnExit->Click();
    });
    main.MenuItem("NYMJZ").Click();
    EXPECT_EQ(during, "1|4");
    EXPECT_EQ(vcl::Application->HelpRequests().back().Data, 10370);
    EXPECT_THAT(Texts(), ::testing::Not(Contains("折旧计算已通过检查！")));

    // The update fails while a card's months in use cannot grow, and is tried again.
    Sql("update FA_Kp set yz=24000, jz=24000 where gddm='W02'\n"
        "update FA_Kp set yynx=2147483647 where gddm='W03'");
    dialogs_.ClearMessages();
    dialogs_.Answer(vcl::mrYes);  // the check is skipped
    dialogs_.OnModal("FormDZResult", [](vcl::TCustomForm& form) {
        dynamic_cast<TFormDZResult&>(form).BitBtn1->Click();
    });
    dialogs_.OnModal("FormClose_off", [this](vcl::TCustomForm& form) {
        auto& close = dynamic_cast<TFormClose_off&>(form);
        for (int click = 1; click <= 5; ++click) close.BitBtnNext->Click();
        EXPECT_THAT(Texts(), Contains("结帐更新数据失败！"));
        EXPECT_EQ(close.Step(), 5);
        EXPECT_TRUE(close.BitBtnNext->Enabled());
        EXPECT_EQ(Session().GszBusinessDate, "20010320");
        Sql("update FA_Kp set yynx=2 where gddm='W03'");
        close.BitBtnNext->Click();
        EXPECT_TRUE(close.BitBtnFinish->Visible());
        close.BitBtnFinish->Click();
    });
    main.MenuItem("NYMJZ").Click();
    EXPECT_EQ(Session().GszBusinessDate, "20010401");
    EXPECT_EQ(main.StatusMain->Panels()[1]->Text(), "20010401");
}


// A close that the reconciliation stops, on books whose ledger holds no posted voucher of the
// month: the result says the ledger is empty, a message says what to do and where, and the
// step list says the close stopped while 下一步 is off. A ledger whose figures differ gets the
// plain message.
TEST_F(ClosingWindows, AReconciliationThatStopsTheCloseSaysWhatToDo) {
    TMainForm& main = Login();
    Sql("update FA_Ztcs set dzbpjz='0'\n"
        "insert into FA_Zjfp (gsdm, gddm, kjnd, zj03, zjl03) values (' ', 'W01', '2001', 100, "
        "0.008333)");
    Session().FblCloseIfUnreconciled = false;
    Session().FszDeprReconAccount = "1502";
    struct Case {
        const char* what;
        const char* ledger;  // a ledger row of the depreciation account, or none
        const char* label;
        const char* message;
    } cases[] = {
        {"no posted voucher", "", "不平衡：账务系统本月没有记账的凭证",
         "账务系统本月没有记账的凭证，对账不平，结账被终止。请在账务系统中审核并记账本月的凭证后"
         "重新结账；或在 功能→基础信息设置→账套参数 中选定“对账不平允许结账”。"},
        {"other figures",
         "insert into GL_Kmye (gsdm, kjnd, kmdm, kmjf3, kmdf3) values (' ', '2001', '1502', 0, 90)",
         "不平衡",
         "本期业务发生额与账务系统记录发生额不平，结账被终止。请查明不平的原因后重新结账；"
         "或在 功能→基础信息设置→账套参数 中选定“对账不平允许结账”。"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (*c.ledger) Sql(c.ledger);
        dialogs_.ClearMessages();
        dialogs_.Answer(vcl::mrYes);  // the check of the month's depreciation skipped
        std::string label;
        dialogs_.OnModal("FormDZResult", [&](vcl::TCustomForm& form) {
            auto& result = dynamic_cast<TFormDZResult&>(form);
            label = result.LabelResult->Caption();
            result.BitBtn1->Click();
        });
        dialogs_.OnModal("FormClose_off", [](vcl::TCustomForm& form) {
            auto& close = dynamic_cast<TFormClose_off&>(form);
            for (int click = 1; click <= 4; ++click) close.BitBtnNext->Click();
            EXPECT_EQ(close.Step(), 4);
            EXPECT_FALSE(close.BitBtnNext->Enabled());
            EXPECT_EQ(close.StepPrompt->Caption(), "结账被终止：请按提示处理后，重新进入月末结账。");
            close.BitBtnExit->Click();
        });
        main.MenuItem("NYMJZ").Click();
        EXPECT_EQ(label, c.label);
        EXPECT_EQ(Texts().back(), c.message);
        EXPECT_EQ(Session().GszBusinessDate, "20010320");
    }
}

// A set that forbids closing unbalanced books stops the close at the reconciliation: "下一步"
// is disabled there and the month stays open.
TEST_F(ClosingWindows, AnUnbalancedReconciliationStopsTheCloseWhenTheSetForbidsIt) {
    TMainForm& main = Login(false);
    Sql("update FA_Kp set yzje=100 where gddm='W01'\n"
        "insert into FA_Zjfp (gsdm, gddm, kjnd, zj03, zjl03) values (' ', 'W01', '2001', 100, "
        "0.008333)");
    dialogs_.Answer(vcl::mrYes);  // the check is skipped
    std::string result;
    dialogs_.OnModal("FormDZResult", [&result](vcl::TCustomForm& form) {
        auto& reconciliation = dynamic_cast<TFormDZResult&>(form);
        result = reconciliation.LabelResult->Caption();
        reconciliation.BitBtn1->Click();
    });
    int step = 0;
    bool nextEnabled = true;
    dialogs_.OnModal("FormClose_off", [&](vcl::TCustomForm& form) {
        auto& close = dynamic_cast<TFormClose_off&>(form);
        for (int click = 1; click <= 4; ++click) testsupport::Press(close.BitBtnNext);
        step = close.Step();
        nextEnabled = close.BitBtnNext->Enabled();
        testsupport::Press(close.BitBtnExit);
    });
    main.MenuItem("NYMJZ").Click();
    EXPECT_THAT(result, ::testing::StartsWith("不平衡"));
    EXPECT_EQ(step, 4);
    EXPECT_FALSE(nextEnabled);
    EXPECT_EQ(Session().GszBusinessDate, "20010320");
    EXPECT_EQ(Scalar("select rq from FA_rq"), "20010301");
}

// The run's window over four depreciating cards, W02 without an original value, and one card
// of a state that does not depreciate: "终止" clicked while the engine's box is up ends the run
// at W02, unsaved, and "返回" then opens no workbench; "中止" in the box ends it there as well,
// without the report, and "返回" opens the workbench; "全部忽略" computes the four cards and
// counts just them, and the report quotes the engine.
TEST_F(ClosingWindows, RunWindowStopsAbortsAndCountsAtItsCards) {
    struct Case {
        const char* name;
        bool stop;
        vcl::TModalResult box;  // the answer in the engine's box
        const char* saved;
        const char* label;
        bool report, workbench;
    };
    const Case cases[] = {
        {"stop", true, vcl::mrIgnore, "W01", "", false, false},
        {"abort", false, vcl::mrAbort, "W01", "已计算 1 张卡片", false, true},
        {"ignore all", false, vcl::mrAll, "W01 W02 W03 W04", "已计算 4 张卡片", true, true},
    };
    TMainForm& main = Login();
    Sql("insert into FA_Syzk (gsdm, zkdm, zkmc, jtzj) values (' ', '12', '停用', '0')\n"
        "update FA_Kp set yz=0, jz=0 where gddm='W02'\n"
        "insert into FA_Kp (gsdm, kpbh, gddm, lbdm, lbmc, gdmc, zjff, yz, ljzj, jcz, jczl, jz, "
        "yjnx, yynx, yyyf, bmdm, bmmc, zkdm, zkmc, ksrq, lrrq, lrr, bzpz, ysh, yzx) values (' ', 5, "
        "'W05', '01', '房屋', '仓库', 2, 6000, 0, 0, 0, 6000, 10, 2, 2, '01', '行政部', '12', "
        "'停用', '20000101', '20000101', '李', '2', '1', '0')");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Sql("delete FA_Zjfp\nupdate FA_Kp set ljzj=0, yzje=0, yzjl=0");
        dialogs_.ClearMessages();
        TFormCalculateZJSpeed_new* window = nullptr;
        dialogs_.OnModal("FormInputGZL", [](vcl::TCustomForm& form) {
            dynamic_cast<TFormInputGZL&>(form).BitBtnOk->Click();
        });
        dialogs_.OnModal("FormExceptionMsg", [&](vcl::TCustomForm& form) {
            auto& box = dynamic_cast<common::TFormExceptionMsg&>(form);
            if (c.stop) {
                dialogs_.Answer(vcl::mrYes);  // "是否真要终止本次折旧计算？"
                window->Buttonbreak->Click();
            }
            (c.box == vcl::mrIgnore   ? box.ButtonIgnore
             : c.box == vcl::mrAbort ? box.ButtonAbort
                                      : box.ButtonIgnoreAll)
                ->Click();
        });
        std::string report;
        if (c.report)
            dialogs_.OnModal("FormJSReport", [&](vcl::TCustomForm& form) {
                auto& list = dynamic_cast<TFormJSReport&>(form);
                report = list.REJSExpReport->Text();
                list.BitBtnOK->Click();
            });
        std::string label, hint;
        bool labelShown = false;
        dialogs_.OnModal("FormCalculateZJSpeed_new", [&](vcl::TCustomForm& form) {
            window = &dynamic_cast<TFormCalculateZJSpeed_new&>(form);
            window->ButtonStar->Click();
            labelShown = window->LabelNum->Visible();
            label = window->LabelNum->Caption();
            hint = window->LabelHint->Caption();
            if (window->ModalResult() == vcl::mrNone) window->Buttonexit->Click();
        });
        const std::size_t modalsBefore = dialogs_.ModalForms().size();
        main.MenuItem("NZJJS").Click();
        std::vector<std::string> modals(dialogs_.ModalForms().begin() + modalsBefore,
                                        dialogs_.ModalForms().end());
        std::string saved;
        for (const std::string& row : Rows("select rtrim(gddm) from FA_Zjfp order by gddm"))
            saved += (saved.empty() ? "" : " ") + row;
        EXPECT_EQ(saved, c.saved);
        EXPECT_EQ(hint, "共有 5 张固定资产卡片");
        EXPECT_EQ(labelShown, !c.stop);
        if (!c.stop) {
            EXPECT_EQ(label, c.label);
        }
        EXPECT_EQ(std::count(modals.begin(), modals.end(), "FormJSReport"), c.report ? 1 : 0);
        if (c.report) {
            EXPECT_THAT(report, ::testing::StartsWith(" 资产'W02' 的 原值等于零"));
        }
        vcl::TCustomForm* bench = vcl::Screen->FindForm("FormDJBNew");
        EXPECT_EQ(bench != nullptr, c.workbench);
        delete bench;
    }
}

// The adjustment window takes the keys its edit allows and saves the new month's amount.
TEST_F(ClosingWindows, AdjustmentWindowLowersTheMonth) {
    Login();
    Sql("insert into FA_Zjfp (gsdm, gddm, kjnd, zj03, zjl03) values (' ', 'W02', '2001', 199.99, "
        "0.008333)\n"
        "update FA_Kp set yzje=199.99, ljzj=199.99, jz=23800.01 where gddm='W02'");
    TAdjustedRow row{2, 199.99, 199.99, "2001"};
    EXPECT_FALSE(OpenDepreciationAdjustment(row, "办公楼"));
    EXPECT_THAT(Texts(), ElementsAre("对不起,您没有修改本期折旧的权限。"));
    dialogs_.ClearMessages();
    Session().FunctionRights[static_cast<std::size_t>(FunctionRightIndex("(固资)折旧登记簿_修改"))] = true;
    dialogs_.OnModal("FormModifyBqzj", [](vcl::TCustomForm& form) {
        auto& adjust = dynamic_cast<TFormModifyBqzj&>(form);
        EXPECT_EQ(adjust.LabelZcmc->Caption(), "办公楼");
        EXPECT_EQ(adjust.Labelbqzj->Caption(), "199.99");
        adjust.EditZJ->SimulateTyping("-5a0-.9.9");
        EXPECT_EQ(adjust.EditZJ->Text(), "-50.99");
        Picture(adjust, "adjustment");
        adjust.BitBtnok->Click();
    });
    EXPECT_TRUE(OpenDepreciationAdjustment(row, "办公楼"));
    EXPECT_THAT(Texts(), ElementsAre("请输入大于零的数字。"));
    EXPECT_EQ(Rows("select yzje, ljzj, jz from FA_Kp where gddm='W02'"),
              std::vector<std::string>{"149.00\t149.00\t23851.00"});
    EXPECT_EQ(Scalar("select zj03 from FA_Zjfp where gddm='W02'"), "149.00");
}

// The register's drop-downs: one root over the codes nested by their rule, replaced at every
// fill; a company without departments leaves the tree as it was.
TEST_F(ClosingWindows, DepartmentAndCategoryTreesNestByTheirRules) {
    Login();
    Sql("delete FA_Gdlb where gsdm=' '\n"
        "insert into FA_Gdlb (gsdm, lbdm, lbmc, zjff) values (' ', '01', '房屋', 2), "
        "(' ', '0101', '办公楼', 2), (' ', '0102', '仓库', 2)");
    Session().FszCategoryCodeRule = "2-2";
    auto* view = new vcl::TTreeView(app_->MainForm());
    FillDeptCategoryTree("LB", view->Items());
    FillDeptCategoryTree("LB", view->Items());
    FillDeptCategoryTree("XX", view->Items());
    vcl::TTreeNode* root = view->Items().GetFirstNode();
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->Text(), "所有类别");
    EXPECT_EQ(view->Items().Count(), 4);
    ASSERT_EQ(root->Count(), 1);
    EXPECT_EQ(root->Item(0)->Text(), "01 房屋");
    EXPECT_EQ(root->Item(0)->Count(), 2);

    Sql("delete PubBmxx where gsdm=' '");
    auto* departments = new vcl::TTreeView(app_->MainForm());
    FillDeptCategoryTree("BM", departments->Items());
    EXPECT_EQ(departments->Items().Count(), 0);
    EXPECT_TRUE(Texts().empty());
}

}  // namespace
}  // namespace assetdesk::testing
