/*
 * Drives the two fixed-asset wizards and the payroll wizard against a real temporary account set,
 * from a click on the main window's menu entry to the tables left in the database. A test
 * registers a handler for a form name with the scripted dialogs, queues answers to the questions
 * it expects, and only then clicks, because the wizard opens and closes inside that click.
 * Afterwards it reads the collected messages and queries the set through a session of its own. The
 * login values and the chosen set are shared by the whole program, so the fixture fills them
 * before the main window exists and clears them after it is gone.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "platform/base/datetime.h"
#include "platform/sqlserver/server.h"
#include "platform/vcl/firstfield.h"
#include "platform/vcl/forms.h"
#include "setkeeper/formfa_jzt.h"
#include "setkeeper/formfa_jzt_3.h"
#include "setkeeper/formgz_jzt.h"
#include "setkeeper/formmain.h"
#include "setkeeper/loginvalues.h"
#include "setkeeper/modulewizardform.h"
#include "testsupport/accountset/tempaccountset.h"
#include "testsupport/vcl/scripteddialogs.h"

namespace setkeeper {
namespace {

using testsupport::TempAccountSet;

// Pictures of the windows go to SETKEEPER_SHOTS when it is set.
void Shot(vcl::TControl& control, const char* name) {
    if (const char* folder = std::getenv("SETKEEPER_SHOTS"))
        vcl::GrabToPng(control, std::string(folder) + "/" + name);
}

// The fixture's general-ledger set, logged in as the administrator and chosen in the main
// window, so that the menu entries open the module wizards on it.
class ModuleWizardTest : public ::testing::Test {
protected:
    ModuleWizardTest() {
        // The values go in by position. The last one marks the login as succeeded, which lets the
        // main window be used without passing through the login form.
        LoginValues() = {".", "系统管理员", TempAccountSet::SaPassword, "7.00", true};
        // The chosen set's number carries a leading asterisk, whereas the registry row queried in
        // the tests below has zth '0001' without it.
        CurrentSet() = {"*0001", "测试账套", TempAccountSet::Database};
        main_.reset(new TFormMain(nullptr));
        main_->ProgramFolder = testsupport::PresetFolder();
    }
    ~ModuleWizardTest() override {
        // Freed by hand so that the window is gone before the shared values it works with are
        // emptied. Left to the member's own destruction, it would outlive them.
        main_.reset();
        LoginValues() = {};
        CurrentSet() = {};
    }

    // The first column of the first row, trimmed; empty when there is no row.
    std::string Scalar(const std::string& sql) {
        // Empty result sets are passed over and the search goes on to the next item. A first value
        // that is neither an integer nor a string is passed over in the same way.
        sqlserver::BatchResult result = session_->Execute(sql);
        for (const auto& item : result.items)
            if (item.kind == sqlserver::ResultItem::Kind::ResultSet &&
                !item.resultSet.rows.empty()) {
                const sqlserver::Value& v = item.resultSet.rows[0][0];
                if (auto* n = std::get_if<std::int64_t>(&v)) return std::to_string(*n);
                // A text of blanks only gives npos, and npos + 1 wraps to 0, so the result is an
                // empty string. "GL  " has its last non-blank at 1 and is cut to 2 characters.
                if (auto* t = std::get_if<std::string>(&v))
                    return t->substr(0, t->find_last_not_of(' ') + 1);
            }
        return {};
    }
    std::string TablesLike(const std::string& prefix) {
        // A bare underscore in LIKE matches any one character, so it stands in brackets. The
        // prefix FA gives 'FA[_]%', which finds FA_Rq but would not find FAX1. The count comes
        // back as text, hence the quoted numbers in the checks.
        return Scalar("select count(*) from sysobjects where type = 'U' and name like '" + prefix +
                      "[_]%'");
    }
    std::vector<std::string> MessageTexts() const {
        std::vector<std::string> texts;
        for (const auto& message : dialogs_.Messages()) texts.push_back(message.Text);
        return texts;
    }

    // Declaration order matters here: session_ is opened from set_, so set_ must come first, and
    // it is destroyed after the session.
    TempAccountSet set_;
    std::unique_ptr<sqlserver::Session> session_ = set_.Session();
    testsupport::ScriptedDialogs dialogs_;
    std::unique_ptr<TFormMain, vcl::FreeDeleter> main_;
};

// Goes one page forward in each wizard before cancelling, so that a wizard which wrote anything on
// Next would be caught too.
TEST_F(ModuleWizardTest, CancelledWizardsLeaveTheSetUntouched) {
    struct Case {
        vcl::TMenuItem* entry;
        const char* form;
        const char* prefix;
    };
    for (const Case& c :
         {Case{main_->NNewGDZC, "FormFA_JZt", "FA"}, Case{main_->NNewGDZC3, "FormFA_JZt_3", "FA"},
          Case{main_->NNewGZ, "FormGZ_JZt", "GZ"}}) {
        SCOPED_TRACE(c.form);
        // The handler runs only if a form of that name is shown. Without this flag, an entry that
        // opened nothing would pass the checks for zero tables and no messages.
        bool shown = false;
        dialogs_.OnModal(c.form, [&](vcl::TCustomForm& form) {
            shown = true;
            // The buttons are looked up by name because the three wizards are handled here through
            // their common form class. The cast is unchecked, so the name must belong to a
            // TBitBtn.
            auto* next = static_cast<vcl::TBitBtn*>(form.FindComponent("BitBtnNext"));
            next->Click();
            static_cast<vcl::TBitBtn*>(form.FindComponent("BitBtnCancel"))->Click();
            EXPECT_EQ(form.ModalResult(), vcl::mrCancel);
        });
        c.entry->Click();
        EXPECT_TRUE(shown);
        EXPECT_EQ(TablesLike(c.prefix), "0");
        EXPECT_TRUE(dialogs_.Messages().empty());
    }
    // ljxt lists the modules of the set. The payroll test below makes the opposite check after a
    // finished wizard.
    EXPECT_EQ(Scalar("select ljxt from TavoSys..TavoGL where zth = '0001'").find("GZ"),
              std::string::npos);
}

TEST_F(ModuleWizardTest, FixedAssetWizardCreatesTheModuleAndAsksBeforeReplacingIt) {
    dialogs_.OnModal("FormFA_JZt", [&](vcl::TCustomForm& form) {
        auto& wizard = static_cast<TFormFA_JZt&>(form);
        EXPECT_EQ(wizard.ComboBoxUnitKind->Text(), "企业");
        // The label joins the level values up to the first 0. The defaults are 2, 1, 1, 2 and an
        // empty fifth level, so setting index 4 to 3 adds "-3" at the end.
        EXPECT_EQ(wizard.LabelScheme->Caption(), "2-1-1-2");
        EXPECT_FALSE(wizard.BitBtnFinish->Visible());
        wizard.DateTimePickerStart->SetDate(base::EncodeDate(2002, 3, 1));
        wizard.ComboBoxUnitKind->SetItemIndex(0);
        wizard.CheckBoxFundAssets->SetChecked(true);
        wizard.SpinEditLevels[4]->SetValue(3);
        EXPECT_EQ(wizard.LabelScheme->Caption(), "2-1-1-2-3");
        // A level set to 0 ends the scheme there.
        wizard.SpinEditLevels[2]->SetValue(0);
        EXPECT_EQ(wizard.LabelScheme->Caption(), "2-1");
        // Levels four and five kept their 2 and 3 while the label stopped at "2-1". Restoring the
        // third level brings them back, which is why 2-1-1-2-3 is expected in FA_Ztcs.
        wizard.SpinEditLevels[2]->SetValue(1);
        Shot(wizard, "fa_wizard_1.png");
        wizard.BitBtnNext->Click();
        // Steps count from 0, so this is the second page, where the finish button hidden on the
        // first page appears.
        EXPECT_EQ(wizard.Step(), 1);
        EXPECT_TRUE(wizard.BitBtnFinish->Visible());
        Shot(wizard, "fa_wizard_2.png");
        wizard.BitBtnFinish->Click();
        EXPECT_EQ(wizard.ModalResult(), vcl::mrOk);
    });
    main_->NNewGDZC->Click();
    EXPECT_EQ(MessageTexts(), std::vector<std::string>{"固定资产账套建立完成。"});
    EXPECT_EQ(TablesLike("FA"), "18");
    // Three columns are joined into one text so that a single Scalar call checks them all. The
    // date is stored as yyyymmdd, and rtrim removes the padding of gdfj before the next bar.
    EXPECT_EQ(Scalar("select qyrq + '|' + rtrim(gdfj) + '|' + lxbh from FA_Ztcs"),
              "20020301|2-1-1-2-3|0");
    EXPECT_EQ(Scalar("select rq from FA_Rq"), "20020301");
    // The administrative unit's cards have no depreciation items.
    EXPECT_EQ(Scalar("select count(*) from FA_Kpjg"), "42");

    // Once the module exists, the wizard asks first; No keeps everything as it is.
    session_->Execute("insert into FA_Bmzj (bmdm) values ('01')");
    // Drops the completion message of the first run, so that the comparison below sees the
    // question alone.
    dialogs_.ClearMessages();
    // The list of shown forms keeps growing over the test, so the check compares its size before
    // and after the click.
    const std::size_t modals = dialogs_.ModalForms().size();
    dialogs_.Answer(vcl::mrNo);
    main_->NNewGDZC->Click();
    EXPECT_EQ(dialogs_.ModalForms().size(), modals) << "No opens no wizard";
    EXPECT_EQ(MessageTexts(), std::vector<std::string>{
                                  "固定资产账套已存在,继续操作会删除原有数据并不可恢复,继续吗?"});
    EXPECT_EQ(dialogs_.Messages().front().Kind, vcl::mtWarning);
    // The row inserted before the click serves as a marker: had the tables been made anew, it
    // would be gone.
    EXPECT_EQ(Scalar("select count(*) from FA_Bmzj"), "1");
}

TEST_F(ModuleWizardTest, ForeignInvestmentWizardCreatesItsEditionAndReplacesTheStandardOne) {
    // Runs the whole wizard once with the given third level. The defaults are checked on each run,
    // so the second one also shows that a new wizard starts from them and not from the scheme
    // already stored in the set.
    const auto run = [&](int level3) {
        dialogs_.OnModal("FormFA_JZt_3", [&, level3](vcl::TCustomForm& form) {
            auto& wizard = static_cast<TFormFA_JZt_3&>(form);
            EXPECT_EQ(wizard.Caption(), "新建固定资产账套(三资版)");
            EXPECT_EQ(wizard.DateTimePickerStart->Date(), base::EncodeDate(1998, 12, 10));
            EXPECT_EQ(wizard.LabelScheme->Caption(), "2-1-1-2");
            EXPECT_EQ(wizard.FindComponent("ComboBoxUnitKind"), nullptr);
            EXPECT_EQ(wizard.FindComponent("CheckBoxFundAssets"), nullptr);
            // Levels 2, 1, 0, 3: the scheme ends at the empty level.
            wizard.SpinEditLevels[2]->SetValue(0);
            wizard.SpinEditLevels[3]->SetValue(3);
            EXPECT_EQ(wizard.LabelScheme->Caption(), "2-1");
            // With the fourth level at 3, run(1) gives 2-1-1-3 and run(2) gives 2-1-2-3, so the
            // stored scheme tells which run wrote it.
            wizard.SpinEditLevels[2]->SetValue(level3);
            wizard.DateTimePickerStart->SetDate(base::EncodeDate(2002, 3, 1));
            Shot(wizard, "fa3_wizard_1.png");
            wizard.BitBtnNext->Click();
            wizard.BitBtnFinish->Click();
            EXPECT_EQ(wizard.ModalResult(), vcl::mrOk);
        });
        main_->NNewGDZC3->Click();
    };
    run(1);
    EXPECT_EQ(MessageTexts(), std::vector<std::string>{"固定资产账套建立完成。"});
    EXPECT_EQ(TablesLike("FA"), "16");
    EXPECT_EQ(Scalar("select qyrq + '|' + rtrim(gdfj) + '|' + lxbh from FA_Ztcs"),
              "20020301|2-1-1-3|1");
    EXPECT_EQ(Scalar("select count(*) from FA_Kpjg"), "56");
    EXPECT_EQ(Scalar("select count(*) from sysobjects where name in ('FA_UNCLOSE', 'FA_Pz')"), "0");

    // Run again on a set of this edition: it asks, then drops and makes every table anew.
    session_->Execute("insert into FA_Bmzj (bmdm) values ('01')");
    dialogs_.ClearMessages();
    // Queued before run(2), because the question comes up inside the menu click, ahead of the
    // wizard.
    dialogs_.Answer(vcl::mrYes);
    run(2);
    EXPECT_EQ(MessageTexts(), (std::vector<std::string>{
                                  "固定资产账套已存在,继续操作会删除原有数据并不可恢复,继续吗?",
                                  "固定资产账套建立完成。"}));
    // The marker row is gone, so the table was really replaced and not just kept beside the new
    // settings.
    EXPECT_EQ(Scalar("select count(*) from FA_Bmzj"), "0");
    EXPECT_EQ(Scalar("select rtrim(gdfj) from FA_Ztcs"), "2-1-2-3");
}

TEST_F(ModuleWizardTest, PayrollWizardCreatesTheModuleAndMarksTheSet) {
    dialogs_.OnModal("FormGZ_JZt", [&](vcl::TCustomForm& form) {
        auto& wizard = static_cast<TFormGZ_JZt&>(form);
        EXPECT_EQ(wizard.LabelScheme->Caption(), "1-1-1");
        wizard.DateTimePickerStart->SetDate(base::EncodeDate(2002, 4, 1));
        // Index 3 is the fourth level, empty until now, so the scheme grows from 1-1-1 to 1-1-1-2.
        wizard.SpinEditLevels[3]->SetValue(2);
        EXPECT_EQ(wizard.LabelScheme->Caption(), "1-1-1-2");
        wizard.RadioGroupUser->SetItemIndex(1);
        Shot(wizard, "gz_wizard_1.png");
        wizard.BitBtnNext->Click();
        Shot(wizard, "gz_wizard_2.png");
        wizard.BitBtnFinish->Click();
        EXPECT_EQ(wizard.ModalResult(), vcl::mrOk);
    });
    main_->NNewGZ->Click();
    EXPECT_EQ(MessageTexts(), std::vector<std::string>{"工资账套建立完成。"});
    EXPECT_EQ(TablesLike("GZ"), "25");
    EXPECT_EQ(Scalar("select qyrq + '|' + rtrim(zglxfj) + '|' + BBLX from GZ_Ztcs"),
              "20020401|1-1-1-2|P");
    EXPECT_EQ(Scalar("select lbmc from GZ_Gzlb where lbdm = '01'"), "普通工资类别");
    EXPECT_NE(Scalar("select ljxt from TavoSys..TavoGL where zth = '0001'").find("GZ"),
              std::string::npos);
}

// Each page of a module's wizard opens with the focus in its first field: the codes page
// when the wizard shows, the last page once 下一步 leads there (完成 where it has none).
TEST_F(ModuleWizardTest, EachPageOfAWizardOpensWithItsFirstFieldFocused) {
    const struct {
        const char* form;
        // A pointer to member, because the table is constant while the window belongs to the
        // fixture. It is bound to main_ at the click.
        vcl::TMenuItem* TFormMain::*item;
    } wizards[] = {{"FormGZ_JZt", &TFormMain::NNewGZ}, {"FormFA_JZt", &TFormMain::NNewGDZC}};
    for (const auto& w : wizards) {
        SCOPED_TRACE(w.form);
        std::vector<std::string> focused;
        dialogs_.OnModal(w.form, [&](vcl::TCustomForm& form) {
            // Both wizards are reached through their common base. A form of another class makes
            // the reference cast throw instead of being misread.
            auto& wizard = dynamic_cast<TModuleWizardForm&>(form);
            for (int step : {0, 1}) {
                if (step == 1) wizard.BitBtnNext->Click();
                vcl::TWinControl* page = wizard.Notebook->Page(step);
                vcl::TWinControl* first = vcl::FirstField(*page);
                if (!first) {
                    // A page without a field puts it on its button.
                    EXPECT_EQ(form.ActiveControl(), wizard.BitBtnFinish);
                    continue;
                }
                EXPECT_EQ(form.ActiveControl(), first) << first->Name();
                focused.push_back(first->Name());
            }
            // Closes the wizard without pressing its finish button, so no module is created and
            // the next wizard meets the same set.
            wizard.SetModalResult(vcl::mrCancel);
        });
        (main_.get()->*w.item)->Click();
        // Guards against a run in which no page had a field and no focus on a field was compared.
        EXPECT_FALSE(focused.empty());
    }
}

TEST_F(ModuleWizardTest, PayrollWizardEditionAndSchemeLimit) {
    // Built directly and not shown, since only its controls and answers matter here and nothing is
    // written to the set.
    TFormGZ_JZt wizard(nullptr, CurrentSet());
    struct Case {
        int edition, user;
        PayrollEdition expected;
        bool userVisible;
    };
    // The user choice counts only for edition 0. With edition 1 the group is hidden and its item 1
    // has no effect on the answer.
    for (const Case& c : {Case{0, 0, PayrollEdition::UnifiedCentre, true},
                          Case{0, 1, PayrollEdition::UnifiedLocal, true},
                          Case{1, 1, PayrollEdition::Standard, false}}) {
        wizard.RadioGroupEdition->SetItemIndex(c.edition);
        wizard.RadioGroupUser->SetItemIndex(c.user);
        EXPECT_EQ(wizard.Answers().edition, c.expected) << c.edition << c.user;
        EXPECT_EQ(wizard.RadioGroupUser->Visible(), c.userVisible);
    }
    // Back to 统发版: 核算中心 is chosen again.
    wizard.RadioGroupEdition->SetItemIndex(0);
    // The last case left item 1 chosen, so the 0 here comes from the change of edition.
    EXPECT_EQ(wizard.RadioGroupUser->ItemIndex(), 0);

    wizard.SpinEditLevels[0]->SetValue(9);
    // The first level at 9 still fits: 9+1+1 is 11. Raising the second to 4 makes 9+4+1, which is
    // 14 and over the limit of 12. The message comes once, and the scheme then ends after the
    // first level.
    wizard.SpinEditLevels[1]->SetValue(4);
    EXPECT_EQ(MessageTexts(), std::vector<std::string>{"总长度不能超过12位"});
    EXPECT_EQ(wizard.Answers().employeeTypeScheme, "9");
    EXPECT_EQ(wizard.Answers().setNumber, "*0001");
}

}  // namespace
}  // namespace setkeeper
