#pragma once

#include <memory>

#include "assetdesk/cards/providercarddatabase.h"
#include "assetdesk/monthend/monthcontext.h"

// The month's routines as the windows call them: over the session's connection, with the
// session's values and options (the card session of `register/sessioncards.h`), their
// messages shown as the card services' boxes.
namespace assetdesk {

class TMonthLink {
public:
    // Selects on `selectProvider`, statements on `statementProvider`.
    explicit TMonthLink(const char* selectProvider = "ProviderTempBrel",
                        const char* statementProvider = "ProviderSave_Brel");

    TMonthContext Context() const;

private:
    std::unique_ptr<TProviderCardDatabase> db_;
    std::unique_ptr<TProviderProcedures> procedures_;
};

// The account set's options the month's routines read.
TMonthOptions MonthOptions();

}  // namespace assetdesk
