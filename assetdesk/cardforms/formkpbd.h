#pragma once

#include <string>
#include <vector>

#include "assetdesk/cards/batchchange.h"
#include "assetdesk/session/sessioncards.h"
#include "platform/vcl/forms.h"

namespace vcl {
class TButton;
class TComboBox;
class TMemo;
class TProgressBar;
}  // namespace vcl
namespace common {
class TSMaskEdit;
}

namespace assetdesk {

// "固定资产批量变动": one kind of change for every audited, active card of a department and/or
// category, checked card by card and written as unaudited change records.
class TFormKPBD : public vcl::TForm {
public:
    explicit TFormKPBD(vcl::TComponent* owner);

    common::TSMaskEdit* ComboEditBM;
    common::TSMaskEdit* ComboEditLB;
    vcl::TComboBox* ComboBoxBDLX;
    common::TSMaskEdit* ComboEditV;
    common::TSMaskEdit* ComboEditYY;
    vcl::TMemo* MemoM;
    vcl::TProgressBar* ProgressBar1;
    vcl::TButton* Button1;
    vcl::TButton* Button2;
    vcl::TButton* Button3;
    vcl::TButton* Buttonhelp;

    int ChangeableCount() const { return changeable_; }

    void CheckClick();
    void ChangeClick();

private:
    void FormShow();
    void KindChange();
    void ValueButtonClick();
    void Line(const std::string& text);
    void Refuse(const std::string& text);
    std::string Kind() const;
    std::string DepartmentCode() const;
    std::string CategoryCode() const;

    TSessionCards cards_;
    std::vector<TBatchChangeCard> cardSet_;
    int changeable_ = 0;
};

// Opens the batch change after the right check.
void OpenBatchChange();

}  // namespace assetdesk
