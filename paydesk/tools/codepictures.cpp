// Pictures of the main window with its menu's listing and of the master-data windows as their
// menu commands open them on the tests' server (and of the employee editor on the first record),
// kept in the folder that TAVO_SCREENSHOTS names: run it before and after a change of these
// windows and compare the files.

#include <gtest/gtest.h>

#include "paydesk/codes/formjlbm.h"
#include "paydesk/shell/mainform.h"
#include "paydeskfixture.h"
#include "testsupport/vcl/pictures.h"

namespace paydesk::testing {
namespace {

class CodePictures : public PayDeskFixture {
protected:
    void SetUp() override {
        Sql("insert into GZ_Yh (gsdm, yhdm, yhname) values (' ', 'B1', '工商银行')\n"
            "insert into GZ_Zylx (gsdm, lxdm, lxmc, lxmx) values (' ', '1', '在编', '1')\n"
            "insert into GZ_Zyxx (gsdm, lbdm, lbmc, bmdm, bmmc, lxdm, lxmc, zydm, zyxm, zjm, "
            "dfyhdm) values (' ', '01', '普通工资类别', '01', '行政部', '1', '在编', 'A1', '甲', "
            "'J', 'B1')");
        ScriptLogin(Admin);
        ASSERT_TRUE(app_->Start()) << ::testing::PrintToString(Texts());
    }
};

TEST_F(CodePictures, TheMasterDataWindows) {
    TMainForm& main = *app_->MainForm();
    testsupport::KeepMenuListing(*main.Menu()->Items(), "paydesk-main-menus.txt");
    testsupport::KeepPicture(main, "paydesk-main.png");
    const std::pair<const char*, const char*> children[] = {
        {"NYHXX", "paydesk-banks.png"},       {"NRYLBSZ", "paydesk-employeetypes.png"},
        {"NGZXMDY", "paydesk-wageitems.png"}, {"NJLBM", "paydesk-departments.png"},
        {"NGRTJS", "paydesk-taxrates.png"},   {"NBMGZXMSZ", "paydesk-departmentitems.png"},
    };
    for (auto [item, file] : children) {
        main.MenuItem(item).Click();
        vcl::TCustomForm* form = main.ActiveMDIChild();
        ASSERT_NE(form, nullptr) << item;
        vcl::Application->ProcessMessages();
        testsupport::KeepPicture(*form, file);
        form->Close();
        vcl::Application->ProcessMessages();
    }
    const std::pair<const char*, const char*> dialogs[] = {
        {"NZTCS", "FormCSSZ"},
        {"NGZLBDY", "FormGZLBDY"},
    };
    for (auto [item, name] : dialogs) {
        dialogs_.OnModal(name, [name](vcl::TCustomForm& form) {
            testsupport::KeepPicture(form, std::string("paydesk-") + name + ".png");
            form.Close();
        });
        main.MenuItem(item).Click();
    }
    main.MenuItem("NJLBM").Click();
    auto* departments = dynamic_cast<TFormJLBM*>(main.FindMDIChild("部门设置"));
    ASSERT_NE(departments, nullptr);
    dialogs_.OnModal("FormBJZYXX", [](vcl::TCustomForm& form) {
        vcl::Application->ProcessMessages();
        testsupport::KeepPicture(form, "paydesk-FormBJZYXX.png");
        form.SetModalResult(vcl::mrCancel);
    });
    departments->MenuItem("NModifyZY").Click();
}

}  // namespace
}  // namespace paydesk::testing
