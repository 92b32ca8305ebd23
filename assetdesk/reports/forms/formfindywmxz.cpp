/*
 * Serves several reports with one search dialog, steered by a mode string. The mode decides which
 * of two edits is shown and, through FindColumnOfMode, which grid column is searched. FormShow and
 * BitBtnOkClick make the same test on the mode, and the two must agree, or OK would read the
 * hidden edit. A match sets the grid's row and closes the dialog, which FindReportRow reports as
 * true.
 */
#include "assetdesk/reports/forms/formfindywmxz.h"

#include <memory>

#include "assetdesk/reports/forms/formgdzcck.h"
#include "common/controls/thstringgrid.h"
#include "platform/base/strutils.h"
#include "platform/vcl/dialogs.h"

namespace assetdesk {

namespace {

// Control characters that arrive as key presses and have to pass the digit filter below.
constexpr char Backspace = 8, Enter = 13, Escape = 27;

void Information(const std::string& text) {
    vcl::MessageDlg(text, vcl::mtInformation, {vcl::mbOK});
}

}  // namespace

// The names differ in letter case and spelling from grid to grid and must follow each report's own
// columns; "ColKbph", for one, is added by TFormBmGdzcZjqkTjb.
std::string FindColumnOfMode(const std::string& mode) {
    if (mode == "YWMXZ") return "Colywdh";
    if (mode == "SYQK") return "Colkpbh";
    if (mode == "ZJQK") return "ColKbph";
    return {};
}

TFormFindYwmxz::TFormFindYwmxz(vcl::TComponent* owner, std::string mode,
                               common::TTHStringGrid& grid)
    : vcl::TForm(owner), mode_(std::move(mode)), grid_(grid) {
    SetName("FormFindYwmxz");
    SetCaption("查找");
    SetBorderStyle(vcl::bsDialog);
    SetPosition(vcl::poScreenCenter);
    SetBounds(0, 0, 300, 140);
    Labelbh = new vcl::TLabel(this);
    Labelbh->SetName("Labelbh");
    Labelbh->SetParent(this);
    Labelbh->SetBounds(16, 24, 70, 20);
    ComboEditkpbh = new vcl::TComboEdit(this);
    ComboEditkpbh->SetName("ComboEditkpbh");
    ComboEditkpbh->SetParent(this);
    ComboEditkpbh->SetBounds(92, 20, 180, 24);
    ComboEditkpbh->OnButtonClick = [](vcl::TObject*) { ShowAssetReferenceList(); };
    ComboEditkpbh->SetHint("....");
    // The key comes by reference, and setting it to 0 drops the character. Without the three
    // control keys let through, correcting a digit or pressing Enter would bring up the message.
    ComboEditkpbh->OnKeyPress = [](vcl::TObject*, char& key) {
        if ((key >= '0' && key <= '9') || key == Backspace || key == Enter || key == Escape)
            return;
        Information("请输入数字字符。");
        key = 0;
    };
    EditYwbh = new vcl::TEdit(this);
    EditYwbh->SetName("EditYwbh");
    EditYwbh->SetParent(this);
    // These are the bounds of the card number edit, as only one of the two is visible at a time.
    EditYwbh->SetBounds(92, 20, 180, 24);
    BitBtnOk = new vcl::TBitBtn(this);
    BitBtnOk->SetName("BitBtnOk");
    BitBtnOk->SetParent(this);
    BitBtnOk->SetBounds(60, 64, 84, 28);
    BitBtnOk->SetCaption("确定(&O)");
    BitBtnOk->SetDefault(true);
    BitBtnOk->OnClick = [this](vcl::TObject*) { BitBtnOkClick(); };
    BitBtnCancel = new vcl::TBitBtn(this);
    BitBtnCancel->SetName("BitBtnCancel");
    BitBtnCancel->SetParent(this);
    BitBtnCancel->SetBounds(160, 64, 84, 28);
    BitBtnCancel->SetCaption("取消(&C)");
    BitBtnCancel->SetCancel(true);
    BitBtnCancel->SetModalResult(vcl::mrCancel);
    OnShow = [this](vcl::TObject*) { FormShow(); };
    DoCreate();
}

// Any mode other than "YWMXZ" is treated as a card number search. Visibility is set before the
// focus because a hidden control cannot take it.
void TFormFindYwmxz::FormShow() {
    const bool business = mode_ == "YWMXZ";
    Labelbh->SetCaption(business ? "业务单号:" : "卡片编号:");
    EditYwbh->SetVisible(business);
    ComboEditkpbh->SetVisible(!business);
    if (business)
        EditYwbh->SetFocus();
    else
        ComboEditkpbh->SetFocus();
}

void TFormFindYwmxz::BitBtnOkClick() {
    const bool business = mode_ == "YWMXZ";
    // The casts give both branches one type, so the rest of the method works on either edit.
    vcl::TCustomEdit& edit = business ? static_cast<vcl::TCustomEdit&>(*EditYwbh)
                                      : static_cast<vcl::TCustomEdit&>(*ComboEditkpbh);
    const std::string wanted(base::Trim(edit.Text()));
    if (wanted.empty()) {
        Information(business ? "请输入当前查询的业务单号。" : "请输入当前查询的卡片编号。");
        edit.SetFocus();
        return;
    }
    const int col = grid_.ColumnIndexByName(FindColumnOfMode(mode_));
    // The search starts below the heading row, and a negative column index skips it, which ends in
    // the "not found" message.
    for (int row = 1; col >= 0 && row < grid_.RowCount(); ++row) {
        // The comparison is exact after trimming, so letter case counts: "a01" does not find
        // "A01".
        if (std::string(base::Trim(grid_.Cells(col, row))) != wanted) continue;
        grid_.SetRow(row);
        SetModalResult(vcl::mrOk);
        return;
    }
    Information("查找失败,没有找到匹配的记录。");
    edit.SetFocus();
}

bool FindReportRow(const std::string& mode, common::TTHStringGrid& grid) {
    std::unique_ptr<TFormFindYwmxz, vcl::FreeDeleter> dialog(
        new TFormFindYwmxz(nullptr, mode, grid));
    return dialog->ShowModal() == vcl::mrOk;
}

}  // namespace assetdesk
