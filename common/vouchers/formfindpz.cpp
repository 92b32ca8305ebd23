/*
 * Finds a voucher in a list that is already loaded, without querying for more. The dialog turns
 * its spin fields into a period and a number, and LocateVoucher walks the rows for that key. The
 * list's own cursor carries the result: it stays on the match, or goes back to its old row. A
 * failed search can be repeated within the same dialog.
 */
#include "common/vouchers/formfindpz.h"

#include "common/messagebox.h"
#include "common/session/datamodulepubvexo.h"
#include "common/session/gllookup.h"
#include "common/session/glparams.h"
#include "common/vouchers/vouchernumbers.h"
#include "common/vouchers/voucherprofile.h"
#include "common/vouchers/vouchertext.h"
#include "platform/base/conversions.h"
#include "platform/base/gbk.h"
#include "platform/vcl/place.h"

namespace common {

namespace {

constexpr int FindPZ51 = 113;  // FindPZ_51_XW

}  // namespace

bool LocateVoucher(data::TClientDataSet& list, const std::string& company,
                   const std::string& period, const std::string& source,
                   const std::string& number) {
    // An inactive or empty list has no row to return to, so it is left alone.
    if (!list.Active() || list.IsEmpty()) return false;
    // The walk moves the caller's cursor, so its row is kept for the case of no match.
    const int before = list.RecNo();
    for (list.First(); !list.Eof(); list.Next())
        if (base::SameText(Trimmed(FieldText(list, "gsdm")), Trimmed(company)) &&
            base::SameText(Trimmed(FieldText(list, "kjqj")), Trimmed(period)) &&
            base::SameText(Trimmed(FieldText(list, "pzly")), Trimmed(source)) &&
            base::SameText(Trimmed(FieldText(list, "pzh")), Trimmed(number)))
            return true;
    list.SetRecNo(before);
    return false;
}

TFormFindPZ::TFormFindPZ(vcl::TComponent* owner, data::TClientDataSet& list, std::string company)
    : vcl::TForm(owner), list_(list), company_(std::move(company)) {
    SetName("FormFindPZ");
    SetCaption("凭证查找");
    SetBorderStyle(vcl::bsDialog);
    SetPosition(vcl::poScreenCenter);
    SetClientWidth(300);
    SetClientHeight(170);
    vcl::PlaceLabel(this, this, 12, 16, "会计期间");
    SpinEditKJND = vcl::Place<vcl::TSpinEdit>(this, this, "SpinEditKJND", 80, 12, 64, 22);
    SpinEditKJND->SetMinValue(1900);
    SpinEditKJND->SetMaxValue(2050);
    SpinEditKJYD = vcl::Place<vcl::TSpinEdit>(this, this, "SpinEditKJYD", 150, 12, 48, 22);
    SpinEditKJYD->SetMinValue(1);
    // Month 13 is accepted besides the twelve calendar months.
    SpinEditKJYD->SetMaxValue(13);
    vcl::PlaceLabel(this, this, 12, 48, "凭证类型");
    Label_PZLX = vcl::PlaceFixedLabel(this, this, "Label_PZLX", 80, 48, 80, 18, CurrentVoucherType());
    vcl::PlaceLabel(this, this, 12, 80, "凭证序号");
    SpinEditPZXH = vcl::Place<vcl::TSpinEdit>(this, this, "SpinEditPZXH", 80, 76, 90, 22);
    SpinEditPZXH->SetMinValue(1);
    SpinEditPZXH->SetMaxValue(999999);
    vcl::PlaceLabel(this, this, 12, 106, "注意：只能在已设定的查询范围内查找。");
    BitBtnOK = vcl::Place<vcl::TBitBtn>(this, this, "BitBtnOK", 116, 134, 84, 28, "确定(&O)");
    BitBtnOK->SetDefault(true);
    BitBtnCancel = vcl::Place<vcl::TBitBtn>(this, this, "BitBtnCancel", 208, 134, 84, 28, "取消(&C)");
    BitBtnOK->OnClick = [this](vcl::TObject* s) { BitBtnOKClick(s); };
    // Both buttons share one handler, which tells them apart by the sender.
    BitBtnCancel->OnClick = [this](vcl::TObject* s) { BitBtnOKClick(s); };
    OnShow = [this](vcl::TObject*) {
        if (SpinEditPZXH->CanFocus()) SpinEditPZXH->SetFocus();
    };
}

// Call before showing the dialog. "200103" gives year 2001 and month 3; "2001" gives the year
// alone and hides the month field.
void TFormFindPZ::Preset(const std::string& period, const std::string& number) {
    int sequence = 0;
    base::TryStrToInt(VoucherSequencePart(number), sequence);
    // A number without a usable sequence leaves the field as it was.
    if (sequence > 0) SpinEditPZXH->SetValue(sequence);
    std::string p = Trimmed(period);
    // Anything shorter than a year counts as no period given.
    if (p.size() < 4) p = GLParams().CurrentPeriod;
    int year = 0, month = 0;
    if (p.size() == 4 || p.size() == 6) base::TryStrToInt(p.substr(0, 4), year);
    if (p.size() == 6) base::TryStrToInt(p.substr(4, 2), month);
    // Text of another length, or one that doesn't parse, leaves year 0 and falls back to the
    // field's minimum.
    SpinEditKJND->SetValue(year > 0 ? year : SpinEditKJND->MinValue());
    if (month > 0) SpinEditKJYD->SetValue(month);
    // SoughtPeriod reads this visibility to choose between a yearly and a monthly key.
    SpinEditKJYD->SetVisible(month > 0);
}

std::string TFormFindPZ::SoughtPeriod() const {
    std::string period = std::to_string(SpinEditKJND->Value());
    if (SpinEditKJYD->Visible()) {
        // Pads the month to two digits: 3 gives "03", and 12 gives "012", cut to "12". With year
        // 2001 and month 3 the key is "200103".
        const std::string n = "0" + std::to_string(SpinEditKJYD->Value());
        period += n.substr(n.size() - 2);
    }
    return period;
}

// The type comes from the current setting, not from the number passed to Preset.
std::string TFormFindPZ::SoughtNumber() const {
    return VoucherNumberText(CurrentVoucherType(), SpinEditPZXH->Value());
}

// Setting a modal result is what ends the dialog; a path that returns without one keeps it open.
void TFormFindPZ::BitBtnOKClick(vcl::TObject* sender) {
    if (sender == BitBtnCancel) {
        found_ = false;
        SetModalResult(vcl::mrCancel);
        return;
    }
    if (LocateVoucher(list_, company_, SoughtPeriod(), VoucherProfile().Source,
                      SoughtNumber())) {
        found_ = true;
        SetModalResult(vcl::mrOk);
        return;
    }
    if (SysMessageBox("未找到指定凭证，继续查找吗？", FindPZ51, SysButtons({smOK, smCancel})) ==
        vcl::mrOk) {
        if (SpinEditPZXH->CanFocus()) SpinEditPZXH->SetFocus();
        // No modal result is set, so the user can change the fields and search again.
        return;
    }
    found_ = false;
    SetModalResult(vcl::mrCancel);
}

bool ShowFindVoucherDialog(data::TClientDataSet& list, const std::string& company,
                           std::string& period, std::string& number, std::string& source) {
    TFormFindPZ dialog(nullptr, list, company);
    dialog.Preset(period, number);
    dialog.ShowModal();
    // A cancelled dialog returns before the three output arguments are touched.
    if (!dialog.Found()) return false;
    period = dialog.SoughtPeriod();
    number = dialog.SoughtNumber();
    source = VoucherProfile().Source;
    return true;
}

}  // namespace common
