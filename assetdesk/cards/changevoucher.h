#pragma once

#include <string>

// The voucher an audited change gets at once when the options ask for it. The voucher
// module lives above the card forms; it installs its compilation here when the client
// starts, and the forms reach it through InstalledChangeVoucher().
namespace assetdesk {

class IChangeVoucher {
public:
    virtual ~IChangeVoucher() = default;
    // Makes the voucher of the change ("ZCZJ" asset increase, "YZZJ" value increase, "YZJS"
    // value decrease, "LJZJ" accumulated depreciation, "JZZB" impairment) and shows it; true
    // when it was made.
    virtual bool MakeAndShowChangeVoucher(const std::string& company, const std::string& gddm,
                                          const std::string& kind, const std::string& bddbh,
                                          const std::string& date) = 0;
};

// The installed compilation; before any is installed, one that makes no voucher and says so
// by answering false.
IChangeVoucher& InstalledChangeVoucher();
// Installs the compilation (nullptr puts the stand-in back); the caller keeps it alive.
void InstallChangeVoucher(IChangeVoucher* vouchers);

}  // namespace assetdesk
