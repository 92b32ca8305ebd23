#pragma once

#include "acctserver/fixedsqlprovider.h"

namespace acctserver {

// The voucher-box list of the general-ledger client: as the fixed-asset module's, except that a
// PzhTo whose first character is the byte 0xFF asks for the voucher numbers to be compared by
// the value of their last six characters, so that numbers of different lengths sort as numbers.
// The mark itself is taken off the bound before it is used.
class TVoucherBoxProvider : public TFixedSqlProvider {
public:
    TVoucherBoxProvider(TServerDatabase& database, TServerQuery& query);

protected:
    std::string TextFor(data::TParams& values) const override;
};

}  // namespace acctserver
