#pragma once

#include "common/controls/thdbgrid.h"
#include "common/print/engine/formprint.h"
#include "common/print/exports/hfexpandprint.h"
#include "platform/data/clientdataset.h"
#include "platform/vcl/buttons.h"
#include "platform/vcl/extctrls.h"
#include "platform/vcl/forms.h"
#include "platform/vcl/stdctrls.h"

namespace paydesk {

class TFormYHGSSZ;

// "部门工资项信息": the wage items assigned to the chosen departments in the current category
// (GZ_BMGZXMSZ with the departments' and items' names), read-only and exported. Modal, freed
// when it closes.
class TFormBMGZXSZOut : public vcl::TForm {
public:
    TFormBMGZXSZOut(vcl::TComponent* owner, TFormYHGSSZ& payout);

    vcl::TPanel* PanelTitle;
    vcl::TLabel* LabelTitle;
    common::TTHDBGrid* THDBGridJtgs_Show;
    vcl::TBitBtn* BitBtnOut;
    vcl::TBitBtn* BitBtnClose;
    common::TFormPrint* FormPrint1;
    common::THFExpandPrint* ExpandPrint1;
    data::TClientDataSet ClientDataSetShow;

    void FormShow();

private:
    TFormYHGSSZ& payout_;
    data::TDataSource source_;
};

void OpenDepartmentItemOutput(TFormYHGSSZ& payout);

}  // namespace paydesk
