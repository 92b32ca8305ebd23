/*
 * Edits the four format fields of one column in two combo boxes and two number boxes. The
 * constructor sets the controls from the column, the key handlers limit what can be typed, and
 * OkClick writes the accepted values back through column_ and closes the dialog. A combo index
 * outside 0 to 2, a blank box or text that is no number leaves its field as it was.
 */
#include "common/print/userreports/formgssz.h"

#include "common/controls/wedit.h"
#include "platform/base/conversions.h"
#include "platform/base/strutils.h"
#include "platform/vcl/place.h"

namespace common {

namespace {

// Backspace, Enter and Escape arrive as key presses too, so the digit filter has to let them
// through.
constexpr char Backspace = 8, Enter = 13, Escape = 27;

bool NumberKey(char key) {
    return (key >= '0' && key <= '9') || key == Backspace || key == Enter || key == Escape;
}

}  // namespace

TFormGsSz::TFormGsSz(vcl::TComponent* owner, TReportColumn& column)
    : vcl::TForm(owner), column_(column) {
    SetName("FormGsSz");
    SetCaption("格式设置");
    SetBorderStyle(vcl::bsDialog);
    SetPosition(vcl::poScreenCenter);
    SetClientWidth(260);
    SetClientHeight(178);

    vcl::PlaceLabel(this, this, 16, 20, "显示类型");
    ComboBoxShowLx = vcl::Place<vcl::TComboBox>(this, this, "ComboBoxShowLx", 90, 16, 150, 22);
    ComboBoxShowLx->SetStyle(vcl::csDropDownList);
    // The position of an item is the stored code: 0 字符串, 1 数值型, 2 货币型. The blank fourth item has
    // index 3, which OkClick does not store.
    for (const char* type : {"字符串", "数值型", "货币型", ""}) ComboBoxShowLx->Items().Add(type);
    vcl::PlaceLabel(this, this, 16, 52, "数据宽度");
    WEditdataWid = vcl::Place<TWEdit>(this, this, "WEditdataWid", 90, 48, 150, 22);
    vcl::PlaceLabel(this, this, 16, 84, "小数位数");
    WEditDataDEc = vcl::Place<TWEdit>(this, this, "WEditDataDEc", 90, 80, 150, 22);
    for (TWEdit* edit : {WEditdataWid, WEditDataDEc}) {
        edit->SetDataType(wdInteger);
        edit->SetButtonWidth(0);
    }
    vcl::PlaceLabel(this, this, 16, 116, "对齐方式");
    ComboBoxAlign = vcl::Place<vcl::TComboBox>(this, this, "ComboBoxAlign", 90, 112, 150, 22);
    ComboBoxAlign->SetStyle(vcl::csDropDownList);
    // Here too the position is the stored code: 0 left, 1 right, 2 centred.
    for (const char* align : {"左对齐", "右对齐", "居中"}) ComboBoxAlign->Items().Add(align);
    ButtonOk = vcl::Place<vcl::TButton>(this, this, "ButtonOk", 56, 144, 72, 26, "确定(&O)");
    ButtonOk->SetDefault(true);
    ButtonCancel =
        vcl::Place<vcl::TButton>(this, this, "ButtonCancel", 140, 144, 72, 26, "取消(&C)");
    ButtonCancel->SetCancel(true);
    ButtonCancel->SetModalResult(vcl::mrCancel);

    ComboBoxShowLx->SetItemIndex(column.DataTypePro);
    ComboBoxAlign->SetItemIndex(column.Alignment);
    WEditdataWid->SetText(std::to_string(column.DataWidth));
    WEditDataDEc->SetText(std::to_string(column.DataDec));

    WEditdataWid->OnKeyPress = [](vcl::TObject*, char& key) {
        if (!NumberKey(key)) key = 0;
    };
    WEditDataDEc->OnKeyPress = [this](vcl::TObject*, char& key) {
        // While 字符串 is chosen the decimals are locked, and even Backspace is dropped.
        if (!NumberKey(key) || ComboBoxShowLx->Text() == "字符串") key = 0;
    };
    ButtonOk->OnClick = [this](vcl::TObject*) { OkClick(); };
    DoCreate();
}

void TFormGsSz::OkClick() {
    const int align = ComboBoxAlign->ItemIndex();
    if (align >= 0 && align <= 2) column_.Alignment = align;
    const int type = ComboBoxShowLx->ItemIndex();
    if (type >= 0 && type <= 2) column_.DataTypePro = type;
    const std::string width(base::Trim(WEditdataWid->Text()));
    // The present width is the fallback, for instance when a text such as 12a was pasted past the
    // key filter.
    if (!width.empty()) column_.DataWidth = base::StrToIntDef(width, column_.DataWidth);
    const std::string decimals(base::Trim(WEditDataDEc->Text()));
    if (!decimals.empty()) column_.DataDec = base::StrToIntDef(decimals, column_.DataDec);
    SetModalResult(vcl::mrOk);
}

}  // namespace common
