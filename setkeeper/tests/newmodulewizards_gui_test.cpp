// The wizards of the funds, cashier, bills, budget, fiscal-indicator, reimbursement, inventory,
// central-finance and external-voucher modules as the main window's new-set menu opens them: the
// questions before a module is replaced, the refusals on a set without the general ledger, the
// checks on 完成, and the answers each page gives.

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/sqlserver/server.h"
#include "platform/vcl/forms.h"
#include "setkeeper/formbg_jzt.h"
#include "setkeeper/formcm_jzt.h"
#include "setkeeper/formmain.h"
#include "setkeeper/formzb_jzt.h"
#include "setkeeper/formzj_jzt.h"
#include "setkeeper/loginvalues.h"
#include "testsupport/accountset/tempaccountset.h"
#include "testsupport/tempfolder.h"
#include "testsupport/vcl/scripteddialogs.h"

namespace setkeeper {
namespace {

using testsupport::TempAccountSet;

class NewModuleWizardTest : public ::testing::Test {
protected:
    NewModuleWizardTest() {
        LoginValues() = {".", "系统管理员", TempAccountSet::SaPassword, "7.00", true};
        CurrentSet() = {"*0001", "测试账套", TempAccountSet::Database};
        main_.reset(new TFormMain(nullptr));
        // The program's folder: the preset files and the modules' script files beside it.
        for (const char* from : {SETKEEPER_PRESETS, SETKEEPER_MODULE_FILES})
            for (const auto& file : std::filesystem::directory_iterator(from))
                std::filesystem::copy_file(
                    file.path(), std::filesystem::path(folder_.Path()) / file.path().filename());
        main_->ProgramFolder = folder_.Path() + "/";
    }
    ~NewModuleWizardTest() override {
        main_.reset();
        LoginValues() = {};
        CurrentSet() = {};
    }
    void Exec(const std::string& sql) { ASSERT_FALSE(session_->Execute(sql).Failed()) << sql; }
    std::string Count(const std::string& like) {
        return testsupport::Rows(*session_,
                                 "select count(*) from sysobjects where type = 'U' and "
                                 "name like '" +
                                     like + "'")
            .at(0);
    }
    std::vector<std::string> MessageTexts() const {
        std::vector<std::string> texts;
        for (const auto& message : dialogs_.Messages()) texts.push_back(message.Text);
        return texts;
    }

    TempAccountSet set_;
    std::unique_ptr<sqlserver::Session> session_ = set_.Session();
    testsupport::TempFolder folder_;
    testsupport::ScriptedDialogs dialogs_;
    std::unique_ptr<TFormMain, vcl::FreeDeleter> main_;
};

// A set that already holds a module's table is asked about first; No keeps it and shows no
// wizard.
TEST_F(NewModuleWizardTest, AModuleTheSetHoldsIsReplacedOnlyAfterYes) {
    struct Case {
        vcl::TMenuItem* entry;
        const char* table;
        const char* form;
        const char* question;
    } cases[] = {
        {main_->NNewCN, "CM_ZTCS", "FormCM_JZt",
         "出纳账套已存在,继续操作会删除原有数据并不可恢复,继续吗?"},
        {main_->N4, "PJ_PJXX", "FormXJPJZT",
         "票据账套已存在,继续操作会删除原有数据并不可恢复,继续吗?"},
        {main_->NNewBG, "BG_Ztcs", "FormBG_JZT",
         "预算帐套已存在,继续操作会删除原有数据并不可恢复,继续吗?"},
        {main_->N3, "ZB_ZZB", "FormZB_JZT",
         "财政指标帐套已存在,继续操作会删除原有数据并不可恢复,继续吗?"},
        {main_->NHSZX, "GL_BZFY", "FormHSZX",
         "集中式财务管理专用账套已存在,继续操作会删除原有数据并不可恢复,继续吗?"},
        {main_->NNewIAC, "sys_Ztcs", "FormIAC_JZt",
         "Quillet账套已存在,继续操作会删除原有数据并不可恢复,继续吗?"},
        {main_->MnuPrVexo, "pr_ResMl", "FormPR_JZt",
         "外部凭证接口账套已存在,继续操作会删除原有数据并不可恢复,继续吗?"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.form);
        Exec(std::string("create table ") + c.table + " (x int)");
        dialogs_.ClearMessages();
        const std::size_t modals = dialogs_.ModalForms().size();
        dialogs_.Answer(vcl::mrNo);
        c.entry->Click();
        EXPECT_EQ(dialogs_.ModalForms().size(), modals) << "No opens no wizard";
        EXPECT_EQ(MessageTexts(), std::vector<std::string>{c.question});
        bool shown = false;
        dialogs_.OnModal(c.form, [&](vcl::TCustomForm& form) {
            shown = true;
            static_cast<vcl::TBitBtn*>(form.FindComponent("BitBtnCancel"))->Click();
        });
        dialogs_.Answer(vcl::mrYes);
        c.entry->Click();
        EXPECT_TRUE(shown);
    }
}

// The inventory and external-voucher modules stand on the general ledger: a set without it is
// told so, and no wizard opens.
TEST_F(NewModuleWizardTest, ModulesOnTheLedgerAreRefusedOnASetWithoutIt) {
    Exec("drop table PubZyxx");
    struct Case {
        vcl::TMenuItem* entry;
        const char* form;
        const char* refusal;
    } cases[] = {{main_->NNewIAC, "FormIAC_JZt", "帐务账套未建立,不能新建Quillet帐套。"},
                 {main_->MnuPrVexo, "FormPR_JZt", "帐务账套未建立,不能新建外部凭证接口帐套。"}};
    for (const Case& c : cases) {
        dialogs_.ClearMessages();
        c.entry->Click();
        EXPECT_TRUE(dialogs_.ModalForms().empty()) << c.form;
        EXPECT_EQ(MessageTexts(), std::vector<std::string>{c.refusal});
        EXPECT_EQ(dialogs_.Messages().front().Kind, vcl::mtInformation);
    }
}

// The funds and reimbursement wizards ask on 完成 whether the module the set has may go:
// Cancel keeps the wizard open and the set as it was; OK creates the module.
TEST_F(NewModuleWizardTest, FundsAndReimbursementAskOnFinishAndStayOpenOnCancel) {
    struct Case {
        vcl::TMenuItem* entry;
        const char* form;
        const char* table;
        const char* question;
        const char* done;
        const char* created;
    } cases[] = {
        {main_->NNewZJ, "FormZJ_JZt", "ZJ_XXB", "此账套已经建立资金账套,您要继续吗?",
         "资金账套建立完成。", "ZJ[_]Dkb"},
        {main_->NNewBZ, "FormBZ_JZT", "BZ_XXB", "此账套已经建立报账管理账套,您要继续吗?",
         "报账管理系统账套建立完成。", "BZ[_]BZDML"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.form);
        Exec(std::string("create table ") + c.table + " (x int)");
        dialogs_.ClearMessages();
        dialogs_.OnModal(c.form, [&](vcl::TCustomForm& form) {
            auto& wizard = static_cast<TModuleWizardForm&>(form);
            dialogs_.Answer(vcl::mrCancel);
            wizard.BitBtnFinish->Click();
            EXPECT_EQ(wizard.ModalResult(), vcl::mrNone);
            EXPECT_EQ(Count(c.created), "0");
            dialogs_.Answer(vcl::mrOk);
            wizard.BitBtnFinish->Click();
            EXPECT_EQ(wizard.ModalResult(), vcl::mrOk);
        });
        c.entry->Click();
        EXPECT_EQ(MessageTexts(), (std::vector<std::string>{c.question, c.question, c.done}));
        EXPECT_EQ(dialogs_.Messages().front().Kind, vcl::mtInformation);
        EXPECT_EQ(Count(c.created), "1");
    }
}

// Decimals typed as a letter stop 完成 with the decimals message, the focus on the edit and the
// wizard open; a digit lets it create the module with those decimals.
TEST_F(NewModuleWizardTest, TheBudgetWizardTakesOnlyADigitForItsDecimals) {
    dialogs_.OnModal("FormBG_JZT", [&](vcl::TCustomForm& form) {
        auto& wizard = static_cast<TFormBG_JZT&>(form);
        EXPECT_EQ(wizard.SpinEditDecimals->Value(), 2);
        wizard.SpinEditDecimals->SetText("a");
        wizard.BitBtnFinish->Click();
        EXPECT_EQ(wizard.ModalResult(), vcl::mrNone);
        EXPECT_EQ(Count("BG[_]%"), "0");
        wizard.SpinEditDecimals->SetText("4");
        wizard.BitBtnFinish->Click();
        EXPECT_EQ(wizard.ModalResult(), vcl::mrOk);
    });
    main_->NNewBG->Click();
    EXPECT_EQ(MessageTexts(),
              (std::vector<std::string>{"小数位数请输入0-6数字", "预算账套建立完成。"}));
    EXPECT_EQ(testsupport::Rows(*session_, "select BwbXsws from BG_Ztcs").at(0), "4");
}

// The fiscal-indicator wizard shows the numbering of payment vouchers only for central
// treasury payment, and answers what its pages hold.
TEST_F(NewModuleWizardTest, TheFiscalIndicatorWizardShowsVoucherNumberingOnlyForCentralPayment) {
    TFormZB_JZT wizard(nullptr, CurrentSet(), folder_.Path());
    EXPECT_TRUE(wizard.RadioButtonNotCentral->Checked());
    EXPECT_TRUE(wizard.CheckBoxDemo->Checked());
    struct Case {
        vcl::TRadioButton* payment;
        bool vouchersShown;
        bool central;
    } cases[] = {{wizard.RadioButtonNotCentral, false, false},
                 {wizard.RadioButtonCentral, true, true}};
    for (const Case& c : cases) {
        wizard.BitBtnBack->Click();
        c.payment->SetChecked(true);
        wizard.BitBtnNext->Click();
        EXPECT_EQ(wizard.Step(), 1);
        EXPECT_EQ(wizard.RadioGroupVouchers->Visible(), c.vouchersShown);
        EXPECT_EQ(wizard.Answers().centralTreasury, c.central);
    }
    wizard.RadioGroupOrders->SetItemIndex(1);
    NewFiscalIndicatorSet answers = wizard.Answers();
    EXPECT_FALSE(answers.monthlyOrders);
    EXPECT_TRUE(answers.monthlyVouchers);
    EXPECT_EQ(answers.setNumber, "*0001");
}

// The cashier wizard shows the general ledger's earliest open period and answers its first
// period; the funds wizard starts on 2002-01-01.
TEST_F(NewModuleWizardTest, TheCashierWizardShowsTheLedgersEarliestOpenPeriod) {
    Exec("update PubKjqj set jzbz = '1' where kjqjxh < 3");
    TFormCM_JZt cashier(nullptr, CurrentSet());
    EXPECT_EQ(cashier.LabelLedgerPeriod->Caption(), "200103");
    EXPECT_EQ(cashier.SpinEditYear->Value(), 2000);
    cashier.SpinEditPeriod->SetValue(11);
    EXPECT_EQ(cashier.Answers().firstPeriod, 11);
    EXPECT_EQ(cashier.Answers().database, TempAccountSet::Database);
    EXPECT_FALSE(cashier.BitBtnHelp->Visible());

    TFormZJ_JZt funds(nullptr, CurrentSet(), folder_.Path());
    EXPECT_EQ(funds.Answers().startDate, "20020101");
    EXPECT_EQ(funds.HelpContext(), 10110);
}

}  // namespace
}  // namespace setkeeper
