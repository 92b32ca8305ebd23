#pragma once

#include <optional>
#include <string>
#include <vector>

#include "assetdesk/cards/carddatabase.h"

// The account set's fixed-asset parameters as the options window keeps them: the one row of
// FA_ZTCS, the ledger's supervisor (GL_ZTCS.cwzg) and the company's voucher types (GL_PZLX).
namespace assetdesk {

struct TVoucherTypeName {
    std::string pzlxdm;  // code
    std::string pzlxjc;  // short name
};
// The company's voucher types, trimmed; raises base::EDatabaseError.
std::vector<TVoucherTypeName> LedgerVoucherTypes(ICardDatabase& db, const std::string& gsdm);

// The parameters of FA_ZTCS.
struct TAssetSetParameters {
    std::string qyrq;       // start date yyyymmdd
    std::string gdfj;       // the category code rule
    bool jtzj = true;       // depreciation is calculated
    bool jspz = true;       // vouchers made at once
    bool jzqpz = true;      // vouchers made before the close
    int scnx = 0;           // years after which deleted cards go
    std::string gzdzkmdm;   // the accounts reconciled: fixed assets,
    std::string zjdzkmdm;   // and depreciation
    std::string gzkmdm;     // the accounts of fixed assets
    std::string zjkmdm;     // and depreciation
    bool tzzj = true;       // the rest taken in the last month
    bool dzbpjz = true;     // the close allowed when not reconciled
    int zjlDec = 0;         // decimals of the rate
    bool checkSelf = false; // an operator audits his own
    std::string pzlxdm;     // the voucher type
    std::string pzlxmc;
    int yzjldec = 0;        // decimals of the monthly rate
};

// Writes the parameters into the set's row (made when there is none; a new row leaves the
// depreciation flag unset) and, with a `supervisor`, the ledger's supervisor, in one
// transaction: false when anything failed, nothing written then.
bool SaveAssetSetParameters(ICardDatabase& db, const TAssetSetParameters& parameters,
                            const std::optional<std::string>& supervisor);

}  // namespace assetdesk
