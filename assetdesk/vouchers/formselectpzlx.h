#pragma once

// The voucher type choice before the fixed-asset client makes a voucher: the company's types
// of GL_PZLX, code and name; the choice becomes the session's voucher type FszVoucherTypeName.
// The session keeps the type's short name pzlxjc, the prefix of voucher numbers everywhere.

#include "common/controls/thdbgrid.h"
#include "platform/data/clientdataset.h"
#include "platform/vcl/buttons.h"
#include "platform/vcl/forms.h"
#include "platform/vcl/stdctrls.h"

namespace assetdesk {

class TformSelectPZLX : public vcl::TForm {
public:
    explicit TformSelectPZLX(vcl::TComponent* owner);
    ~TformSelectPZLX() override;

    // The short name of the type chosen in Edit1 (its code, alone or before the first blank,
    // cut to four bytes, looked up); empty when the edit holds no code or the code is no type
    // of the company.
    std::string ChosenShortName() const;

    data::TClientDataSet ClientDataSetPZLX;
    common::TTHDBGrid* DBGrid1 = nullptr;
    vcl::TEdit* Edit1 = nullptr;
    vcl::TBitBtn* BitBtnOk = nullptr;
    vcl::TBitBtn* BitBtnReturn = nullptr;

private:
    void RowClicked();
    void RowChosen();

    data::TDataSource source_;
};

// Shows the choice modally: on 确定 stores the type in the session and returns true; on 返回
// or the close box leaves the session's type and returns false.
bool SelectVoucherType();

}  // namespace assetdesk
