#pragma once

#include "platform/vcl/buttons.h"
#include "platform/vcl/forms.h"
#include "platform/vcl/stdctrls.h"

namespace common {
class TTHStringGrid;
}

namespace assetdesk {

// The category detail ledger's own search "查找": an asset code (column ColZcdm), a business
// number (Colywdh) or both, letter case aside, from the first data row down; with both the
// code's first row counts only when it is also the number's first. The row found becomes
// current and the dialog closes with OK; Esc does not close it.
class TFormFindFlmxz : public vcl::TForm {
public:
    TFormFindFlmxz(vcl::TComponent* owner, common::TTHStringGrid& grid);

    vcl::TGroupBox* GroupBox1 = nullptr;
    vcl::TEdit* EditZcdm = nullptr;
    vcl::TEdit* Editywdh = nullptr;
    vcl::TBitBtn* BitBtnOK = nullptr;
    vcl::TBitBtn* BitBtnCancel = nullptr;

    void BitBtnOKClick();

private:
    // The first data row whose cell of the column is the text; 0 for none.
    int FirstRow(const char* column, const std::string& text) const;
    common::TTHStringGrid& grid_;
};

// Shows the search over the ledger's grid; true when a row was found.
bool FindCategoryLedgerRow(common::TTHStringGrid& grid);

}  // namespace assetdesk
