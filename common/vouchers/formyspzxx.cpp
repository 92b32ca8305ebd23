/*
 * Edits the extra data of one voucher line: auxiliary codes, source document, quantity and price.
 * The constructor reads the kind letters at the front of the line's Fzhs cell, shows the groups
 * they call for, fills the controls from the grid and keeps a copy of their texts in start_. Codes
 * are checked by CheckField, on leaving a box, after Pick and again at OK. Nothing reaches the
 * grid before OkClick, which writes the cells only if both codes pass and Changed finds a
 * difference, then marks the voucher changed.
 */
#include "common/vouchers/formyspzxx.h"

#include "common/glpickerdates.h"
#include "common/messagebox.h"
#include "common/pickers/formlistselectdm.h"
#include "common/pickers/formtreeselectdm.h"
#include "common/pickers/formtreeselectrydw.h"
#include "common/pickers/pickerscope.h"
#include "common/session/glcodes.h"
#include "common/session/gllookup.h"
#include "common/session/glparams.h"
#include "common/session/glperiods.h"
#include "common/vouchers/formpz.h"
#include "common/vouchers/vouchertext.h"
#include "platform/base/conversions.h"
#include "platform/base/datetime.h"
#include "platform/base/exceptions.h"
#include "platform/vcl/place.h"

namespace common {

namespace {

// A filter for the current company's records whose syzt sorts below '2' as text. The lookups and
// the pickers share it, so what can be picked and what passes the check follow one rule.
std::string InUse() {
    return "syzt<'2' and gsdm=" + base::QuotedStr(GLParams().CompanyCode);
}

// Blank text and text that is no number both count as 0, so a mistyped figure is stored as 0
// rather than stopping OkClick.
double Number(const std::string& text) {
    try {
        return Trimmed(text).empty() ? 0 : base::StrToFloat(Trimmed(text));
    } catch (const base::Exception&) {
        return 0;
    }
}

}  // namespace

TFormYSPZXX::TFormYSPZXX(vcl::TComponent* owner, TFormPZ& editor, int row)
    : vcl::TForm(owner), editor_(editor), row_(row) {
    SetName("FormYSPZXX");
    SetCaption("原始凭证信息");
    SetBorderStyle(vcl::bsDialog);
    SetPosition(vcl::poScreenCenter);
    SetClientWidth(360);
    std::string cell;
    editor_.THStringGridPz->GetCellByName(row_, "Fzhs", cell);
    // Only the part before the first ';' holds kind letters; with no ';' find gives npos and
    // substr takes the whole cell.
    kinds_ = cell.substr(0, cell.find(';'));
    auto has = [&](char k) { return kinds_.find(k) != std::string::npos; };

    int top = 8;
    GroupBoxFZHS = vcl::Place<vcl::TGroupBox>(this, this, "GroupBoxFZHS", 8, top, 344, 76,
                                              " 辅助核算(&Z) ");
    LabelFX1 = vcl::PlaceFixedLabel(this, GroupBoxFZHS, "LabelFX1", 8, 20, 60, 18, "辅项一");
    SMaskEditFX1 = vcl::Place<vcl::TEdit>(this, GroupBoxFZHS, "SMaskEditFX1", 70, 16, 90, 22);
    SpeedButtonFX1 = vcl::Place<vcl::TSpeedButton>(this, GroupBoxFZHS, "SpeedButtonFX1", 162, 16,
                                                   22, 22, "…");
    LabelFXName1 = vcl::PlaceFixedLabel(this, GroupBoxFZHS, "LabelFXName1", 190, 20, 150, 18, "");
    LabelFX2 = vcl::PlaceFixedLabel(this, GroupBoxFZHS, "LabelFX2", 8, 48, 60, 18, "辅项二");
    SMaskEditFX2 = vcl::Place<vcl::TEdit>(this, GroupBoxFZHS, "SMaskEditFX2", 70, 44, 90, 22);
    SpeedButtonFX2 = vcl::Place<vcl::TSpeedButton>(this, GroupBoxFZHS, "SpeedButtonFX2", 162, 44,
                                                   22, 22, "…");
    LabelFXName2 = vcl::PlaceFixedLabel(this, GroupBoxFZHS, "LabelFXName2", 190, 48, 150, 18, "");
    // Department first, a project beside it; an employee beside a department (both are kept:
    // the line stores the department and the employee in columns of their own), else first; a
    // business unit in the second place when another kind holds the first.
    const bool dept = has('0'), project = has('1'), employee = has('2'), unit = has('3');
    if (dept) fields_[0] = {'0', "BM"};
    if (project) fields_[dept ? 1 : 0] = {'1', "Xm"};
    if (employee) {
        if (dept && !project)
            fields_[1] = {'2', "Wl"};
        else
            fields_[0] = {'2', "Wl"};
    }
    // With kinds "03" the department stays first and the unit comes second; with "3" alone the
    // unit is first. Employee and unit share the Wl cell.
    if (unit) fields_[(dept || project || employee) ? 1 : 0] = {'3', "Wl"};
    const char* captions[] = {"部门", "项目", "职员", "往来单位"};
    vcl::TLabel* labels[] = {LabelFX1, LabelFX2};
    for (int i = 0; i < 2; ++i)
        if (fields_[i].Kind) labels[i]->SetCaption(captions[fields_[i].Kind - '0']);
    const bool aux = dept || project || employee || unit;
    const bool second = fields_[1].Kind != 0;
    LabelFX2->SetVisible(second);
    SMaskEditFX2->SetVisible(second);
    SpeedButtonFX2->SetVisible(second);
    LabelFXName2->SetVisible(second);
    GroupBoxFZHS->SetVisible(aux);
    // top moves on only past a group that is shown, so the rest closes up: with all three shown it
    // reaches 8 + 84 + 85 + 61 = 238, with none it stays 8.
    if (aux) top += 84;

    GroupBoxYSDJ = vcl::Place<vcl::TGroupBox>(this, this, "GroupBoxYSDJ", 8, top, 344, 76,
                                              " 原始单据(&H) ");
    vcl::PlaceLabel(this, GroupBoxYSDJ, 8, 20, "原始单据号");
    EditYSDJH = vcl::Place<vcl::TEdit>(this, GroupBoxYSDJ, "EditYSDJH", 80, 16, 110, 22);
    LabelRQ = vcl::PlaceFixedLabel(this, GroupBoxYSDJ, "LabelRQ", 196, 20, 80, 18,
                                   unit || employee ? "收付款到期日" : "日期");
    DateTimePickerRQ =
        vcl::Place<vcl::TDateTimePicker>(this, GroupBoxYSDJ, "DateTimePickerRQ", 240, 44, 96, 22);
    vcl::PlaceLabel(this, GroupBoxYSDJ, 8, 48, "业务员");
    EditYWYXM = vcl::Place<vcl::TEdit>(this, GroupBoxYSDJ, "EditYWYXM", 80, 44, 110, 22);
    EditYWYXM->SetEnabled(unit);
    const bool document = unit || employee || has('Y');
    GroupBoxYSDJ->SetVisible(document);
    if (document) top += 85;

    GroupBoxYWSJ = vcl::Place<vcl::TGroupBox>(this, this, "GroupBoxYWSJ", 8, top, 344, 52,
                                              " 业务数据(&Q) ");
    vcl::PlaceLabel(this, GroupBoxYWSJ, 8, 22, "数量");
    RxCalcEditSL = vcl::Place<vcl::TEdit>(this, GroupBoxYWSJ, "RxCalcEditSL", 40, 18, 80, 22);
    vcl::PlaceLabel(this, GroupBoxYWSJ, 128, 22, "单价");
    RxCalcEditDJ = vcl::Place<vcl::TEdit>(this, GroupBoxYWSJ, "RxCalcEditDJ", 160, 18, 80, 22);
    CheckBoxDRJF = vcl::Place<vcl::TCheckBox>(this, GroupBoxYWSJ, "CheckBoxDRJF", 250, 20, 88, 20,
                                              "代入借方");
    CheckBoxDRJF->SetChecked(true);
    GroupBoxYWSJ->SetVisible(has('S'));
    if (has('S')) top += 61;

    BitBtnOk = vcl::Place<vcl::TBitBtn>(this, this, "BitBtnOk", 176, top + 4, 84, 28, "确定(&O)");
    // This button sets no modal result of its own, so the dialog stays open when OkClick refuses a
    // code.
    BitBtnOk->OnClick = [this](vcl::TObject*) { OkClick(); };
    BitBtnCancel =
        vcl::Place<vcl::TBitBtn>(this, this, "BitBtnCancel", 268, top + 4, 84, 28, "取消(&C)");
    BitBtnCancel->SetCancel(true);
    BitBtnCancel->SetModalResult(vcl::mrCancel);
    SetClientHeight(top + 40);

    // The line's values, remembered to see what changed.
    vcl::TEdit* edits[] = {SMaskEditFX1, SMaskEditFX2};
    vcl::TLabel* names[] = {LabelFXName1, LabelFXName2};
    for (int i = 0; i < 2; ++i) {
        if (!fields_[i].Kind) continue;
        std::string text, code, name;
        editor_.THStringGridPz->GetCellByName(row_, fields_[i].Cell, text);
        SplitNameAndCode(text, code, name);
        edits[i]->SetText(Trimmed(code));
        names[i]->SetCaption(name);
        edits[i]->OnExit = [this, i](vcl::TObject*) { CheckField(i + 1); };
    }
    SpeedButtonFX1->OnClick = [this](vcl::TObject*) { Pick(1); };
    SpeedButtonFX2->OnClick = [this](vcl::TObject*) { Pick(2); };
    std::string text;
    editor_.THStringGridPz->GetCellByName(row_, "Ysdjh", text);
    EditYSDJH->SetText(text);
    editor_.THStringGridPz->GetCellByName(row_, "Ywy", text);
    EditYWYXM->SetText(text);
    editor_.THStringGridPz->GetCellByName(row_, "RQ", text);
    // The cell's date has dashes and the picker's helper is given bare digits: "2001-02-10"
    // becomes "20010210". OkClick puts the dashes back.
    SetPickerDateOrBusinessDate(*DateTimePickerRQ, [&] {
        std::string digits;
        for (char c : text)
            if (c != '-') digits += c;
        return digits;
    }());
    editor_.THStringGridPz->GetCellByName(row_, "SL", text);
    RxCalcEditSL->SetText(Trimmed(text));
    editor_.THStringGridPz->GetCellByName(row_, "DJ", text);
    RxCalcEditDJ->SetText(Trimmed(text));
    // Taken from the controls after all of them are filled, not from the cells, so trimming or a
    // date the picker filled in does not count as a change by the user.
    start_[0] = SMaskEditFX1->Text();
    start_[1] = SMaskEditFX2->Text();
    start_[2] = EditYSDJH->Text();
    start_[3] = EditYWYXM->Text();
    start_[4] = GLPickerDateText(*DateTimePickerRQ);
    start_[5] = RxCalcEditSL->Text();
    start_[6] = RxCalcEditDJ->Text();
}

// Compares texts as they stand, so "5" against "5.0" counts as a change. The indexes must match
// the order in which the constructor filled start_.
bool TFormYSPZXX::Changed() const {
    return start_[0] != SMaskEditFX1->Text() || start_[1] != SMaskEditFX2->Text() ||
           start_[2] != EditYSDJH->Text() || start_[3] != EditYWYXM->Text() ||
           start_[4] != GLPickerDateText(*DateTimePickerRQ) || start_[5] != RxCalcEditSL->Text() ||
           start_[6] != RxCalcEditDJ->Text();
}

// Passes an unused field and a blank code, and looks up any other code by its kind. The name label
// carries the result: OkClick builds the cell from it, so every refusal clears it.
bool TFormYSPZXX::CheckField(int field) {
    const TField& f = fields_[field - 1];
    vcl::TEdit* edit = field == 1 ? SMaskEditFX1 : SMaskEditFX2;
    vcl::TLabel* name = field == 1 ? LabelFXName1 : LabelFXName2;
    const std::string code = Trimmed(edit->Text());
    if (!f.Kind) return true;
    if (code.empty()) {
        name->SetCaption("");
        return true;
    }
    struct TLookup {
        const char* Table;
        const char* Key;
        const char* Name;
        bool InUse;
        const char* Missing;
    };
    // Indexed by Kind - '0', so the rows must stay in the order department, project, employee,
    // unit. The fourth value says whether InUse applies; employees are looked up without that
    // filter.
    static const TLookup lookups[] = {
        {"PubBMXX", "bmdm", "bmmc", true, "指定部门并不存在，请重新输入。"},
        {"GL_XMZL", "xmdm", "xmmc", true, "指定项目代码并不存在或不核算当前科目，请重新输入。"},
        {"PubZYXX", "zydm", "zyxm", false, "指定职员代码并不存在，请重新输入。"},
        {"PubKSZL", "dwdm", "dwmc", true, "指定往来代码并不存在或不核算当前科目，请重新输入。"},
    };
    const TLookup& l = lookups[f.Kind - '0'];
    const std::string found = LookupValue(l.Table, l.Key, code, l.Name, l.InUse ? InUse() : "");
    if (found.empty()) {
        SysMessageBox(l.Missing, WarningMessage, SysButtons({smOK}));
        name->SetCaption("");
        if (edit->CanFocus()) edit->SetFocus();
        return false;
    }
    name->SetCaption(found);
    // A non-leaf code is accepted for a department, or for a project standing first, and brings
    // only a notice; a project in the second place is refused. After a pick neither happens, but
    // OkClick checks again with picking_ off.
    if ((f.Kind == '0' || f.Kind == '1') && !IsLeafCode(code, f.Kind) && !picking_) {
        if (f.Kind == '1' && field == 2) {
            SysMessageBox("非明细项目，与部门交叉核算时不能展开，请重新输入。", WarningMessage,
                          SysButtons({smOK}));
            name->SetCaption("");
            return false;
        }
        SysMessageBox(f.Kind == '0' ? "非明细部门，将被自动按明细部门展开。"
                                    : "非明细项目，将被自动按明细项目展开。",
                      InformationMessage, SysButtons({smOK}));
    }
    return true;
}

// Takes a code from the picker that fits the field's kind and puts it in the box. An unused field
// returns before the box is touched.
void TFormYSPZXX::Pick(int field) {
    const TField& f = fields_[field - 1];
    vcl::TEdit* edit = field == 1 ? SMaskEditFX1 : SMaskEditFX2;
    std::string code;
    const TPickerScope scope = GLPickerScope();
    switch (f.Kind) {
    case '0': code = TFormTreeSelectDM::SelectFromCodeTree(scope, "slBM", InUse(), edit->Text()); break;
    case '2': code = TFormTreeSelectRYDW::SelectPersonOrUnit(scope, "slRY", "", "", edit->Text()); break;
    case '1':
    case '3': {
        const auto codes = TFormListSelectDM::SelectFromCodeList(
            scope, f.Kind == '1' ? "slXM" : "slDW", InUse(), false, edit->Text(), false, 0);
        if (codes && !codes->empty()) code = codes->front();
        break;
    }
    default: return;
    }
    edit->SetText(code);
    // Setting the text does not leave the box, so the check is run here to fill the name; picking_
    // holds back its non-leaf messages.
    picking_ = true;
    CheckField(field);
    picking_ = false;
}

void TFormYSPZXX::OkClick() {
    if (!CheckField(1) || !CheckField(2)) return;
    // An unchanged form ends like Cancel, so the caller sees no edit and neither the cells nor the
    // changed mark are touched.
    if (!Changed()) {
        SetModalResult(vcl::mrCancel);
        return;
    }
    TTHStringGrid& g = *editor_.THStringGridPz;
    vcl::TEdit* edits[] = {SMaskEditFX1, SMaskEditFX2};
    vcl::TLabel* names[] = {LabelFXName1, LabelFXName2};
    for (int i = 0; i < 2; ++i) {
        if (!fields_[i].Kind) continue;
        const std::string name = names[i]->Caption();
        // Code 0201 with name 一车间 is stored as "0201[一车间]". After the checks above the name is
        // empty only for a blank code, and that clears the cell.
        g.SetCellByName(row_, fields_[i].Cell,
                        name.empty() ? std::string() : Trimmed(edits[i]->Text()) + "[" + name + "]");
    }
    if (GroupBoxYSDJ->Visible()) {
        g.SetCellByName(row_, "Ysdjh", EditYSDJH->Text());
        const std::string date = GLPickerDateText(*DateTimePickerRQ);
        g.SetCellByName(row_, "RQ",
                        date.substr(0, 4) + "-" + date.substr(4, 2) + "-" + date.substr(6));
        if (kinds_.find('3') != std::string::npos) g.SetCellByName(row_, "Ywy", EditYWYXM->Text());
    }
    if (GroupBoxYWSJ->Visible()) {
        const double quantity = Number(RxCalcEditSL->Text()), price = Number(RxCalcEditDJ->Text());
        g.SetCellFloatByName(row_, "SL", quantity);
        g.SetCellFloatByName(row_, "DJ", price);
        // Only a product above 1e-9 replaces the amount: with quantity or price at 0 the line
        // keeps its amounts. Otherwise 3 at 33 puts 99 on the chosen side and 0 on the other, so
        // the line stands on one side only.
        if (price * quantity > 1e-9) {
            const bool debit = CheckBoxDRJF->Checked();
            g.SetCellFloatByName(row_, debit ? "Jfje" : "Dfje", price * quantity);
            g.SetCellByName(row_, debit ? "Dfje" : "Jfje", "0");
            editor_.UpdateTotals();
        }
    }
    editor_.MarkChanged();
    SetModalResult(vcl::mrOk);
}

}  // namespace common
