/*
 * Turns tables of rows into commands, speed bar buttons and menu items. Call Commands first:
 * Buttons and Menu look commands up by name among the owner's components, and CommandNamed throws
 * if one is not there yet.
 */
#include "common/controls/commandbars.h"

#include <stdexcept>
#include <string>

namespace common {

void TCommandBuilder::Commands(const std::vector<TCommandRow>& rows) const {
    for (const TCommandRow& row : rows) {
        auto* command = new vcl::TCommand(owner_);
        command->SetName(row.Name);
        command->OnExecute = row.Run;
        if (row.Into) *row.Into = command;
    }
}

vcl::TCommand& TCommandBuilder::CommandNamed(const char* name) const {
    auto* command = dynamic_cast<vcl::TCommand*>(owner_->FindComponent(name));
    if (!command) throw std::logic_error(std::string("no command ") + name);
    return *command;
}

void TCommandBuilder::Buttons(vcl::TSpeedBar& bar, const std::vector<TButtonRow>& rows) const {
    for (const TButtonRow& row : rows) {
        vcl::TSpeedItem* button = bar.AddButton(row.Section, row.Name, row.Caption, nullptr);
        CommandNamed(row.Command).Plug(*button);
        if (row.Into) *row.Into = button;
    }
    bar.ArrangeItems();
}

void TCommandBuilder::Menu(vcl::TMenuItem& root, const std::vector<TMenuRow>& rows) const {
    // parents[n] is the item that a row of depth n goes under, with the root at 0. After a row of
    // depth 0 there are two entries, so depth 1 is accepted and depth 2 throws.
    std::vector<vcl::TMenuItem*> parents{&root};
    for (const TMenuRow& row : rows) {
        if (row.Depth < 0 || static_cast<std::size_t>(row.Depth) >= parents.size())
            throw std::logic_error(std::string("menu row ") + row.Name + " has no parent");
        auto* item = new vcl::TMenuItem(owner_);
        item->SetName(row.Name);
        item->SetCaption(row.Caption);
        if (row.ShortCut) item->SetShortCut(vcl::TextToShortCut(row.ShortCut));
        parents[static_cast<std::size_t>(row.Depth)]->Add(item);
        if (row.Command) CommandNamed(row.Command).Plug(*item);
        if (row.Into) *row.Into = item;
        // Dropping the deeper entries keeps later rows from landing under an item of an earlier
        // branch.
        parents.resize(static_cast<std::size_t>(row.Depth) + 1);
        parents.push_back(item);
    }
}

}  // namespace common
