/*
 * Keeps one action behind several menu items and buttons. Plugging a client fills its gaps, hands
 * it the enabled state and routes its clicks here. Clicks end in Run, which checks the right and
 * then calls OnExecute. Clients are held as raw pointers, so Notification has to drop them when
 * they are removed.
 */
#include "platform/vcl/commands.h"

#include <algorithm>

#include "platform/vcl/dialogmessage.h"

namespace vcl {

TCommand::TCommand(TComponent* owner) : TComponent(owner) {}

TCommand::~TCommand() = default;

void TCommand::SetRight(std::function<bool()> held, std::string refusal) {
    rightHeld_ = std::move(held);
    refusal_ = std::move(refusal);
}

void TCommand::SetEnabled(bool enabled) {
    enabled_ = enabled;
    for (TMenuItem* item : items_) item->SetEnabled(enabled);
    for (TSpeedItem* button : buttons_) button->SetEnabled(enabled);
}

void TCommand::Execute() {
    if (enabled_) Run();
}

void TCommand::Run() {
    // An unset rightHeld_ means that no right is needed.
    if (rightHeld_ && !rightHeld_()) {
        MessageDlg(refusal_, mtInformation, {mbOK});
        return;
    }
    if (OnExecute) OnExecute();
}

void TCommand::Plug(TMenuItem& item) {
    // Only what the item lacks at this moment is filled in; a caption given to the command later
    // does not reach it.
    if (item.Caption().empty()) item.SetCaption(caption_);
    if (!item.ShortCut()) item.SetShortCut(shortCut_);
    if (item.Hint().empty()) item.SetHint(hint_);
    item.SetEnabled(enabled_);
    // The handler lives in the client and may outlast the command, so the lifetime token is tested
    // before this is used.
    item.OnClick = [this, alive = Lifetime()](TObject*) {
        if (!alive.expired()) Execute();
    };
    items_.push_back(&item);
    FreeNotification(&item);
}

void TCommand::Plug(TSpeedItem& button) {
    if (button.Caption().empty()) button.SetCaption(caption_);
    if (button.Hint().empty()) button.SetHint(hint_);
    button.SetEnabled(enabled_);
    button.OnClick = [this, alive = Lifetime()](TObject*) {
        if (!alive.expired()) Run();
    };
    buttons_.push_back(&button);
    FreeNotification(&button);
}

void TCommand::Notification(TComponent* component, TOperation operation) {
    TComponent::Notification(component, operation);
    if (operation == opRemove) Unplug(component);
}

void TCommand::Unplug(TComponent* client) {
    items_.erase(std::remove(items_.begin(), items_.end(), client), items_.end());
    buttons_.erase(std::remove(buttons_.begin(), buttons_.end(), client), buttons_.end());
}

}  // namespace vcl
