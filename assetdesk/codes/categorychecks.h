#pragma once

#include <functional>
#include <string>
#include <vector>

#include "assetdesk/codes/coderule.h"

namespace assetdesk {

// What the category window's boxes hold when the operator saves.
struct TCategoryEntry {
    std::string Code;
    std::string Life;  // the life box's text
    std::string Name;
    std::string Unit;
    int Attribute = -1;       // 0 "不提折旧", 1 "提折旧", -1 nothing chosen
    std::string Method;       // the chosen method's name; empty when the list shows nothing
    std::string SalvageRate;  // the percentage box's text
    bool Adding = true;
};

// The box a refused check sends the focus to.
enum class TCategoryBox { None, Code, Life, Name, Unit, Method, SalvageRate };

struct TCategoryRefusal {
    std::string Message;  // empty: the save stops without a message
    TCategoryBox Box = TCategoryBox::None;
    bool Confirmation = false;  // shown as a confirmation rather than an information
};

// The lookups the checks need: whether the company has a category of a code, and whether
// cards use a category (a card's category code begins with the code).
struct TCategoryLookups {
    std::function<bool(const std::string&)> Exists;
    std::function<bool(const std::string&)> InUse;
};

inline constexpr const char* NoDepreciationMethod = "不提折旧";

// The save checks of a category in their order: Check answers false with the first that fails,
// true when all pass. The institution edition skips the salvage-rate check.
class TCategoryChecks {
public:
    TCategoryChecks(std::string rule, TCategoryLookups lookups, bool institutionEdition);

    bool Check(const TCategoryEntry& entry, TCategoryRefusal& refusal) const;
    // Whether a code's length ends on a level of the rule.
    bool ValidLength(const std::string& code) const;
    // The code less its last level; empty for a first-level code.
    std::string ParentCode(const std::string& code) const;

private:
    TCodeRule rule_;
    TCategoryLookups lookups_;
    bool institution_;
};

}  // namespace assetdesk
