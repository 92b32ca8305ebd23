#pragma once

#include <string>

#include "assetdesk/monthend/monthcontext.h"

// The adjustment of one card's depreciation of the business month from the depreciation
// register: the amount goes up or down by what the operator types, and the card's accumulated
// depreciation and net value follow, with the month's slot of its FA_ZJFP row, in one server
// transaction (the transaction words of "ProviderSaveZJjs").
namespace assetdesk {

// The register row adjusted.
struct TAdjustedRow {
    int kpbh = 0;
    double bqzj = 0;  // the month's depreciation
    double ljzj = 0;  // accumulated depreciation
    std::string year; // the register's year
};

struct TAdjustment {
    enum class Outcome { Unchanged, Saved, Refused, Failed };
    Outcome outcome = Outcome::Unchanged;
    double bqzj = 0, ljzj = 0;  // the row's new values (also after a failed save)
};

class TDepreciationAdjustment {
public:
    explicit TDepreciationAdjustment(TMonthContext context) : c_(std::move(context)) {}

    // `typed` is the edit's text: empty or "0" changes nothing.
    TAdjustment Apply(const TAdjustedRow& row, const std::string& typed);

    // What the edit holding `text` does with a key: digits, backspace, Enter and Escape go in,
    // "." once and "-" first; a second "." or a later "-" is ignored; any other key is refused
    // with "请输入大于零的数字。".
    enum class TKey { Accepted, Ignored, Refused };
    static TKey KeyFor(const std::string& text, char key);

private:
    TMonthContext c_;
};

}  // namespace assetdesk
