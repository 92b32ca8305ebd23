#pragma once

// The printed columns of the grid print engine.

#include <memory>
#include <string>
#include <vector>

#include "common/print/engine/printgridsource.h"
#include "platform/vcl/graphics.h"

namespace common {

enum TFootValueType { vtNon, vtSum, vtCount, vtFieldValue, vtStaticText };

class TColumnItem {
public:
    TColumnItem();

    TPAlignment Alignment = paLeft;
    vcl::TFont Font;
    // Text width in screen pixels; tenths of a millimetre inside a named scheme file.
    int Width = 0;
    bool WordWrap = false;
    // "." (group and sub-caption) or ";" (two stacked lines) make two header levels.
    std::string Caption;
    vcl::TFont CaptionFont;
    bool Print = true;
    TFootValueType FootValueType = vtNon;
    std::string FootText;
    TFPDataType DataType = fpString;
    // Below 0 gives two decimals.
    int DataDec = 0;
    // The grid column's name or index, and the grid column read; copied, never stored.
    std::string Key;
    int GridColumn = -1;

    void Assign(const TColumnItem& other);
};

class TColumnItems {
public:
    int Count() const { return static_cast<int>(items_.size()); }
    TColumnItem& Items(int index) { return *items_.at(static_cast<std::size_t>(index)); }
    const TColumnItem& Items(int index) const {
        return *items_.at(static_cast<std::size_t>(index));
    }
    TColumnItem& Add();
    void Clear() { items_.clear(); }
    void Assign(const TColumnItems& other);

private:
    std::vector<std::unique_ptr<TColumnItem>> items_;
};

}  // namespace common
