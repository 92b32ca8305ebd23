// Pictures of the company list, its edit window and the mail box over a fresh account set: two
// companies of a group, a mail between two operators. Writes companylist.png, its print
// companylist.pdf, companyedit.png, companyedit2.png, mailbox.png and the pictures of the other
// dialogs into the folder named on the command line.

#include <cstdio>
#include <filesystem>
#include <memory>

#include "common/company/formbjgs.h"
#include "common/company/formjlgs.h"
#include "common/company/formsetgs.h"
#include "common/mail/formnew.h"
#include "common/mail/formquick.h"
#include "common/system/formchgpassword.h"
#include "common/system/formexecprogram.h"
#include "common/system/formsysoptions.h"
#include "deskfixture.h"
#include "platform/base/passwordhash.h"
#include "platform/base/strutils.h"
#include "platform/vcl/forms.h"
#include "platform/vcl/printer.h"

// Each picture needs its form shown and filled first, so the steps run in a fixed order: data,
// clients, company windows, mails, then the remaining dialogs. A wrong argument count ends with 2
// before an account set is created.
int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: deskpictures <folder>\n");
        return 2;
    }
    const std::filesystem::path folder = argv[1];
    // Declared before the clients and forms, so it is destroyed after them.
    testsupport::TempAccountSet set;
    auto session = set.Session();
    // The password stored for operator 2 is the hash of the same word the clerk client passes
    // below; change both together. Company 001001 falls under 001 by the code rule 3-3-2: three
    // digits for the first level, three more for the second.
    testsupport::Rows(
        *session,
        "insert into GL_Czy (ID, name, grpScript, password, type, groupID, syzt, KzQx) "
        "values (2, '张三', '', " +
            base::QuotedStr(base::HashOperatorPassword("clerk")) +
            ", '1', 0, '0', ' ')\n"
            "insert into PUBGSZL (gsdm, gsmc, gsqc, syzt, hymc) values "
            "('001', '总部', '华北集团总部', '1', '工业企业')\n"
            "insert into PUBGSZL (gsdm, gsmc, gsqc, syzt, hymc) values "
            "('001001', '一分厂', '华北集团第一分厂', '0', '工业企业')\n"
            "insert into PUBGSZL (gsdm, gsmc, gsqc, syzt, hymc) values "
            "('002', '贸易公司', '华北贸易有限公司', '2', '商品(商业)流通企业')");
    common::InProcessClient admin("系统管理员", testsupport::TempAccountSet::AdminPassword);
    common::InProcessClient clerk("张三", "clerk");
    auto hostFor = [](common::InProcessClient& client, int id, const char* name,
                      const char* station) {
        // The host keeps only the client's address, so the client must outlive every form built on
        // that host. HasRight grants every right, so no window is limited by the operator's
        // rights.
        common::TDeskHost host;
        host.Connection = &client;
        host.OperatorID = id;
        host.OperatorName = name;
        host.Station = station;
        host.BusinessDate = "20010315";
        host.CompanyCodeRule = "3-3-2";
        host.UnitName = "华北集团";
        host.HasRight = [](int) { return true; };
        return host;
    };
    const common::TDeskHost adminHost = hostFor(admin, 1, "系统管理员", "STATION-A");

    auto list = std::make_unique<common::TFormJLGS>(nullptr, adminHost);
    list->Show();
    list->SelectCode("001");
    vcl::GrabToPng(*list, (folder / "companylist.png").string());
    vcl::TPrinter& printer = vcl::Printer();
    // Takes the last printer of the list, index 2 when there are three. The output name has to be
    // set before PrintList starts the job.
    printer.SetPrinterIndex(static_cast<int>(printer.Printers().size()) - 1);
    printer.SetOutputFileName((folder / "companylist.pdf").string());
    list->PrintList(false);
    {
        // The edit window works on the list form, so the block ends its life while the list still
        // exists.
        common::TFormBJGS edit(nullptr, *list, false);
        edit.Show();
        vcl::GrabToPng(edit, (folder / "companyedit.png").string());
        edit.PageControl1->SetActivePageIndex(1);
        vcl::GrabToPng(edit, (folder / "companyedit2.png").string());
        edit.Hide();
    }

    // The clerk's mail box is created now but shown only after the mails are sent.
    auto inbox =
        std::make_unique<common::TFormQuick>(nullptr, hostFor(clerk, 2, "张三", "STATION-B"));
    auto box = std::make_unique<common::TFormQuick>(nullptr, adminHost);
    box->Show();
    // NewClick comes first in each round, since the fields filled next belong to the window
    // Compose() returns.
    for (const char* topic : {"三月份月报", "设备盘点通知"}) {
        box->NewClick();
        box->Compose()->EditRec->SetText("张三");
        box->Compose()->EditTitle->SetText(topic);
        box->Compose()->RichEditNew->SetText("请于本周五前报送固定资产盘点结果。\r\n谢谢！");
        box->Compose()->SendClick();
    }
    inbox->Show();
    inbox->SelectFolder(common::TFormQuick::fdInbox);
    // Row 0 exists because both mails above went to this operator.
    inbox->SelectMail(inbox->ListView1->Items().Item(0));
    vcl::GrabToPng(*inbox, (folder / "mailbox.png").string());
    // This third mail is filled in but not sent, so the compose window can be pictured with its
    // text.
    box->NewClick();
    box->Compose()->EditRec->SetText("张三");
    box->Compose()->EditTitle->SetText("盘点");
    box->Compose()->RichEditNew->SetText("请于本周五前报送。");
    vcl::GrabToPng(*box->Compose(), (folder / "compose.png").string());
    // Showing comes before the grab, and hiding afterwards lets the same form be grabbed again on
    // another page, as the options dialog is below.
    auto grab = [&folder](vcl::TForm& form, const char* name) {
        form.Show();
        vcl::GrabToPng(form, (folder / name).string());
        form.Hide();
    };
    common::TFormSetGS chooser(nullptr, adminHost);
    grab(chooser, "setcompany.png");
    common::TFormChgPassword password(nullptr, adminHost);
    grab(password, "password.png");
    common::TFormSysOptions options(nullptr, adminHost);
    grab(options, "options.png");
    options.PageControl1->SetActivePageIndex(1);
    grab(options, "options2.png");
    common::TFormExecProgram programs(nullptr, 0);
    grab(programs, "programs.png");
    // This form is reached through the mail box, so box must still be alive here.
    grab(*box->FormOption, "mailoptions.png");
    std::printf("pictures in %s\n", folder.c_str());
    return 0;
}
