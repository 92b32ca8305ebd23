#pragma once

#include "platform/data/clientdataset.h"
#include "platform/data/dataset.h"
#include "platform/vcl/buttons.h"
#include "platform/vcl/forms.h"

namespace common {
class TTHDBGrid;
}

namespace assetdesk {

// "固定资产参考": the company's cards (card number, asset code, name) to pick one from; OK
// writes the chosen card into each open form that asks for it (the report search dialogs).
class TFormGdzcck : public vcl::TForm {
public:
    explicit TFormGdzcck(vcl::TComponent* owner);
    ~TFormGdzcck() override;

    common::TTHDBGrid* DBGrid1 = nullptr;
    vcl::TBitBtn* BitBtnOK = nullptr;
    vcl::TBitBtn* BitBtnCancel = nullptr;
    data::TClientDataSet ClientDataSetGdzcCk;

    void BitBtnOKClick();

private:
    void FormShow();
    data::TDataSource source_;
};

// Shows the list modally.
void ShowAssetReferenceList();

}  // namespace assetdesk
