/*
 * Builds the payroll export's dialog and passes its three entries, kind, file name and separator,
 * to THFExpandPrint::ExportFile. Showing the form selects the first kind and sets the separator
 * box to match, and each change of kind does the latter again. A failed export is reported in a
 * message and leaves the entries in place for another try; only a call that returns normally
 * closes the dialog with OK.
 */
#include "common/print/exports/formhfexpandprint.h"

#include <filesystem>

#include "common/print/exports/hfexpandprint.h"
#include "platform/base/exceptions.h"
#include "platform/vcl/dialogs.h"
#include "platform/vcl/place.h"

namespace common {

TFormHFExpandPrint::TFormHFExpandPrint(THFExpandPrint* owner) : vcl::TForm(owner), export_(owner) {
    SetName("FormHFExpandPrint");
    SetCaption("扩展打印输出");
    SetBorderStyle(vcl::bsDialog);
    SetPosition(vcl::poScreenCenter);
    SetClientWidth(430);
    SetClientHeight(200);
    GroupBoxOut = vcl::Place<vcl::TGroupBox>(this, this, "GroupBoxOut", 10, 8, 410, 140, " 输出到(&T) ");
    vcl::Place<vcl::TLabel>(this, GroupBoxOut, "LabelFileStyle", 12, 26, 70, 20, "文件类型");
    ComboBoxFileStyle = vcl::Place<vcl::TComboBox>(this, GroupBoxOut, "ComboBoxFileStyle", 84, 22, 310, 24);
    ComboBoxFileStyle->SetStyle(vcl::csDropDownList);
    // Same order as THFExportKind, since the item index is passed on as the kind and compared with
    // hkText.
    for (const char* kind : {"*.txt  文本文件", "*.dbf  FoxPro 数据文件", "*.htm  HTML文件", "*.xls  Excel 文件",
                             "*.kyv  Tavo报表文件"})
        ComboBoxFileStyle->Items().Add(kind);
    ComboBoxFileStyle->OnChange = [this](vcl::TObject*) { ComboBoxFileStyleChange(); };
    vcl::Place<vcl::TLabel>(this, GroupBoxOut, "LabelFileName", 12, 60, 70, 20, "文件名");
    FilenameEditFileName = vcl::Place<vcl::TComboEdit>(this, GroupBoxOut, "FilenameEditFileName", 84, 56, 310, 24);
    FilenameEditFileName->OnButtonClick = [this](vcl::TObject*) { ChooseFile(); };
    LabelMess = vcl::Place<vcl::TLabel>(this, GroupBoxOut, "LabelMess", 84, 84, 200, 18, "注：系统自动附加扩展名");
    vcl::Place<vcl::TLabel>(this, GroupBoxOut, "LabelFGF", 12, 110, 70, 20, "分隔符");
    ComboBoxFGF = vcl::Place<vcl::TComboBox>(this, GroupBoxOut, "ComboBoxFGF", 84, 106, 150, 24);
    for (const char* separator : {",(逗号)", ".(点)", "Tab", "Space (空格)"}) ComboBoxFGF->Items().Add(separator);
    // This preset differs from the list's first entry by a blank, but only the first character
    // counts as the separator, so both mean a comma.
    ComboBoxFGF->SetText(", (逗号)");
    BitBtnOut = vcl::NewButton<vcl::TBitBtn>(this, this, "BitBtnOut", "输出(&O)", 236, 160, 88, 28,
                                             [this] { BitBtnOutClick(); });
    BitBtnOut->SetDefault(true);
    BitBtnCancel = vcl::NewButton<vcl::TBitBtn>(this, this, "BitBtnCancel", "取消(&C)", 332, 160, 88, 28,
                                                [this] { SetModalResult(vcl::mrCancel); });
    BitBtnCancel->SetCancel(true);
    // The kind is selected when the form is shown, not here, so every showing starts again with
    // the text kind.
    OnShow = [this](vcl::TObject*) { FormShow(); };
    DoCreate();
}

// Selecting an item in code raises no OnChange, hence the direct call; without it the separator
// box could keep the state of the previous kind.
void TFormHFExpandPrint::FormShow() {
    ComboBoxFileStyle->SetItemIndex(0);
    ComboBoxFileStyleChange();
}

void TFormHFExpandPrint::ComboBoxFileStyleChange() {
    ComboBoxFGF->SetEnabled(ComboBoxFileStyle->ItemIndex() == hkText);
}

void TFormHFExpandPrint::ChooseFile() {
    vcl::TSaveDialog dialog(this);
    dialog.SetTitle("选择目标文件");
    // The save dialog starts from the name typed so far, and cancelling it keeps that name.
    dialog.SetFileName(FilenameEditFileName->Text());
    if (dialog.Execute()) FilenameEditFileName->SetText(dialog.FileName());
}

void TFormHFExpandPrint::BitBtnOutClick() {
    // Two kinds of failure are caught because the folder and rename steps of the export raise the
    // standard library's filesystem_error, which the handler for base::Exception does not cover.
    // Returning before the modal result is set is what keeps the dialog open.
    try {
        export_->ExportFile(ComboBoxFileStyle->ItemIndex(), FilenameEditFileName->Text(), ComboBoxFGF->Text());
    } catch (const base::Exception& e) {
        vcl::ShowMessage(e.Message());
        return;
    } catch (const std::filesystem::filesystem_error& e) {
        vcl::ShowMessage(e.what());
        return;
    }
    SetModalResult(vcl::mrOk);
}

}  // namespace common
