#pragma once

#include <string>

#include "platform/data/clientdataset.h"
#include "platform/vcl/forms.h"

namespace vcl {
class TButton;
class TDateTimePicker;
class TSpinEdit;
}  // namespace vcl
namespace common {
class TmwComboTree;
}

namespace assetdesk {

// "卡片打印范围": the entry dates, card numbers, department and category of the cards to print.
class TFormKPRange : public vcl::TForm {
public:
    explicit TFormKPRange(vcl::TComponent* owner);

    vcl::TDateTimePicker* DateTimePickerBegin;
    vcl::TDateTimePicker* DateTimePickerEnd;
    vcl::TSpinEdit* SpinEditBegin;
    vcl::TSpinEdit* SpinEditEnd;
    common::TmwComboTree* mwComboTreeBM;
    common::TmwComboTree* mwComboTreeLB;
    vcl::TButton* Button1;
    vcl::TButton* Button2;
    data::TClientDataSet ClientDataSetKPRangeBM;
    data::TClientDataSet ClientDataSetKPRangeLB;

    // Warns of a range whose end lies before its beginning; the range may still be taken.
    void CheckCardPrintRange();

private:
    void FormShow();
};

// What the dialog returned on OK: codes empty for "all", dates yyyymmdd, numbers 0 for open.
struct TCardPrintChoice {
    std::string CategoryCode, DepartmentCode, FromDate, ToDate;
    int FirstCard = 0, LastCard = 0;
};

// Asks for the range; true on OK with the choice filled, false on Cancel with it untouched.
bool AskCardPrintRange(TCardPrintChoice& choice);

}  // namespace assetdesk
