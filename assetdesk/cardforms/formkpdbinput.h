#pragma once

#include "assetdesk/cardforms/formkpadd.h"

namespace assetdesk {

// "资产调拨录入": cards of assets that arrive from another unit in the business month. The
// additions window, except that the asset's accumulated depreciation, months and workload
// are typed instead of preset to zero.
class TFormKPDBinput : public TForm_KPadd {
public:
    explicit TFormKPDBinput(vcl::TComponent* owner) : TForm_KPadd(owner, true) {}
};

// Opens the transfer-in window after the right check; refuses without categories.
void OpenTransferInEntry();

}  // namespace assetdesk
