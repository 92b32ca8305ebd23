#pragma once

#include <string>
#include <utility>

#include "assetdesk/cards/assetcard.h"
#include "assetdesk/cards/cardcontext.h"

// What an audited change record does to its card. A card's values change only through the
// audit of a change record of it; the record's before and after texts carry the values.
namespace assetdesk {

struct TChangeRecord {
    int bddbh = 0;
    std::string gddm;
    char bdlx = '0';
    std::string bdqnr, bdhnr;  // before and after, as text
    std::string bmyy;          // reason; for a removal the decrease way
    std::string bdrq;          // yyyymmdd
    std::string jsr;           // who entered it
    std::string sxr = {};      // who audited it
};

// A change record that cannot be applied: the card is missing, or its values forbid the
// change. The text is what the operator is shown.
class EChangeRefused : public base::Exception {
    using base::Exception::Exception;
};

class TAssetChanges {
public:
    explicit TAssetChanges(TCardContext context) : c_(std::move(context)) {}

    // Audits an unaudited record: marks it audited by the session's operator and writes it
    // into its card with the system records it implies, all in one transaction, so that a
    // record is never audited without being applied. False, with the reason shown, when the
    // card refuses the change or the database fails; then nothing is changed. A value text
    // that is no number raises base::EConvertError, after the rollback.
    bool AuditAssetChange(const TChangeRecord& record) const;

    // Writes an audited change into the card as loaded by the caller: the system records the
    // kind implies first, then one update of the card. Runs inside the caller's transaction;
    // a failure raises base::EDatabaseError, a refusal EChangeRefused.
    void ApplyAssetChange(const TChangeRecord& record, const TAssetCard& card) const;

private:
    std::string ValueDecrease(const TChangeRecord& record, const TAssetCard& card) const;
    std::string CategoryChange(const TChangeRecord& record, const TAssetCard& card) const;

    TCardContext c_;
};

}  // namespace assetdesk
