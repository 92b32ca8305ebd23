/*
 * Lets the user edit one report column on top of the inherited expression builder and hands the
 * result back through a reference to the caller's column. The constructor fills the controls from
 * that column and keeps a copy of it, format_, for the format dialog to work on. OkClick has the
 * expression checked by CheckedText and then copies the controls and format_ into column_, so a
 * cancelled dialog leaves the caller's column untouched.
 */
#include "common/print/userreports/formdefinecolumn.h"

#include "common/controls/wedit.h"
#include "common/print/userreports/formgssz.h"
#include "platform/base/strutils.h"
#include "platform/vcl/place.h"

namespace common {

TFormDefineColumn::TFormDefineColumn(vcl::TComponent* owner, TUserReportConnection& connection,
                                     const std::string& system, int helpTopic,
                                     TReportColumn& column)
    : TFormExpressionBuilder(owner, connection, edColumn, system, helpTopic, 150),
      column_(column),
      format_(column) {
    SetName("FormDefineColumn");
    SetCaption("表达式生成器");
    // The base constructor has already placed the memo and the operator buttons and left the first
    // free row in freeTop_.
    const int top = freeTop_;
    vcl::PlaceLabel(this, this, 370, top + 4, "名称(AS)");
    Editmc = vcl::Place<vcl::TEdit>(this, this, "Editmc", 440, top, 250, 22);
    CheckBoxHz = vcl::Place<vcl::TCheckBox>(this, this, "CheckBoxHz", 370, top + 32, 110, 20,
                                            "定义为汇总列");
    CheckBoxSort = vcl::Place<vcl::TCheckBox>(this, this, "CheckBoxSort", 490, top + 32, 110, 20,
                                              "定义为排序列");
    CheckBoxDisplay =
        vcl::Place<vcl::TCheckBox>(this, this, "CheckBoxDisplay", 610, top + 32, 80, 20, " 显示");
    vcl::PlaceLabel(this, this, 370, top + 66, "格式");
    WEditFormat = vcl::Place<TWEdit>(this, this, "WEditFormat", 440, top + 62, 250, 22);
    WEditFormat->SetText("+Format");
    WEditFormat->SetReadOnly(true);
    WEditFormat->OnKeyPress = [](vcl::TObject*, char& key) { key = 0; };
    WEditFormat->OnButtonClick = [this](vcl::TObject*) { FormatButtonClick(); };

    CheckBoxDisplay->SetChecked(!column.Hidden);
    CheckBoxSort->SetChecked(column.Sort);
    CheckBoxHz->SetChecked(column.Collect);
    if (!column.Caption.empty()) Editmc->SetText(column.Caption);
    Memo->SetText(std::string(base::Trim(column.Expression)));
    for (vcl::TCheckBox* box : {CheckBoxHz, CheckBoxSort, CheckBoxDisplay})
        box->OnClick = [this](vcl::TObject*) {
            if (Memo->CanFocus()) Memo->SetFocus();
        };
    DoCreate();
}

void TFormDefineColumn::FormatButtonClick() {
    // The nested dialog writes into format_, not column_, so a format confirmed there is still
    // dropped when this dialog is cancelled.
    TFormGsSz dialog(this, format_);
    dialog.ShowModal();
}

void TFormDefineColumn::ColumnPicked(const TDictionaryColumn& column) {
    // The caption of the picked column replaces whatever name was in the box.
    Editmc->SetText(column.Caption);
}

void TFormDefineColumn::OkClick() {
    const std::string text(base::Trim(Memo->Text()));
    if (text.empty()) {
        // An empty expression is accepted without a syntax check and resets the three flags;
        // caption and format stay as they were.
        column_.Expression.clear();
        column_.Sort = column_.Collect = column_.Hidden = false;
        SetModalResult(vcl::mrOk);
        return;
    }
    // CheckedText has shown its message by then; leaving without a modal result keeps the dialog
    // open for correction.
    if (CheckedText().empty()) return;
    column_.Expression = text;
    column_.Hidden = !CheckBoxDisplay->Checked();
    column_.Sort = CheckBoxSort->Checked();
    column_.Collect = CheckBoxHz->Checked();
    const std::string caption(base::Trim(Editmc->Text()));
    // A blank name keeps the former caption.
    if (!caption.empty()) column_.Caption = caption;
    column_.DataTypePro = format_.DataTypePro;
    column_.DataWidth = format_.DataWidth;
    column_.DataDec = format_.DataDec;
    column_.Alignment = format_.Alignment;
    // With this flag set, TFormZdyzb::Columns keeps the format fields instead of zeroing them.
    column_.HasFormat = true;
    SetModalResult(vcl::mrOk);
}

}  // namespace common
