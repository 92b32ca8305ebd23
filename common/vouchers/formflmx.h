#pragma once

// 现金流量 (or the custom kind's name): a voucher line's amount split over cash-flow items or
// the codes of a custom auxiliary kind. The rows live in the editor's detail grid under the
// line's detail key.

#include <string>
#include <vector>

#include "common/controls/thstringgrid.h"
#include "platform/vcl/menus.h"
#include "platform/vcl/buttons.h"
#include "platform/vcl/forms.h"
#include "platform/vcl/stdctrls.h"

namespace common {

class TFormPZ;

class TFormFLMX : public vcl::TForm {
public:
    // kind 'X' cash flow, '4' to '7' a custom auxiliary kind.
    TFormFLMX(vcl::TComponent* owner, TFormPZ& editor, int row, char kind);

    // The line's amount: the credit of an outflow, else the debit.
    double LineAmount() const { return lineAmount_; }
    // Recomputes the total label.
    void UpdateTotal();

    TTHStringGrid* THStringGridFLMX = nullptr;
    vcl::TLabel* LabelZY = nullptr;
    vcl::TLabel* LabelKM = nullptr;
    vcl::TLabel* LabelJDJE = nullptr;
    // "辅项：" and its value: the editor's first auxiliary label and value, shown when the
    // line's account has a department, project, employee or unit besides.
    vcl::TLabel* LabelFX = nullptr;
    vcl::TLabel* LabelFXValue = nullptr;
    vcl::TLabel* LabelHJJE = nullptr;
    vcl::TBitBtn* BitBtnOk = nullptr;
    vcl::TBitBtn* BitBtnCancel = nullptr;
    vcl::TBitBtn* BitBtnHelp = nullptr;
    // The grid's pop-up menu: 行复制, 行粘贴, 插入行, 行删除, 恢复删除.
    vcl::TPopupMenu* PopupMenuFLMX = nullptr;
    vcl::TMenuItem *NCopy = nullptr, *NPaste = nullptr, *NInsert = nullptr, *NDelete = nullptr,
                   *NUndo = nullptr;

private:
    void BuildPopupMenu();
    void CancelClick();
    void ItemEdited();
    void PickItems();
    void OkClick();
    std::string Item(int row) const;
    double RowAmount(int row) const;

    TFormPZ& editor_;
    int row_;
    char kind_;
    std::string key_;
    bool outflow_ = false;
    double lineAmount_ = 0;
    bool changed_ = false;
    // The row remembered by 行复制, and the rows deleted, last last, for 恢复删除.
    struct TRowCopy {
        int Row = 0;
        std::string Item;
        double Amount = 0;
    };
    TRowCopy copied_;
    std::vector<TRowCopy> deleted_;
};

}  // namespace common
