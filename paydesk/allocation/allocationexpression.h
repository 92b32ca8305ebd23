#pragma once

#include <string>
#include <vector>

#include "paydesk/wages/wagerows.h"

// The base of an allocation type (gzze of GZ_FTLX): wage item names joined by signs, the
// added items first ("基本工资+奖金-扣款合计"). It is parsed into its terms, every term checked
// against the category's numeric items, and only then turned into a sum over their columns.
namespace paydesk::allocation {

struct TAllocationTerms {
    std::vector<std::string> added;
    std::vector<std::string> deducted;
};

// The terms of a stored base: split at every "+" and "-"; a term before the first sign or
// after "+" is added, after "-" deducted; empty terms are dropped.
TAllocationTerms ParseAllocationExpression(const std::string& expression);

// The stored base of chosen items; empty with the message in `error` when a name holds "+" or
// "-" (it could not be read back) or the text would pass 255 characters.
std::string BuildAllocationExpression(const TAllocationTerms& terms, const std::string& typeName,
                                      std::string& error);

// The column expression of a base over GZ_GZ ("jbgz+jj-kkhj"), each term found by its name
// among the numeric items (FieldType "N" or "I"). Empty with the message in `error` for a term
// that is no such item; empty without an error for a base that sums nothing (none given, or
// nothing added: the base is then 0).
std::string AllocationColumns(const TAllocationTerms& terms, const std::vector<wages::TWageItem>& items,
                              std::string& error);

}  // namespace paydesk::allocation
