/*
 * Turns stored card-style rows into panels on a form, and translates font effects and panel looks
 * between their stored codes and the control's types. The builder reads the layout rows of one
 * style and creates a panel for each, using the decoding helpers on the way. The encoding
 * functions go the other way, so a change to a code must be made on both sides.
 */
#include "assetdesk/cardstyles/cardlayout.h"

#include "assetdesk/session/dmclientpub.h"
#include "assetdesk/session/session.h"
#include "common/session/datamodulepubvexo.h"
#include "platform/base/strutils.h"

namespace assetdesk {

// The digits are read separately: 23 gives underline from the tens, and italic with bold from the
// units. Digits above 3 add nothing.
vcl::TFontStyles FontStyleOfEffect(int effect) {
    vcl::TFontStyles style;
    const int tens = effect / 10 % 10;
    const int units = effect % 10;
    if (tens == 1 || tens == 3) style.Include(vcl::fsStrikeOut);
    if (tens == 2 || tens == 3) style.Include(vcl::fsUnderline);
    if (units == 1 || units == 3) style.Include(vcl::fsItalic);
    if (units == 2 || units == 3) style.Include(vcl::fsBold);
    return style;
}

int EffectOfFontStyle(vcl::TFontStyles style) {
    int effect = 0;
    if (style.Contains(vcl::fsItalic)) effect += 1;
    if (style.Contains(vcl::fsBold)) effect += 2;
    if (style.Contains(vcl::fsStrikeOut)) effect += 10;
    if (style.Contains(vcl::fsUnderline)) effect += 20;
    return effect;
}

char StyleCharOf(common::TFXStyle style) {
    switch (style) {
        case common::ftThinLine:
            return '1';
        case common::ftThickLine:
            return '2';
        case common::ftDotLine:
            return '3';
        case common::ftDatePicker:
            return '4';
        default:
            return '0';
    }
}

namespace {

// The element number is tested first, so a row numbered 0 becomes ftNormal whatever its style
// character. StyleCharOf stores both ftNormal and ftKP as '0'; the number is what tells them apart
// again.
common::TFXStyle PanelStyleOf(const std::string& style, int xmdm) {
    if (xmdm == 0) return common::ftNormal;
    if (style == "1") return common::ftThinLine;
    if (style == "2") return common::ftThickLine;
    if (style == "3") return common::ftDotLine;
    if (style == "4") return common::ftDatePicker;
    return common::ftKP;
}

bool HasPicker(const std::string& caption) {
    for (const char* name : {"折旧方法", "类别代码", "使用状况", "减少方式", "增加方式", "部门名称",
                             "项目", "资产图片", "使用部门"})
        if (caption == name) return true;
    return false;
}

}  // namespace

std::vector<common::TFXPanel*> BuildCardPanelsFromStyle(int style, vcl::TComponent* owner,
                                                        vcl::TWinControl* box, bool readOnly,
                                                        bool movable, bool labels) {
    // The vector holds plain pointers to panels that belong to the owner, so callers must not
    // delete them through it or use them after the owner is gone.
    std::vector<common::TFXPanel*> panels;
    if (!owner || !box) return panels;
    data::TClientDataSet& rows = TDMClientPUB::Instance().Query(
        std::string("select * from ") + (labels ? "FA_YSOUT" : "FA_YS") + " where ysdm=" +
        std::to_string(style) + " and gsdm=" + base::QuotedStr(Session().GszCompanyCode));
    for (rows.First(); !rows.Eof(); rows.Next()) {
        const int xmdm = rows.FieldByName("xmdm").AsInteger();
        auto* panel = new common::TFXPanel(owner);
        panel->SetParent(box);
        panel->SetReadOnly(readOnly);
        panel->SetMoveable(movable);
        panel->SetStyle(PanelStyleOf(common::FieldText(rows, "style"), xmdm));
        panel->SetBounds(rows.FieldByName("xleft").AsInteger(),
                         rows.FieldByName("xtop").AsInteger(),
                         rows.FieldByName("xwidth").AsInteger(), panel->Height());
        panel->SetCaption(common::FieldText(rows, "xmmc"));
        panel->Font().SetName(common::FieldText(rows, "xFontName"));
        // A size of 0 or less leaves the panel's own font size in place.
        if (const int size = rows.FieldByName("xFontSize").AsInteger(); size > 0)
            panel->Font().SetSize(size);
        panel->Font().SetColor(rows.FieldByName("xFontColor").AsInteger());
        panel->Font().SetStyle(FontStyleOfEffect(rows.FieldByName("xFontEffect").AsInteger()));
        panel->SetTag(xmdm);
        // HasPicker compares the whole caption, so the caption must be set before this point.
        // Read-only and movable panels get neither the picker button nor the inner control.
        if (!readOnly && !movable) {
            if (HasPicker(panel->Caption())) panel->SetLoadButton(true);
            panel->CreateInner();
        }
        panels.push_back(panel);
    }
    rows.Close();
    return panels;
}

}  // namespace assetdesk
