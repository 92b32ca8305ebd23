/*
 * Builds the preview window and turns its buttons, zoom box and mouse clicks into page and zoom
 * changes, while the printer draws the page and holds the page list. The zoom is not kept as a
 * number: the size of PaintBox1 is the zoom, and painting hands that size to the printer. Changing
 * the page only sets currentPage_, updates the status and asks for a repaint. ShowFor opens the
 * window, and FormClose undoes what it did to other windows. printer_ becomes null on closing, so
 * handlers test it before use.
 */
#include "common/print/preview/wpreviewfrm.h"

#include "common/print/preview/wpagelist.h"
#include "common/print/preview/wprinter.h"
#include "platform/base/conversions.h"
#include "platform/base/formatting.h"
#include "platform/base/strutils.h"

namespace common {

namespace {

constexpr const char* ReportFilter = "报表文件(*.rep)|*.rep|所有文件|*.*";
// A group number other than 0 makes the three zoom buttons exclude each other and stay down, which
// the tests of FullPageBtn->Down() rely on.
constexpr int ZoomGroup = 1;

}  // namespace

// Panel1 must exist already, as it becomes the parent. Grouped buttons are 30 pixels wide and the
// others 60; the constructor then narrows the page buttons to fit their 30-pixel spacing.
vcl::TSpeedButton* TWPreviewFrm::Button(const char* name, const std::string& hint, int left,
                                        int group) {
    auto* b = new vcl::TSpeedButton(this);
    b->SetName(name);
    b->SetParent(Panel1);
    b->SetBounds(left, 2, group ? 30 : 60, 26);
    b->SetHint(hint);
    b->SetShowHint(true);
    b->SetGroupIndex(group);
    return b;
}

TWPreviewFrm::TWPreviewFrm(vcl::TComponent* owner, TWPrinter* printer)
    : vcl::TForm(owner), printer_(printer) {
    SetName("WPreviewFrm");
    SetCaption("打印预览");
    SetPosition(vcl::poScreenCenter);
    SetClientWidth(800);
    SetClientHeight(600);
    SetWindowState(vcl::wsMaximized);

    Panel1 = new vcl::TPanel(this);
    Panel1->SetName("Panel1");
    Panel1->SetParent(this);
    Panel1->SetAlign(vcl::alTop);
    Panel1->SetHeight(30);
    Panel1->SetCaption("");

    FullPageBtn = Button("FullPageBtn", "显示整页", 4, ZoomGroup);
    FullPageBtn->SetCaption("整页");
    Fit100Btn = Button("Fit100Btn", "100%比例显示", 34, ZoomGroup);
    Fit100Btn->SetCaption("100%");
    PageWidthBtn = Button("PageWidthBtn", "适宽显示", 64, ZoomGroup);
    PageWidthBtn->SetCaption("适宽");
    FirstBtn = Button("FirstBtn", "第一页", 100, 0);
    FirstBtn->SetCaption("|<");
    PriorBtn = Button("PriorBtn", "上页", 130, 0);
    PriorBtn->SetCaption("<");
    NextBtn = Button("NextBtn", "下页", 160, 0);
    NextBtn->SetCaption(">");
    LastBtn = Button("LastBtn", "最后一页", 190, 0);
    LastBtn->SetCaption(">|");
    for (vcl::TSpeedButton* b : {FirstBtn, PriorBtn, NextBtn, LastBtn}) b->SetWidth(30);
    PrintBtn = Button("PrintBtn", "打印", 226, 0);
    PrintBtn->SetCaption("打印");
    PrintPageBtn = Button("PrintPageBtn", "打印部分页", 288, 0);
    PrintPageBtn->SetCaption("部分页");
    ButtonSave = Button("ButtonSave", "保存报表文件", 350, 0);
    ButtonSave->SetCaption("保存");
    ButtonLoad = Button("ButtonLoad", "打开报表文件", 412, 0);
    ButtonLoad->SetCaption("打开");

    ComboBoxScale = new vcl::TComboBox(this);
    ComboBoxScale->SetName("ComboBoxScale");
    ComboBoxScale->SetParent(Panel1);
    ComboBoxScale->SetBounds(478, 4, 70, 22);
    for (const char* s :
         {"20%", "40%", "60%", "80%", "100%", "120%", "140%", "160%", "200%", "400%", "600%"})
        ComboBoxScale->Items().Add(s);
    ComboBoxScale->SetText("100%");

    Label1 = new vcl::TLabel(this);
    Label1->SetName("Label1");
    Label1->SetParent(Panel1);
    Label1->SetBounds(556, 8, 76, 16);
    Label1->SetCaption("页间打印暂停");
    SpinEditPause = new vcl::TSpinEdit(this);
    SpinEditPause->SetName("SpinEditPause");
    SpinEditPause->SetParent(Panel1);
    SpinEditPause->SetBounds(636, 4, 60, 22);
    SpinEditPause->SetMinValue(0);
    SpinEditPause->SetMaxValue(10000);
    SpinEditPause->SetValue(0);
    Label2 = new vcl::TLabel(this);
    Label2->SetName("Label2");
    Label2->SetParent(Panel1);
    Label2->SetBounds(700, 8, 16, 16);
    Label2->SetCaption("秒");
    ButtonClose = Button("ButtonClose", "退出", 724, 0);
    ButtonClose->SetCaption("退出");

    Panel2 = new vcl::TPanel(this);
    Panel2->SetName("Panel2");
    Panel2->SetParent(this);
    Panel2->SetAlign(vcl::alBottom);
    Panel2->SetHeight(22);
    Panel2->SetCaption("");

    sb = new vcl::TScrollBox(this);
    sb->SetName("sb");
    sb->SetParent(this);
    sb->SetAlign(vcl::alClient);
    sb->SetColor(vcl::clGray);
    PaintBox1 = new vcl::TPaintBox(this);
    PaintBox1->SetName("PaintBox1");
    PaintBox1->SetParent(sb);
    PaintBox1->SetColor(vcl::clWhite);

    OpenDialog1 = new vcl::TOpenDialog(this);
    OpenDialog1->SetName("OpenDialog1");
    SaveDialog1 = new vcl::TSaveDialog(this);
    SaveDialog1->SetName("SaveDialog1");
    for (vcl::TOpenDialog* d : {OpenDialog1, static_cast<vcl::TOpenDialog*>(SaveDialog1)}) {
        d->SetFilter(ReportFilter);
        d->SetDefaultExt("rep");
        d->SetInitialDir(".");
    }
    OpenDialog1->SetTitle("打开报表文件");
    SaveDialog1->SetTitle("保存报表文件");

    FullPageBtn->OnClick = [this](vcl::TObject* s) { FullPageBtnClick(s); };
    Fit100Btn->OnClick = [this](vcl::TObject* s) { Fit100BtnClick(s); };
    PageWidthBtn->OnClick = [this](vcl::TObject* s) { PageWidthBtnClick(s); };
    FirstBtn->OnClick = [this](vcl::TObject*) { PaintPage(1); };
    PriorBtn->OnClick = [this](vcl::TObject*) { PaintPage(currentPage_ - 1); };
    NextBtn->OnClick = [this](vcl::TObject*) { PaintPage(currentPage_ + 1); };
    LastBtn->OnClick = [this](vcl::TObject*) {
        if (printer_ && printer_->PageList()) PaintPage(printer_->PageList()->Count());
    };
    PrintBtn->OnClick = [this](vcl::TObject* s) { PrintBtnClick(s); };
    PrintPageBtn->OnClick = [this](vcl::TObject* s) { PrintPageBtnClick(s); };
    ButtonSave->OnClick = [this](vcl::TObject* s) { ButtonSaveClick(s); };
    ButtonLoad->OnClick = [this](vcl::TObject* s) { ButtonLoadClick(s); };
    ButtonClose->OnClick = [this](vcl::TObject* s) { ButtonCloseClick(s); };
    // While the user types a zoom the box does not rezoom at every key: Enter, the drop-down
    // list or leaving the box applies what was typed.
    ComboBoxScale->OnChange = [this](vcl::TObject* s) {
        if (!typingScale_) ComboBoxScaleChange(s);
    };
    // Clears the flag first, so that changes after this point apply at once, such as a choice from
    // the opened list.
    auto apply = [this](vcl::TObject* s) {
        typingScale_ = false;
        ComboBoxScaleChange(s);
    };
    ComboBoxScale->OnExit = apply;
    ComboBoxScale->OnDropDown = apply;
    ComboBoxScale->OnKeyPress = [this, apply](vcl::TObject* s, char& key) {
        if (key == '\r')
            apply(s);
        else
            typingScale_ = true;
    };
    PaintBox1->OnPaint = [this](vcl::TObject* s) { PaintBox1Paint(s); };
    PaintBox1->OnClick = [this](vcl::TObject* s) { PaintBox1Click(s); };
    // The full-page size follows the window, so it is worked out anew while that button is down;
    // the other zooms keep their size.
    OnResize = [this](vcl::TObject* s) {
        if (FullPageBtn->Down()) FullPageBtnClick(s);
    };
    OnCloseQuery = [this](vcl::TObject* s, bool& canClose) { FormCloseQuery(s, canClose); };
    OnClose = [this](vcl::TObject* s, vcl::TCloseAction& a) { FormClose(s, a); };
    DoCreate();
}

// After a normal close printer_ is null already; this covers a form destroyed without being
// closed, so that the printer is told in that case too.
TWPreviewFrm::~TWPreviewFrm() {
    if (printer_) printer_->PreviewClosed();
}

// Does not wait for the window to close in either mode: the modal one is made by disabling the
// other forms, which FormClose enables again.
void TWPreviewFrm::ShowFor(bool modal) {
    modal_ = modal;
    if (modal) {
        activeBefore_ = vcl::Screen->ActiveForm();
        for (int i = 0; i < vcl::Screen->FormCount(); ++i) {
            vcl::TCustomForm* f = vcl::Screen->Forms(i);
            // Forms that were disabled before are left out, so closing the preview does not enable
            // them. The lifetime token shows later whether a form still exists.
            if (f != this && f->Enabled()) {
                f->SetEnabled(false);
                disabled_.emplace_back(f, f->Lifetime());
            }
        }
    }
    currentPage_ = 1;
    Show();
    Fit100BtnClick(this);
    for (vcl::TSpeedButton* b : {FirstBtn, PriorBtn, NextBtn, LastBtn}) b->SetEnabled(true);
    Repaint();
}

std::string TWPreviewFrm::Status() const {
    return Panel2->Caption();
}

void TWPreviewFrm::SetStatus(const std::string& text) {
    Panel2->SetCaption(text);
}

void TWPreviewFrm::UpdateButtons() {
    const int count = printer_ && printer_->PageList() ? printer_->PageList()->Count() : 0;
    const bool several = count > 1;
    // On page 1 of 3 the first two are off and the last two on; with one page or none all four are
    // off.
    FirstBtn->SetEnabled(several && currentPage_ > 1);
    PriorBtn->SetEnabled(several && currentPage_ > 1);
    NextBtn->SetEnabled(several && currentPage_ < count);
    LastBtn->SetEnabled(several && currentPage_ < count);
}

void TWPreviewFrm::ShowPageStatus() {
    const int count = printer_ && printer_->PageList() ? printer_->PageList()->Count() : 0;
    SetStatus(base::Format("页: %d / %d", currentPage_, count));
    UpdateButtons();
}

// Draws nothing itself: Invalidate leads to PaintBox1Paint, which reads currentPage_ then. A
// number outside the list is ignored, so the page buttons can pass currentPage_ - 1 or + 1
// unchecked.
void TWPreviewFrm::PaintPage(int n) {
    if (!printer_ || !printer_->PageList() || n < 1 || n > printer_->PageList()->Count()) return;
    currentPage_ = n;
    ShowPageStatus();
    PaintBox1->Invalidate();
}

void TWPreviewFrm::PaintBox1Paint(vcl::TObject*) {
    if (!printer_) return;
    printer_->PaintPreview(PaintBox1->Canvas(), PaintBox1->Width(), PaintBox1->Height(),
                           currentPage_);
}

void TWPreviewFrm::RunRestarted() {
    // Set directly, since PaintPage would refuse page 1 while the list is empty.
    currentPage_ = 1;
    PaintBox1->Invalidate();
}

// Shows the width of the box against the page at 100%, cut to a whole number: 500 of 794 pixels
// gives 62%.
void TWPreviewFrm::ShowZoomText() {
    if (!printer_ || printer_->PreviewWidth() <= 0) return;
    ComboBoxScale->SetText(base::IntToStr(static_cast<int>(double(PaintBox1->Width()) /
                                                           printer_->PreviewWidth() * 100)) +
                           "%");
}

void TWPreviewFrm::Fit100BtnClick(vcl::TObject*) {
    Fit100Btn->SetDown(true);
    if (printer_) PaintBox1->SetBounds(10, 10, printer_->PreviewWidth(), printer_->PreviewHeight());
    ComboBoxScale->SetText("100%");
}

// Fits the whole page into the scroll box. An upright page is sized by height; a wide or square
// one by width, unless that makes it too tall. With a 1020 × 600 view and a 1000 × 700 page the
// width gives 1000 × 700, taller than 600, so the height decides: 580 high and 828 wide.
void TWPreviewFrm::FullPageBtnClick(vcl::TObject*) {
    FullPageBtn->SetDown(true);
    if (!printer_ || printer_->PreviewWidth() <= 0 || printer_->PreviewHeight() <= 0) return;
    const int pw = printer_->PreviewWidth(), ph = printer_->PreviewHeight();
    const int bw = sb->ClientWidth(), bh = sb->ClientHeight();
    auto byHeight = [&] {
        const int h = bh - 20;
        const int w = h * pw / ph;
        PaintBox1->SetBounds(Width() / 2 - w / 2, 10, w, h);
    };
    if (ph > pw) {
        byHeight();
    } else {
        const int w = bw - 20;
        const int h = w * ph / pw;
        if (h > bh)
            byHeight();
        else
            PaintBox1->SetBounds(10, bh / 2 - h / 2, w, h);
    }
    ShowZoomText();
}

void TWPreviewFrm::PageWidthBtnClick(vcl::TObject*) {
    PageWidthBtn->SetDown(true);
    if (!printer_ || printer_->PhysicalWidth() <= 0) return;
    const int w = sb->ClientWidth() - 40;
    // The height keeps the shape of the physical paper: 760 wide on 2100 × 2970 gives 1074. The
    // product is formed in 64 bits, so large device sizes do not overflow it.
    PaintBox1->SetBounds(
        10, 10, w,
        static_cast<int>(std::int64_t{w} * printer_->PhysicalHeight() / printer_->PhysicalWidth()));
    ShowZoomText();
}

// Takes the percentage of the page's size at 100% and centres the box, keeping at least 10 pixels
// at the left and top. In a view 1000 wide, an 800-wide page at 50% is 400 wide and starts at 300;
// at 200% centring would put it at -300, so it starts at 10.
void TWPreviewFrm::ApplyScale(int percent) {
    if (!printer_) return;
    const int h = static_cast<int>(printer_->PreviewHeight() / 100.0 * percent);
    const int w = static_cast<int>(percent * (printer_->PreviewWidth() / 100.0));
    PaintBox1->SetBounds(std::max(10, (sb->ClientWidth() - w) / 2),
                         std::max(10, (sb->ClientHeight() - h) / 2), w, h);
}

// Returns false only for text that is not a whole number, after telling the user; the zoom then
// stays. " 75% " gives 75, and an empty text or a lone % changes nothing.
bool TWPreviewFrm::ApplyScaleText(const std::string& text) {
    std::string t(base::Trim(text));
    if (!t.empty() && t.back() == '%') t.pop_back();
    if (t.empty()) return true;
    int percent = 0;
    if (!base::TryStrToInt(t, percent)) {
        vcl::Application->MessageBox("输入内容应是数字或数字加\"%\"", "输入内容错", vcl::MB_OK);
        return false;
    }
    ApplyScale(percent);
    return true;
}

void TWPreviewFrm::ComboBoxScaleChange(vcl::TObject*) {
    ApplyScaleText(ComboBoxScale->Text());
}

// Decided by the button that is down: from 100% or page width the click goes to the full page.
void TWPreviewFrm::PaintBox1Click(vcl::TObject* sender) {
    if (FullPageBtn->Down())
        Fit100BtnClick(sender);
    else
        FullPageBtnClick(sender);
}

void TWPreviewFrm::PrintBtnClick(vcl::TObject*) {
    if (printer_) printer_->PrintAll(SpinEditPause->Value());
}

void TWPreviewFrm::PrintPageBtnClick(vcl::TObject*) {
    // The text goes to the printer as typed; cancelling or leaving it blank prints nothing.
    std::string list = "1";
    if (vcl::InputQuery("打印部分页", "请输入打印页的范围(例如:1,3-4,6):", list) &&
        !base::Trim(list).empty() && printer_)
        printer_->PrintPages(list);
}

void TWPreviewFrm::ButtonSaveClick(vcl::TObject*) {
    if (SaveDialog1->Execute() && printer_ && printer_->PageList())
        printer_->PageList()->SaveToFile(SaveDialog1->FileName());
}

void TWPreviewFrm::ButtonLoadClick(vcl::TObject* sender) {
    if (!OpenDialog1->Execute() || !printer_ || !printer_->PageList()) return;
    if (!printer_->PageList()->LoadFromFile(OpenDialog1->FileName())) return;
    PaintPage(1);
    // The loaded report may bring another paper and orientation, so the box is sized anew.
    FullPageBtnClick(sender);
}

// Close asks FormCloseQuery before it runs FormClose, so an unfinished report can still keep the
// window open.
void TWPreviewFrm::ButtonCloseClick(vcl::TObject*) {
    Close();
}

void TWPreviewFrm::FormCloseQuery(vcl::TObject*, bool& canClose) {
    if (printer_ && !printer_->Finished()) {
        vcl::Application->MessageBox("正在形成报表,请勿退出          ", "提示信息", vcl::MB_OK);
        canClose = false;
    }
}

void TWPreviewFrm::FormClose(vcl::TObject*, vcl::TCloseAction& action) {
    // The pointer is cleared once the printer knows, so the destructor does not tell it again and
    // later events find no printer.
    if (printer_) printer_->PreviewClosed();
    printer_ = nullptr;
    if (modal_) {
        bool activeAlive = false;
        for (auto& [form, alive] : disabled_) {
            if (alive.expired()) continue;
            form->SetEnabled(true);
            // activeBefore_ has no token of its own; finding it among the living forms proves that
            // it may still be used.
            activeAlive |= form == activeBefore_;
        }
        disabled_.clear();
        // Runs after the forms are enabled again, since a disabled window cannot take the focus.
        if (activeBefore_ && activeAlive && activeBefore_->Visible()) activeBefore_->SetFocus();
    }
    // The form frees itself after closing, so nobody else may delete it.
    action = vcl::caFree;
}

}  // namespace common
