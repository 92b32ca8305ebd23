/*
 * Builds the pay-slip layout dialog in code and carries one TPaySlipLayout between its file and
 * the controls. The constructor creates the controls and keeps the file name; showing the form
 * sets defaults and then, if the file can be read, overlays its values through ShowLayout. OK
 * gathers the controls with LayoutOfControls and saves the result, while Cancel writes nothing.
 * One number serves as style combo index, notebook page index and the layout's Style, so these
 * must keep the same order. The caller's captions start in ListBox1 and are shared out between it
 * and ListBox2, which decides whether they are saved as sealed or outer items.
 */
#include "paydesk/reportforms/formgztconfig.h"

#include <cctype>
#include <filesystem>

#include "platform/base/conversions.h"
#include "platform/base/formatting.h"
#include "platform/base/strutils.h"
#include "platform/vcl/dialogs.h"

namespace paydesk {

namespace {

// The owner and the parent are separate on purpose: the form owns every control made here, while
// the parent (form, notebook page or group box) is what x and y are measured from.
template <class T>
T* Make(vcl::TComponent* owner, vcl::TWinControl* parent, const char* name, int x, int y, int w,
        int h) {
    T* control = new T(owner);
    control->SetName(name);
    control->SetParent(parent);
    control->SetBounds(x, y, w, h);
    return control;
}

// Sits 3 lower than the y passed, so a row can give the label and its box the same y: at y 8 the
// label covers 11 to 29, centred beside a 24-high box covering 8 to 32.
void Label(vcl::TComponent* owner, vcl::TWinControl* parent, const char* text, int x, int y) {
    auto* label = new vcl::TLabel(owner);
    label->SetParent(parent);
    label->SetCaption(text);
    label->SetBounds(x, y + 3, 96, 18);
}

vcl::TCheckBox* Check(vcl::TComponent* owner, vcl::TWinControl* parent, const char* name,
                      const char* caption, int x, int y) {
    auto* box = Make<vcl::TCheckBox>(owner, parent, name, x, y, 120, 22);
    box->SetCaption(caption);
    return box;
}

// A length of 0 is shown as an empty box, and FloatOrZero turns the empty box back into 0, so an
// unset length survives loading and saving unchanged.
std::string LengthText(double value) { return value == 0 ? std::string() : base::FloatToStr(value); }

// Moves the selected entries (or all) of one list to the end of the other, the last selected
// first, as the setup always did.
void MoveEntries(vcl::TListBox& from, vcl::TListBox& to, bool all) {
    if (all) {
        // Moving everything keeps the list's order, unlike the selected-only branch below.
        for (int i = 0; i < from.Items().Count(); ++i) to.Items().Add(from.Items()[i]);
        from.Items().Clear();
        return;
    }
    // Runs from the end because deleting entry i shifts the ones after it; the lower indices still
    // to be visited stay right. With entries 1 and 3 selected, 3 is moved first and then 1, so
    // they arrive in reverse order.
    for (int i = from.Items().Count() - 1; i >= 0; --i)
        if (from.Selected(i)) {
            to.Items().Add(from.Items()[i]);
            from.Items().Delete(i);
        }
}

}  // namespace

TFormGZTConfig::TFormGZTConfig(vcl::TComponent* owner, std::string fileName)
    : vcl::TForm(owner), fileName_(std::move(fileName)) {
    SetName("FormGZTConfig");
    SetCaption("工资条打印格式设定");
    SetBorderStyle(vcl::bsDialog);
    SetPosition(vcl::poScreenCenter);
    SetBounds(0, 0, 560, 430);
    Label(this, this, "格式", 12, 12);
    ComboBoxGZT = Make<vcl::TComboBox>(this, this, "ComboBoxGZT", 60, 10, 160, 24);
    ComboBoxGZT->SetStyle(vcl::csDropDownList);
    // The order of these two entries must match the notebook pages added below: the index chosen
    // here is used directly as the page index.
    ComboBoxGZT->Items().Add("传统条式");
    ComboBoxGZT->Items().Add("标签(保密)式");
    ComboBoxGZT->OnChange = [this](vcl::TObject*) { ComboBoxGZTChange(); };
    CheckBoxPageByBM = Check(this, this, "CheckBoxPageByBM", "按部门分页", 250, 10);
    auto* note = new vcl::TLabel(this);
    note->SetParent(this);
    note->SetCaption("注:所有的长度单位均为毫米");
    note->SetBounds(370, 14, 180, 18);

    Notebook1 = Make<vcl::TNotebook>(this, this, "Notebook1", 8, 42, 544, 300);
    Notebook1->Pages().Clear();  // no "Default" page before the two of the styles
    Notebook1->Pages().Add("StripStyle");
    Notebook1->Pages().Add("LabelStyle");
    // The pages must have been added before this point, since each builder receives an existing
    // page as the parent of its controls.
    BuildStripPage(Notebook1->Page(0));
    BuildLabelPage(Notebook1->Page(1));

    Button1 = Make<vcl::TButton>(this, this, "Button1", 360, 356, 84, 28);
    Button1->SetCaption("确定(&O)");
    Button1->OnClick = [this](vcl::TObject*) { Button1Click(); };
    Button2 = Make<vcl::TButton>(this, this, "Button2", 456, 356, 84, 28);
    Button2->SetCaption("取消(&C)");
    Button2->OnClick = [this](vcl::TObject*) { SetModalResult(vcl::mrCancel); };
    // The file is read when the form is shown, not here, which leaves the caller time to fill
    // ListBox1 after construction.
    OnShow = [this](vcl::TObject*) { FormShow(); };
    DoCreate();
}

void TFormGZTConfig::BuildStripPage(vcl::TWinControl* page) {
    CheckBoxWrap = Check(this, page, "CheckBoxWrap", "自动折行", 12, 12);
    CheckBoxBoder = Check(this, page, "CheckBoxBoder", "打印边框", 12, 40);
    CheckBoxSplit = Check(this, page, "CheckBoxSplit", "打印裁剪线", 12, 68);
    Label(this, page, " 工资项字号", 12, 100);
    SpinEditFont1 = Make<vcl::TSpinEdit>(this, page, "SpinEditFont1", 110, 100, 60, 24);
    SpinEditFont1->SetMinValue(4);
    SpinEditFont1->SetMaxValue(24);
    Label(this, page, "工资条间距", 12, 132);
    SpinEditSpace = Make<vcl::TSpinEdit>(this, page, "SpinEditSpace", 110, 132, 60, 24);
    SpinEditSpace->SetMinValue(1);
    SpinEditSpace->SetMaxValue(30);
    GroupBoxWidth = Make<vcl::TGroupBox>(this, page, "GroupBoxWidth", 220, 12, 300, 80);
    GroupBoxWidth->SetCaption("打印列宽选择");
    // Both radio buttons have the group box as parent, which makes them one exclusive pair; their
    // positions are relative to the box, not to the page.
    RadioButtonBT = Make<vcl::TRadioButton>(this, GroupBoxWidth, "RadioButtonBT", 12, 22, 270, 22);
    RadioButtonBT->SetCaption("以标题宽度作为列宽");
    RadioButtonGZX = Make<vcl::TRadioButton>(this, GroupBoxWidth, "RadioButtonGZX", 12, 48, 270, 22);
    RadioButtonGZX->SetCaption("以定义工资项宽度作为列宽");
}

void TFormGZTConfig::BuildLabelPage(vcl::TWinControl* page) {
    Label(this, page, "宽", 12, 8);
    WEditAllX = Make<vcl::TEdit>(this, page, "WEditAllX", 110, 8, 70, 24);
    Label(this, page, "标签高", 190, 8);
    WEditAllY = Make<vcl::TEdit>(this, page, "WEditAllY", 260, 8, 70, 24);
    Label(this, page, "外部项上边距", 340, 8);
    WEditOutTop = Make<vcl::TEdit>(this, page, "WEditOutTop", 440, 8, 70, 24);
    Label(this, page, "标题", 12, 38);
    EditTitle = Make<vcl::TEdit>(this, page, "EditTitle", 110, 38, 220, 24);
    Label(this, page, "图标", 340, 38);
    FilenameEdit1 = Make<vcl::TEdit>(this, page, "FilenameEdit1", 380, 38, 130, 24);
    Label(this, page, "字号", 12, 68);
    SpinEditFont2 = Make<vcl::TSpinEdit>(this, page, "SpinEditFont2", 110, 68, 60, 24);
    SpinEditFont2->SetMinValue(4);
    SpinEditFont2->SetMaxValue(24);
    Label(this, page, "高", 190, 68);
    WEditxmHeight = Make<vcl::TEdit>(this, page, "WEditxmHeight", 260, 68, 70, 24);
    Label(this, page, "左边距", 12, 98);
    WEditxmLeft = Make<vcl::TEdit>(this, page, "WEditxmLeft", 110, 98, 70, 24);
    Label(this, page, "上边距", 190, 98);
    WEditxmTop = Make<vcl::TEdit>(this, page, "WEditxmTop", 260, 98, 70, 24);
    CheckBoxOutLine = Check(this, page, "CheckBoxOutLine", "外边框", 340, 68);
    CheckBoxInline = Check(this, page, "CheckBoxInline", "内边框", 340, 98);
    Label(this, page, "内部(密封)项", 12, 128);
    ListBox1 = Make<vcl::TListBox>(this, page, "ListBox1", 12, 150, 200, 140);
    // Several captions can be marked at once, which is why MoveEntries tests each entry's
    // selection rather than one current index.
    ListBox1->SetMultiSelect(true);
    Label(this, page, "外部项", 300, 128);
    ListBox2 = Make<vcl::TListBox>(this, page, "ListBox2", 300, 150, 210, 140);
    ListBox2->SetMultiSelect(true);
    // Each pair holds the address of a button member, so the loop below both creates the button
    // and stores it where SpeedButton1Click will look for it.
    const std::pair<vcl::TButton**, const char*> buttons[] = {
        {&SpeedButtonRight, ">"}, {&SpeedButtonLeft, "<"}, {&SpeedButtonAllRight, ">>"}, {&SpeedButtonAllLeft, "<<"}};
    int y = 156;
    // The buttons are stacked 32 apart, at y 156, 188, 220 and 252. Their shared handler captures
    // only the form and gets the button as sender, because the loop's variables no longer exist
    // when a click arrives.
    for (const auto& [button, caption] : buttons) {
        *button = Make<vcl::TButton>(this, page, "", 226, y, 60, 26);
        (*button)->SetCaption(caption);
        (*button)->OnClick = [this](vcl::TObject* sender) { SpeedButton1Click(sender); };
        y += 32;
    }
}

double TFormGZTConfig::FloatOrZero(const std::string& text) {
    double value = 0;
    // The parsed value is used only when parsing succeeds, so " 12.5 " gives 12.5 and an empty box
    // gives 0 without any message to the user.
    return base::TryStrToFloat(base::Trim(text), value) ? value : 0;
}

void TFormGZTConfig::ComboBoxGZTChange() {
    // An index below 0 means no style is chosen; the page then stays as it is.
    if (ComboBoxGZT->ItemIndex() >= 0) Notebook1->SetPageIndex(ComboBoxGZT->ItemIndex());
}

// Tells the four buttons apart by comparing the sender with the stored pointers; "right" moves
// from the sealed list to the outer list, "left" back again.
void TFormGZTConfig::SpeedButton1Click(vcl::TObject* sender) {
    if (sender == SpeedButtonRight) MoveEntries(*ListBox1, *ListBox2, false);
    if (sender == SpeedButtonLeft) MoveEntries(*ListBox2, *ListBox1, false);
    if (sender == SpeedButtonAllRight) MoveEntries(*ListBox1, *ListBox2, true);
    if (sender == SpeedButtonAllLeft) MoveEntries(*ListBox2, *ListBox1, true);
}

void TFormGZTConfig::FormShow() {
    // The designed defaults, kept where there is no file or the file cannot be used.
    ComboBoxGZT->SetItemIndex(0);
    // Set together with the combo index, here and in ShowLayout, so that the visible page fits the
    // style without relying on the combo's change event.
    Notebook1->SetPageIndex(0);
    CheckBoxWrap->SetChecked(true);
    CheckBoxBoder->SetChecked(true);
    SpinEditFont1->SetValue(8);
    SpinEditFont2->SetValue(8);
    SpinEditSpace->SetValue(5);
    RadioButtonBT->SetChecked(true);
    std::error_code error;
    // With the error_code overload a failed check does not throw but returns false, so a path that
    // cannot be examined is treated like a missing file and the defaults stay.
    if (!std::filesystem::exists(fileName_, error)) return;
    reports::TPaySlipLayout layout;
    std::string message;
    // The layout is read into a local first, so a failed load reaches none of the controls: the
    // user sees the message and then the defaults.
    if (!reports::LoadPaySlipLayout(fileName_, layout, message)) {
        vcl::MessageDlg(message, vcl::mtWarning, {vcl::mbOK});
        return;
    }
    ShowLayout(layout);
}

// Needs ListBox1 filled with the candidates beforehand, because outer items are moved out of it
// and not created from the file alone.
void TFormGZTConfig::ShowLayout(const reports::TPaySlipLayout& l) {
    ComboBoxGZT->SetItemIndex(l.Style);
    Notebook1->SetPageIndex(l.Style);
    CheckBoxWrap->SetChecked(l.AutoWrap);
    CheckBoxBoder->SetChecked(l.PrintBorder);
    CheckBoxSplit->SetChecked(l.PrintCutLine);
    SpinEditFont1->SetValue(l.ItemFontSize);
    WEditAllX->SetText(LengthText(l.LabelWidth));
    WEditAllY->SetText(LengthText(l.LabelHeight));
    WEditOutTop->SetText(LengthText(l.OuterItemsTop));
    WEditxmHeight->SetText(LengthText(l.SealedHeight));
    WEditxmLeft->SetText(LengthText(l.SealedLeft));
    WEditxmTop->SetText(LengthText(l.SealedTop));
    CheckBoxOutLine->SetChecked(l.SealedOuterFrame);
    CheckBoxInline->SetChecked(l.SealedInnerFrame);
    SpinEditFont2->SetValue(l.SealedFontSize);
    EditTitle->SetText(l.Title);
    FilenameEdit1->SetText(l.IconFile);
    // Accepts either case, so 'y' counts as 'Y'. The cast to unsigned char is needed because
    // toupper is undefined for negative char values.
    char page = static_cast<char>(std::toupper(static_cast<unsigned char>(l.PageByDepartment)));
    // Any character other than Y or N leaves the check box as it was.
    if (page == 'Y' || page == 'N') CheckBoxPageByBM->SetChecked(page == 'Y');
    char width = static_cast<char>(std::toupper(static_cast<unsigned char>(l.ColumnWidthMode)));
    // Y stands for the title's width and N for the item's defined width; with any other character
    // the choice made in FormShow remains.
    if (width == 'Y') RadioButtonBT->SetChecked(true);
    if (width == 'N') RadioButtonGZX->SetChecked(true);
    SpinEditSpace->SetValue(static_cast<int>(l.SlipSpacing));
    // Outer captions that are among the caller's candidates move over; the others are gone.
    for (const std::string& name : l.OuterItems) {
        std::string trimmed(base::Trim(name));
        // Blank slots of the layout are passed over.
        if (trimmed.empty()) continue;
        int at = ListBox1->Items().IndexOf(trimmed);
        if (at < 0) continue;
        ListBox2->Items().Add(trimmed);
        // Removing the caption here keeps it from standing in both lists and being saved as sealed
        // and outer at once.
        ListBox1->Items().Delete(at);
    }
}

reports::TPaySlipLayout TFormGZTConfig::LayoutOfControls() {
    reports::TPaySlipLayout l;
    // The style is taken from the visible page, which ComboBoxGZTChange keeps in step with the
    // combo; a notebook without a current page counts as style 0.
    l.Style = Notebook1->PageIndex() < 0 ? 0 : Notebook1->PageIndex();
    l.AutoWrap = CheckBoxWrap->Checked();
    l.PrintBorder = CheckBoxBoder->Checked();
    l.PrintCutLine = CheckBoxSplit->Checked();
    l.ItemFontSize = SpinEditFont1->Value();
    l.LabelWidth = FloatOrZero(WEditAllX->Text());
    l.LabelHeight = FloatOrZero(WEditAllY->Text());
    l.OuterItemsTop = FloatOrZero(WEditOutTop->Text());
    l.Title = EditTitle->Text();
    l.IconFile = FilenameEdit1->Text();
    l.SealedFontSize = SpinEditFont2->Value();
    l.SealedHeight = FloatOrZero(WEditxmHeight->Text());
    l.SealedLeft = FloatOrZero(WEditxmLeft->Text());
    l.SealedTop = FloatOrZero(WEditxmTop->Text());
    l.SealedOuterFrame = CheckBoxOutLine->Checked();
    l.SealedInnerFrame = CheckBoxInline->Checked();
    l.SlipSpacing = SpinEditSpace->Value();
    l.PageByDepartment = CheckBoxPageByBM->Checked() ? 'Y' : 'N';
    // N is written only for the defined-width button, so Y is also the result if neither button is
    // set.
    l.ColumnWidthMode = RadioButtonGZX->Checked() ? 'N' : 'Y';
    // Stops at the layout's last slot or the list's last caption, whichever comes first; slots
    // without a caption keep the value a new layout gives them. The outer items below follow the
    // same rule.
    for (std::size_t i = 0; i < l.SealedItems.size() && static_cast<int>(i) < ListBox1->Items().Count(); ++i)
        l.SealedItems[i] = ListBox1->Items()[static_cast<int>(i)];
    for (std::size_t i = 0; i < l.OuterItems.size() && static_cast<int>(i) < ListBox2->Items().Count(); ++i)
        l.OuterItems[i] = ListBox2->Items()[static_cast<int>(i)];
    return l;
}

void TFormGZTConfig::Button1Click() {
    // An empty message means the file was written; only then does the dialog close with mrOk.
    std::string message = reports::SavePaySlipLayout(fileName_, LayoutOfControls());
    if (!message.empty()) {
        vcl::MessageDlg(message, vcl::mtError, {vcl::mbOK});
        return;  // the dialog stays open, with the layout as typed
    }
    SetModalResult(vcl::mrOk);
}

}  // namespace paydesk
