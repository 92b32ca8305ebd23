/*
 * Holds the settings of the printed columns and copies them by value, so that a copied list shares
 * no items with its source.
 */
#include "common/print/engine/columnitems.h"

namespace common {

TColumnItem::TColumnItem() {
    Font.SetName("宋体");
    Font.SetSize(9);
    CaptionFont.SetName("宋体");
    CaptionFont.SetSize(9);
}

void TColumnItem::Assign(const TColumnItem& other) {
    Font.Assign(other.Font);
    Alignment = other.Alignment;
    Caption = other.Caption;
    CaptionFont.Assign(other.CaptionFont);
    Width = other.Width;
    WordWrap = other.WordWrap;
    Print = other.Print;
    FootValueType = other.FootValueType;
    FootText = other.FootText;
    DataType = other.DataType;
    DataDec = other.DataDec;
    Key = other.Key;
    GridColumn = other.GridColumn;
}

TColumnItem& TColumnItems::Add() {
    // Each item is allocated on its own, so the returned reference stays valid when later
    // additions make the vector grow.
    items_.push_back(std::make_unique<TColumnItem>());
    return *items_.back();
}

void TColumnItems::Assign(const TColumnItems& other) {
    // Without this check, Clear would empty the source before it is copied.
    if (&other == this) return;
    Clear();
    for (int i = 0; i < other.Count(); ++i) Add().Assign(other.Items(i));
}

}  // namespace common
