#pragma once

#include <set>
#include <string>

#include "assetdesk/cards/cardcontext.h"

namespace assetdesk {

// The columns of the card table as the catalogue lists them. A column name read from the
// card-item table (FA_KPJG.FName) reaches a statement only when it is one of them.
class TCardColumns {
public:
    // A failure of the catalogue read passes on.
    explicit TCardColumns(const TCardContext& context, const std::string& table = "FA_KP");
    bool Has(const std::string& name) const;
    // The name as the statement takes it, bracketed; raises base::EDatabaseError for a name
    // that is no column.
    std::string Column(const std::string& name) const;

private:
    std::set<std::string> lower_;
};

}  // namespace assetdesk
