#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "assetdesk/cards/cardcontext.h"

// Auditing a card books it: the operator of the business month marks it audited, a
// workload-method card gets its workload row of the business year, and a card added in its
// start month gets its new-asset change records. Un-auditing takes all that back together
// with the month's depreciation. Each card is one transaction, and each gives result lines
// "固定资产(<code>):..." that the dialogs list; a refused card never stops a batch.
namespace assetdesk {

// The values of a card the audit reads.
struct TAuditCard {
    std::string gddm, lrr, lrrq, ksrq, gzldw, bzpz, shr, zjfs;
    int zjff = 0;
    double yz = 0, ljzj = 0;
    bool NewAsset() const { return lrrq.substr(0, 6) == ksrq.substr(0, 6); }
};

// The method code the audit takes as the workload method.
inline constexpr int WorkloadMethodCode = 4;

class TCardAudit {
public:
    explicit TCardAudit(TCardContext context) : c_(std::move(context)) {}

    std::vector<std::string> AuditCard(const TAuditCard& card) const;
    // The cards audited in their order, with the lines AuditCard would give each, and
    // `progress` called once a card. Cards without a workload row go in groups, each group one
    // transaction of a few statements; a group that fails is rolled back and its cards audited
    // one by one, so that each gets its own line and only the card at fault stays unaudited.
    std::vector<std::string> AuditCards(const std::vector<TAuditCard>& cards,
                                        const std::function<void()>& progress = {}) const;
    std::vector<std::string> UnauditCard(const TAuditCard& card) const;

    // The audit command of the original card entry: the card entered in the business month by
    // someone else (unless the option allows his own) is marked audited. False, with the
    // reason shown, when it is refused or fails; silently when there is no such card.
    bool AuditOriginalCard(const std::string& gddm) const;

    // The company's cards with that audit flag ("0", "1"), not written off when asked, by
    // card number. A failure passes on.
    std::vector<TAuditCard> ReadCards(const std::string& ysh, bool liveOnly) const;
    // One card; false when there is none.
    bool ReadCard(const std::string& gddm, TAuditCard& card) const;
    // The cards of the asset codes that exist, in the order of the codes.
    std::vector<TAuditCard> ReadCards(const std::vector<std::string>& codes) const;

private:
    std::string Line(const TAuditCard& card, const char* suffix) const;
    bool InBusinessMonth(const TAuditCard& card) const;
    // The result suffix of a card the audit refuses without touching the set, else nullptr.
    const char* AuditRefusal(const TAuditCard& card) const;
    // One transaction for the cards of `group`; false, rolled back, when a statement failed.
    bool AuditGroup(const std::vector<TAuditCard>& cards,
                    const std::vector<std::size_t>& group) const;
    bool HasLaterChanges(const std::string& gddm) const;
    void TakeAuditBack(const std::string& gddm) const;

    TCardContext c_;
};

}  // namespace assetdesk
