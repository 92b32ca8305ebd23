#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "assetdesk/cards/assetchanges.h"
#include "assetdesk/cards/cardcontext.h"

// Auditing change records of the business month and taking the audit back. A record is
// checked against its card and the account-set options, then marked and applied to its card
// (or restored from its before text) in one transaction with the system rows it implies. Each
// record gives its result lines: a passed one "<n>号变动记录: 通过审核" (or ": 已经消审"), a
// refused or failed one "<n>号变动记录:" followed by an indented reason.
namespace assetdesk {

// The reasons of the records the system writes itself; they are never un-audited.
bool IsSystemChangeReason(const std::string& bmyy);

// The record of that number, or an empty record when there is none (the checks refuse it).
TChangeRecord ReadChangeRecord(const TCardContext& context, int bddbh);
// The company's records of the business month: unaudited ones, or audited ones without
// voucher; by number.
std::vector<TChangeRecord> ReadMonthChangeRecords(const TCardContext& context, bool audited);

class TChangeAudit {
public:
    explicit TChangeAudit(TCardContext context) : c_(std::move(context)) {}

    // The reason line that refuses the record's audit, empty when it passes; nullopt for a
    // kind the audit does not know (such a record is neither audited nor listed). Amount
    // texts that are no numbers raise base::EConvertError.
    std::optional<std::string> AuditRefusal(const TChangeRecord& record) const;
    std::optional<std::string> UnauditRefusal(const TChangeRecord& record) const;

    // Checks and audits (or un-audits) one record; its result lines, none for an unknown kind.
    std::vector<std::string> AuditRecord(const TChangeRecord& record) const;
    std::vector<std::string> UnauditRecord(const TChangeRecord& record) const;

private:
    std::optional<std::string> RecordRefusal(const TChangeRecord& r, const std::string& person,
                                             bool audit) const;
    std::string ApplyCategory(const TChangeRecord& r, int zjff) const;
    std::string Restore(const TChangeRecord& r, const TQueryRows& card) const;

    TCardContext c_;
};

}  // namespace assetdesk
