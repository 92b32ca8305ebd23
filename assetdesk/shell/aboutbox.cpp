/*
 * Builds the about box in code and runs its scrolling credits. Two panels with the same bounds
 * take turns: the main one with version, links and memory, and the credits one, which a timer
 * scrolls while it is shown. StartCredits and StopCredits switch both the panels and the timer, so
 * the timer runs only while the credits are visible. Some mouse actions on the images reach back
 * into the main form and show or hide menu items there.
 */
#include "assetdesk/shell/aboutbox.h"

#include "assetdesk/shell/mainform.h"
#include "common/system/programinfo.h"
#include "platform/win/shell.h"

namespace assetdesk {

namespace {

constexpr const char* ProgramVersion = "5.10";
constexpr const char* Description =
    "VuzaRodi固定资产管理系统\r\n\r\n"
    "固定资产卡片的录入、变动与登记\r\n"
    "按类别、部门和使用状况计提折旧\r\n"
    "折旧分配、凭证编制与月末结账\r\n"
    "总账、明细账和各类统计分析报表\r\n"
    "集团公司的汇总统计\r\n\r\n"
    "Tavo Vexo";

}  // namespace

// The controls are created with the form as owner, which frees them, so the class deletes none
// itself. The main form owns this box in turn, which keeps mainForm_ valid for the box's lifetime.
TAboutBox::TAboutBox(TMainForm* mainForm) : vcl::TForm(mainForm), mainForm_(mainForm) {
    SetName("AboutBox");
    SetCaption("关于");
    SetBorderStyle(vcl::bsDialog);
    SetPosition(vcl::poScreenCenter);
    SetClientWidth(400);
    SetClientHeight(300);

    PanelMain = new vcl::TPanel(this);
    PanelMain->SetName("PanelMain");
    PanelMain->SetParent(this);
    PanelMain->SetBounds(8, 8, 384, 244);
    PanelMain->SetBevelOuter(vcl::bvLowered);
    PanelMain->SetCaption("");

    ProgramIcon = new vcl::TImage(this);
    ProgramIcon->SetName("ProgramIcon");
    ProgramIcon->SetParent(PanelMain);
    ProgramIcon->SetBounds(12, 12, 48, 48);
    // The program carries no icon of its own: the system's information icon stands for it.
    vcl::TIcon icon;
    icon.LoadStock(vcl::IDI_INFORMATION);
    ProgramIcon->Picture().SetGraphic(&icon);
    ProgramIcon->OnClick = [this](vcl::TObject*) { StartCredits(); };
    ProgramIcon->OnDblClick = [this](vcl::TObject*) { ToggleMenuItem("NHelpAbout"); };

    ProductName = NewLabel(PanelMain, "ProductName", 76, 14, MainCaption);
    Version =
        NewLabel(PanelMain, "Version", 76, 36,
                 std::string("版本 ") + ProgramVersion + "\r\n版本日期: " + common::ProgramFileDate());
    Copyright = NewLabel(PanelMain, "Copyright", 76, 76, "Tavo Vexo");
    LabelWeb = NewLabel(PanelMain, "LabelWeb", 76, 100, WebAddress);
    LabelMail = NewLabel(PanelMain, "LabelMail", 76, 122, MailAddress);
    for (vcl::TLabel* link : {LabelWeb, LabelMail}) {
        link->Font().SetColor(vcl::clBlue);
        link->Font().SetStyle({vcl::fsUnderline});
        link->SetCursor(vcl::crHandPoint);
        // The pointer is captured by value because the loop variable is gone when the click comes.
        // The caption itself is what gets opened, so it must remain a complete address.
        link->OnClick = [link](vcl::TObject*) { win::ShellOpen(link->Caption()); };
    }
    LabelMemory = NewLabel(PanelMain, "LabelMemory", 76, 162, "Windows 的可用用物理内存:");
    PhysMem = NewLabel(PanelMain, "PhysMem", 250, 162, common::PhysicalMemoryText());
    LabelFree = NewLabel(PanelMain, "LabelFree", 76, 186, "未用内存:");

    Image2 = new vcl::TImage(this);
    Image2->SetName("Image2");
    Image2->SetParent(PanelMain);
    Image2->SetBounds(12, 180, 48, 48);
    Image2->Picture().SetGraphic(&icon);
    // Uses the mouse-down event because it carries the shift state, which a plain click handler
    // does not receive; without Ctrl nothing happens.
    Image2->OnMouseDown = [this](vcl::TObject*, vcl::TMouseButton, vcl::TShiftState shift, int,
                                 int) {
        if (shift.Contains(vcl::ssCtrl)) ToggleMenuItem("N20");
    };

    PanelCredits = new vcl::TPanel(this);
    PanelCredits->SetName("PanelCredits");
    PanelCredits->SetParent(this);
    PanelCredits->SetBounds(8, 8, 384, 244);
    PanelCredits->SetBevelOuter(vcl::bvLowered);
    PanelCredits->SetCaption("");
    PanelCredits->SetVisible(false);
    PanelCredits->OnClick = [this](vcl::TObject*) { StopCredits(); };
    CreditsText = NewLabel(PanelCredits, "CreditsText", 0, 244, Description);
    // With automatic sizing on, the label would shrink to its text and the fixed width that
    // centres the lines would be lost.
    CreditsText->SetAutoSize(false);
    CreditsText->SetBounds(0, 244, 384, 200);
    CreditsText->SetAlignment(vcl::taCenter);
    // The label covers part of the panel and takes the clicks there, so it needs the handler as
    // well.
    CreditsText->OnClick = [this](vcl::TObject*) { StopCredits(); };
    CreditsTimer = new vcl::TTimer(this);
    CreditsTimer->SetName("CreditsTimer");
    CreditsTimer->SetEnabled(false);
    CreditsTimer->SetInterval(50);
    CreditsTimer->OnTimer = [this](vcl::TObject*) { ScrollCredits(); };

    OKButton = new vcl::TButton(this);
    OKButton->SetName("OKButton");
    OKButton->SetParent(this);
    OKButton->SetBounds(162, 262, 76, 28);
    OKButton->SetCaption("确定");
    OKButton->SetModalResult(vcl::mrOk);
    OKButton->SetDefault(true);
    // Comes last so that whatever it triggers finds the controls in place.
    DoCreate();
}

// Sets only the position and leaves the size to the label, which is why the credits text gets its
// bounds separately.
vcl::TLabel* TAboutBox::NewLabel(vcl::TWinControl* parent, const char* name, int left, int top,
                                 const std::string& caption) {
    auto* label = new vcl::TLabel(this);
    label->SetName(name);
    label->SetParent(parent);
    label->SetLeft(left);
    label->SetTop(top);
    label->SetCaption(caption);
    return label;
}

// Puts the text just below the panel's lower edge before the panel appears, so each start scrolls
// from the beginning, even after a stop halfway.
void TAboutBox::StartCredits() {
    PanelMain->SetVisible(false);
    CreditsText->SetTop(PanelCredits->Height());
    PanelCredits->SetVisible(true);
    CreditsTimer->SetEnabled(true);
}

void TAboutBox::StopCredits() {
    CreditsTimer->SetEnabled(false);
    PanelCredits->SetVisible(false);
    PanelMain->SetVisible(true);
}

// Moves the text up one pixel per tick. With a panel height of 244 and a text height of 200 it
// climbs from 244 to -200, where its last row has just left; the next step, -201, gives a sum of
// -1 and puts it back to 244. At 50 ms a tick a round takes about 22 seconds.
void TAboutBox::ScrollCredits() {
    const int top = CreditsText->Top() - 1;
    CreditsText->SetTop(top + CreditsText->Height() < 0 ? PanelCredits->Height() : top);
}

// Flips the current state, so a second call undoes the first. The item belongs to the main form,
// so the change outlasts this box.
void TAboutBox::ToggleMenuItem(const char* name) {
    vcl::TMenuItem& item = mainForm_->MenuItem(name);
    item.SetVisible(!item.Visible());
}

}  // namespace assetdesk
