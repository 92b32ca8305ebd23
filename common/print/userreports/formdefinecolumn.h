#pragma once

// The column dialog of the user reports ("表达式生成器"): a data column's expression, its
// caption, whether it is shown, sorted and totalled, and its format.

#include "common/print/userreports/formexpressionbuilder.h"
#include "common/print/userreports/userreportsql.h"

namespace vcl {
class TCheckBox;
class TEdit;
}  // namespace vcl

namespace common {

class TWEdit;

class TFormDefineColumn : public TFormExpressionBuilder {
public:
    // Edits `column`: its expression, flags, caption and format change only on 确定(&O).
    TFormDefineColumn(vcl::TComponent* owner, TUserReportConnection& connection,
                      const std::string& system, int helpTopic, TReportColumn& column);

    vcl::TEdit* Editmc = nullptr;
    vcl::TCheckBox* CheckBoxHz = nullptr;
    vcl::TCheckBox* CheckBoxSort = nullptr;
    vcl::TCheckBox* CheckBoxDisplay = nullptr;
    TWEdit* WEditFormat = nullptr;

    // The format the dialog holds (TFormGsSz edits it).
    TReportColumn& Format() { return format_; }
    void FormatButtonClick();

protected:
    void OkClick() override;
    void ColumnPicked(const TDictionaryColumn& column) override;

private:
    TReportColumn& column_;
    TReportColumn format_;
};

}  // namespace common
