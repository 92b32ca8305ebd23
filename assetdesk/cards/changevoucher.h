#pragma once

#include <string>

// The voucher an audited change of value gets at once when the options ask for it. The
// voucher editor fills this in; until then the hook only says that it is not there.
namespace assetdesk {

class IChangeVoucher {
public:
    virtual ~IChangeVoucher() = default;
    // Makes the voucher of the change ("YZZJ" value increase, "YZJS" value decrease, "LJZJ"
    // accumulated depreciation, "JZZB" impairment) and shows it; true when it was made.
    virtual bool MakeAndShowChangeVoucher(const std::string& company, const std::string& gddm,
                                          const std::string& kind, const std::string& bddbh,
                                          const std::string& date) = 0;
};

}  // namespace assetdesk
