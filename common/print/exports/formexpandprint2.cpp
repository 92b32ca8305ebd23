#include "common/print/exports/formexpandprint2.h"

#include "common/print/exports/expandprint2.h"
#include "common/print/engine/formprint.h"
#include "platform/vcl/dialogs.h"

namespace common {

namespace {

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

    BitBtnOut = Place<vcl::TBitBtn>(this, "BitBtnOut", 224, 150, 86, 28);
    BitBtnOut->SetCaption("输出(&O)");
    BitBtnOut->SetDefault(true);
    BitBtnCancel = Place<vcl::TBitBtn>(this, "BitBtnCancel", 318, 150, 86, 28);
    BitBtnCancel->SetCaption("取消(&C)");
    BitBtnCancel->SetCancel(true);
    BitBtnCancel->SetModalResult(vcl::mrCancel);

    ComboBoxFileStyle->OnChange = [this](vcl::TObject* s) { ComboBoxFileStyleChange(s); };
    CheckBoxPrintToFile->OnClick = [this](vcl::TObject* s) { CheckBoxPrintToFileClick(s); };
    FilenameEditFileName->OnButtonClick = [this](vcl::TObject* s) { ChooseFile(s); };
    BitBtnOut->OnClick = [this](vcl::TObject* s) { BitBtnOutClick(s); };
    DoCreate();
}

void TFormExpandPrint2::ComboBoxFileStyleChange(vcl::TObject*) {
    ComboBoxFGF->SetEnabled(ComboBoxFileStyle->ItemIndex() == ekText);
}

void TFormExpandPrint2::CheckBoxPrintToFileClick(vcl::TObject*) {
    BitBtnOut->SetVisible(CheckBoxPrintToFile->Checked());
}

void TFormExpandPrint2::ChooseFile(vcl::TObject*) {
    vcl::TSaveDialog dialog(this);
    dialog.SetTitle("选择目标文件");
    dialog.SetFileName(FilenameEditFileName->Text());
    if (dialog.Execute()) FilenameEditFileName->SetText(dialog.FileName());
}

void TFormExpandPrint2::BitBtnOutClick(vcl::TObject*) {
    if (CheckBoxPrintToFile->Checked())
        export_->ExportToFiles(ComboBoxFileStyle->ItemIndex(), FilenameEditFileName->Text(),
                               ComboBoxFGF->Text());
    if (export_->ASprint) {
        export_->ASprint->PrintTotalPage = true;
        export_->ASprint->StartPage = 1;
    }
    SetModalResult(vcl::mrOk);
}

}  // namespace common
