/*
 * Builds the client's main MDI window and carries it from its first showing to its closing. The
 * constructor creates the menu, tool bar and status bar, whose commands run either a named opener
 * or a handler set here. What the window shows of the login comes from the shared Session() and is
 * copied into the status panels on request. Closing passes through FormCloseQuery, which asks,
 * clears the operator's in-use mark and may save the desk's placement, and then FormClose, which
 * sends the server notice and saves the options.
 */
#include "assetdesk/shell/mainform.h"

#include <algorithm>

#include "assetdesk/codes/commandmenuitems.h"
#include "assetdesk/shell/aboutbox.h"
#include "assetdesk/session/datamoduleconnect.h"
#include "assetdesk/vouchers/assetvouchers.h"
#include "assetdesk/session/dmclientpub.h"
#include "assetdesk/shell/formdesk.h"
#include "assetdesk/shell/formlogin.h"
#include "assetdesk/shell/mainmenu.h"
#include "assetdesk/session/openers.h"
#include "assetdesk/session/operationlog.h"
#include "common/systemerror.h"
#include "common/session/operationlog.h"
#include "assetdesk/session/session.h"
#include "assetdesk/session/sysoptions.h"
#include "common/controls/shellpictures.h"
#include "common/desk/mainwindow.h"
#include "common/desk/menutable.h"
#include "common/session/linkfailure.h"
#include "platform/base/datetime.h"
#include "platform/base/exceptions.h"
#include "platform/vcl/dialogs.h"
#include "platform/win/shell.h"

namespace assetdesk {

namespace {

// A placement stored on a larger screen is brought back inside this one.
void KeepOnScreen(vcl::TCustomForm& form) {
    // The size is cut first, so the upper limits of the two clamps below cannot fall under 0,
    // which std::clamp needs. On a 1280 by 1024 screen, a stored left of 1600 with a width of 1000
    // keeps the width and moves left to 280.
    const int width = std::min(form.Width(), vcl::Screen->Width());
    const int height = std::min(form.Height(), vcl::Screen->Height());
    const int left = std::clamp(form.Left(), 0, vcl::Screen->Width() - width);
    const int top = std::clamp(form.Top(), 0, vcl::Screen->Height() - height);
    form.SetBounds(left, top, width, height);
}

// The commands that only the SQL Server stand-in offers.
constexpr const char* SqlServerOnlyItems[] = {"P1",  "N_MXYLB", "NMail",  "N2",
                                              "N17", "N30",     "NZDYZB", "N61"};

}  // namespace

TMainForm::TMainForm(vcl::TComponent* owner) : vcl::TForm(owner) {
    SetName("MainForm");
    SetCaption(MainCaption);
    SetFormStyle(vcl::fsMDIForm);
    SetBounds(0, 0, 1024, 700);
    SetWindowState(vcl::wsMaximized);
    BuildMenu();
    BuildSpeedbar();
    BuildStatusBar();
    Calculator = new vcl::TRxCalculator(this);
    Calculator->SetName("RxCalculatorMain");
    FormStorage1 = new vcl::TFormStorage(this);
    FormStorage1->SetName("FormStorage1");
    FormStorage1->SetUseRegistry(true);
    FormStorage1->SetIniFileName("VersionCaption");
    FormStorage1->SetIniSection("FA");
    FormStorage1->SetOptions({vcl::fpState, vcl::fpPosition, vcl::fpActiveControl});
    FormStorage1->OnRestorePlacement = [this](vcl::TObject*) { KeepOnScreen(*this); };
    common::LoadShellBitmap(logo_, "TAVO");
    OnShow = [this](vcl::TObject* sender) { FormShow(sender); };
    OnCloseQuery = [this](vcl::TObject* sender, bool& canClose) {
        FormCloseQuery(sender, canClose);
    };
    OnClose = [this](vcl::TObject* sender, vcl::TCloseAction& action) {
        FormClose(sender, action);
    };
    // Dates are written yyyy-mm-dd whatever the system's regional settings say.
    base::ShortDateFormat = "yyyy-mm-dd";
    // Set on the application rather than on this window, so an exception that reaches it from
    // another window also ends in HandleException.
    vcl::Application->OnException = [this](vcl::TObject* sender, const base::Exception& e) {
        HandleException(sender, e);
    };
    DoCreate();
}

// The table creates the items first, because the lookups by name below raise when an item is
// missing. Renaming or removing an entry of MainMenuEntries that is named here therefore makes the
// constructor fail.
void TMainForm::BuildMenu() {
    MainMenu1 = new vcl::TMainMenu(this);
    MainMenu1->SetName("MainMenu1");
    common::TMenuTable table(this, MainMenu1->Items(), RunOpener);
    for (const TMenuEntry& entry : MainMenuEntries())
        table.Add(entry.Depth, entry.Name, entry.Caption, entry.Opener, entry.Key,
                  [&entry](vcl::TMenuItem& item) {
                      // 窗口 and 帮助 stay last when a window's menus merge in.
                      const std::string name = entry.Name;
                      if (entry.Depth == 0 && (name == "Window1" || name == "Help1"))
                          item.SetGroupIndex(TCommandMenuItems::WindowMenuGroup);
                  });
    Window1 = &MenuItem("Window1");
    SetWindowMenu(Window1);
    MenuItem("NCascade").OnClick = [this](vcl::TObject*) { Cascade(); };
    MenuItem("NTileHorizontal").OnClick = [this](vcl::TObject*) { Tile(); };
    MenuItem("NTileVertical").OnClick = [this](vcl::TObject*) { Tile(); };
    MenuItem("NMinimizeAll").OnClick = [this](vcl::TObject*) {
        for (int i = 0; i < MDIChildCount(); ++i) MDIChildren(i)->SetWindowState(vcl::wsMinimized);
    };
    // Once DepreciationVoucherMade returns true, the click starts no run.
    MenuItem("NZJJS").OnClick = [](vcl::TObject*) {
        if (!DepreciationVoucherMade()) RunOpener("StartDepreciationRun", "折旧计算");
    };
    MenuItem("NjtgsInOut").OnClick = [](vcl::TObject*) {
        RunOpener("OpenDataInOut", "集团公司引入引出");
        common::SelectGroupImportPage();
    };
    // Close asks FormCloseQuery first, so this command and the tool bar's exit button share the
    // same confirmation and closing steps.
    MenuItem("NClose").OnClick = [this](vcl::TObject*) { Close(); };
    MenuItem("NCalculator").OnClick = [this](vcl::TObject*) { ShowCalculator(); };
    MenuItem("NReLogin").OnClick = [this](vcl::TObject*) { ShowLoginDialog(this, "N"); };
    MenuItem("H1").OnClick = [](vcl::TObject*) {
        vcl::Application->HelpCommand(vcl::HELP_CONTENTS, 0);
    };
    MenuItem("N10").OnClick = [](vcl::TObject*) { vcl::Application->HelpContext(10000); };
    MenuItem("NHow").OnClick = [](vcl::TObject*) {
        vcl::Application->HelpCommand(common::HelpOnHelp, 0);
    };
    MenuItem("NTavo").OnClick = [](vcl::TObject*) {
        win::ShellOpen(ReadSysIniString("OPTIONS", "HomePage", common::DefaultHomePage));
    };
    MenuItem("NHelpAbout").OnClick = [this](vcl::TObject*) {
        // The deleter frees the box when the handler ends. Without it, each opening would leave
        // one more box alive until its owner, the main window, is destroyed.
        std::unique_ptr<TAboutBox, vcl::FreeDeleter> about(new TAboutBox(this));
        about->ShowModal();
    };
    // Undoing a month-end close is offered only after the about box's hidden switch.
    MenuItem("N20").SetVisible(false);
    SetMenu(MainMenu1);
}

void TMainForm::ShowCalculator() {
    Calculator->SetTag(0);
    Calculator->Execute();
}

void TMainForm::BuildSpeedbar() {
    // Wide enough for the four characters of "退出系统" under its button.
    Speedbar = common::NewMainSpeedBar(
        *this, 60, 45, 66, "双击这里，隐藏/显示按钮标题",
        {
            {"窗口", "SpeedItemMainWin", "功能窗", "", [this] { ShowFormDesk(*this); }},
            {"窗口", "SpeedItemBack", "后退", "回到上一窗口",
             [this] { common::ActivateNextMDIChild(*this, false); }},
            {"窗口", "SpeedItemAhead", "前进", "到下一窗口",
             [this] { common::ActivateNextMDIChild(*this, true); }},
            {"工具", "WizardBtn", "计算器", "", [this] { ShowCalculator(); }},
            {"工具", "View2Btn", "电子邮件", "", [] { RunOpener("OpenMailBox", "邮件箱"); }},
            {"帮助", "SpeedItemHelp", "帮助", "",
             [] { vcl::Application->HelpCommand(vcl::HELP_CONTENTS, 0); }},
            {"文件", "ExitBtn", "退出系统", "", [this] { Close(); }},
        });
}

void TMainForm::BuildStatusBar() {
    // The account set name is given as a function that reads the session when called. Panels 1 to
    // 4 hold copied text instead, so they stay as they are until ShowSessionPanels or
    // SetCompanyPanel is called again.
    StatusMain = common::NewMainStatusBar(*this, {150, 80, 80, 80, 80}, logo_,
                                          [] { return Session().GszAccountSetName; });
}

vcl::TMenuItem& TMainForm::MenuItem(const std::string& name) const {
    return vcl::RequireTyped<vcl::TMenuItem>(*this, name);
}

vcl::TSpeedItem& TMainForm::SpeedItem(const std::string& name) const {
    return vcl::RequireTyped<vcl::TSpeedItem>(*this, name);
}

void TMainForm::ShowSessionPanels() {
    const TAssetSession& s = Session();
    StatusMain->Panels()[1]->SetText(s.GszBusinessDate);
    StatusMain->Panels()[2]->SetText(s.GszCurrentPeriod);
    StatusMain->Panels()[3]->SetText(s.GOperator.Name);
    StatusMain->Invalidate();
}

void TMainForm::SetCompanyPanel(const std::string& companyName) {
    StatusMain->Panels()[4]->SetText(companyName);
    StatusMain->Invalidate();
}

// P1, N2, N17 and NZDYZB are also set by the passes of menupasses.cpp, so for these items the call
// made last decides whether they are visible.
void TMainForm::ApplyDatabaseKindMenus() {
    // Only the SQL Server stand-in is spoken to: the start-up refuses any other kind.
    for (const char* name : SqlServerOnlyItems) MenuItem(name).SetVisible(true);
    SpeedItem("View2Btn").SetEnabled(true);
    MenuItem("N29").SetVisible(false);
}

void TMainForm::FormShow(vcl::TObject*) {
    // Only the first showing does the work. A later change of the picture's file name needs its
    // own call of PaintClientBackground. The flag is set after the painting, so an exception there
    // lets the next showing try again.
    if (shown_) return;
    PaintClientBackground();
    shown_ = true;
    ApplyDatabaseKindMenus();
}

void TMainForm::PaintClientBackground() {
    common::TileFrameBackground(*this, Session().GszBGImageFileName);
}

void TMainForm::TerminateApplication() {
    vcl::Application->Terminate();
}

void TMainForm::HandleException(vcl::TObject*, const base::Exception& e) {
    // A broken link is told in the user's words, with the way back in.
    if (common::IsLinkFailure(e)) {
        vcl::MessageDlg(common::FailureText(e, TDataModuleConnect::Instance().Place()),
                        vcl::mtError, {vcl::mbOK}, 0);
        // A link failure leaves the program running, so the user can log in again from the menu;
        // only the other branch hands over TerminateApplication.
        return;
    }
    // Anything else is unexpected: the user is told and the error kept in the error file.
    common::ShowSystemError(e.Message(), [this] { TerminateApplication(); });
}

void TMainForm::FormCloseQuery(vcl::TObject*, bool& canClose) {
    // Any answer but Yes keeps the window open and skips the steps below.
    canClose = vcl::MessageDlg("\r\n你确定退出固定资产系统吗?       \r\n", vcl::mtWarning,
                               {vcl::mbYes, vcl::mbNo}, 0) == vcl::mrYes;
    if (!canClose) return;
    try {
        TDMClientPUB::Instance().Execute("update GL_Czy set syzt='0' where ID=" +
                                         std::to_string(Session().GOperator.ID));
    } catch (const base::Exception& e) {
        // The window closes all the same; the operator stays marked until his next login.
        vcl::MessageDlg("不能清除操作员的使用标志：" + e.Message(), vcl::mtWarning, {vcl::mbOK}, 0);
    }
    // The desk may not be open, so the pointer is tested before the option. The storage is pointed
    // at the operator's name before saving, which keeps each operator's placement under that name.
    if (TFormDesk* desk = Desk(); desk && Session().GblAutoSaveDesk) {
        desk->PointStorageAt(Session().GOperator.Name);
        desk->Storage->SaveFormPlacement();
    }
}

TFormDesk* TMainForm::Desk() const {
    // dynamic_cast turns a null pointer into nullptr, so a missing child and a child of another
    // class give the same result.
    return dynamic_cast<TFormDesk*>(FindMDIChild("FormDesk"));
}

void TMainForm::FormClose(vcl::TObject*, vcl::TCloseAction&) {
    // The exception is caught here so that a failed notice does not keep SaveSysOptions from
    // running.
    try {
        common::SendServerNotice(SignOnText());
    } catch (const base::Exception&) {
        // The server is gone; there is nobody to tell.
    }
    SaveSysOptions();
}

}  // namespace assetdesk
