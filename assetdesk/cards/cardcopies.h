#pragma once

#include <string>
#include <utility>
#include <vector>

#include "assetdesk/cards/cardcontext.h"
#include "platform/data/variant.h"

// Copies of one card entered as new cards: each copy starts as the source card's row with its
// own card number, asset code and bookkeeping columns, is completed by the operator, and all
// copies are checked and stored together.
namespace assetdesk {

// The copies: the card table's columns and one row of values per copy, with its kind (an
// original card, an asset that existed before the books, or a new asset of the month).
struct TCopySet {
    std::vector<std::string> columns;
    std::vector<std::vector<data::Variant>> rows;
    std::vector<bool> original;

    std::size_t Count() const { return rows.size(); }
    int IndexOf(const std::string& column) const;
    const data::Variant& Value(std::size_t copy, const std::string& column) const;
    void Set(std::size_t copy, const std::string& column, data::Variant value);
    std::string Text(std::size_t copy, const std::string& column) const;
    double Number(std::size_t copy, const std::string& column) const;
};

class TCardCopies {
public:
    explicit TCardCopies(TCardContext context) : c_(std::move(context)) {}

    // N copies of the card: card numbers from the highest + 1, codes under the rule ("ZD": a
    // blank to be typed), the entry columns blank (0 for numbers), entered now by the
    // operator, not audited, active. False with the reason shown when the card is missing,
    // the database fails or the code service fails.
    bool MakeCopies(const std::string& gddm, int n, const std::vector<std::string>& entryColumns,
                    TCopySet& copies) const;
    // Turns a copy into a new asset of the month: no depreciation, workload or months yet.
    static void ResetCopyToNewAsset(TCopySet& copies, std::size_t copy);
    // The first copy that may not be stored, with its position (1 …) and the reason; 0 when
    // every copy may. Every copy is checked, not only the one on screen.
    int CheckCopies(const TCopySet& copies, std::string& reason) const;
    // Stores every copy or none. A copy whose card number was taken meanwhile is renumbered
    // before the one further attempt; false with the reason shown when nothing was stored.
    bool InsertCopies(TCopySet& copies) const;

private:
    std::string CheckCopy(const TCopySet& copies, std::size_t copy) const;
    void InsertAll(const TCopySet& copies) const;

    TCardContext c_;
};

}  // namespace assetdesk
