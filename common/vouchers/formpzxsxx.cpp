/*
 * A dialog of 17 check boxes that choose which optional columns the voucher editor's grid shows.
 * One index ties everything together: entry i of Boxes, of CheckBoxes and of
 * TFormPZ::OptionalColumns and bit i of the mask all mean the same column. The boxes start from
 * the columns' present widths, and the grid is touched only when OK runs OkClick, which shows or
 * hides each column and leaves the mask in the grid's Tag.
 */
#include "common/vouchers/formpzxsxx.h"

#include "common/vouchers/formpz.h"
#include "platform/vcl/place.h"

namespace common {

namespace {

struct TBox {
    const char* Name;
    const char* Caption;
};
// The order is the mask's bit order, so moving an entry would change what a stored mask means: 部门
// is entry 2 and so worth 4. The first eight go in the left group, the other nine in the right.
const TBox Boxes[17] = {
    {"CheckBoxSL", "数量"},          {"CheckBoxDJ", "单价"},          {"CheckBoxBM", "部门"},
    {"CheckBoxXM", "项目"},          {"CheckBoxWL", "往来"},          {"CheckBoxYSDJH", "原始单据号"},
    {"CheckBoxYWY", "业务员"},       {"CheckBoxRQ", "日期"},          {"CheckBoxFZSM1", "辅助说明一"},
    {"CheckBoxFZSM2", "辅助说明二"}, {"CheckBoxFZSM3", "辅助说明三"}, {"CheckBoxFZSM4", "辅助说明四"},
    {"CheckBoxFZSM5", "辅助说明五"}, {"CheckBoxFZSM6", "辅助说明六"}, {"CheckBoxFZSM7", "辅助说明七"},
    {"CheckBoxFZSM8", "辅助说明八"}, {"CheckBoxFZSM9", "辅助说明九"},
};

}  // namespace

TFormPZXSXX::TFormPZXSXX(vcl::TComponent* owner, TFormPZ& editor)
    : vcl::TForm(owner), editor_(editor) {
    SetName("FormPZXSXX");
    SetCaption("凭证显示选项");
    SetBorderStyle(vcl::bsDialog);
    SetPosition(vcl::poScreenCenter);
    SetClientWidth(380);
    SetClientHeight(250);
    auto* main = vcl::Place<vcl::TGroupBox>(this, this, "GroupBoxMain", 8, 8, 176, 196,
                                            " 主要信息(&M) ");
    auto* notes = vcl::Place<vcl::TGroupBox>(this, this, "GroupBoxNotes", 196, 8, 176, 196,
                                             " 说明信息(&S) ");
    TTHStringGrid& grid = *editor_.THStringGridPz;
    for (int i = 0; i < 17; ++i) {
        vcl::TGroupBox* box = i < 8 ? main : notes;
        const int row = i < 8 ? i : i - 8;
        CheckBoxes[i] = vcl::Place<vcl::TCheckBox>(this, box, Boxes[i].Name, 12, 18 + row * 19,
                                                   150, 18, Boxes[i].Caption);
        // A column the grid does not have gives a negative index, which must be ruled out before
        // its width is read; zero width counts as hidden.
        const int col = grid.ColumnIndexByName(TFormPZ::OptionalColumns[i]);
        CheckBoxes[i]->SetChecked(col >= 0 && grid.ColWidths(col) > 0);
    }
    BitBtnSelectAll =
        vcl::Place<vcl::TBitBtn>(this, this, "BitBtnSelectAll", 8, 214, 70, 28, "全显示(&C)");
    BitBtnSelectAll->OnClick = [this](vcl::TObject*) {
        for (vcl::TCheckBox* box : CheckBoxes) box->SetChecked(true);
    };
    BitBtnUnSelectAll =
        vcl::Place<vcl::TBitBtn>(this, this, "BitBtnUnSelectAll", 82, 214, 70, 28, "全隐藏(&C)");
    BitBtnUnSelectAll->OnClick = [this](vcl::TObject*) {
        for (vcl::TCheckBox* box : CheckBoxes) box->SetChecked(false);
    };
    BitBtnOK = vcl::Place<vcl::TBitBtn>(this, this, "BitBtnOK", 156, 214, 70, 28, "确定(&O)");
    BitBtnOK->OnClick = [this](vcl::TObject*) { OkClick(); };
    BitBtnCancel =
        vcl::Place<vcl::TBitBtn>(this, this, "BitBtnCancel", 230, 214, 70, 28, "取消(&C)");
    BitBtnCancel->SetModalResult(vcl::mrCancel);
    BitBtnHelp = vcl::Place<vcl::TBitBtn>(this, this, "BitBtnHelp", 304, 214, 70, 28, "帮助(&H)");
}

void TFormPZXSXX::OkClick() {
    TTHStringGrid& grid = *editor_.THStringGridPz;
    int mask = 0;
    for (int i = 0; i < 17; ++i) {
        if (CheckBoxes[i]->Checked()) {
            // All 17 boxes ticked add up to 131071, none to 0.
            mask += 1 << i;
            grid.ShowColumn(TFormPZ::OptionalColumns[i]);
        } else {
            grid.HideColumn(TFormPZ::OptionalColumns[i]);
        }
    }
    grid.SetTag(mask);
    SetModalResult(vcl::mrOk);
}

}  // namespace common
