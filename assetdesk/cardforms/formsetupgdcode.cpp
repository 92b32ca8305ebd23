/*
 * Lets the operator choose how asset codes are made and carries that choice from the session to
 * the controls and back. FormShow turns the stored kind and length into checked buttons and spin
 * values, a click on one of the three kinds brings its area to the front, and Button1Click turns
 * the controls into the two session fields again. Those fields change only in that click, so
 * leaving the dialog another way keeps the old rule.
 */
#include "assetdesk/cardforms/formsetupgdcode.h"

#include "assetdesk/cards/assetcoderule.h"
#include "assetdesk/session/openers.h"
#include "assetdesk/session/session.h"
#include "platform/base/formatting.h"
#include "platform/base/strutils.h"
#include "platform/vcl/extctrls.h"
#include "platform/vcl/place.h"
#include "platform/vcl/spin.h"
#include "platform/vcl/stdctrls.h"

namespace assetdesk {

namespace {

// The rights catalogue's "(固资)帐套参数_定义": the code rule is a setting of the account set.
constexpr int SetParametersRight = 16;

}  // namespace

// The form owns the controls made here with new and frees them with itself, so the raw pointers in
// the class need no delete.
TFormSetupGDcode::TFormSetupGDcode(vcl::TComponent* owner) : vcl::TForm(owner) {
    SetName("FormSetupGDcode");
    SetCaption("固定资产代码输入设置");
    SetBorderStyle(vcl::bsDialog);
    SetPosition(vcl::poScreenCenter);
    SetClientWidth(420);
    SetClientHeight(250);
    auto* kinds = new vcl::TGroupBox(this);
    kinds->SetParent(this);
    kinds->SetCaption(" 固定资产代码输入方式 ");
    kinds->SetBounds(10, 8, 140, 190);
    // The parent decides more than the place: radio buttons exclude each other within one parent,
    // so the three kinds under `kinds` and the two length kinds under GroupBox2 are separate
    // choices.
    auto radio = [this](vcl::TWinControl* parent, const char* name, const char* caption, int left,
                        int top, int width) {
        auto* r = new vcl::TRadioButton(this);
        r->SetName(name);
        r->SetParent(parent);
        r->SetCaption(caption);
        r->SetBounds(left, top, width, 22);
        return r;
    };
    auto label = [this](vcl::TWinControl* parent, const char* caption, int top) {
        auto* l = new vcl::TLabel(this);
        l->SetParent(parent);
        l->SetCaption(caption);
        l->SetBounds(12, top, 230, 18);
        return l;
    };
    RadioButtonDY = radio(kinds, "RadioButtonDY", "自定义录入", 12, 30, 120);
    RadioButtonLB = radio(kinds, "RadioButtonLB", "按类别自动编码", 12, 80, 120);
    RadioButtonBM = radio(kinds, "RadioButtonBM", "按部门自动编码", 12, 130, 120);

    // The two areas share one place; the kind brings one of them to the front.
    Panel1 = new vcl::TPanel(this);
    Panel1->SetName("Panel1");
    Panel1->SetParent(this);
    Panel1->SetCaption("");
    Panel1->SetBounds(160, 8, 250, 190);
    label(Panel1, "固定资产代码最大长度：20", 20);
    LabelFJ = label(Panel1, "", 55);
    LabelFJ->SetName("LabelFJ");
    LabelMJMax = label(Panel1, "", 90);
    LabelMJMax->SetName("LabelMJMax");
    label(Panel1, "固定资产代码末级长度：", 128);
    SpinEditLN = new vcl::TSpinEdit(this);
    SpinEditLN->SetName("SpinEditLN");
    SpinEditLN->SetParent(Panel1);
    SpinEditLN->SetBounds(160, 124, 60, 22);

    GroupBox2 = new vcl::TGroupBox(this);
    GroupBox2->SetName("GroupBox2");
    GroupBox2->SetParent(this);
    GroupBox2->SetBounds(160, 8, 250, 190);
    label(GroupBox2, "代码分级：无", 24);
    label(GroupBox2, "固定资产代码最大长度：20", 54);
    RadioButtonBDC = radio(GroupBox2, "RadioButtonBDC", "固定资产代码不定长", 12, 90, 200);
    RadioButtonDC = radio(GroupBox2, "RadioButtonDC", "固定资产代码定长  长度：", 12, 130, 160);
    SpinEditDC = new vcl::TSpinEdit(this);
    SpinEditDC->SetName("SpinEditDC");
    SpinEditDC->SetParent(GroupBox2);
    SpinEditDC->SetBounds(176, 130, 56, 22);
    SpinEditDC->SetMinValue(1);
    SpinEditDC->SetMaxValue(AssetCodeMaxLength);
    SpinEditDC->SetValue(AssetCodeMaxLength);
    // The operator can only step this value with the arrows, within the range set above.
    SpinEditDC->SetEditorEnabled(false);

    auto button = [this](const char* name, const char* caption, int left) {
        return vcl::NewButton(this, this, name, caption, left, 212, 90, 26);
    };
    Button1 = button("Button1", "确定(&O)", 210);
    Button2 = button("Button2", "返回(&B)", 315);
    Button1->OnClick = [this](vcl::TObject*) { Button1Click(); };
    Button2->OnClick = [this](vcl::TObject*) { SetModalResult(vcl::mrCancel); };

    RadioButtonDY->OnClick = [this](vcl::TObject*) { ShowTypedArea(); };
    RadioButtonLB->OnClick = [this](vcl::TObject*) { ShowSerialArea(true, true); };
    RadioButtonBM->OnClick = [this](vcl::TObject*) { ShowSerialArea(false, true); };
    auto lengthKind = [this](vcl::TObject*) { SpinEditDC->SetEnabled(RadioButtonDC->Checked()); };
    RadioButtonBDC->OnClick = lengthKind;
    RadioButtonDC->OnClick = lengthKind;
    OnShow = [this](vcl::TObject*) { FormShow(); };
}

void TFormSetupGDcode::ShowSerialArea(bool category, bool proposeLongest) {
    const TAssetSession& s = Session();
    const std::string& rule = category ? s.FszCategoryCodeRule : s.GszDeptCodeRule;
    (category ? RadioButtonLB : RadioButtonBM)->SetChecked(true);
    LabelFJ->SetCaption((category ? "类别代码分级：" : "部门代码分级：") + rule);
    // The upper bound follows the rule of the kind picked, so a switch between category and
    // department has to set it again before a value goes in.
    const int longest = MaxSerialLength(rule);
    LabelMJMax->SetCaption("固定资产代码末级最大长度：" + base::IntToStr(longest));
    SpinEditLN->SetEnabled(true);
    SpinEditLN->SetMinValue(1);
    SpinEditLN->SetMaxValue(longest);
    // A click on a kind proposes the longest serial; opening the dialog passes false and shows the
    // stored length instead.
    if (proposeLongest)
        SpinEditLN->SetValue(longest);
    else
        SpinEditLN->SetText(s.GszAssetCodeLength);
    Panel1->BringToFront();
}

// RadioButtonBDC, RadioButtonDC and SpinEditDC are not touched here, so FormShow can set them
// first and a later click on this kind keeps what was chosen there.
void TFormSetupGDcode::ShowTypedArea() {
    RadioButtonDY->SetChecked(true);
    LabelFJ->SetCaption("代码分级：无");
    LabelMJMax->SetCaption("固定资产代码末级最大长度：20");
    SpinEditLN->SetText("");
    SpinEditLN->SetEnabled(false);
    GroupBox2->BringToFront();
}

void TFormSetupGDcode::FormShow() {
    const TAssetSession& s = Session();
    if (s.GszAssetCodeKind == "LB" || s.GszAssetCodeKind == "BM") {
        ShowSerialArea(s.GszAssetCodeKind == "LB", false);
        return;
    }
    // Any kind but "LB" and "BM" counts as typed, and for it an empty length means free. With "12"
    // stored, RadioButtonDC is checked and SpinEditDC shows 12.
    const bool fixed = !s.GszAssetCodeLength.empty();
    (fixed ? RadioButtonDC : RadioButtonBDC)->SetChecked(true);
    SpinEditDC->SetEnabled(fixed);
    if (fixed) SpinEditDC->SetText(s.GszAssetCodeLength);
    ShowTypedArea();
}

void TFormSetupGDcode::Button1Click() {
    TAssetSession& s = Session();
    std::string length;
    if (RadioButtonDY->Checked()) {
        s.GszAssetCodeKind = "ZD";
        // A free length is stored as empty text, which FormShow reads back as RadioButtonBDC.
        if (!RadioButtonBDC->Checked()) length = SpinEditDC->Text();
    } else {
        s.GszAssetCodeKind = RadioButtonLB->Checked() ? "LB" : "BM";
        length = SpinEditLN->Text();
    }
    // Trimming comes before the cut to two characters: " 12 " gives "12", while cutting first
    // would give " 1".
    s.GszAssetCodeLength = std::string(base::Trim(length)).substr(0, 2);
    SetModalResult(vcl::mrOk);
}

void ShowAssetCodeSetup() {
    // The modal result is not looked at, because Button1Click has already stored the rule when the
    // dialog closes with OK.
    if (!HasAnyRight({SetParametersRight}, "对不起，您没有定义帐套参数的权限。")) return;
    TFormSetupGDcode form(nullptr);
    form.ShowModal();
}

}  // namespace assetdesk
