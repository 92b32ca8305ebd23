#pragma once

// Commands: what a window's speed button, menu item and pop-up item do, kept once.

#include <functional>
#include <string>
#include <vector>

#include "platform/vcl/menus.h"
#include "platform/vcl/speedbar.h"

namespace vcl {

// A command of a window, with its caption, short cut, hint, the right it needs, its handler
// and whether it is enabled. A speed button, a menu item and a pop-up item plug into it and
// follow it: their clicks run it, and its Enabled reaches each of them at once. A button's
// click runs it as the button delivers the click; a menu item's (its short cut among them)
// only while the command is enabled. A client keeps
// a caption of its own where it has one (the menu's "打印预览(&R)" beside the button's "预览");
// the command's short cut goes to a menu item that has none.
class TCommand : public TComponent {
public:
    explicit TCommand(TComponent* owner);
    ~TCommand() override;

    const std::string& Caption() const { return caption_; }
    void SetCaption(const std::string& caption) { caption_ = caption; }
    TShortCut ShortCut() const { return shortCut_; }
    void SetShortCut(TShortCut shortCut) { shortCut_ = shortCut; }
    const std::string& Hint() const { return hint_; }
    void SetHint(const std::string& hint) { hint_ = hint; }
    // The right the command needs: without it, running the command shows the refusal
    // (information, OK) and runs nothing.
    void SetRight(std::function<bool()> held, std::string refusal);
    bool Enabled() const { return enabled_; }
    void SetEnabled(bool enabled);

    // Runs the handler when the command is enabled and its right is held.
    void Execute();
    std::function<void()> OnExecute;

    // The clients: each takes the command's click, its state and what it lacks of the
    // command's caption, short cut and hint.
    void Plug(TMenuItem& item);
    void Plug(TSpeedItem& item);

protected:
    void Notification(TComponent* component, TOperation operation) override;

private:
    // The handler after the right check.
    void Run();
    void Unplug(TComponent* client);

    std::string caption_, hint_, refusal_;
    TShortCut shortCut_ = 0;
    std::function<bool()> rightHeld_;
    bool enabled_ = true;
    std::vector<TMenuItem*> items_;
    std::vector<TSpeedItem*> buttons_;
};

}  // namespace vcl
