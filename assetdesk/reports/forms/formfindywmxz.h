#pragma once

#include <string>

#include "platform/vcl/buttons.h"
#include "platform/vcl/comboedit.h"
#include "platform/vcl/forms.h"
#include "platform/vcl/stdctrls.h"

namespace common {
class TTHStringGrid;
}

namespace assetdesk {

// The search dialog "查找" of the reports: a business number ("YWMXZ", the column Colywdh) or
// a card number ("SYQK" Colkpbh, "ZJQK" ColKbph) looked for in a column of the report's
// grid, from the first data row down; the first match becomes the current row and the dialog
// closes with OK.
class TFormFindYwmxz : public vcl::TForm {
public:
    TFormFindYwmxz(vcl::TComponent* owner, std::string mode, common::TTHStringGrid& grid);

    vcl::TLabel* Labelbh = nullptr;
    vcl::TComboEdit* ComboEditkpbh = nullptr;
    vcl::TEdit* EditYwbh = nullptr;
    vcl::TBitBtn* BitBtnOk = nullptr;
    vcl::TBitBtn* BitBtnCancel = nullptr;

    void BitBtnOkClick();
    const std::string& Mode() const { return mode_; }

private:
    void FormShow();
    std::string mode_;
    common::TTHStringGrid& grid_;
};

// The column a mode searches; empty for an unknown mode.
std::string FindColumnOfMode(const std::string& mode);
// Shows the dialog for the report's grid; true when a row was found.
bool FindReportRow(const std::string& mode, common::TTHStringGrid& grid);

}  // namespace assetdesk
