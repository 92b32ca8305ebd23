/*
 * Runs the form in which print schemes are viewed, changed, added and removed. The constructor
 * builds the two tabs and connects the handlers; when the form is shown, the last listed scheme is
 * loaded and both item lists are filled. From then on the controls and the working engine from
 * SchemeCopy() mirror each other: ShowOther and ShowColumn copy an item into the controls, and the
 * handlers write each edit straight back. Two flags keep this in order: showing_ stops the
 * handlers while controls are being filled, and adding_ stops scheme loading while a new name is
 * typed. Edits stay in the working engine until ButtonSaveClick writes them under the name in the
 * scheme box.
 */
#include "common/print/engine/formsetpostion.h"

#include <cmath>
#include <filesystem>

#include "common/print/engine/formprint.h"
#include "common/print/engine/printscheme.h"
#include "platform/base/formatting.h"
#include "platform/vcl/dialogs.h"
#include "platform/vcl/place.h"

namespace common {

namespace {

// Both templates are offered in EditOther and matched exactly to choose the hint. The hint asks
// for a column number, and once one is typed between the brackets the text no longer matches and
// the hint stays as it was.
constexpr const char* SumTemplate = "[sump()]";
constexpr const char* CapitalSumTemplate = "[sumpu()]";

// Names the report form that the schemes belong to, taken from the owner of the engine in
// SchemeTarget(). It is empty without a target or an owner. Listing, testing and deleting must all
// use this same name to reach the same files.
std::string FormName() {
    TFormPrint* target = SchemeTarget();
    return target && target->Owner() ? target->Owner()->Name() : std::string();
}

}  // namespace

// The tabs must exist before the Build methods place controls on them, and the controls before
// WireHandlers uses their pointers. The form is passed as owner of what it creates, so the raw
// pointers kept in the fields need no delete.
TFormSetPostion::TFormSetPostion(vcl::TComponent* owner) : vcl::TForm(owner) {
    SetName("FormSetPostion");
    SetCaption("打印配置");
    SetBorderStyle(vcl::bsToolWindow);
    SetWindowState(vcl::wsMaximized);
    SetClientWidth(560);
    SetClientHeight(330);

    vcl::PlaceLabel(this, this, 10, 14, "方案名称");
    ComboBoxPlan = vcl::Place<vcl::TComboBox>(this, this, "ComboBoxPlan", 70, 10, 170, 22);
    // Only listed schemes can be picked in this style. ButtonAddCaseClick makes the box editable
    // for a new name, and ButtonSaveClick puts this style back.
    ComboBoxPlan->SetStyle(vcl::csDropDownList);
    ButtonAddCase =
        vcl::Place<vcl::TButton>(this, this, "ButtonAddCase", 250, 8, 70, 26, "增加方案");
    ButtonSave = vcl::Place<vcl::TButton>(this, this, "ButtonSave", 326, 8, 70, 26, "保存");
    ButtonDel = vcl::Place<vcl::TButton>(this, this, "ButtonDel", 402, 8, 70, 26, "删除");
    Button4 = vcl::Place<vcl::TButton>(this, this, "Button4", 478, 8, 70, 26, "退出");

    PageControl1 = vcl::Place<vcl::TPageControl>(this, this, "PageControl1", 6, 42, 548, 282);
    // The form owns each sheet, and attaching it to PageControl1 makes it a page, so the order of
    // the calls is the order of the tabs.
    auto sheet = [&](const char* name, const char* caption) {
        auto* t = new vcl::TTabSheet(this);
        t->SetName(name);
        t->SetPageControl(PageControl1);
        t->SetCaption(caption);
        return t;
    };
    TabSheetOut = sheet("TabSheetOut", " 表外项 ");
    TabSheetIn = sheet("TabSheetIn", " 表内项 ");

    BuildOuterTab();
    BuildInnerTab();
    WireHandlers();
    DoCreate();
}

void TFormSetPostion::BuildOuterTab() {
    vcl::TWinControl* p = TabSheetOut;
    vcl::PlaceLabel(this, p, 10, 14, "项目");
    ComboBoxDYX = vcl::Place<vcl::TComboBox>(this, p, "ComboBoxDYX", 70, 10, 300, 22);
    ComboBoxDYX->SetStyle(vcl::csDropDownList);
    vcl::PlaceLabel(this, p, 10, 46, "打印内容");
    // Unlike ComboBoxDYX, this box is not given the list-only style, so the templates are
    // suggestions and free text can be typed.
    EditOther = vcl::Place<vcl::TComboBox>(this, p, "EditOther", 70, 42, 300, 22);
    EditOther->Items().Add(SumTemplate);
    EditOther->Items().Add(CapitalSumTemplate);
    ButtonDYXZT = vcl::Place<vcl::TButton>(this, p, "ButtonDYXZT", 380, 40, 30, 26, "A");
    LabelHint = new vcl::TLabel(this);
    LabelHint->SetName("LabelHint");
    LabelHint->SetParent(p);
    LabelHint->SetBounds(70, 70, 400, 16);
    LabelHint->SetCaption("");
    CheckBoxOutPrint =
        vcl::Place<vcl::TCheckBox>(this, p, "CheckBoxOutPrint", 70, 96, 80, 20, "打印");
    vcl::PlaceLabel(this, p, 10, 130, "左边界");
    SpinEditLeft = vcl::Place<vcl::TSpinEdit>(this, p, "SpinEditLeft", 70, 126, 80, 22);
    vcl::PlaceLabel(this, p, 170, 130, "上边界");
    SpinEditTop = vcl::Place<vcl::TSpinEdit>(this, p, "SpinEditTop", 220, 126, 80, 22);
    // The unit is a tenth of a millimetre, so the limit of 100000 is 10 metres.
    for (vcl::TSpinEdit* s : {SpinEditLeft, SpinEditTop}) s->SetMaxValue(100000);
    vcl::PlaceLabel(this, p, 310, 130, "单位：0.1毫米");
    ButtonAdd = vcl::Place<vcl::TButton>(this, p, "ButtonAdd", 70, 164, 90, 26, "增加项目");
}

void TFormSetPostion::BuildInnerTab() {
    vcl::TWinControl* p = TabSheetIn;
    vcl::PlaceLabel(this, p, 10, 14, "项目");
    ComboBoxDYXIn = vcl::Place<vcl::TComboBox>(this, p, "ComboBoxDYXIn", 70, 10, 300, 22);
    ComboBoxDYXIn->SetStyle(vcl::csDropDownList);
    vcl::PlaceLabel(this, p, 10, 46, "打印内容");
    EditCol = vcl::Place<vcl::TEdit>(this, p, "EditCol", 70, 42, 300, 22);
    ButtonDYXZTIn = vcl::Place<vcl::TButton>(this, p, "ButtonDYXZTIn", 380, 40, 30, 26, "A");
    CheckBoxInPrint =
        vcl::Place<vcl::TCheckBox>(this, p, "CheckBoxInPrint", 70, 74, 80, 20, "打印");
    vcl::PlaceLabel(this, p, 170, 76, "宽度");
    SpinEditWidth = vcl::Place<vcl::TSpinEdit>(this, p, "SpinEditWidth", 206, 72, 80, 22);
    SpinEditWidth->SetMaxValue(100000);
    // Radio buttons exclude each other within one parent. The alignment and footer buttons
    // therefore need separate group boxes, or choosing one kind would clear the other.
    auto* align =
        vcl::Place<vcl::TGroupBox>(this, p, "GroupBoxAlign", 70, 102, 300, 50, "对齐方式");
    RadioButtonLeft =
        vcl::Place<vcl::TRadioButton>(this, align, "RadioButtonLeft", 12, 20, 80, 20, "左对齐");
    RadioButtonRight =
        vcl::Place<vcl::TRadioButton>(this, align, "RadioButtonRight", 104, 20, 80, 20, "右对齐");
    RadioButtonCenter =
        vcl::Place<vcl::TRadioButton>(this, align, "RadioButtonCenter", 196, 20, 80, 20, "居中");
    CheckBoxSubTotal =
        vcl::Place<vcl::TCheckBox>(this, p, "CheckBoxSubTotal", 70, 162, 140, 20, "该列打印页小计");
    auto* foot = vcl::Place<vcl::TGroupBox>(this, p, "GroupBoxFoot", 70, 186, 400, 56, "");
    RadioButtonSum =
        vcl::Place<vcl::TRadioButton>(this, foot, "RadioButtonSum", 12, 20, 60, 20, "求和");
    RadioButtonCount =
        vcl::Place<vcl::TRadioButton>(this, foot, "RadioButtonCount", 80, 20, 60, 20, "个数");
    RadioButtonText =
        vcl::Place<vcl::TRadioButton>(this, foot, "RadioButtonText", 148, 20, 80, 20, "显示内容");
    EditText = vcl::Place<vcl::TEdit>(this, foot, "EditText", 236, 18, 150, 22);
    // A starting text for columns without their own. ShowColumn replaces it only when the column
    // shown has a static footer text.
    EditText->SetText("页小计");
}

// The handlers look up the selected item at the time of each event rather than keep a pointer,
// because loading a scheme or adding an item changes the lists. Those that write a control's value
// to an item do nothing without a working engine or a selection, or while showing_ is set.
void TFormSetPostion::WireHandlers() {
    OnShow = [this](vcl::TObject* s) { FormShow(s); };
    ComboBoxPlan->OnChange = [this](vcl::TObject*) {
        // Typing a new name also raises this event. Loading a scheme then would replace the items
        // being edited for the new one.
        if (adding_) return;
        ApplyInEditor(ComboBoxPlan->Text());
        // The default scheme cannot be deleted from the editor.
        ButtonDel->SetEnabled(ComboBoxPlan->Text() != TFormPrint::DefaultScheme);
    };
    ComboBoxDYX->OnChange = [this](vcl::TObject*) { ShowOther(); };
    ComboBoxDYXIn->OnChange = [this](vcl::TObject*) { ShowColumn(); };
    EditOther->OnChange = [this](vcl::TObject*) {
        const int i = ComboBoxDYX->ItemIndex();
        TFormPrint* copy = SchemeCopy();
        if (showing_ || !copy || i < 0) return;
        copy->OtherItems().Items(i).Text = EditOther->Text();
        if (EditOther->Text() == SumTemplate)
            LabelHint->SetCaption("页小计函数,需指定小计列顺序号");
        else if (EditOther->Text() == CapitalSumTemplate)
            LabelHint->SetCaption("大写页小计函数,需指定小计列顺序号");
        // The entry contains the item's text and must be rewritten with it. Replacing a combo box
        // string can lose the selection, so the index is set again.
        ComboBoxDYX->Items().SetStrings(i, OtherEntry(i));
        ComboBoxDYX->SetItemIndex(i);
    };
    // Null when there is no working engine or nothing is selected; callers test for both through
    // the pointer.
    auto otherItem = [this]() -> TOtherItem* {
        const int i = ComboBoxDYX->ItemIndex();
        return SchemeCopy() && i >= 0 ? &SchemeCopy()->OtherItems().Items(i) : nullptr;
    };
    auto columnItem = [this]() -> TColumnItem* {
        const int i = ComboBoxDYXIn->ItemIndex();
        return SchemeCopy() && i >= 0 ? &SchemeCopy()->ColumnItems().Items(i) : nullptr;
    };
    ButtonDYXZT->OnClick = [this, otherItem](vcl::TObject*) {
        if (TOtherItem* item = otherItem()) {
            vcl::TFontDialog dialog(this);
            dialog.Font().Assign(item->Font);
            // The dialog works on its own font, so cancelling leaves the item's font unchanged.
            if (dialog.Execute()) item->Font.Assign(dialog.Font());
        }
    };
    CheckBoxOutPrint->OnClick = [this, otherItem](vcl::TObject*) {
        if (TOtherItem* item = otherItem(); item && !showing_)
            item->Print = CheckBoxOutPrint->Checked();
    };
    SpinEditLeft->OnChange = [this, otherItem](vcl::TObject*) {
        // The field is empty for a moment when a number is cleared and retyped. The item then
        // keeps its last value.
        if (TOtherItem* item = otherItem(); item && !showing_ && !SpinEditLeft->Text().empty())
            item->Left = SpinEditLeft->Value();
    };
    SpinEditTop->OnChange = [this, otherItem](vcl::TObject*) {
        if (TOtherItem* item = otherItem(); item && !showing_ && !SpinEditTop->Text().empty())
            item->Top = SpinEditTop->Value();
    };
    ButtonAdd->OnClick = [this](vcl::TObject*) {
        if (!SchemeCopy()) return;
        SchemeCopy()->OtherItems().Add();
        // The new item is the last one, so its index is the count less one. It is selected and
        // shown by hand, without counting on SetItemIndex to raise OnChange.
        const int i = SchemeCopy()->OtherItems().Count() - 1;
        ComboBoxDYX->Items().Add(OtherEntry(i));
        ComboBoxDYX->SetItemIndex(i);
        ShowOther();
    };
    EditCol->OnChange = [this, columnItem](vcl::TObject*) {
        if (TColumnItem* item = columnItem(); item && !showing_) {
            item->Caption = EditCol->Text();
            const int i = ComboBoxDYXIn->ItemIndex();
            ComboBoxDYXIn->Items().SetStrings(i, ColumnEntry(i));
            ComboBoxDYXIn->SetItemIndex(i);
        }
    };
    CheckBoxInPrint->OnClick = [this, columnItem](vcl::TObject*) {
        if (TColumnItem* item = columnItem(); item && !showing_)
            item->Print = CheckBoxInPrint->Checked();
    };
    SpinEditWidth->OnChange = [this, columnItem](vcl::TObject*) {
        if (TColumnItem* item = columnItem(); item && !showing_ && !SpinEditWidth->Text().empty())
            item->Width = SpinEditWidth->Value();
    };
    ButtonDYXZTIn->OnClick = [this, columnItem](vcl::TObject*) {
        if (TColumnItem* item = columnItem()) {
            vcl::TFontDialog dialog(this);
            dialog.Font().Assign(item->Font);
            if (dialog.Execute()) item->Font.Assign(dialog.Font());
        }
    };
    const std::pair<vcl::TRadioButton*, TPAlignment> aligns[] = {
        {RadioButtonLeft, paLeft}, {RadioButtonRight, paRight}, {RadioButtonCenter, paCenter}};
    // The alignment is copied into each handler, because the loop variable is gone by the time a
    // button is clicked.
    for (const auto& align : aligns)
        align.first->OnClick = [this, columnItem, alignment = align.second](vcl::TObject*) {
            if (TColumnItem* item = columnItem(); item && !showing_) item->Alignment = alignment;
        };
    // The footer type depends on these four controls together, so they share one handler that
    // reads them all. The casts give the list a single element type.
    for (vcl::TControl* c : {static_cast<vcl::TControl*>(CheckBoxSubTotal),
                             static_cast<vcl::TControl*>(RadioButtonSum),
                             static_cast<vcl::TControl*>(RadioButtonCount),
                             static_cast<vcl::TControl*>(RadioButtonText)})
        c->OnClick = [this](vcl::TObject*) { ColumnFootChanged(); };
    // Text is stored only for a column whose footer is static text; for other footers the box has
    // no meaning.
    EditText->OnChange = [this, columnItem](vcl::TObject*) {
        if (TColumnItem* item = columnItem();
            item && !showing_ && item->FootValueType == vtStaticText)
            item->FootText = EditText->Text();
    };
    ButtonAddCase->OnClick = [this](vcl::TObject* s) { ButtonAddCaseClick(s); };
    ButtonSave->OnClick = [this](vcl::TObject* s) { ButtonSaveClick(s); };
    ButtonDel->OnClick = [this](vcl::TObject* s) { ButtonDelClick(s); };
    Button4->OnClick = [this](vcl::TObject*) { Close(); };
}

// Builds the text of a list row: index 2 with text "合计" gives "项目2:合计", and a page number item
// gets "<页号>" added. It tests neither the working engine nor the index, so callers must do that
// first.
std::string TFormSetPostion::OtherEntry(int index) const {
    const TOtherItem& item = SchemeCopy()->OtherItems().Items(index);
    std::string entry = "项目" + base::IntToStr(index) + ":" + item.Text;
    if (item.DataType == ptPageNumber) entry += "<页号>";
    if (item.DataType == ptDate) entry += "<日期>";
    if (item.DataType == ptDateTime) entry += "<日期时间>";
    return entry;
}

// The row text for a column, under the same preconditions as OtherEntry. Indexes count from 0.
std::string TFormSetPostion::ColumnEntry(int index) const {
    return "项目" + base::IntToStr(index) + ":" + SchemeCopy()->ColumnItems().Items(index).Caption;
}

// Selects the last listed scheme and applies it by a direct call. With no schemes it stops after
// clearing the box, and nothing is loaded.
void TFormSetPostion::FormShow(vcl::TObject*) {
    ComboBoxPlan->Items().Clear();
    for (const std::string& name : ListPrintSchemes(FormName())) ComboBoxPlan->Items().Add(name);
    if (ComboBoxPlan->Items().Count() == 0) return;
    ComboBoxPlan->SetItemIndex(ComboBoxPlan->Items().Count() - 1);
    ApplyInEditor(ComboBoxPlan->Text());
    ButtonDel->SetEnabled(ComboBoxPlan->Text() != TFormPrint::DefaultScheme);
}

// The file test applies to named schemes only; the default goes straight to LoadPrintScheme. A
// missing file returns before loading, so the tabs still show the previous scheme.
bool TFormSetPostion::ApplyInEditor(const std::string& name) {
    const bool named = name != TFormPrint::DefaultScheme;
    if (named && !std::filesystem::exists(PrintSchemeFileName(name, FormName()))) {
        vcl::ShowMessage("该方案未定义！");
        return false;
    }
    if (!LoadPrintScheme(name)) return false;
    // The default scheme is for viewing only. To change its items the user starts a new scheme
    // from it, which enables the tabs again.
    TabSheetOut->SetEnabled(named);
    TabSheetIn->SetEnabled(named);
    FillLists();
    return true;
}

// Rebuilds both lists from the working engine and shows the first entry of each. Without an engine
// the lists stay empty, and a list without entries leaves its detail controls untouched.
void TFormSetPostion::FillLists() {
    ComboBoxDYX->Items().Clear();
    ComboBoxDYXIn->Items().Clear();
    TFormPrint* copy = SchemeCopy();
    if (!copy) return;
    for (int i = 0; i < copy->OtherItems().Count(); ++i) ComboBoxDYX->Items().Add(OtherEntry(i));
    for (int i = 0; i < copy->ColumnItems().Count(); ++i)
        ComboBoxDYXIn->Items().Add(ColumnEntry(i));
    if (ComboBoxDYX->Items().Count() > 0) ComboBoxDYX->SetItemIndex(0);
    if (ComboBoxDYXIn->Items().Count() > 0) ComboBoxDYXIn->SetItemIndex(0);
    ShowOther();
    ShowColumn();
}

void TFormSetPostion::ShowOther() {
    const int i = ComboBoxDYX->ItemIndex();
    if (!SchemeCopy() || i < 0) return;
    const TOtherItem& item = SchemeCopy()->OtherItems().Items(i);
    // Setting a control can raise its change event. Without the flag, the handlers would write
    // values back while the controls still hold a mix of the old item and the new.
    showing_ = true;
    EditOther->SetText(item.Text);
    // Page number, date and date-time items cannot have their text edited here; their type is only
    // marked in the list entry.
    EditOther->SetEnabled(item.DataType != ptPageNumber && item.DataType != ptDate &&
                          item.DataType != ptDateTime);
    CheckBoxOutPrint->SetChecked(item.Print);
    SpinEditLeft->SetValue(item.Left);
    SpinEditTop->SetValue(item.Top);
    showing_ = false;
}

void TFormSetPostion::ShowColumn() {
    const int i = ComboBoxDYXIn->ItemIndex();
    if (!SchemeCopy() || i < 0) return;
    const TColumnItem& item = SchemeCopy()->ColumnItems().Items(i);
    showing_ = true;
    EditCol->SetText(item.Caption);
    CheckBoxInPrint->SetChecked(item.Print);
    SpinEditWidth->SetValue(item.Width);
    // The item has no separate subtotal flag: the box is ticked for each footer type other than
    // vtNon.
    CheckBoxSubTotal->SetChecked(item.FootValueType != vtNon);
    RadioButtonSum->SetChecked(item.FootValueType == vtSum);
    RadioButtonCount->SetChecked(item.FootValueType == vtCount);
    RadioButtonText->SetChecked(item.FootValueType == vtStaticText);
    if (item.FootValueType == vtStaticText) EditText->SetText(item.FootText);
    EditText->SetEnabled(item.FootValueType == vtStaticText);
    RadioButtonLeft->SetChecked(item.Alignment == paLeft);
    RadioButtonRight->SetChecked(item.Alignment == paRight);
    RadioButtonCenter->SetChecked(item.Alignment == paCenter);
    showing_ = false;
}

// Turns the subtotal box and three radio buttons into one footer type. An unticked box gives vtNon
// whatever the buttons say. With the box ticked, count and text are tested first and sum is what
// remains, so ticking it with no button chosen gives a sum.
void TFormSetPostion::ColumnFootChanged() {
    const int i = ComboBoxDYXIn->ItemIndex();
    TFormPrint* copy = SchemeCopy();
    if (showing_ || !copy || i < 0) return;
    TColumnItem& item = copy->ColumnItems().Items(i);
    const bool on = CheckBoxSubTotal->Checked();
    item.FootValueType = !on                           ? vtNon
                         : RadioButtonCount->Checked() ? vtCount
                         : RadioButtonText->Checked()  ? vtStaticText
                                                       : vtSum;
    // Takes the text already in the box, so choosing static text stores it without further typing.
    if (item.FootValueType == vtStaticText) item.FootText = EditText->Text();
    copy->SumRowCountBottom = (on ? 1 : 0) + (copy->PrintSum ? 1 : 0);
    EditText->SetEnabled(on && RadioButtonText->Checked());
    for (vcl::TRadioButton* b : {RadioButtonSum, RadioButtonCount, RadioButtonText})
        b->SetEnabled(on);
}

// Rewrites the working engine's positions and widths in place: 100 pixels that come to 600 device
// units at 24 per millimetre become 600 / 24 * 10 = 250. A second run would convert the converted
// numbers again, so it must be called only while the values are still pixels.
void TFormSetPostion::ScreenToSchemeUnits() {
    TFormPrint* copy = SchemeCopy();
    if (!copy) return;
    TWPrinter& p = copy->Printer();
    auto x = [&p](int px) {
        return static_cast<int>(std::lround(double(p.ScreenToDeviceX(px)) / p.MmToDeviceX(1) * 10));
    };
    auto y = [&p](int px) {
        return static_cast<int>(std::lround(double(p.ScreenToDeviceY(px)) / p.MmToDeviceY(1) * 10));
    };
    for (int i = 0; i < copy->OtherItems().Count(); ++i) {
        copy->OtherItems().Items(i).Left = x(copy->OtherItems().Items(i).Left);
        copy->OtherItems().Items(i).Top = y(copy->OtherItems().Items(i).Top);
    }
    for (int i = 0; i < copy->ColumnItems().Count(); ++i)
        copy->ColumnItems().Items(i).Width = x(copy->ColumnItems().Items(i).Width);
}

// Starts a new scheme from the items now loaded. adding_ is set first, because SetText below can
// raise OnChange, which would otherwise try to load a scheme by the placeholder name.
void TFormSetPostion::ButtonAddCaseClick(vcl::TObject*) {
    adding_ = true;
    // Only the default scheme's values need converting. The placeholder set below then replaces
    // its name in the box, so a second click does not convert them twice. The two Show calls
    // refresh the controls with the new numbers.
    if (ComboBoxPlan->Text() == TFormPrint::DefaultScheme) {
        ScreenToSchemeUnits();
        ShowOther();
        ShowColumn();
    }
    TabSheetOut->SetEnabled(true);
    TabSheetIn->SetEnabled(true);
    ComboBoxPlan->SetStyle(vcl::csDropDown);
    ComboBoxPlan->SetText("新增方案名称");
    ComboBoxPlan->SetFocus();
}

// Writes the working engine under the name in the box, whether it is new or already listed. An
// empty name does nothing and leaves the adding state on, so the user can go on typing.
void TFormSetPostion::ButtonSaveClick(vcl::TObject*) {
    TFormPrint* copy = SchemeCopy();
    const std::string name = ComboBoxPlan->Text();
    if (!copy || name.empty()) return;
    SavePrintScheme(name, *copy);
    // The name must be in the list before the box returns to list-only style and selects it. The
    // test keeps an existing name from appearing twice.
    if (ComboBoxPlan->Items().IndexOf(name) < 0) ComboBoxPlan->Items().Add(name);
    adding_ = false;
    ComboBoxPlan->SetStyle(vcl::csDropDownList);
    ComboBoxPlan->SetItemIndex(ComboBoxPlan->Items().IndexOf(name));
    // Loads the scheme back from storage, so the editor shows what was saved and the tabs are
    // enabled according to the kind of scheme.
    ApplyInEditor(name);
    ButtonDel->SetEnabled(name != TFormPrint::DefaultScheme);
}

void TFormSetPostion::ButtonDelClick(vcl::TObject*) {
    const int index = ComboBoxPlan->ItemIndex();
    // There is no selected row while a new name is being typed, so there is nothing to delete.
    if (index < 0) return;
    std::error_code error;
    // With the error_code argument, remove reports failure through its result instead of throwing.
    // It also returns false for a file that is already gone, so that case shows the same message.
    if (!std::filesystem::remove(PrintSchemeFileName(ComboBoxPlan->Text(), FormName()), error)) {
        vcl::ShowMessage("方案不能把删除，可能是某个用户或程序正在使用它。");
        return;
    }
    ComboBoxPlan->Items().Delete(index);
    if (ComboBoxPlan->Items().Count() == 0) return;
    // Moves to the entry before the deleted one: deleting row 3 selects row 2. After deleting row
    // 0, the new row 0 is selected.
    ComboBoxPlan->SetItemIndex(index > 0 ? index - 1 : 0);
    ApplyInEditor(ComboBoxPlan->Text());
    ButtonDel->SetEnabled(ComboBoxPlan->Text() != TFormPrint::DefaultScheme);
}

}  // namespace common
