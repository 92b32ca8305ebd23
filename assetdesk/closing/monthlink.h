#pragma once

#include <memory>

#include "assetdesk/cards/providercarddatabase.h"
#include "assetdesk/monthend/monthcontext.h"

// The month's routines as the windows call them: over the session's connection, with the
// session's values and options, their messages shown as message boxes.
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

// The session's values the card services read.
TCardSession MonthCardSession();
// The account set's options the month's routines read.
TMonthOptions MonthOptions();
// A routine's message as its box.
void ShowMonthMessage(const TCardMessage& message);

}  // namespace assetdesk
