#include "assetdesk/cards/changevoucher.h"

namespace assetdesk {

namespace {

class TNoChangeVoucher : public IChangeVoucher {
public:
    bool MakeAndShowChangeVoucher(const std::string&, const std::string&, const std::string&,
                                  const std::string&, const std::string&) override {
        return false;
    }
};

TNoChangeVoucher& StandIn() {
    static TNoChangeVoucher none;
    return none;
}

IChangeVoucher*& Installed() {
    static IChangeVoucher* installed = nullptr;
    // Returned by reference so that InstallChangeVoucher can assign through it.
    return installed;
}

}  // namespace

IChangeVoucher& InstalledChangeVoucher() {
    return Installed() ? *Installed() : StandIn();
}

void InstallChangeVoucher(IChangeVoucher* vouchers) { Installed() = vouchers; }

}  // namespace assetdesk
