/*
 * Builds the payroll client's MDI frame and runs it from start-up to closing. The constructor
 * makes the menu, speed bar and status bar first, because the later start-up steps look menu items
 * up by name. Menu clicks go to RunOpener by opener name or to handlers set here, and the status
 * bar shows values read from the shared Session(). Closing passes through FormCloseQuery, which
 * asks and saves the desk, and then FormClose, which signs off, deletes stopped employees' rows
 * and saves the options. TerminateApplication sets a flag that makes both of these return at once.
 */
#include "paydesk/shell/mainform.h"

#include "common/systemerror.h"
#include "common/controls/shellpictures.h"
#include "common/desk/mainwindow.h"
#include "common/desk/menutable.h"
#include "common/session/operationlog.h"
#include "paydesk/session/datamoduleclient.h"
#include "paydesk/session/datamoduleconnect.h"
#include "paydesk/session/openers.h"
#include "paydesk/session/payroutines.h"
#include "paydesk/session/paysession.h"
#include "paydesk/session/sysini.h"
#include "paydesk/shell/aboutbox.h"
#include "paydesk/shell/formdesk.h"
#include "paydesk/shell/formlogin.h"
#include "paydesk/shell/mainmenu.h"
#include "platform/base/datetime.h"
#include "platform/base/strutils.h"
#include "platform/vcl/dialogs.h"
#include "platform/win/shell.h"

namespace paydesk {

TMainForm::TMainForm(vcl::TComponent* owner) : vcl::TForm(owner) {
    SetName("MainForm");
    SetCaption(MainCaption);
    SetFormStyle(vcl::fsMDIForm);
    SetHelpContext(1000);
    SetBounds(0, 0, 1024, 700);
    SetWindowState(vcl::wsMaximized);
    BuildMenu();
    BuildSpeedbar();
    BuildStatusBar();
    Calculator = new vcl::TRxCalculator(this);
    Calculator->SetName("RxCalculatorMain");
    common::LoadShellBitmap(logo_, "TAVO");
    OnCloseQuery = [this](vcl::TObject* sender, bool& canClose) {
        FormCloseQuery(sender, canClose);
    };
    OnClose = [this](vcl::TObject* sender, vcl::TCloseAction& action) {
        FormClose(sender, action);
    };
    FormCreate();
    DoCreate();
}

// Runs after BuildMenu, since it needs the finished menu. The options are loaded before the
// background is painted because the picture's file name belongs to them.
void TMainForm::FormCreate() {
    vcl::Application->SetHelpFile("paydesk.hlp");
    vcl::Application->OnException = [this](vcl::TObject* sender, const base::Exception& e) {
        HandleException(sender, e);
    };
    LoadMainOptions();
    PaintClientBackground();
    // This format is global, so it affects every date in the program that is converted with the
    // default short format, not just those on this form.
    base::ShortDateFormat = "yyyy-mm-dd";
    // Only the SQL Server stand-in is spoken to; the start-up refuses any other kind.
    Session().gvMSSQL = true;
    // Overrides the Hidden flag these four entries may carry in the menu table. MenuItem raises
    // for an unknown name, so renaming one of them in the table makes the constructor fail.
    for (const char* name : {"NBMGZXMSZ", "NYSKMDWHZB", "NZYXXBD", "NTSFX"})
        MenuItem(name).SetVisible(true);
}

void TMainForm::BuildMenu() {
    MainMenu1 = new vcl::TMainMenu(this);
    MainMenu1->SetName("MainMenu1");
    common::TMenuTable table(this, MainMenu1->Items(), RunOpener);
    for (const TMenuEntry& entry : MainMenuEntries())
        table.Add(entry.Depth, entry.Name, entry.Caption, entry.Opener, entry.Key,
                  [&entry](vcl::TMenuItem& item) {
                      item.SetHelpContext(entry.HelpContext);
                      if (entry.ShortCut) item.SetShortCut(vcl::TextToShortCut(entry.ShortCut));
                      item.SetVisible(!entry.Hidden);
                      item.SetEnabled(!entry.Disabled);
                  });
    // The named handlers below are assigned after the table has been filled, because the items
    // must exist by then and a handler set here replaces one the table gave the same item.
    Window1 = &MenuItem("Window1");
    SetWindowMenu(Window1);
    MenuItem("NCascade").OnClick = [this](vcl::TObject*) { Cascade(); };
    MenuItem("NTileHorizontal").OnClick = [this](vcl::TObject*) {
        SetTileMode(vcl::tbHorizontal);
        Tile();
    };
    MenuItem("NTileVertical").OnClick = [this](vcl::TObject*) {
        SetTileMode(vcl::tbVertical);
        Tile();
    };
    MenuItem("NTSFX").OnClick = [this](vcl::TObject*) { ShowPivotAnalysis(); };
    MenuItem("NjtgsInOut").OnClick = [](vcl::TObject*) {
        // The window has to be opened before its group import page can be selected, so these two
        // calls must keep their order.
        RunOpener("OpenPayrollDataExchange", "集团公司引入引出");
        common::SelectGroupImportPage();
    };
    MenuItem("N12").OnClick = [this](vcl::TObject*) { Close(); };
    MenuItem("NCal").OnClick = [this](vcl::TObject*) { ShowCalculator(); };
    // False marks a re-login from a running program, where giving up the dialog leaves the current
    // session in place instead of ending the program.
    MenuItem("N16").OnClick = [this](vcl::TObject*) { OpenLogin(this, false); };
    MenuItem("NHelpContent").OnClick = [](vcl::TObject*) {
        vcl::Application->HelpCommand(vcl::HELP_CONTENTS, 0);
    };
    MenuItem("NHelpKSLL").OnClick = [](vcl::TObject*) { vcl::Application->HelpContext(10000); };
    MenuItem("NHelpHow").OnClick = [](vcl::TObject*) {
        vcl::Application->HelpCommand(common::HelpOnHelp, 0);
    };
    MenuItem("NHelpTavo").OnClick = [](vcl::TObject*) {
        win::ShellOpen(ReadSysIniString("OPTIONS", "HomePage", common::DefaultHomePage));
    };
    MenuItem("HelpAboutItem").OnClick = [this](vcl::TObject*) {
        std::unique_ptr<TAboutBox, vcl::FreeDeleter> about(new TAboutBox(this));
        about->ShowModal();
    };
    SetMenu(MainMenu1);
}

void TMainForm::BuildSpeedbar() {
    Speedbar = common::NewMainSpeedBar(
        *this, 44, 42, 46, "双击这里，改变按钮大小",
        {
            {"窗口", "SpeedItemDesk", "功能窗", "", [this] { OpenDesk(*this); }},
            {"窗口", "SpeedItemBack", "后退", "", [this] { common::ActivateNextMDIChild(*this, false); }},
            {"窗口", "SpeedItemAhead", "前进", "", [this] { common::ActivateNextMDIChild(*this, true); }},
            {"工具", "SpeedItemCalculator", "计算器", "", [this] { ShowCalculator(); }},
            {"工具", "SpeedItemMail", "邮箱", "", [] { RunOpener("OpenMailBox", "邮件箱"); }},
            {"帮助", "SpeedItemHelp", "帮助", "",
             [] { vcl::Application->HelpCommand(vcl::HELP_CONTENTS, 0); }},
            {"文件", "SpeedItemExit", "退出", "", [this] { Close(); }},
        });
}

void TMainForm::BuildStatusBar() {
    // The set's name is passed as a function, not as text, so a call made after a re-login yields
    // the new set's name.
    StatusMain = common::NewMainStatusBar(*this, {150, 55, 45, 55, 65, 50}, logo_,
                                          [] { return Session().gvZTMC; });
}

vcl::TMenuItem& TMainForm::MenuItem(const std::string& name) const {
    return vcl::RequireTyped<vcl::TMenuItem>(*this, name);
}

vcl::TSpeedItem& TMainForm::SpeedItem(const std::string& name) const {
    return vcl::RequireTyped<vcl::TSpeedItem>(*this, name);
}

// The cast also yields nullptr when no child has that name, so callers must test the result before
// using it.
TFormDesk* TMainForm::Desk() const {
    return dynamic_cast<TFormDesk*>(FindMDIChild("FormDesk"));
}

// Call this again whenever the session changes, because the panels hold copies of the text. With
// gvJZCS 2 and gvLBMC "A", the last panel reads "发放次数:2;工资类别:A".
void TMainForm::ShowSessionPanels() {
    const TPaySession& s = Session();
    StatusMain->Panels()[1]->SetText(s.gvYWRQ);
    StatusMain->Panels()[2]->SetText(s.gvKJQJ);
    StatusMain->Panels()[3]->SetText(s.gvCZY.Name);
    StatusMain->Panels()[4]->SetText(s.CompanyName);
    StatusMain->Panels()[5]->SetText("发放次数:" + std::to_string(s.gvJZCS) +
                                     ";工资类别:" + s.gvLBMC);
    StatusMain->Invalidate();
}

void TMainForm::CloseChildrenButDesk() {
    if (MDIChildCount() < 2) return;
    // Counts down because a closed child may leave the list and shift those after it; going from 2
    // to 0, closing child 2 leaves the indexes 0 and 1 valid.
    for (int i = MDIChildCount() - 1; i >= 0; --i)
        if (MDIChildren(i) != Desk()) MDIChildren(i)->Close();
}

void TMainForm::PaintClientBackground() {
    common::TileFrameBackground(*this, Session().GszBGImageFileName);
}

void TMainForm::ToggleUndoClose() {
    vcl::TMenuItem& item = MenuItem("NUnclose");
    item.SetVisible(!item.Visible());
}

void TMainForm::ShowCalculator() {
    Calculator->SetTag(0);
    Calculator->Execute();
}

void TMainForm::ShowPivotAnalysis() {
    // The pivot reads through the application server like every report: no connection or
    // login of its own.
    RunOpener("OpenWagePivotTable", "工资透视分析表");
}

void TMainForm::HandleException(vcl::TObject*, const base::Exception& e) {
    // "结束程序" ends the program directly, without the question on closing.
    common::ShowSystemError(e.Message(), [this] { TerminateApplication(); });
}

void TMainForm::TerminateApplication() {
    // Set before Terminate so that any close handler running afterwards already sees it and skips
    // the question and the sign-off.
    terminating_ = true;
    vcl::Application->Terminate();
}

void TMainForm::FormCloseQuery(vcl::TObject*, bool& canClose) {
    if (terminating_) return;
    canClose =
        ShowMessageBox("\r\n您确定退出工资系统吗?       \r\n", pmWarning, pbYesNo) == vcl::mrYes;
    if (!canClose) return;
    // Reached once the user has confirmed, so a declined close writes no layout. The storage is
    // pointed at the operator's name first, so that the placement is saved under the current
    // operator.
    if (TFormDesk* desk = Desk(); desk && Session().GblAutoSaveDesk) {
        desk->PointStorageAt(Session().gvCZY.Name);
        desk->Storage->SaveFormPlacement();
    }
}

void TMainForm::FormClose(vcl::TObject*, vcl::TCloseAction&) {
    if (terminating_) return;
    const TPaySession& s = Session();
    // An empty operator name means there is no one to sign off, so the notice and the deletion are
    // skipped while the options are still saved.
    if (!s.gvCZY.Name.empty()) {
        // One try covers both steps: if the notice raises, the deletion is skipped too. The error
        // is shown and closing continues, so a failed server call does not keep the program open.
        try {
            common::SendServerNotice(
                common::NoticeText('#', s.gvCZY.Name, "VuzaRodi工资系统<" + s.gvZTMC));
            RemoveStoppedPayRows();
        } catch (const base::Exception& e) {
            common::ShowSystemError(e.Message());
        }
    }
    SaveMainOptions();
}

void TMainForm::RemoveStoppedPayRows() {
    const TPaySession& s = Session();
    // The summary category has no rows of its own.
    if (s.gvLBDM.empty()) return;
    const std::string company = base::QuotedStr(s.gvGSDM);
    const std::string category = base::QuotedStr(s.gvLBDM);
    TDataModuleClient& client = TDataModuleClient::Instance();
    // The subquery repeats the company and category, so an employee stopped in another category
    // keeps the rows of this one. The outer conditions limit the deletion to one ffnd and one run:
    // with gvJZCS 2, rows with ffcs 1 remain even for stopped employees.
    TDataModuleClient::Execute(
        client.ClientDataSetWrite,
        "delete GZ_Gz where gsdm=" + company + " and lbdm=" + category +
            " and ffnd=" + base::QuotedStr(s.gvFFND) + " and ffcs=" + std::to_string(s.gvJZCS) +
            " and zydm in (select b.zydm from GZ_Zyxx b where b.gsdm=" + company +
            " and b.lbdm=" + category + " and b.gztf='是')");
}

}  // namespace paydesk
