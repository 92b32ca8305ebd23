#pragma once

#include <string>

#include "platform/data/clientdataset.h"
#include "platform/vcl/buttons.h"
#include "platform/vcl/forms.h"
#include "platform/vcl/stdctrls.h"

namespace paydesk {

// "查找": finds the first row whose employee code (Zydm) begins with the typed text, letter
// case ignored, in the pay-out sheet's or the pay slips' rows. Frees itself when it closes.
class TFormGzFfbFind : public vcl::TForm {
public:
    explicit TFormGzFfbFind(vcl::TComponent* owner);

    std::string TargetKey;  // "GzFfb" the pay-out sheet, "GzT" the pay slips
    data::TDataSet* Target = nullptr;
    vcl::TEdit* Editzybm = nullptr;
    vcl::TBitBtn* BitBtnFind = nullptr;
    vcl::TBitBtn* BitBtnExit = nullptr;

    void BitBtnFindClick();
};

// Registers the rows a find target key searches (the sheet registers "GzFfb", the pay slips
// "GzT"); nullptr takes the target away.
void SetPayoutFindTarget(const std::string& key, data::TDataSet* rows);
// Shows the find dialog for the target's rows.
void OpenPayoutFind(const std::string& key);

}  // namespace paydesk
