#pragma once

// The free texts the grid print engine prints around the grid: a title, texts of the form's
// controls, page numbers, and the footer line of company, preparer, checker and date.

#include <memory>
#include <string>
#include <vector>

#include "platform/vcl/classes.h"
#include "platform/vcl/graphics.h"

namespace common {

enum TPDataType {
    ptNormal,
    ptTitle,
    ptPageNumber,
    ptCompany,
    ptPrintMan,
    ptCheckMan,
    ptDate,
    ptDateTime,
    FT
};

class TFormPrint;

class TOtherItem {
public:
    explicit TOtherItem(TFormPrint* engine);
    ~TOtherItem();

    // A control of the form whose text is printed; with the engine's AutoPosition, binding
    // one also takes its current text into Text.
    vcl::TComponent* Component() const { return component_; }
    void SetComponent(vcl::TComponent* component);

    std::string Text;
    // Screen pixels from the margin box's corner; tenths of a millimetre in a named scheme.
    int Left = 0;
    int Top = 0;
    vcl::TFont Font;
    TPDataType DataType = ptNormal;
    bool Print = true;

    void Assign(const TOtherItem& other);

private:
    TFormPrint* engine_;
    vcl::TComponent* component_ = nullptr;
};

class TOtherItems {
public:
    explicit TOtherItems(TFormPrint* engine) : engine_(engine) {}
    int Count() const { return static_cast<int>(items_.size()); }
    TOtherItem& Items(int index) { return *items_.at(static_cast<std::size_t>(index)); }
    const TOtherItem& Items(int index) const { return *items_.at(static_cast<std::size_t>(index)); }
    TOtherItem& Add();
    void Clear() { items_.clear(); }
    void Assign(const TOtherItems& other);

private:
    TFormPrint* engine_;
    std::vector<std::unique_ptr<TOtherItem>> items_;
};

// The text a control shows: a label's, panel's, button's or check box's caption, an edit's,
// combo box's or spin edit's text, a currency edit's displayed value, a date picker's date;
// empty for any other component.
std::string ControlText(const vcl::TComponent* component);

}  // namespace common
