#pragma once

#include <string>
#include <utility>
#include <vector>

#include "assetdesk/cards/cardcontext.h"
#include "assetdesk/cards/carditems.h"

// The one way a card reaches FA_KP from the values of its panels (`CardPanelValues`): the new card with its attached equipment,
// or the changed card with its equipment written again, each in one transaction. The card
// entry, the additions and the edit form all save through it.
namespace assetdesk {

// A card item as its panel shows it.
struct TCardValue {
    std::string caption, content;
};

// An attached-equipment row of FA_FSSB.
struct TEquipmentRow {
    int sbbh = 0;
    std::string sbh, sbmc, ggxh, dw;
    int sl = 0;
    double zz = 0;
    std::string syrq, cfbm, fzr, bz;
};

// How an update writes the card.
struct TCardUpdate {
    std::string storedCode;     // the asset code the card was loaded with
    std::string mode;           // "YS" audited, "NS" not audited
    bool withCategory = false;  // "NS" also writes 类别代码 and 类别名称 (the edit form)
    bool blankForEmptyText = false;  // an empty text item is written as one blank (the edit form)
};

// How a new card's insert ended.
enum class TInsertOutcome {
    Stored,   // card and equipment stored
    Refused,  // a value is no number; the reason was shown, nothing stored
    Failed,   // the database refused; nothing stored and nothing shown
};

class TCardSave {
public:
    // `voucherDue` for a card added in the business month, which is to get its voucher; an
    // original card needs none.
    TCardSave(TCardContext context, std::vector<TCardItemRow> items, bool voucherDue = false)
        : c_(std::move(context)), items_(std::move(items)), voucherDue_(voucherDue) {}

    // Each save's writes go to the server as one request that runs them in one transaction
    // (ExecuteInOneRequest): no write lock is held between two requests of a station.
    // The new card under the next card number, then its named equipment rows, together.
    // The card number stored, or 0 with the reason shown and nothing stored.
    int InsertCard(const std::vector<TCardValue>& values,
                   const std::vector<TEquipmentRow>& equipment) const;
    // The same, leaving a database failure to the caller (the entry's retry for a number or a
    // code another station took meanwhile); `kpbh` gets the number stored.
    TInsertOutcome TryInsertCard(const std::vector<TCardValue>& values,
                                 const std::vector<TEquipmentRow>& equipment, int& kpbh) const;
    // The card's row by its stored code and, when asked, its equipment written again under
    // the card's code, together; false with the reason shown and nothing changed.
    bool UpdateCard(const TCardUpdate& update, const std::vector<TCardValue>& values,
                    const std::vector<TEquipmentRow>* equipment) const;

private:
    // The column and SQL value of each item the statement writes; raises base::EConvertError
    // with the operator's message for a value that is no number, base::EDatabaseError for an
    // item whose column the card table has not.
    std::vector<std::pair<std::string, std::string>> Assignments(
        const std::vector<TCardValue>& values, const std::vector<std::string>& skipped,
        bool blankForEmptyText, bool insert) const;
    // The inserts of the named equipment rows under the card's code.
    std::vector<std::string> EquipmentInserts(const std::string& gddm,
                                              const std::vector<TEquipmentRow>& equipment) const;
    bool Refuse(const std::string& text) const;

    TCardContext c_;
    std::vector<TCardItemRow> items_;
    bool voucherDue_ = false;
};

}  // namespace assetdesk
