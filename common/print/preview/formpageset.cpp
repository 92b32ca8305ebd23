/*
 * Builds the print settings dialog in code and, for a page printer, carries the settings into it
 * and back out. The constructor places the tabs and buttons, then wires handlers that keep
 * dependent controls enabled, visible and filled in step with the radio buttons, check box and
 * lists. Paper is held as an item index in the list and translated to and from paper codes through
 * one table. ShowWPrinterSetup loads the printer's values, runs the dialog modally and writes them
 * back only on OK. A printer picked in the list is different: it goes to the global printer at
 * once.
 */
#include "common/print/preview/formpageset.h"

#include <memory>

#include "common/print/preview/wprinter.h"
#include "platform/base/conversions.h"
#include "platform/base/formatting.h"
#include "platform/vcl/extctrls.h"
#include "platform/vcl/place.h"
#include "platform/vcl/printer.h"

namespace common {

namespace {

// One row of the paper list: the text shown and the code that is stored and passed to the printer.
// Code 0 marks the custom size, whose dimensions come from the width and length edits.
struct PaperEntry {
    const char* Name;
    int Code;
};

// Row order is also the item order of the paper box, so an item index serves directly as a row
// number. The "默认" row must stay last because PaperEntryOfCode falls back to the last row, and the
// "自定义" text is compared literally in ComboBoxPaperSizeChange. With fewer rows than
// PaperEntryCount the rest would be zero-filled, giving a null name and code 0.
constexpr PaperEntry PaperEntries[PaperEntryCount] = {
    {"A3", 8},  {"A4", 9},     {"A4小", 10},      {"A5", 11},         {"B4", 12},
    {"B5", 13}, {"自定义", 0}, {"窄行打印纸", 1}, {"宽行打印纸", 39}, {"默认", -1}};

// Places a spin edit of the fixed height 22. The limits are in place before the value is set, and
// callers pass a start value inside them.
vcl::TSpinEdit* Spin(vcl::TComponent* owner, vcl::TWinControl* parent, const char* name, int left,
                     int top, int width, int min, int max, int value) {
    auto* s = vcl::Place<vcl::TSpinEdit>(owner, parent, name, left, top, width, 22);
    s->SetMinValue(min);
    s->SetMaxValue(max);
    s->SetValue(value);
    return s;
}

}  // namespace

// Indexes the table directly, so entry must be from 0 to PaperEntryCount - 1.
const char* PaperEntryName(int entry) {
    return PaperEntries[entry].Name;
}

// An index outside the table also gives -1, so a paper box with nothing selected (index -1) acts
// like "默认". Index 1 gives 9 and index 6 gives 0.
int PaperEntryCode(int entry) {
    return entry >= 0 && entry < PaperEntryCount ? PaperEntries[entry].Code : -1;
}

int PaperEntryOfCode(int code) {
    // The last row is left out of the search because it is the fallback: code 39 gives entry 8,
    // while -1 and an unlisted code such as 5 both give entry 9.
    for (int i = 0; i + 1 < PaperEntryCount; ++i)
        if (PaperEntries[i].Code == code) return i;
    return PaperEntryCount - 1;
}

// The order of the steps matters, as the control pointers have no value until they are placed. The
// sheets come first because the Build methods use them as parents, and WireHandlers comes after
// everything it attaches to. The form is the owner of the controls and dialogs, so they are freed
// with it and need no delete.
TFormPageSet::TFormPageSet(vcl::TComponent* owner) : vcl::TForm(owner) {
    SetName("FormPageSet");
    SetCaption("打印设置");
    SetBorderStyle(vcl::bsDialog);
    SetPosition(vcl::poScreenCenter);
    SetClientWidth(470);
    SetClientHeight(400);

    PageControl1 = vcl::Place<vcl::TPageControl>(this, this, "PageControl1", 6, 6, 458, 350);
    // Attaching a sheet to PageControl1 also fixes its place, so the tabs appear in the order of
    // the three calls below.
    auto sheet = [&](const char* name, const char* caption) {
        auto* t = new vcl::TTabSheet(this);
        t->SetName(name);
        t->SetPageControl(PageControl1);
        t->SetCaption(caption);
        return t;
    };
    TabSheetPrint = sheet("TabSheetPrint", "打印设置");
    TabSheetPage = sheet("TabSheetPage", "页面设置");
    TabSheetOther = sheet("TabSheetOther", "其它设置");
    PageControl1->SetActivePage(TabSheetPrint);

    BuildPrintTab();
    BuildPageTab();
    BuildOtherTab();
    ButtonOk = vcl::Place<vcl::TButton>(this, this, "ButtonOk", 200, 364, 80, 28, "确定(P)");
    ButtonOk->SetDefault(true);
    // A button with a modal result ends ShowModal with that value, so OK and Cancel need no click
    // handlers.
    ButtonOk->SetModalResult(vcl::mrOk);
    ButtonCancel =
        vcl::Place<vcl::TButton>(this, this, "ButtonCancel", 290, 364, 80, 28, "取消(&C)");
    ButtonCancel->SetModalResult(vcl::mrCancel);
    ButtonCancel->SetCancel(true);
    Button3 = vcl::Place<vcl::TButton>(this, this, "Button3", 380, 364, 84, 28, "打印机设置");
    FontDialog1 = new vcl::TFontDialog(this);
    FontDialog1->SetName("FontDialog1");
    OpenPictureDialog1 = new vcl::TOpenDialog(this);
    OpenPictureDialog1->SetName("OpenPictureDialog1");
    OpenPictureDialog1->SetTitle("打开图像文件:");

    WireHandlers();
    // Comes last, when the controls exist and their handlers are attached.
    DoCreate();
}

void TFormPageSet::BuildPrintTab() {
    vcl::TWinControl* p = TabSheetPrint;
    vcl::PlaceLabel(this, p, 10, 14, "定制方案");
    ComboBoxPlan = vcl::Place<vcl::TComboBox>(this, p, "ComboBoxPlan", 80, 10, 200, 22);
    ComboBoxPlan->SetStyle(vcl::csDropDownList);

    GroupBoxRange =
        vcl::Place<vcl::TGroupBox>(this, p, "GroupBoxRange", 10, 44, 430, 76, "打印范围:");
    RadioButtonPageAll = vcl::Place<vcl::TRadioButton>(this, GroupBoxRange, "RadioButtonPageAll",
                                                       12, 20, 200, 20, "全部(&A)");
    RadioButtonPageAll->SetChecked(true);
    RadioButtonSelect = vcl::Place<vcl::TRadioButton>(this, GroupBoxRange, "RadioButtonSelect", 12,
                                                      46, 110, 20, "页数(&G) 从");
    SpinEditFrom = Spin(this, GroupBoxRange, "SpinEditFrom", 126, 44, 70, 1, 9999, 1);
    vcl::PlaceLabel(this, GroupBoxRange, 204, 48, "到");
    SpinEditTo = Spin(this, GroupBoxRange, "SpinEditTo", 224, 44, 70, 1, 9999, 1);
    // Matches the checked "all pages" button. The state is set by hand because RangeClick is not
    // attached until WireHandlers runs.
    SpinEditFrom->SetEnabled(false);
    SpinEditTo->SetEnabled(false);

    // Takes exactly the same rectangle as GroupBoxRange, so only one of the two may be visible at
    // a time; CheckBoxIsTDClick swaps them.
    GroupBoxTD = vcl::Place<vcl::TGroupBox>(this, p, "GroupBoxTD", 10, 44, 430, 76, "套打选项:");
    GroupBoxTD->SetVisible(false);
    vcl::PlaceLabel(this, GroupBoxTD, 12, 24, "套打格式:");
    ComboBoxTDStyle =
        vcl::Place<vcl::TComboBox>(this, GroupBoxTD, "ComboBoxTDStyle", 80, 20, 200, 22);
    ComboBoxTDStyle->SetStyle(vcl::csDropDownList);
    ComboBoxTDStyle->SetEnabled(false);
    ButtonTDConfig =
        vcl::Place<vcl::TButton>(this, GroupBoxTD, "ButtonTDConfig", 292, 18, 90, 26, "套打设置");
    ButtonTDConfig->SetEnabled(false);

    auto* printerBox =
        vcl::Place<vcl::TGroupBox>(this, p, "GroupBoxPrinter", 10, 128, 430, 76, "打印机:");
    vcl::PlaceLabel(this, printerBox, 12, 24, "名称(&N)");
    ComboBoxPrinter =
        vcl::Place<vcl::TComboBox>(this, printerBox, "ComboBoxPrinter", 80, 20, 330, 22);
    ComboBoxPrinter->SetStyle(vcl::csDropDownList);
    LabelState = vcl::PlaceLabel(this, printerBox, 12, 52, "状态:   空闲");

    auto* optionBox =
        vcl::Place<vcl::TGroupBox>(this, p, "GroupBoxOptions", 10, 212, 430, 100, "选项:");
    vcl::PlaceLabel(this, optionBox, 12, 26, "份数:");
    SpinEditCopies = Spin(this, optionBox, "SpinEditCopies", 126, 22, 70, 1, 9999, 1);
    vcl::PlaceLabel(this, optionBox, 12, 56, "自定义起始页号:");
    SpinEditCusPage = Spin(this, optionBox, "SpinEditCusPage", 126, 52, 70, 1, 9999, 1);
    CheckBoxIsTD =
        vcl::Place<vcl::TCheckBox>(this, optionBox, "CheckBoxIsTD", 240, 24, 120, 20, "是否套打");
}

void TFormPageSet::BuildPageTab() {
    vcl::TWinControl* p = TabSheetPage;
    vcl::PlaceLabel(this, p, 10, 14, "纸张大小(&R):");
    // No drop-down-list style is set, unlike the other combo boxes, so text can be typed here.
    // That is why ComboBoxPaperSizeExit checks it.
    ComboBoxPaperSize = vcl::Place<vcl::TComboBox>(this, p, "ComboBoxPaperSize", 100, 10, 140, 22);
    for (const PaperEntry& e : PaperEntries) ComboBoxPaperSize->Items().Add(e.Name);
    LabelWidth = vcl::PlaceLabel(this, p, 10, 46, "宽度:");
    EditWidth = vcl::Place<vcl::TEdit>(this, p, "EditWidth", 60, 42, 60, 22);
    // In units of 0.1 mm, 2100 by 2970 is 210 by 297 mm, upright A4. A user who switches to the
    // custom size starts from these numbers unless SelectPaper has loaded a stored custom size.
    EditWidth->SetText("2100");
    LabelLength = vcl::PlaceLabel(this, p, 130, 46, "高度:");
    EditLength = vcl::Place<vcl::TEdit>(this, p, "EditLength", 180, 42, 60, 22);
    EditLength->SetText("2970");
    vcl::PlaceLabel(this, p, 10, 74, "未说明部分的单位均为0.1毫米");
    auto* orientation =
        vcl::Place<vcl::TGroupBox>(this, p, "GroupBoxOrientation", 260, 6, 180, 88, "方向:");
    RadioButton1 =
        vcl::Place<vcl::TRadioButton>(this, orientation, "RadioButton1", 16, 24, 100, 20, "纵向");
    RadioButton2 =
        vcl::Place<vcl::TRadioButton>(this, orientation, "RadioButton2", 16, 52, 100, 20, "横向");
    RadioButton1->SetChecked(true);
    auto* margins =
        vcl::Place<vcl::TGroupBox>(this, p, "GroupBoxMargins", 10, 102, 430, 84, "页边距:");
    // The margin and grid edge fields share one size; only parent, name and position differ.
    auto edit = [&](vcl::TWinControl* parent, const char* name, int left, int top) {
        return vcl::Place<vcl::TEdit>(this, parent, name, left, top, 70, 22);
    };
    vcl::PlaceLabel(this, margins, 12, 26, "上:");
    EditTop = edit(margins, "EditTop", 40, 22);
    vcl::PlaceLabel(this, margins, 220, 26, "下:");
    EditBottom = edit(margins, "EditBottom", 248, 22);
    vcl::PlaceLabel(this, margins, 12, 54, "左:");
    EditLeft = edit(margins, "EditLeft", 40, 50);
    vcl::PlaceLabel(this, margins, 220, 54, "右:");
    EditRight = edit(margins, "EditRight", 248, 50);
    auto* gridEdges = vcl::Place<vcl::TGroupBox>(this, p, "GroupBoxGrid", 10, 194, 430, 60,
                                                 "表格部分（表内项）边距:");
    vcl::PlaceLabel(this, gridEdges, 12, 26, "上:");
    EditGridTop = edit(gridEdges, "EditGridTop", 40, 22);
    vcl::PlaceLabel(this, gridEdges, 220, 26, "左:");
    EditGridLeft = edit(gridEdges, "EditGridLeft", 248, 22);
}

void TFormPageSet::BuildOtherTab() {
    vcl::TWinControl* p = TabSheetOther;
    auto* lines = vcl::Place<vcl::TGroupBox>(this, p, "GroupBoxLines", 10, 6, 140, 96, "表格线:");
    CheckBoxThick =
        vcl::Place<vcl::TCheckBox>(this, lines, "CheckBoxThick", 12, 20, 120, 20, "打印粗边框");
    CheckBoxThin =
        vcl::Place<vcl::TCheckBox>(this, lines, "CheckBoxThin", 12, 44, 120, 20, "打印细边框");
    CheckBoxLine =
        vcl::Place<vcl::TCheckBox>(this, lines, "CheckBoxLine", 12, 68, 120, 20, "打印内部线");
    for (vcl::TCheckBox* c : {CheckBoxThick, CheckBoxThin, CheckBoxLine}) c->SetChecked(true);
    auto* mark = vcl::Place<vcl::TGroupBox>(this, p, "GroupBoxMark", 158, 6, 282, 96, "公司标记:");
    RadioButtonTavo = vcl::Place<vcl::TRadioButton>(this, mark, "RadioButtonTavo", 12, 18, 130, 20,
                                                    "打印Tavo软件标记");
    RadioButtonTavo->SetChecked(true);
    RadioButtonUser = vcl::Place<vcl::TRadioButton>(this, mark, "RadioButtonUser", 146, 18, 130, 20,
                                                    "打印自定义标记");
    vcl::PlaceLabel(this, mark, 12, 46, "图像标记文件:");
    EditComPic = vcl::Place<vcl::TEdit>(this, mark, "EditComPic", 100, 42, 150, 22);
    ButtonComPic = vcl::Place<vcl::TButton>(this, mark, "ButtonComPic", 252, 42, 22, 22, "...");
    vcl::PlaceLabel(this, mark, 12, 72, "文字标记:");
    EditComText = vcl::Place<vcl::TEdit>(this, mark, "EditComText", 100, 68, 174, 22);
    // The casts give the braced list a single element type, without which the loop would not
    // compile for mixed control classes. The three start disabled to match RadioButtonTavo being
    // checked, as MarkClick is not attached yet.
    for (vcl::TControl* c :
         {static_cast<vcl::TControl*>(EditComPic), static_cast<vcl::TControl*>(ButtonComPic),
          static_cast<vcl::TControl*>(EditComText)})
        c->SetEnabled(false);
    auto* inner =
        vcl::Place<vcl::TGroupBox>(this, p, "GroupBoxInner", 10, 108, 430, 120, "表内部分：");
    vcl::PlaceLabel(this, inner, 12, 22, "文字与表格线的距离(单位:点):");
    vcl::PlaceLabel(this, inner, 200, 22, "垂直方向");
    SpinEditVer = Spin(this, inner, "SpinEditVer", 256, 18, 50, 1, 100, 3);
    vcl::PlaceLabel(this, inner, 314, 22, "水平方向");
    SpinEditHor = Spin(this, inner, "SpinEditHor", 370, 18, 50, 1, 100, 3);
    vcl::PlaceLabel(this, inner, 12, 52, "行间距");
    // The range reaches down to -1, which is also the start value, so -1 can be told apart from an
    // entered 0. The line count and the two header heights below use the same range and start.
    SpinEditHJJ = Spin(this, inner, "SpinEditHJJ", 56, 48, 60, -1, 3000, -1);
    vcl::PlaceLabel(this, inner, 130, 52, "行数");
    SpinEditLineNum = Spin(this, inner, "SpinEditLineNum", 162, 48, 60, -1, 3000, -1);
    CheckBoxFullPage = vcl::Place<vcl::TCheckBox>(this, inner, "CheckBoxFullPage", 236, 50, 130, 20,
                                                  "空行填充至满页");
    PrintFullWidth = vcl::Place<vcl::TCheckBox>(this, inner, "PrintFullWidth", 12, 84, 130, 20,
                                                "优化列宽到整页");
    CheckBoxForceBlack = vcl::Place<vcl::TCheckBox>(this, inner, "CheckBoxForceBlack", 150, 84, 140,
                                                    20, "强制使用黑色字体");
    BitBtnGridFont =
        vcl::Place<vcl::TBitBtn>(this, inner, "BitBtnGridFont", 320, 80, 90, 26, "表内字体");
    auto* header =
        vcl::Place<vcl::TGroupBox>(this, p, "GroupBoxHeader", 10, 234, 430, 60, "表头：");
    CheckBoxPrintTitle =
        vcl::Place<vcl::TCheckBox>(this, header, "CheckBoxPrintTitle", 12, 24, 90, 20, "打印表头");
    CheckBoxPrintTitle->SetChecked(true);
    vcl::PlaceLabel(this, header, 120, 26, "首层高");
    SpinEditFirst = Spin(this, header, "SpinEditFirst", 164, 22, 70, -1, 3000, -1);
    vcl::PlaceLabel(this, header, 260, 26, "二层高");
    SpinEditSecond = Spin(this, header, "SpinEditSecond", 304, 22, 70, -1, 3000, -1);
}

// Fills the printer list, selects the starting paper and attaches the handlers. It reads and sets
// controls from all the Build methods, so it must run after them.
void TFormPageSet::WireHandlers() {
    vcl::TPrinter& printer = vcl::Printer();
    // Names are added in the printer object's own order, so an index in the box equals a printer
    // index and can be passed either way without a lookup.
    for (const std::string& name : printer.Printers()) ComboBoxPrinter->Items().Add(name);
    ComboBoxPrinter->SetItemIndex(printer.PrinterIndex());
    // The change reaches the global printer immediately, so closing the dialog with Cancel does
    // not bring the former printer back. An index below 0 means no selection and is ignored.
    ComboBoxPrinter->OnChange = [this](vcl::TObject*) {
        if (ComboBoxPrinter->ItemIndex() >= 0)
            vcl::Printer().SetPrinterIndex(ComboBoxPrinter->ItemIndex());
    };
    // Runs before the paper box gets its OnChange handler; SelectPaper calls that handler's code
    // itself, so the size edits are still hidden for A4.
    SelectPaper(vcl::DMPAPER_A4, 0, 0);
    RadioButtonPageAll->OnClick = [this](vcl::TObject* s) { RangeClick(s); };
    RadioButtonSelect->OnClick = [this](vcl::TObject* s) { RangeClick(s); };
    // The eight numeric edits share one pair of handlers: a filter on each key and a check of the
    // whole text on leaving.
    for (vcl::TEdit* e : {EditWidth, EditLength, EditTop, EditBottom, EditLeft, EditRight,
                          EditGridTop, EditGridLeft}) {
        e->OnKeyPress = [this](vcl::TObject* s, char& key) { NumberKeyPress(s, key); };
        e->OnExit = [this](vcl::TObject* s) { NumberExit(s); };
    }
    ComboBoxPaperSize->OnChange = [this](vcl::TObject* s) { ComboBoxPaperSizeChange(s); };
    ComboBoxPaperSize->OnExit = [this](vcl::TObject* s) { ComboBoxPaperSizeExit(s); };
    RadioButtonTavo->OnClick = [this](vcl::TObject* s) { MarkClick(s); };
    RadioButtonUser->OnClick = [this](vcl::TObject* s) { MarkClick(s); };
    // Cancelling the file dialog leaves the path already in the edit untouched.
    ButtonComPic->OnClick = [this](vcl::TObject*) {
        if (OpenPictureDialog1->Execute()) EditComPic->SetText(OpenPictureDialog1->FileName());
    };
    BitBtnGridFont->OnClick = [this](vcl::TObject*) { FontDialog1->Execute(); };
    Button3->OnClick = [this](vcl::TObject* s) { Button3Click(s); };
    CheckBoxIsTD->OnClick = [this](vcl::TObject* s) { CheckBoxIsTDClick(s); };
    ComboBoxTDStyle->OnChange = [this](vcl::TObject*) { ChosenFormat = ComboBoxTDStyle->Text(); };
    ButtonTDConfig->OnClick = [this](vcl::TObject*) {
        // Taken afresh from the box, so the callback gets the format now shown. The test below
        // matters because calling an empty std::function throws.
        ChosenFormat = ComboBoxTDStyle->Text();
        if (OnOverlayConfig) OnOverlayConfig(ChosenFormat);
    };
}

int TFormPageSet::ChosenPaperCode() const {
    return PaperEntryCode(ComboBoxPaperSize->ItemIndex());
}

// Selects the entry for a code. The two sizes are used only for code 0: (0, 2400, 930) fills the
// edits with 2400 and 930, while (9, 0, 0) selects A4 and leaves the edits as they were.
void TFormPageSet::SelectPaper(int code, int width, int length) {
    ComboBoxPaperSize->SetItemIndex(PaperEntryOfCode(code));
    if (code == 0) {
        EditWidth->SetText(base::IntToStr(width));
        EditLength->SetText(base::IntToStr(length));
    }
    // Called directly so that the size edits are shown or hidden without depending on an OnChange
    // event from the index set above.
    ComboBoxPaperSizeChange(this);
}

// Serves both range buttons, so it reads the state of RadioButtonSelect and ignores which one was
// clicked.
void TFormPageSet::RangeClick(vcl::TObject*) {
    SpinEditFrom->SetEnabled(RadioButtonSelect->Checked());
    SpinEditTo->SetEnabled(RadioButtonSelect->Checked());
}

// Lets through digits, Enter and Backspace; setting the key to 0 discards the rest. A minus sign
// is therefore refused, so negative numbers cannot be typed.
void TFormPageSet::NumberKeyPress(vcl::TObject*, char& key) {
    if ((key < '0' || key > '9') && key != '\r' && key != '\b') key = 0;
}

// Checks the text as a whole, since the key filter sees single characters and cannot tell whether
// the result is a number. The sender must be a TEdit because of the static cast, which holds for
// the eight edits wired to it.
void TFormPageSet::NumberExit(vcl::TObject* sender) {
    auto* edit = static_cast<vcl::TEdit*>(sender);
    int value = 0;
    if (base::TryStrToInt(edit->Text(), value)) return;
    vcl::ShowMessage(edit->Text() + " 不是合法数字");
    // Puts the user back in the field, so the wrong text is corrected before moving on.
    edit->SetFocus();
}

// Shows the width and length fields only for the custom size. It goes by the text and not the item
// index, so a typed name counts as well as a picked one.
void TFormPageSet::ComboBoxPaperSizeChange(vcl::TObject*) {
    const std::string text = ComboBoxPaperSize->Text();
    const bool custom = text == "自定义" || text == "Custom";
    for (vcl::TControl* c :
         {static_cast<vcl::TControl*>(LabelWidth), static_cast<vcl::TControl*>(EditWidth),
          static_cast<vcl::TControl*>(LabelLength), static_cast<vcl::TControl*>(EditLength)})
        c->SetVisible(custom);
}

// Rejects typed text that is not in the list and falls back to A4. The change handler is then
// called so that the size fields are hidden again if they were showing.
void TFormPageSet::ComboBoxPaperSizeExit(vcl::TObject* sender) {
    if (ComboBoxPaperSize->Items().IndexOf(ComboBoxPaperSize->Text()) >= 0) return;
    vcl::ShowMessage("非法的纸张类型");
    ComboBoxPaperSize->SetItemIndex(PaperEntryOfCode(vcl::DMPAPER_A4));
    ComboBoxPaperSizeChange(sender);
}

// The picture path, its browse button and the mark text are usable only with the user's own mark.
// Their contents are kept when the choice changes.
void TFormPageSet::MarkClick(vcl::TObject*) {
    const bool user = RadioButtonUser->Checked();
    EditComPic->SetEnabled(user);
    ButtonComPic->SetEnabled(user);
    EditComText->SetEnabled(user);
}

// Opens the system printer set-up and then brings the dialog in line with what was set there. If
// the user cancels, nothing here changes.
void TFormPageSet::Button3Click(vcl::TObject*) {
    vcl::TPrinterSetupDialog dialog(this);
    if (!dialog.Execute()) return;
    ComboBoxPrinter->SetItemIndex(vcl::Printer().PrinterIndex());
    // Selects "默认", whose code -1 makes ShowWPrinterSetup skip its paper step on OK. Leaving the
    // earlier entry selected would overwrite the paper just chosen in the system dialog.
    ComboBoxPaperSize->SetItemIndex(PaperEntryCount - 1);
    ComboBoxPaperSizeChange(this);
    RadioButton1->SetChecked(vcl::Printer().Orientation() == vcl::poPortrait);
    RadioButton2->SetChecked(vcl::Printer().Orientation() == vcl::poLandscape);
}

// Switches between normal and overlay printing. Ticking the box swaps the page range group for the
// overlay group and disables the other two tabs, the copies and the start page; unticking reverses
// this.
void TFormPageSet::CheckBoxIsTDClick(vcl::TObject*) {
    const bool on = CheckBoxIsTD->Checked();
    GroupBoxRange->SetVisible(!on);
    GroupBoxTD->SetVisible(on);
    ButtonTDConfig->SetEnabled(on);
    ComboBoxTDStyle->SetEnabled(on);
    TabSheetPage->SetEnabled(!on);
    TabSheetOther->SetEnabled(!on);
    SpinEditCopies->SetEnabled(!on);
    SpinEditCusPage->SetEnabled(!on);
    // The formats are requested each time the box is ticked, and the list is handed over as it
    // stands, not cleared first. With no callback the list and ChosenFormat stay unchanged.
    if (on && OnGetFormats) {
        OnGetFormats(ComboBoxTDStyle->Items());
        if (ComboBoxTDStyle->Items().Count() > 0) ComboBoxTDStyle->SetItemIndex(0);
        // Copied here because the first item was selected by code, not by the user. Unticking the
        // box later does not clear ChosenFormat.
        ChosenFormat = ComboBoxTDStyle->Text();
    }
}

bool ShowWPrinterSetup(TWPrinter& printer) {
    // The dialog has no owner, so this pointer alone frees it, on both return paths. The callbacks
    // below capture the printer by reference, which is sound because the dialog ends before this
    // function does.
    std::unique_ptr<TFormPageSet, vcl::FreeDeleter> dialog(new TFormPageSet(nullptr));
    TFormPageSet& d = *dialog;
    d.TabSheetOther->SetTabVisible(false);
    d.CheckBoxIsTD->SetVisible(!printer.HideTDMark());
    // The printer's own events are looked up when the callback runs, not now, and an unset one is
    // skipped.
    d.OnGetFormats = [&printer](vcl::TStrings& formats) {
        if (printer.OnGetTDFormat) printer.OnGetTDFormat(&printer, formats);
    };
    d.OnOverlayConfig = [&printer](const std::string& format) {
        if (printer.OnConfigClick) printer.OnConfigClick(&printer, format);
    };
    // The range starts at 1 to 1 with "all pages" checked; the range from an earlier run is not
    // loaded. Copies and margins do come from the printer.
    d.SpinEditFrom->SetValue(1);
    d.SpinEditTo->SetValue(1);
    d.SpinEditCopies->SetValue(printer.PrinterSettings().Copies);
    d.EditTop->SetText(base::IntToStr(printer.Page().TopMargin));
    d.EditBottom->SetText(base::IntToStr(printer.Page().BottomMargin));
    d.EditLeft->SetText(base::IntToStr(printer.Page().LeftMargin));
    d.EditRight->SetText(base::IntToStr(printer.Page().RightMargin));
    // Held by reference because the chosen paper is written to the same record after OK.
    TPrintSettingsRecord& record = printer.SettingsRecord();
    d.SelectPaper(record.PaperCode(), static_cast<int>(record.PaperWidth()),
                  static_cast<int>(record.PaperLength()));
    d.RadioButton1->SetChecked(printer.Orientation() == vcl::poPortrait);
    d.RadioButton2->SetChecked(printer.Orientation() == vcl::poLandscape);
    // Leaving here keeps the printer's range, copies, margins, paper record and orientation as
    // they were, since the assignments all follow.
    if (d.ShowModal() != vcl::mrOk) return false;

    // The format is stored whether or not the box is ticked, so OverlayFormat can hold a name
    // while OverlayChosen is false.
    printer.OverlayChosen = d.CheckBoxIsTD->Checked();
    printer.OverlayFormat = d.ChosenFormat;
    const bool range = d.RadioButtonSelect->Checked();
    // Without a chosen range both ends are stored as 0, a value the spin edits cannot give because
    // their minimum is 1. Pages 3 to 5 are stored as 3 and 5.
    printer.PrinterSettings().FirstPage = range ? d.SpinEditFrom->Value() : 0;
    printer.PrinterSettings().LastPage = range ? d.SpinEditTo->Value() : 0;
    printer.PrinterSettings().Copies = d.SpinEditCopies->Value();
    TWPage page;
    page.TopMargin = base::StrToInt(d.EditTop->Text());
    page.BottomMargin = base::StrToInt(d.EditBottom->Text());
    page.LeftMargin = base::StrToInt(d.EditLeft->Text());
    page.RightMargin = base::StrToInt(d.EditRight->Text());
    printer.SetPage(page);
    const int code = d.ChosenPaperCode();
    const int width = base::StrToInt(d.EditWidth->Text());
    const int length = base::StrToInt(d.EditLength->Text());
    // A negative code means "默认" or no selection; the record and the printer's paper are then left
    // alone.
    if (code >= 0) {
        record.SetPaperCode(code);
        // The record keeps dimensions only for the custom size: A4 is stored as code 9 with 0 by
        // 0, a custom 2400 by 930 as code 0 with both numbers. SetPrinterPaper gets the edit
        // values in either case.
        record.SetPaperSize(code == 0 ? width : 0, code == 0 ? length : 0);
        SetPrinterPaper(code, {}, width, length);
    }
    printer.SetOrientation(d.RadioButton2->Checked() ? vcl::poLandscape : vcl::poPortrait);
    printer.StartPage = d.SpinEditCusPage->Value();
    // Read after paper and orientation are set, because the page's measurements depend on both.
    printer.ReadPrinterMetrics();
    return true;
}

}  // namespace common
