/*
 * Lets the user choose a pay run, a pay item and the banknotes and coins to split wages into, then
 * opens the cash lists. The choice is kept in one program-wide TDenominationChoice, so it outlasts
 * the dialog and is shown again while the cash lists window is open. The boxes work with item
 * names and the stored choice with field names; two look-ups in GZ_Ysgzx translate between them.
 * CheckChoice has to pass before OK stores anything.
 */
#include "paydesk/reportforms/formfqqd.h"

#include <memory>

#include "paydesk/reportforms/formzggzmeb.h"
#include "paydesk/session/datamoduleclient.h"
#include "paydesk/session/openers.h"
#include "paydesk/session/payroutines.h"
#include "paydesk/session/paysession.h"
#include "platform/base/conversions.h"
#include "platform/base/exceptions.h"
#include "platform/base/strutils.h"
#include "platform/vcl/application.h"
#include "platform/vcl/place.h"

namespace paydesk {

namespace {

constexpr int ComputeRight = 21;  // (工资)职工工资面额表_计算
constexpr int HelpContextId = 10067;
constexpr const char* OpenFailure = "打开数据表出错，请重试。";
constexpr const char* NetPay = "实发合计";

using base::QuotedStr;

// The check boxes' captions, in the order of the flags.
constexpr std::array<const char*, reports::DenominationCount> CheckCaptions = {
    "壹佰元", "伍拾元", "拾  元", "伍  元", "贰  元", "壹  元", "伍  角",
    "贰  角", "壹  角", "伍  分", "贰  分", "壹  分", "贰拾元"};

// A bare condition without "where" or a trailing "and", so that callers can join their own. The
// values go into the SQL text and are therefore quoted.
std::string CategoryCondition() {
    const TPaySession& s = Session();
    return "gsdm=" + QuotedStr(s.gvGSDM) + " and lbdm=" + QuotedStr(s.gvLBDM);
}

// The first value of a look-up through the shared look-up data set; empty when none.
std::string LookupFirst(const std::string& sql, const std::string& column) {
    try {
        // The data set is shared, so the value is copied into a string and the set closed before
        // returning. Leaving it open would hold this query's rows for the next user of the set.
        data::TClientDataSet& set =
            TDataModuleClient::Select(TDataModuleClient::Instance().ClientDataSetSelectPUB, sql);
        std::string value = set.Eof() ? std::string() : std::string(base::Trim(set.FieldByName(column).AsString()));
        set.Close();
        return value;
    } catch (const base::Exception&) {
        // A failure is reported and returns the same empty string as a look-up without rows, so
        // callers cannot tell the two apart.
        ShowMessageBox(OpenFailure, pmInformation);
        return {};
    }
}

// The rounding unit's letter in the order the dialog tests them: "Y", "5", "J", "F".
std::string RoundingUnit(const TPaySession& s) {
    // The first flag set wins, and index 1 is tested before index 0: with both set the result is
    // "Y". With none of the four set it is empty.
    if (s.gvKLSZ[1]) return "Y";
    if (s.gvKLSZ[0]) return "5";
    if (s.gvKLSZ[2]) return "J";
    if (s.gvKLSZ[3]) return "F";
    return {};
}

}  // namespace

// The function's static object is created on the first call and lives until the program ends.
// Callers get a reference, so a change made through it is seen by all of them.
TDenominationChoice& DenominationChoice() {
    static TDenominationChoice choice;
    return choice;
}

TFormFQQD::TFormFQQD(vcl::TComponent* owner) : vcl::TForm(owner) {
    SetName("FormFQQD");
    SetCaption("工资面额分钱选择");
    SetBorderStyle(vcl::bsDialog);
    SetPosition(vcl::poScreenCenter);
    SetHelpContext(HelpContextId);
    SetClientWidth(430);
    SetClientHeight(330);
    vcl::Place<vcl::TLabel>(this, this, "LabelYF", 16, 16, 200, 20, "选择本年度工资发放次数：");
    RxSpinEditYF = vcl::Place<vcl::TSpinEdit>(this, this, "RxSpinEditYF", 230, 12, 80, 24);
    RxSpinEditYF->SetMinValue(0);
    // A wide bound for typing; CheckChoice holds the run to the actual count.
    RxSpinEditYF->SetMaxValue(999);
    RxSpinEditYF->OnKeyPress = [this](vcl::TObject*, char& key) {
        // Enter moves on to the next control instead of pressing the default button, and zeroing
        // the key keeps the edit from processing it.
        if (key != '\r') return;
        key = 0;
        SelectNext(RxSpinEditYF, true, true);
    };
    vcl::Place<vcl::TLabel>(this, this, "LabelGZX", 16, 48, 200, 20, "当前进行面额计算的工资项目：");
    ComboBoxGZX = vcl::Place<vcl::TComboBox>(this, this, "ComboBoxGZX", 230, 44, 180, 24);
    // A drop-down list takes no typed text, so the item's name comes from the entries loaded by
    // FillItemCombo.
    ComboBoxGZX->SetStyle(vcl::csDropDownList);
    GroupBoxPME = vcl::Place<vcl::TGroupBox>(this, this, "GroupBoxPME", 16, 80, 398, 190, "票面额选择");
    // Shown in the order of splitting: 100, 50, 20, 10 yuan ... 1 fen, four to a row.
    for (std::size_t k = 0; k < reports::DenominationOrder.size(); ++k) {
        // Two orders meet here: k is the position on screen, index the flag number used by
        // CheckBoxes, the captions and the stored flags. The 20 yuan box is third on screen (k =
        // 2) but has flag 12, the last caption. Position k = 5 falls in column 1 of row 1: left 16
        // + 94 = 110, top 26 + 38 = 64.
        const auto index = static_cast<std::size_t>(reports::DenominationOrder[k]);
        const int left = 16 + static_cast<int>(k % 4) * 94, top = 26 + static_cast<int>(k / 4) * 38;
        CheckBoxes[index] = vcl::Place<vcl::TCheckBox>(this, GroupBoxPME, reports::Denominations[index].check,
                                                       left, top, 84, 22, CheckCaptions[index]);
    }
    // The buttons share one handler, which tells them apart by the sender.
    const auto click = [this](vcl::TBitBtn* button) {
        button->OnClick = [this](vcl::TObject* sender) { BitBtnOKClick(sender); };
    };
    BitBtnOK = vcl::Place<vcl::TBitBtn>(this, this, "BitBtnOK", 112, 288, 92, 28, "确定(&O)");
    BitBtnOK->SetDefault(true);
    BitBtnCancel = vcl::Place<vcl::TBitBtn>(this, this, "BitBtnCancel", 216, 288, 92, 28, "取消(&C)");
    BitBtnCancel->SetCancel(true);
    BitBtnHelp = vcl::Place<vcl::TBitBtn>(this, this, "BitBtnHelp", 320, 288, 92, 28, "帮助(&H)");
    click(BitBtnOK);
    click(BitBtnCancel);
    click(BitBtnHelp);
    OnShow = [this](vcl::TObject*) { FormShow(); };
    DoCreate();
}

// Offers the items of the current gsdm and lbdm whose FieldType is N or I. If the query fails at
// once the list stays empty, nothing is selected, and CheckChoice refuses later.
void TFormFQQD::FillItemCombo() {
    ComboBoxGZX->Items().Clear();
    try {
        data::TClientDataSet& set = TDataModuleClient::Select(
            TDataModuleClient::Instance().ClientDataSetSelectPUB,
            "select name from GZ_Ysgzx where gsdm=" + QuotedStr(Session().gvGSDM) +
                " and (FieldType='N' or FieldType='I') and lbdm=" + QuotedStr(Session().gvLBDM));
        for (set.First(); !set.Eof(); set.Next())
            ComboBoxGZX->Items().Add(std::string(base::Trim(set.FieldByName("name").AsString())));
        set.Close();
    } catch (const base::Exception&) {
        ShowMessageBox(OpenFailure, pmInformation);
    }
    const int netPay = ComboBoxGZX->Items().IndexOf(NetPay);
    // Prefers 实发合计, falls back on the first entry, and uses -1, no selection, for an empty list.
    ComboBoxGZX->SetItemIndex(netPay >= 0 ? netPay : (ComboBoxGZX->Items().Count() > 0 ? 0 : -1));
}

// Translates the shown name into the field name that the choice stores; empty when no row matches
// or the look-up fails.
std::string TFormFQQD::FieldOfItemName(const std::string& name) {
    return LookupFirst("select FieldName from GZ_Ysgzx where " + CategoryCondition() + " and name=" + QuotedStr(name),
                       "FieldName");
}

// The reverse translation, used to find the stored field's entry in the list again.
std::string TFormFQQD::ItemNameOfField(const std::string& field) {
    return LookupFirst("select name from GZ_Ysgzx where " + CategoryCondition() + " and FieldName=" + QuotedStr(field),
                       "name");
}

// Loads the list first, because restoring an item searches it. The defaults then set each box's
// tick and whether it may be changed; a restored choice replaces the ticks but not the enabled
// states.
void TFormFQQD::FormShow() {
    FillItemCombo();
    const TPaySession& s = Session();
    const reports::TDenominationDefaults defaults = reports::DefaultDenominations(s.gvKLBZ, RoundingUnit(s));
    for (std::size_t i = 0; i < CheckBoxes.size(); ++i) {
        CheckBoxes[i]->SetChecked(defaults.ticked[i]);
        CheckBoxes[i]->SetEnabled(defaults.enabled[i]);
    }
    const TDenominationChoice& choice = DenominationChoice();
    if (CashListsWindow()) {
        RxSpinEditYF->SetText(choice.PayRun);
        const int item = ComboBoxGZX->Items().IndexOf(ItemNameOfField(choice.ItemField));
        // If the stored item is no longer listed, the selection made by FillItemCombo stays.
        if (item >= 0) ComboBoxGZX->SetItemIndex(item);
        for (std::size_t i = 0; i < CheckBoxes.size(); ++i) CheckBoxes[i]->SetChecked(choice.Flags[i]);
    } else {
        RxSpinEditYF->SetValue(s.gvJZCS);
    }
}

// Checks the item first, then that the run lies between 1 and gvJZCS. With 5 runs, "5" passes, "6"
// is too large, and "0" and "abc" are refused alike, because StrToIntDef turns text that is not a
// number into 0.
bool TFormFQQD::CheckChoice() {
    if (ComboBoxGZX->ItemIndex() < 0 || ComboBoxGZX->Text().empty()) {
        ShowMessageBox("工资数据项没有选择，请选择。", pmInformation);
        ComboBoxGZX->SetFocus();
        return false;
    }
    const std::string run(base::Trim(RxSpinEditYF->Text()));
    const int runs = Session().gvJZCS;
    const char* refusal = nullptr;
    if (run.empty())
        refusal = "发工资次数没有选择，请选择。";
    else if (base::StrToIntDef(run, 0) <= 0)
        refusal = "发工资次数不能小于零，请重新输入。";
    else if (base::StrToIntDef(run, 0) > runs)
        refusal = "发工资次数不能大于本年度最大发放次数，请重新输入。";
    if (!refusal) return true;
    ShowMessageBox(refusal, pmInformation);
    // A refused run is replaced by the highest one allowed, which gives the user a usable value to
    // start from.
    RxSpinEditYF->SetValue(runs);
    RxSpinEditYF->SetFocus();
    return false;
}

void TFormFQQD::BitBtnOKClick(vcl::TObject* sender) {
    if (!CheckChoice()) return;
    TDenominationChoice& choice = DenominationChoice();
    if (sender == BitBtnOK) {
        // The flags are copied by flag number, the same order in which FormShow puts them back.
        for (std::size_t i = 0; i < CheckBoxes.size(); ++i) choice.Flags[i] = CheckBoxes[i]->Checked();
        choice.PayRun = std::string(base::Trim(RxSpinEditYF->Text()));
        // The field is stored rather than the name, so FormShow has to translate it back to select
        // the entry.
        choice.ItemField = FieldOfItemName(ComboBoxGZX->Text());
        choice.Chosen = true;
        SetModalResult(vcl::mrOk);
    } else if (sender == BitBtnCancel) {
        // Chosen is withdrawn only while the cash lists window is open; otherwise it keeps its
        // value. The rest of the choice is untouched either way.
        if (CashListsWindow()) choice.Chosen = false;
        SetModalResult(vcl::mrCancel);
    } else {
        vcl::Application->HelpContext(HelpContextId);
    }
}

// The right is checked before the dialog is built. The lists open only after OK, with no
// arguments: the choice reaches them through DenominationChoice, not through the dialog, which is
// freed on return.
void OpenDenominationSelection() {
    if (!HasAnyRight({ComputeRight}, "对不起,您没有计算工资面额的权限!")) return;
    std::unique_ptr<TFormFQQD, vcl::FreeDeleter> dialog(new TFormFQQD(vcl::Application));
    if (dialog->ShowModal() == vcl::mrOk) OpenCashDenominationLists();
}

}  // namespace paydesk
