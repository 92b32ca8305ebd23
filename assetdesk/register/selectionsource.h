#pragma once

#include <string>
#include <vector>

// What the audit dialogs read of the window that opens them: the chosen rows, by key, and
// nothing of its components.
namespace assetdesk {

// The card list of the register.
class ICardSelection {
public:
    virtual ~ICardSelection() = default;
    // The asset codes the list shows once restricted to live cards of the audit flag ("0",
    // "1"); the list keeps that restriction.
    virtual std::vector<std::string> ShownCards(const std::string& ysh) = 0;
    // The asset codes of the rows the operator selected, in the order he chose them.
    virtual std::vector<std::string> SelectedCards() = 0;
};

// The change-record lists of the voucher workbench.
class IChangeSelection {
public:
    virtual ~IChangeSelection() = default;
    // The change numbers of the rows selected in the active list.
    virtual std::vector<int> SelectedChanges() = 0;
    // The change numbers of every row of the current list, first to last.
    virtual std::vector<int> CurrentChanges() = 0;
};

}  // namespace assetdesk
