/*
 * Builds the export dialog in code, keeps its controls in step with the chosen kind of output, and
 * passes the user's choices to the TExpandPrint2 that owns it. The constructor creates the
 * controls, attaches their handlers and only then sets the starting state, which touches nearly
 * all of them. Both action buttons run one handler, which picks file output, continuous printing
 * or the report's own print from the check boxes. While the dialog lives, the export's OnProgress
 * drives its gauge.
 */
#include "common/print/exports/formexpandprint2.h"

#include "common/print/exports/expandprint2.h"
#include "common/print/engine/formprint.h"
#include "platform/vcl/dialogs.h"

namespace common {

namespace {

// The parent is also the owner, so VCL frees the control together with it and the form's pointers
// need no delete. The bounds are relative to that parent: the gauge's 10, 20 count from the corner
// of its group box.
template <class T>
T* Place(vcl::TWinControl* parent, const char* name, int left, int top, int width, int height) {
    auto* control = new T(parent);
    control->SetName(name);
    control->SetParent(parent);
    control->SetBounds(left, top, width, height);
    return control;
}

}  // namespace

TFormExpandPrint2::TFormExpandPrint2(TExpandPrint2* owner) : vcl::TForm(owner), export_(owner) {
    SetName("FormExpandPrint2");
    SetCaption("扩展打印输出");
    SetBorderStyle(vcl::bsDialog);
    SetPosition(vcl::poScreenCenter);
    SetClientWidth(420);
    SetClientHeight(195);

    CheckBoxPrintToFile = Place<vcl::TCheckBox>(this, "CheckBoxPrintToFile", 16, 12, 200, 20);
    CheckBoxPrintToFile->SetCaption("打印输出到文件");
    CheckBoxPrintToFile->SetChecked(true);

    LabelFileStyle = Place<vcl::TLabel>(this, "LabelFileStyle", 16, 44, 70, 20);
    LabelFileStyle->SetCaption("文件类型：");
    ComboBoxFileStyle = Place<vcl::TComboBox>(this, "ComboBoxFileStyle", 92, 40, 312, 24);
    ComboBoxFileStyle->SetStyle(vcl::csDropDownList);
    // The order is a contract: the item index goes to ExportToFiles as the kind and is compared
    // with ekText, so a new entry has to match the kind's number.
    for (const char* kind :
         {"*.txt  文本文件", "*.dbf  FoxPro 数据文件", "*.htm  HTML文件", "*.xls  Excel 文件"})
        ComboBoxFileStyle->Items().Add(kind);
    ComboBoxFileStyle->SetItemIndex(0);

    LabelFileName = Place<vcl::TLabel>(this, "LabelFileName", 16, 76, 70, 20);
    LabelFileName->SetCaption("文件名：");
    FilenameEditFileName = Place<vcl::TComboEdit>(this, "FilenameEditFileName", 92, 72, 312, 24);

    LabelFGF = Place<vcl::TLabel>(this, "LabelFGF", 16, 108, 70, 20);
    LabelFGF->SetCaption("分隔符：");
    ComboBoxFGF = Place<vcl::TComboBox>(this, "ComboBoxFGF", 92, 104, 150, 24);
    for (const char* separator : {",(逗号)", ".(点)", "Tab", "Space (空格)"})
        ComboBoxFGF->Items().Add(separator);
    ComboBoxFGF->SetText("");

    LabelMess = Place<vcl::TLabel>(this, "LabelMess", 252, 108, 160, 20);
    LabelMess->SetCaption("注：系统自动附加扩展名");

    CheckBoxLXDY = Place<vcl::TCheckBox>(this, "CheckBoxLXDY", 16, 144, 200, 20);
    CheckBoxLXDY->SetCaption("连续打印输出");
    // The continuous controls reach below the plain dialog's client height of 195. This group, for
    // instance, ends at 170 + 70 = 240, so ShowContinuousControls has to enlarge the form before
    // they can be used.
    RadioGroupDYFW = Place<vcl::TRadioGroup>(this, "RadioGroupDYFW", 16, 170, 190, 70);
    RadioGroupDYFW->Items().Add("从头打印");
    RadioGroupDYFW->Items().Add("从当前位置开始打印");
    RadioGroupDYFW->SetItemIndex(0);
    CheckBoxEmpty = Place<vcl::TCheckBox>(this, "CheckBoxEmpty", 212, 206, 200, 20);
    CheckBoxEmpty->SetCaption("打印输出发生额和结转余额为零的项");
    CheckBoxPageNumber = Place<vcl::TCheckBox>(this, "CheckBoxPageNumber", 212, 176, 128, 20);
    CheckBoxPageNumber->SetCaption("指定开始页码编号");
    SpinEditPageNumber = Place<vcl::TSpinEdit>(this, "SpinEditPageNumber", 344, 174, 60, 24);
    SpinEditPageNumber->SetMinValue(1);
    SpinEditPageNumber->SetMaxValue(2147483647);
    SpinEditPageNumber->SetValue(1);
    GroupBoxPrinting = Place<vcl::TGroupBox>(this, "GroupBoxPrinting", 16, 248, 388, 50);
    GroupBoxPrinting->SetCaption(" 打印输出进度 ");
    GaugeProcess = Place<vcl::TProgressBar>(GroupBoxPrinting, "GaugeProcess", 10, 20, 368, 18);

    BitBtnOut = Place<vcl::TBitBtn>(this, "BitBtnOut", 224, 150, 86, 28);
    BitBtnOut->SetCaption("输出(&O)");
    BitBtnOut->SetDefault(true);
    BitBtnPrint = Place<vcl::TBitBtn>(this, "BitBtnPrint", 130, 150, 86, 28);
    BitBtnPrint->SetCaption("打印(&O)");
    // Stays hidden until CheckBoxPrintToFileClick finds continuous printing ticked.
    BitBtnPrint->Hide();
    BitBtnCancel = Place<vcl::TBitBtn>(this, "BitBtnCancel", 318, 150, 86, 28);
    BitBtnCancel->SetCaption("取消(&C)");
    BitBtnCancel->SetCancel(true);
    BitBtnCancel->SetModalResult(vcl::mrCancel);

    ComboBoxFileStyle->OnChange = [this](vcl::TObject* s) { ComboBoxFileStyleChange(s); };
    // The three check boxes share one handler, which ignores its sender and works out the states
    // afresh from all the boxes.
    CheckBoxPrintToFile->OnClick = [this](vcl::TObject* s) { CheckBoxPrintToFileClick(s); };
    CheckBoxLXDY->OnClick = [this](vcl::TObject* s) { CheckBoxPrintToFileClick(s); };
    CheckBoxPageNumber->OnClick = [this](vcl::TObject* s) { CheckBoxPrintToFileClick(s); };
    FilenameEditFileName->OnButtonClick = [this](vcl::TObject* s) { ChooseFile(s); };
    BitBtnOut->OnClick = [this](vcl::TObject* s) { BitBtnOutClick(s); };
    BitBtnPrint->OnClick = [this](vcl::TObject* s) { BitBtnOutClick(s); };
    // The modal result set above closes the dialog; Stop is what tells the export itself to end.
    BitBtnCancel->OnClick = [this](vcl::TObject*) { export_->Stop(); };
    export_->OnProgress = [this](int done, int count) {
        // The maximum comes first, so that the new position is not cut to the limit of an earlier,
        // shorter run.
        GaugeProcess->SetMax(count);
        GaugeProcess->SetPosition(done);
    };
    ShowContinuousControls();
    DoCreate();
}

// The callback holds a pointer to this form, so it has to be removed before the form goes; a later
// progress report would otherwise write to a freed gauge.
TFormExpandPrint2::~TFormExpandPrint2() {
    export_->OnProgress = nullptr;
}

void TFormExpandPrint2::ShowContinuousControls() {
    const bool continuous = export_->Continuous();
    for (vcl::TControl* control :
         std::initializer_list<vcl::TControl*>{CheckBoxLXDY, RadioGroupDYFW, GroupBoxPrinting,
                                               CheckBoxPageNumber, SpinEditPageNumber})
        control->SetVisible(continuous);
    // Needs both conditions: the report names its lists, and it offers the choice about empty
    // items.
    CheckBoxEmpty->SetVisible(continuous && export_->APrintEmptySet);
    CheckBoxEmpty->SetChecked(true);
    CheckBoxLXDY->SetChecked(false);
    CheckBoxPrintToFile->SetChecked(true);
    if (!continuous) {
        SetClientHeight(195);
        return;
    }
    // The progress group ends at 248 + 50 = 298, so the buttons move from 150 to 310 to stand
    // below it.
    SetClientHeight(350);
    for (vcl::TControl* button : {static_cast<vcl::TControl*>(BitBtnOut), static_cast<vcl::TControl*>(BitBtnPrint),
                                  static_cast<vcl::TControl*>(BitBtnCancel)})
        button->SetTop(310);
    // Setting a box to the state it already has raises no click, so the dependent controls are
    // brought up to date by a direct call.
    CheckBoxPrintToFileClick(CheckBoxPrintToFile);
}

void TFormExpandPrint2::ComboBoxFileStyleChange(vcl::TObject*) {
    ComboBoxFGF->SetEnabled(ComboBoxFileStyle->ItemIndex() == ekText);
}

void TFormExpandPrint2::CheckBoxPrintToFileClick(vcl::TObject*) {
    const bool toFile = CheckBoxPrintToFile->Checked();
    BitBtnOut->SetVisible(toFile);
    BitBtnPrint->SetVisible(CheckBoxLXDY->Checked());
    // Page number and empty items are choices for printing, so output to a file disables them. The
    // number's edit also needs its own box ticked: with printing chosen and that box clear, the
    // box can be used but the edit cannot.
    CheckBoxPageNumber->SetEnabled(!toFile);
    SpinEditPageNumber->SetEnabled(!toFile && CheckBoxPageNumber->Checked());
    CheckBoxEmpty->SetEnabled(!toFile);
}

void TFormExpandPrint2::ChooseFile(vcl::TObject*) {
    vcl::TSaveDialog dialog(this);
    dialog.SetTitle("选择目标文件");
    dialog.SetFileName(FilenameEditFileName->Text());
    // Cancelling leaves the typed name as it was.
    if (dialog.Execute()) FilenameEditFileName->SetText(dialog.FileName());
}

void TFormExpandPrint2::BitBtnOutClick(vcl::TObject*) {
    // The box is ticked even while hidden, so its visibility has to be tested as well; otherwise a
    // report that never offers the choice would have it switched on.
    export_->APrintEmpty = CheckBoxEmpty->Visible() && CheckBoxEmpty->Checked();
    // Noted before any output, because continuous printing moves the lists. The items serve both
    // as the starting point and for the way back; an empty vector stands for starting from the
    // beginning.
    const std::vector<int> noted = export_->CurrentItems();
    export_->SetContinuousStart(RadioGroupDYFW->ItemIndex() == 1 ? noted : std::vector<int>{});
    if (CheckBoxPrintToFile->Checked()) {
        export_->ExportToFiles(ComboBoxFileStyle->ItemIndex(), FilenameEditFileName->Text(),
                               ComboBoxFGF->Text());
    } else if (CheckBoxLXDY->Checked()) {
        // The driving list goes back to its item afterwards, also after a failure or a stop.
        vcl::TComboBox* driving = export_->ACombobox ? export_->ACombobox : export_->ACombobox1;
        // A destructor does the restoring, so it runs at the end of this branch and also while an
        // exception passes through. OnChange is called by hand because setting the index in code
        // does not raise it, and whatever depends on the list would keep showing the last printed
        // item. Without noted items the list returns to item 0.
        struct TRestore {
            vcl::TComboBox* list;
            int item;
            ~TRestore() {
                if (!list) return;
                list->SetItemIndex(item);
                if (list->OnChange) list->OnChange(list);
            }
        } restore{driving, noted.empty() ? 0 : noted.front()};
        export_->PrintContinuously(SpinEditPageNumber->Value());
    } else if (export_->OnPrint) {
        export_->OnPrint(export_);
    }
    if (export_->ASprint) {
        export_->ASprint->PrintTotalPage = true;
        export_->ASprint->StartPage = SpinEditPageNumber->Value();
    }
    // Reached only when nothing above raised an exception; after a failure the modal result stays
    // unset and the dialog remains open.
    SetModalResult(vcl::mrOk);
}

}  // namespace common
