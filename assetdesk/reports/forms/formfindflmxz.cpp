/*
 * Searches a ledger grid by asset code, business number or both through a small modal dialog. The
 * constructor builds the controls, and BitBtnOKClick reads the edits and gets its row numbers from
 * FirstRow. A hit moves the grid's current row and sets the modal result, which
 * FindCategoryLedgerRow turns into its return value.
 */
#include "assetdesk/reports/forms/formfindflmxz.h"

#include <memory>

#include "common/controls/thstringgrid.h"
#include "platform/base/strutils.h"
#include "platform/vcl/dialogs.h"

namespace assetdesk {

// The grid is kept by reference, so it must outlive the dialog.
TFormFindFlmxz::TFormFindFlmxz(vcl::TComponent* owner, common::TTHStringGrid& grid)
    : vcl::TForm(owner), grid_(grid) {
    SetName("FormFindFlmxz");
    SetCaption("查找");
    SetBorderStyle(vcl::bsDialog);
    SetPosition(vcl::poScreenCenter);
    SetBounds(0, 0, 300, 170);
    GroupBox1 = new vcl::TGroupBox(this);
    GroupBox1->SetName("GroupBox1");
    GroupBox1->SetParent(this);
    GroupBox1->SetBounds(12, 8, 268, 84);
    GroupBox1->SetCaption("");
    auto edit = [this](const char* name, const char* caption, int top) {
        auto* label = new vcl::TLabel(this);
        label->SetParent(GroupBox1);
        label->SetCaption(caption);
        label->SetBounds(12, top + 4, 64, 20);
        auto* e = new vcl::TEdit(this);
        e->SetName(name);
        e->SetParent(GroupBox1);
        e->SetBounds(80, top, 172, 24);
        return e;
    };
    EditZcdm = edit("EditZcdm", "资产代码", 16);
    Editywdh = edit("Editywdh", "业务单号", 48);
    auto button = [this](const char* name, const char* caption, int left) {
        auto* b = new vcl::TBitBtn(this);
        b->SetName(name);
        b->SetParent(this);
        b->SetCaption(caption);
        b->SetBounds(left, 104, 84, 28);
        return b;
    };
    BitBtnOK = button("BitBtnOK", "确定(&O)", 56);
    BitBtnOK->SetDefault(true);
    BitBtnOK->OnClick = [this](vcl::TObject*) { BitBtnOKClick(); };
    BitBtnCancel = button("BitBtnCancel", "取消(&C)", 156);
    BitBtnCancel->SetModalResult(vcl::mrCancel);
    OnShow = [this](vcl::TObject*) { EditZcdm->SetFocus(); };
    DoCreate();
}

// Row 0 is passed over as the heading, which leaves 0 free to mean no match. A negative column
// index skips the loop and gives 0 too. Cells are trimmed here, so the text must arrive trimmed.
int TFormFindFlmxz::FirstRow(const char* column, const std::string& text) const {
    const int col = grid_.ColumnIndexByName(column);
    for (int row = 1; col >= 0 && row < grid_.RowCount(); ++row)
        if (base::SameText(base::Trim(grid_.Cells(col, row)), text)) return row;
    return 0;
}

void TFormFindFlmxz::BitBtnOKClick() {
    const std::string code(base::Trim(EditZcdm->Text())), number(base::Trim(Editywdh->Text()));
    if (code.empty() && number.empty()) {
        vcl::MessageDlg("请先定义查找条件。", vcl::mtInformation, {vcl::mbOK});
        EditZcdm->SetFocus();
        return;
    }
    // With both texts given, a code first found at row 4 and a number first found at row 4 give 4;
    // first rows 3 and 5 give 0.
    int row = 0;
    if (number.empty())
        row = FirstRow("ColZcdm", code);
    else if (code.empty())
        row = FirstRow("Colywdh", number);
    else if (const int first = FirstRow("ColZcdm", code); first && first == FirstRow("Colywdh", number))
        row = first;
    // A miss keeps the dialog open for another try, with the focus on the code unless only a
    // number was typed.
    if (!row) {
        vcl::MessageDlg("查找失败,没有找到匹配的记录。", vcl::mtInformation, {vcl::mbOK});
        (code.empty() ? Editywdh : EditZcdm)->SetFocus();
        return;
    }
    grid_.SetRow(row);
    SetModalResult(vcl::mrOk);
}

bool FindCategoryLedgerRow(common::TTHStringGrid& grid) {
    // The dialog has no owner, so the smart pointer alone frees it.
    std::unique_ptr<TFormFindFlmxz, vcl::FreeDeleter> dialog(new TFormFindFlmxz(nullptr, grid));
    return dialog->ShowModal() == vcl::mrOk;
}

}  // namespace assetdesk
