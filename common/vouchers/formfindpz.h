#pragma once

// 凭证查找: places a caller's voucher list on the voucher of a period and a number.

#include <string>

#include "platform/data/clientdataset.h"
#include "platform/vcl/buttons.h"
#include "platform/vcl/forms.h"
#include "platform/vcl/spin.h"
#include "platform/vcl/stdctrls.h"

namespace common {

class TFormFindPZ : public vcl::TForm {
public:
    TFormFindPZ(vcl::TComponent* owner, data::TClientDataSet& list, std::string company);

    // Presets the fields from a period ('yyyy' or 'yyyymm', blank for the current one) and a
    // ten-byte number.
    void Preset(const std::string& period, const std::string& number);
    bool Found() const { return found_; }
    // The key of the voucher sought, as 确定 builds it.
    std::string SoughtPeriod() const;
    std::string SoughtNumber() const;

    vcl::TSpinEdit* SpinEditKJND = nullptr;
    vcl::TSpinEdit* SpinEditKJYD = nullptr;
    vcl::TSpinEdit* SpinEditPZXH = nullptr;
    vcl::TLabel* Label_PZLX = nullptr;
    vcl::TBitBtn* BitBtnOK = nullptr;
    vcl::TBitBtn* BitBtnCancel = nullptr;

private:
    void BitBtnOKClick(vcl::TObject* sender);

    data::TClientDataSet& list_;
    std::string company_;
    bool found_ = false;
};

// Moves the list to the row of a voucher's key (company, period, source, number), compared
// trimmed and without regard to case; false, the list where it was, when no row has it.
bool LocateVoucher(data::TClientDataSet& list, const std::string& company,
                   const std::string& period, const std::string& source,
                   const std::string& number);

// Shows the dialog over the list; true when a voucher was found: the list stands on it and
// the period, number and source hold its key. On false they keep what was passed.
bool ShowFindVoucherDialog(data::TClientDataSet& list, const std::string& company,
                           std::string& period, std::string& number, std::string& source);

}  // namespace common
