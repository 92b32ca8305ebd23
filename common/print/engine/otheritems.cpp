/*
 * Keeps the free text items printed around a grid and reads the text shown by a form control.
 * Binding a control with SetComponent registers the item's engine for the control's free
 * notification and, depending on the engine's AutoPosition, fills Text through ControlText.
 * TOtherItems owns its items and hands each new one its own engine, so copying a list copies
 * contents and bindings but leaves the engine of the receiving list in place.
 */
#include "common/print/engine/otheritems.h"

#include "common/print/engine/formprint.h"
#include "platform/base/datetime.h"
#include "platform/vcl/comctrls.h"
#include "platform/vcl/curredit.h"
#include "platform/vcl/extctrls.h"
#include "platform/vcl/spin.h"
#include "platform/vcl/stdctrls.h"

namespace common {

std::string ControlText(const vcl::TComponent* component) {
    if (!component) return {};
    // Tested ahead of the plain edits, so that a number edit gives its formatted DisplayText
    // instead of its raw Text.
    if (auto* e = dynamic_cast<const vcl::TCustomNumEdit*>(component)) return e->DisplayText();
    if (auto* d = dynamic_cast<const vcl::TDateTimePicker*>(component))
        return base::DateToStr(d->Date());
    if (dynamic_cast<const vcl::TLabel*>(component) ||
        dynamic_cast<const vcl::TPanel*>(component) ||
        dynamic_cast<const vcl::TButton*>(component) ||
        dynamic_cast<const vcl::TCheckBox*>(component) ||
        dynamic_cast<const vcl::TCustomEdit*>(component) ||
        dynamic_cast<const vcl::TComboBox*>(component) ||
        dynamic_cast<const vcl::TMemo*>(component))
        return static_cast<const vcl::TControl*>(component)->Text();
    return {};
}

TOtherItem::TOtherItem(TFormPrint* engine) : engine_(engine) {
    Font.SetName("宋体");
    Font.SetSize(9);
}

TOtherItem::~TOtherItem() {
    if (component_ && engine_) component_->RemoveFreeNotification(engine_);
}

// The old binding is released before the new one is stored. A null component only unbinds: Text
// keeps its last value. An item without an engine registers nothing but still takes the control's
// text.
void TOtherItem::SetComponent(vcl::TComponent* component) {
    if (component_ && engine_) component_->RemoveFreeNotification(engine_);
    component_ = component;
    if (!component) return;
    if (engine_) component->FreeNotification(engine_);
    if (!engine_ || engine_->AutoPosition) Text = ControlText(component);
}

void TOtherItem::Assign(const TOtherItem& other) {
    // Must come first: binding may overwrite Text with the control's current text, and the next
    // line puts the copied text back.
    SetComponent(other.component_);
    Text = other.Text;
    Left = other.Left;
    Top = other.Top;
    Font.Assign(other.Font);
    Print = other.Print;
    DataType = other.DataType;
}

TOtherItem& TOtherItems::Add() {
    items_.push_back(std::make_unique<TOtherItem>(engine_));
    return *items_.back();
}

void TOtherItems::Assign(const TOtherItems& other) {
    // Clear would destroy the source items if a list were assigned to itself.
    if (&other == this) return;
    Clear();
    for (int i = 0; i < other.Count(); ++i) Add().Assign(other.Items(i));
}

}  // namespace common
