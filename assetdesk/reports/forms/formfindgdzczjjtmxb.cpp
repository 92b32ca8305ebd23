/*
 * Asks for an asset name and moves an open depreciation report to the row that holds it. No grid
 * is passed in: BitBtnOKClick finds the report window by name at the moment OK is pressed.
 * FindAssetByName shows the dialog modally and returns whether it closed with a match.
 */
#include "assetdesk/reports/forms/formfindgdzczjjtmxb.h"

#include <memory>

#include "assetdesk/reports/forms/formreportbase.h"
#include "assetdesk/reports/forms/formgdzcck.h"
#include "common/controls/thstringgrid.h"
#include "platform/base/strutils.h"
#include "platform/vcl/dialogs.h"
#include "platform/vcl/stdctrls.h"

namespace assetdesk {

TFormFindGdzcZjjtmxb::TFormFindGdzcZjjtmxb(vcl::TComponent* owner) : vcl::TForm(owner) {
    SetName("FormFindGdzcZjjtmxb");
    SetCaption("查找");
    SetBorderStyle(vcl::bsDialog);
    SetPosition(vcl::poScreenCenter);
    SetBounds(0, 0, 320, 140);
    auto* label = new vcl::TLabel(this);
    label->SetParent(this);
    label->SetCaption("资产名称：");
    label->SetBounds(16, 24, 70, 20);
    ComboEditZcmc = new vcl::TComboEdit(this);
    ComboEditZcmc->SetName("ComboEditZcmc");
    ComboEditZcmc->SetParent(this);
    ComboEditZcmc->SetBounds(92, 20, 200, 24);
    ComboEditZcmc->OnButtonClick = [](vcl::TObject*) { ShowAssetReferenceList(); };
    BitBtnOK = new vcl::TBitBtn(this);
    BitBtnOK->SetName("BitBtnOK");
    BitBtnOK->SetParent(this);
    BitBtnOK->SetBounds(60, 64, 84, 28);
    BitBtnOK->SetCaption("确定(&O)");
    BitBtnOK->SetDefault(true);
    BitBtnOK->OnClick = [this](vcl::TObject*) { BitBtnOKClick(); };
    BitBtnCancel = new vcl::TBitBtn(this);
    BitBtnCancel->SetName("BitBtnCancel");
    BitBtnCancel->SetParent(this);
    BitBtnCancel->SetBounds(170, 64, 84, 28);
    BitBtnCancel->SetCaption("取消(&C)");
    // Esc acts as this button, and its modal result then closes the dialog without touching the
    // report.
    BitBtnCancel->SetCancel(true);
    BitBtnCancel->SetModalResult(vcl::mrCancel);
    OnShow = [this](vcl::TObject*) { ComboEditZcmc->SetFocus(); };
    DoCreate();
}

void TFormFindGdzcZjjtmxb::BitBtnOKClick() {
    const std::string wanted(base::Trim(ComboEditZcmc->Text()));
    if (wanted.empty()) {
        vcl::MessageDlg("请输入固定资产名称。", vcl::mtInformation, {vcl::mbOK});
        ComboEditZcmc->SetFocus();
        return;
    }
    // A window that is not open leaves a null pointer, and the second name is tried. When both are
    // open only the first is searched, even if the name stands in the other alone.
    auto* report = dynamic_cast<TFormReportBase*>(FindReportWindow("FormGdzcZjJtMxz"));
    if (!report) report = dynamic_cast<TFormReportBase*>(FindReportWindow("FormGdzcJZjYlb"));
    // With neither window open there is no grid to search, and the dialog stays as it is.
    if (!report || !report->StringGrid) return;
    common::TTHStringGrid& grid = *report->StringGrid;
    // A negative index keeps the loop from running, so a grid without this column ends in the "not
    // found" message.
    const int col = grid.ColumnIndexByName("Colzcmc");
    for (int row = 0; col >= 0 && row < grid.RowCount(); ++row) {
        // The whole trimmed cell must match: "pump" finds " Pump " but not "Pump 2".
        if (!base::SameText(base::Trim(grid.Cells(col, row)), wanted)) continue;
        grid.SetRow(row);
        SetModalResult(vcl::mrOk);
        return;
    }
    // The modal result is not set on a miss, so the dialog stays open for another name.
    vcl::MessageDlg("查找失败,没有找到匹配的记录。", vcl::mtInformation, {vcl::mbOK});
    ComboEditZcmc->SetFocus();
}

bool FindAssetByName() {
    std::unique_ptr<TFormFindGdzcZjjtmxb, vcl::FreeDeleter> dialog(new TFormFindGdzcZjjtmxb(nullptr));
    return dialog->ShowModal() == vcl::mrOk;
}

}  // namespace assetdesk
