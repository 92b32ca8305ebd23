/*
 * Builds a modal box of program facts and, under it, a second panel of the same bounds that rolls
 * a text. The two panels take turns: a click on the picture hides the first and starts the timer,
 * and a click on the rolling panel or its text stops the timer and brings the first back. The
 * timer runs only while the rolling panel is shown.
 */
#include "paydesk/shell/aboutbox.h"

#include "common/system/programinfo.h"
#include "paydesk/session/paysession.h"
#include "paydesk/shell/mainform.h"
#include "platform/vcl/graphics.h"

namespace paydesk {

namespace {

constexpr const char* ProgramVersion = "5.10";
constexpr const char* ProductText = "Tavo Vexo 工资管理";
constexpr const char* SecretLines =
    "欢迎使用VuzaRodi工资管理系统\r\n\r\n"
    "工资类别、工资项目与计算公式\r\n"
    "工资数据编辑、个人所得税与尾数扣零\r\n"
    "银行代发、费用分摊与凭证\r\n"
    "工资发放表、工资条和各类统计分析表\r\n"
    "集团公司的汇总统计\r\n\r\n"
    "Tavo Vexo";

}  // namespace

TAboutBox::TAboutBox(TMainForm* mainForm) : vcl::TForm(mainForm), mainForm_(mainForm) {
    SetName("AboutBox");
    SetCaption("关于Tavo工资管理系统");
    SetBorderStyle(vcl::bsDialog);
    SetPosition(vcl::poScreenCenter);
    SetClientWidth(400);
    SetClientHeight(250);

    Panel1 = new vcl::TPanel(this);
    Panel1->SetName("Panel1");
    Panel1->SetParent(this);
    Panel1->SetBounds(8, 8, 384, 196);
    Panel1->SetBevelOuter(vcl::bvLowered);
    Panel1->SetCaption("");

    Image1 = new vcl::TImage(this);
    Image1->SetName("Image1");
    Image1->SetParent(Panel1);
    Image1->SetBounds(12, 12, 48, 48);
    vcl::TIcon icon;
    icon.LoadStock(vcl::IDI_INFORMATION);
    Image1->Picture().SetGraphic(&icon);
    Image1->OnClick = [this](vcl::TObject*) { StartSecret(); };
    Image1->OnMouseDown = [this](vcl::TObject*, vcl::TMouseButton, vcl::TShiftState shift, int,
                                 int) { Image1MouseDown(shift); };

    // Without a main window the label falls back to the constant caption; Image1MouseDown allows
    // for a null main window too.
    RxLabel1 = NewLabel(Panel1, "RxLabel1", 14, mainForm_ ? mainForm_->Caption() : MainCaption);
    RxLabelVersion = NewLabel(
        Panel1, "RxLabelVersion", 40,
        std::string("版本 ") + ProgramVersion + "\r\n版本日期: " + common::ProgramFileDate());
    LabelMemory = NewLabel(Panel1, "LabelMemory", 96,
                           "Windows 的可用物理内存:" + common::PhysicalMemoryText());
    LabelProduct = NewLabel(Panel1, "LabelProduct", 130, ProductText);

    SecretPanel1 = new vcl::TPanel(this);
    SecretPanel1->SetName("SecretPanel1");
    SecretPanel1->SetParent(this);
    SecretPanel1->SetBounds(8, 8, 384, 196);
    SecretPanel1->SetBevelOuter(vcl::bvLowered);
    SecretPanel1->SetCaption("");
    SecretPanel1->SetVisible(false);
    SecretPanel1->OnClick = [this](vcl::TObject*) { StopSecret(); };
    SecretText = NewLabel(SecretPanel1, "SecretText", 196, SecretLines);
    // Automatic sizing goes off before the bounds are set, so that the label keeps the panel's
    // full width of 384 to centre its lines in.
    SecretText->SetAutoSize(false);
    SecretText->SetBounds(0, 196, 384, 180);
    SecretText->SetAlignment(vcl::taCenter);
    SecretText->OnClick = [this](vcl::TObject*) { StopSecret(); };
    SecretTimer = new vcl::TTimer(this);
    SecretTimer->SetName("SecretTimer");
    SecretTimer->SetEnabled(false);
    SecretTimer->SetInterval(50);
    // Moves the text up one pixel per tick. With a height of 180 it is still kept at top -180; the
    // next step gives -181 + 180 = -1, which is below zero, so the text goes back to the panel's
    // lower edge at 196.
    SecretTimer->OnTimer = [this](vcl::TObject*) {
        const int top = SecretText->Top() - 1;
        SecretText->SetTop(top + SecretText->Height() < 0 ? SecretPanel1->Height() : top);
    };

    OKButton = new vcl::TButton(this);
    OKButton->SetName("OKButton");
    OKButton->SetParent(this);
    OKButton->SetBounds(162, 214, 76, 28);
    OKButton->SetCaption("确定");
    OKButton->SetModalResult(vcl::mrOk);
    OKButton->SetDefault(true);
    DoCreate();
}

// The form owns the label and so frees it, whichever panel is its parent. Left 76 clears the
// picture, which spans 12 to 60.
vcl::TLabel* TAboutBox::NewLabel(vcl::TWinControl* parent, const char* name, int top,
                                 const std::string& caption) {
    auto* label = new vcl::TLabel(this);
    label->SetName(name);
    label->SetParent(parent);
    label->SetLeft(76);
    label->SetTop(top);
    label->SetCaption(caption);
    return label;
}

void TAboutBox::StartSecret() {
    Panel1->SetVisible(false);
    // Each start begins below the panel's visible area, not where the last roll was stopped.
    SecretText->SetTop(SecretPanel1->Height());
    SecretPanel1->SetVisible(true);
    SecretTimer->SetEnabled(true);
}

void TAboutBox::StopSecret() {
    SecretTimer->SetEnabled(false);
    SecretPanel1->SetVisible(false);
    Panel1->SetVisible(true);
}

void TAboutBox::Image1MouseDown(vcl::TShiftState shift) {
    if (shift.Contains(vcl::ssCtrl) && Session().gvCZY.ID == 1 && mainForm_)
        mainForm_->ToggleUndoClose();
}

}  // namespace paydesk
