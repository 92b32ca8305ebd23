/*
 * Folds each text into its column's running flags, so that groups are judged as they come without
 * keeping their texts.
 */
#include "platform/sqlserver/translate/bytegroupproof.h"

#include <string>
#include <variant>

#include "platform/sqlserver/collation/collation.h"

namespace sqlserver {

bool ByteGroupProof::Take(std::size_t column, const Value& value) {
    if (std::holds_alternative<std::monostate>(value)) return true;
    const auto* text = std::get_if<std::string>(&value);
    if (!text || !ComparesAsBytes(*text)) return false;
    Texts& t = columns_[column];
    if (!t.any) {
        t.any = true;
        t.length = text->size();
    } else if (text->size() != t.length) {
        t.lengths = true;
    }
    if (!text->empty() && text->back() == ' ') t.blank = true;
    // Neither flag is ever cleared: 'AB ' then 'ABC' passes, and a later 'A' fails for good.
    return !(t.lengths && t.blank);
}

}  // namespace sqlserver
