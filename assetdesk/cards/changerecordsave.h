#pragma once

#include <string>
#include <utility>
#include <vector>

#include "assetdesk/cards/assetcard.h"
#include "assetdesk/cards/assetchanges.h"
#include "assetdesk/cards/cardcontext.h"
#include "assetdesk/cards/changevoucher.h"

// The change form's own steps with a change record: the checks of a row before it is stored
// and the values stored, writing it under its number, the checks before its audit and the
// audit itself with the voucher the options ask for.
namespace assetdesk {

// A row of the change form: its number, the kind's name and the texts typed.
struct TChangeEntry {
    int bddbh = 0;
    std::string kindName, before, after, reason;
};

// What the save check found: the refusal with the grid column it concerns (-1 none; 2 means
// the row's columns 2 to 7 are emptied), or the texts to store.
struct TChangeSaveCheck {
    std::string refusal;
    int column = -1;
    char kind = '0';
    std::string bdqnr, bdhnr;
    bool Passed() const { return refusal.empty(); }
};

// A change record the form lists, with whether it is audited.
struct TListedChange {
    TChangeRecord record;
    bool audited = false;
};

class TChangeRecordSave {
public:
    explicit TChangeRecordSave(TCardContext context) : c_(std::move(context)) {}

    // The card's change records other than its new-asset record, by number, their texts
    // trimmed (a blank kind read as '0'). A failed read raises base::EDatabaseError.
    std::vector<TListedChange> CardChanges(const std::string& gddm) const;

    // Deletes the record of the number while it is not audited (an audited one is undone by its
    // un-audit, never deleted). A failure raises base::EDatabaseError.
    void DeleteUnaudited(int bddbh) const;

    // The checks of a row against its card, and the texts it is stored with.
    TChangeSaveCheck CheckForSave(const TChangeEntry& entry, const TAssetCard& card) const;

    // Stores the checked row as the card's unaudited record: updated when that record exists,
    // else inserted, retried up to four times with a freshly read number. The number stored,
    // or 0 with the reason shown (a pending record of the same kind, or the writes failing).
    int Save(const TChangeEntry& entry, const TChangeSaveCheck& checked,
             const std::string& gddm) const;

    // The form's check before an audit: "<n>号变动记录:..." of the first refusal, or the pass
    // text "<n>号变动记录:通过审核".
    std::string CheckForAudit(const TChangeRecord& record, bool& passed) const;

    // Audits the stored record: the check, then the record marked and applied to its card in
    // one transaction, then the voucher for kinds Z, J, L and B when the options ask. False
    // with the reason shown when anything refused or failed.
    bool Audit(const TChangeRecord& record, IChangeVoucher& vouchers) const;

private:
    std::string CategoryCodeByName(const std::string& name) const;

    TCardContext c_;
};

}  // namespace assetdesk
