/*
 * Measures windows and their controls against the space a small screen leaves, and tries the
 * keyboard on modal dialogs. LookAtEveryWindow drives it: it sizes the frame, clicks menu items
 * one after another, and judges dialogs from inside a temporary modal responder and new child
 * windows after the click. Both kinds go through Unreachable, which gathers buttons by ownership
 * and walks up their parents, and end as rows that CheckWindows prints and turns into test
 * failures. Crowded stands apart from that path and compares the controls of one box with each
 * other.
 */
#include "testsupport/vcl/screenfit.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <set>

#include "platform/vcl/buttons.h"
#include "platform/vcl/canvas.h"
#include "platform/vcl/firstfield.h"
#include "platform/vcl/stdctrls.h"
#include "platform/vcl/toolbar.h"

namespace testsupport {

namespace {

// The walk goes through the form to the topmost parent, so a button on a hidden page, or on a form
// that is itself hidden, counts as hidden.
bool Shown(const vcl::TControl& control) {
    for (const vcl::TControl* c = &control; c; c = c->Parent())
        if (!c->Visible()) return false;
    return true;
}

std::string Box(const vcl::TControl& c) {
    return std::to_string(c.Left()) + "," + std::to_string(c.Top()) + " " +
           std::to_string(c.Width()) + "×" + std::to_string(c.Height());
}

// The first box on the way from the control up to the form that does not hold it whole, or
// nullptr. A box not laid out yet (an inactive page) and a scroll box are not judged.
const vcl::TWinControl* Clipping(const vcl::TControl& control, const vcl::TCustomForm& form) {
    // Left and Top are relative to the direct parent, so each step compares a box with its own
    // holder only. A button at Left 300 and 80 wide in a panel with a client width of 350 ends at
    // 380, and the panel is returned.
    const vcl::TControl* c = &control;
    for (const vcl::TWinControl* holder = c->Parent(); holder; holder = holder->Parent()) {
        // Reaching a scroll box ends the walk, so the boxes above it are not checked either.
        if (dynamic_cast<const vcl::TScrollBox*>(holder)) return nullptr;
        const int width = holder->ClientWidth(), height = holder->ClientHeight();
        if (width <= 0 || height <= 0) return nullptr;
        if (c->Left() < 0 || c->Top() < 0 || c->Left() + c->Width() > width ||
            c->Top() + c->Height() > height)
            return holder;
        // Tested after the bounds, so the form's own client area still counts, but the form's
        // place in its own parent does not.
        if (holder == &form) return nullptr;
        c = holder;
    }
    return nullptr;
}

// Follows ownership, not parentage, so a button is found whatever panel it sits on. Other forms
// owned by the window are not entered, as they are windows of their own.
void CollectButtons(const vcl::TComponent& owner, std::vector<const vcl::TControl*>& buttons) {
    for (int i = 0; i < owner.ComponentCount(); ++i) {
        const vcl::TComponent* c = owner.Components(i);
        if (dynamic_cast<const vcl::TButton*>(c) || dynamic_cast<const vcl::TSpeedButton*>(c) ||
            dynamic_cast<const vcl::TToolButton*>(c))
            buttons.push_back(static_cast<const vcl::TControl*>(c));
        // A part of the window made of its own components (a frame) holds buttons too.
        if (!dynamic_cast<const vcl::TCustomForm*>(c)) CollectButtons(*c, buttons);
    }
}

// Each field found is the starting point for the next search; the list ends when FirstField
// returns null.
std::vector<vcl::TWinControl*> Fields(const vcl::TCustomForm& form) {
    std::vector<vcl::TWinControl*> fields;
    for (vcl::TWinControl* f = vcl::FirstField(form); f; f = vcl::FirstField(form, f))
        fields.push_back(f);
    return fields;
}

}  // namespace

// Gives 1366 × 698, as 768 less 40 and 30 leaves 698.
TArea ScreenArea() {
    return {LaptopWidth, LaptopHeight - TaskBarHeight - TitleBarHeight};
}

// Only visible bars take space: a client area of 1366 × 700 with a shown top bar 30 high leaves
// 1366 × 670.
TArea FrameArea(const vcl::TCustomForm& frame) {
    TArea area{frame.ClientWidth(), frame.ClientHeight()};
    for (int i = 0; i < frame.ControlCount(); ++i) {
        const vcl::TControl* c = frame.Controls(i);
        if (!c->Visible()) continue;
        if (c->Align() == vcl::alLeft || c->Align() == vcl::alRight) area.Width -= c->Width();
        if (c->Align() == vcl::alTop || c->Align() == vcl::alBottom) area.Height -= c->Height();
    }
    return area;
}

// The form must be visible when this is called, since Shown otherwise drops all its buttons and
// only the window's size is judged.
std::vector<std::string> Unreachable(const vcl::TCustomForm& form, TArea area) {
    std::vector<std::string> outside;
    if (form.Width() > area.Width || form.Height() > area.Height)
        outside.push_back("the window " + std::to_string(form.Width()) + "×" +
                          std::to_string(form.Height()) + " is larger than " +
                          std::to_string(area.Width) + "×" + std::to_string(area.Height));
    std::vector<const vcl::TControl*> buttons;
    CollectButtons(form, buttons);
    for (const vcl::TControl* button : buttons) {
        if (!Shown(*button)) continue;
        if (const vcl::TWinControl* holder = Clipping(*button, form))
            outside.push_back("button " + button->Name() + " \"" + button->Text() + "\" at " +
                              Box(*button) + " lies beyond " +
                              (holder->Name().empty() ? "its box" : holder->Name()) + " (" +
                              std::to_string(holder->ClientWidth()) + "×" +
                              std::to_string(holder->ClientHeight()) + ")");
    }
    return outside;
}

std::vector<std::string> Crowded(const vcl::TWinControl& box) {
    std::vector<std::string> found;
    std::vector<const vcl::TControl*> shown;
    for (int i = 0; i < box.ControlCount(); ++i)
        if (box.Controls(i)->Visible()) shown.push_back(box.Controls(i));
    for (std::size_t i = 0; i < shown.size(); ++i) {
        const vcl::TControl& c = *shown[i];
        // Starting at i + 1 reports each pair once and never compares a control with itself.
        for (std::size_t j = i + 1; j < shown.size(); ++j) {
            const vcl::TControl& d = *shown[j];
            // The comparisons are strict, so controls that only touch do not meet: one at Left 0
            // and 50 wide leaves room for another at Left 50.
            if (c.Left() < d.Left() + d.Width() && d.Left() < c.Left() + c.Width() &&
                c.Top() < d.Top() + d.Height() && d.Top() < c.Top() + c.Height())
                found.push_back(c.Name() + " (" + Box(c) + ") meets " + d.Name() + " (" + Box(d) +
                                ")");
        }
        if (c.Left() < 0 || c.Top() < 0 || c.Left() + c.Width() > box.ClientWidth() ||
            c.Top() + c.Height() > box.ClientHeight())
            found.push_back(c.Name() + " (" + Box(c) + ") reaches beyond " + box.Name() + " (" +
                            std::to_string(box.ClientWidth()) + "×" +
                            std::to_string(box.ClientHeight()) + ")");
        if (auto* label = dynamic_cast<const vcl::TLabel*>(&c)) {
            // Text widths depend on the font, so the canvas takes the label's own font before it
            // measures anything.
            vcl::TRecordingCanvas measure;
            measure.Font().Assign(label->Font());
            int lines = 0;
            std::string text = label->Caption();
            // The bound includes text.size() so that an empty line after a final break is counted
            // too: "a\n" gives two lines.
            for (std::size_t start = 0; start <= text.size();) {
                std::size_t end = text.find_first_of("\r\n", start);
                if (end == std::string::npos) end = text.size();
                ++lines;
                const std::string line = text.substr(start, end - start);
                if (measure.TextWidth(line) > label->Width())
                    found.push_back(label->Name() + " (" + Box(*label) + ") breaks its line \"" +
                                    line + "\"");
                // A carriage return followed by a line feed is one break; without this step
                // "a\r\nb" would count three lines instead of two.
                if (end < text.size() && text[end] == '\r' && end + 1 < text.size() &&
                    text[end + 1] == '\n')
                    ++end;
                start = end + 1;
            }
            // An empty caption still counts one line in the loop, so it is left out here. Two
            // lines of 16 pixels need 32 and do not fit a label 30 high.
            if (!text.empty() && lines * measure.TextHeight("国") > label->Height())
                found.push_back(label->Name() + " (" + Box(*label) + ") has " +
                                std::to_string(lines) + " lines, too many for its height");
        }
        // Only visible controls get here, so a hidden box is skipped with all it holds.
        if (auto* inner = dynamic_cast<const vcl::TWinControl*>(&c)) {
            const std::vector<std::string> within = Crowded(*inner);
            found.insert(found.end(), within.begin(), within.end());
        }
    }
    return found;
}

// A disabled or hidden submenu puts its items out of reach even when their own flags are on.
bool Reachable(const vcl::TMenuItem& item) {
    for (const vcl::TMenuItem* i = &item; i; i = i->Parent())
        if (!i->Visible() || !i->Enabled()) return false;
    return true;
}

// Escape may leave a ModalResult on the form, so anything else to be learnt from the open dialog
// has to be read before this call. The form must come in with mrNone, or EscapeEnds would be true
// whatever the key did.
TDialogKeys TryDialogKeys(vcl::TCustomForm& form) {
    TDialogKeys keys;
    vcl::TWinControl* focused = form.ActiveControl();
    keys.Focus = focused ? focused->Name() : "(无)";
    const std::vector<vcl::TWinControl*> fields = Fields(form);
    // A dialog without fields keeps the default true, so one made only of buttons is not faulted
    // for its focus.
    if (!fields.empty())
        keys.FocusInField = std::find(fields.begin(), fields.end(), focused) != fields.end();

    std::vector<const vcl::TControl*> buttons;
    CollectButtons(form, buttons);
    const bool cancels = std::any_of(buttons.begin(), buttons.end(), [](const vcl::TControl* c) {
        auto* button = dynamic_cast<const vcl::TButton*>(c);
        return button && Shown(*button) && button->Enabled() &&
               (button->Cancel() || button->ModalResult() == vcl::mrCancel);
    });
    // EscapeEnds stays true here, so CheckWindows does not fail a dialog that offers no way to
    // cancel.
    if (!cancels) {
        keys.Escape = "无取消按钮";
        return keys;
    }
    // With no focused control the key goes to the form itself.
    vcl::TWinControl& target = focused ? *focused : static_cast<vcl::TWinControl&>(form);
    target.SimulateKeyDown(vcl::VK_ESCAPE);
    keys.EscapeEnds = form.ModalResult() != vcl::mrNone;
    keys.Escape = keys.EscapeEnds ? "关闭" : "不关闭";
    return keys;
}

std::vector<TWindowSeen> LookAtEveryWindow(vcl::TCustomForm& frame,
                                           const std::vector<vcl::TMenuItem*>& items) {
    frame.SetWindowState(vcl::wsNormal);
    frame.SetBounds(0, 0, LaptopWidth, LaptopHeight - TaskBarHeight);
    // Lets pending messages run before FrameArea reads the client size and the bars, since that
    // one measurement serves for all child windows.
    vcl::Application->ProcessMessages();
    const TArea area = FrameArea(frame);
    std::vector<TWindowSeen> table;
    std::set<std::string> dialogsMet;
    for (vcl::TMenuItem* item : items) {
        // Asked at the item's turn, because an earlier command may have changed what is enabled.
        if (!Reachable(*item)) continue;
        // Children open before the click are remembered, so only those the command adds are judged
        // and closed.
        std::set<vcl::TCustomForm*> before;
        for (int i = 0; i < frame.MDIChildCount(); ++i) before.insert(frame.MDIChildren(i));
        auto responder = vcl::Application->ModalResponder;
        const std::string command = vcl::StripHotkey(item->Caption());
        vcl::Application->ModalResponder = [&](vcl::TCustomForm& form) {
            // Dialogs are told apart by Name alone; one met again under another command adds no
            // row.
            if (!dialogsMet.insert(form.Name()).second) return true;
            TWindowSeen seen;
            seen.Command = command;
            seen.Window = form.Caption();
            seen.Dialog = true;
            // Measured before the keys are tried, while the dialog is still untouched.
            seen.Outside = Unreachable(form, ScreenArea());
            seen.Keys = TryDialogKeys(form);
            table.push_back(seen);
            return true;
        };
        item->Click();
        // Runs while the temporary responder is still installed, so a dialog opened from a queued
        // message is caught as well. The responder refers to this turn's locals and has to be gone
        // before the turn ends.
        vcl::Application->ProcessMessages();
        vcl::Application->ModalResponder = responder;
        // Counts down so that a child leaving the list on Close does not shift the ones still to
        // be visited.
        for (int i = frame.MDIChildCount() - 1; i >= 0; --i) {
            vcl::TCustomForm* child = frame.MDIChildren(i);
            if (before.count(child)) continue;
            TWindowSeen seen;
            seen.Command = command;
            seen.Window = child->Caption();
            seen.Outside = Unreachable(*child, area);
            table.push_back(seen);
            child->Close();
        }
        vcl::Application->ProcessMessages();
    }
    return table;
}

// The failures are not fatal, so the whole table is printed however many rows fail.
void CheckWindows(const std::vector<TWindowSeen>& seen) {
    std::printf("%-30s | %-30s | %-4s | %-20s | %s\n", "command", "window", "kind", "focus",
                "Escape");
    for (const TWindowSeen& s : seen) {
        std::printf("%-30s | %-30s | %-4s | %-20s | %s\n", s.Command.c_str(), s.Window.c_str(),
                    s.Dialog ? "dlg" : "mdi", s.Dialog ? s.Keys.Focus.c_str() : "",
                    s.Dialog ? s.Keys.Escape.c_str() : "");
        for (const std::string& outside : s.Outside) {
            std::printf("    unreachable: %s\n", outside.c_str());
            ADD_FAILURE() << s.Window << " (" << s.Command << "): " << outside;
        }
        // Child windows never have their keys tried, so their defaults pass this check and the
        // next.
        if (!s.Keys.FocusInField)
            ADD_FAILURE() << s.Window << " opens with the focus on " << s.Keys.Focus
                          << ", not in a field";
        if (!s.Keys.EscapeEnds) ADD_FAILURE() << s.Window << " keeps Escape";
    }
}

}  // namespace testsupport
