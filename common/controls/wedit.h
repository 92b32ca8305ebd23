#pragma once

// The typed edit box: an edit with a side button that takes only what its value type allows,
// and shows a currency value with its symbol and thousands separators while it is not edited.

#include "platform/base/currency.h"
#include "platform/vcl/comboedit.h"

namespace common {

enum TWDataType { wdString, wdInteger, wdFloat, wdCurrency };

class TWEdit : public vcl::TCustomComboEdit {
public:
    explicit TWEdit(vcl::TComponent* owner);

    TWDataType DataType() const { return dataType_; }
    void SetDataType(TWDataType type) { dataType_ = type; }
    // Stored for the panels; the box does not use it.
    int DataWidth() const { return dataWidth_; }
    void SetDataWidth(int width) { dataWidth_ = width; }
    // Decimals that may be typed; 0 or less sets no limit.
    int DataDec() const { return dataDec_; }
    void SetDataDec(int decimals) { dataDec_ = decimals; }
    // The text's value without the currency symbol and the thousands separators; 0 for an
    // empty text. Raises base::EConvertError when the rest is no number.
    base::Currency Value() const;

    // The currency symbol, then the value with thousands separators and two decimals.
    static std::string CurrencyText(base::Currency value);

protected:
    void KeyPress(char& key) override;
    void DoEnter() override;
    void DoExit() override;

private:
    bool Accepts(char key) const;

    TWDataType dataType_ = wdString;
    int dataWidth_ = 0;
    int dataDec_ = 0;
};

}  // namespace common
