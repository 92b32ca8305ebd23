/*
 * Shows the payroll parameters of the account set and stores the changes. The values come from the
 * session, the voucher type table and the OPTIONS section of the system ini settings. On OK the
 * database part is saved first; only if that succeeds are the session and the ini settings updated
 * and the dialog closed. While loading_ is set, the click handlers ignore check boxes changed by
 * the code itself.
 */
#include "paydesk/codes/formcssz.h"

#include "common/controls/gridlayout.h"
#include "common/session/datamodulepubvexo.h"
#include "paydesk/codes/codesdatabase.h"
#include "paydesk/codestables/parameters.h"
#include "paydesk/session/openers.h"
#include "paydesk/session/payroutines.h"
#include "paydesk/session/paysession.h"
#include "paydesk/session/sysini.h"
#include "platform/base/exceptions.h"
#include "platform/base/strutils.h"
#include "platform/vcl/place.h"

namespace paydesk {

namespace {

// Either right opens the dialog, but the OK button is shown only with EditRight.
constexpr int EditRight = 16;
constexpr int ViewRight = 17;
constexpr const char* Options = "OPTIONS";

using base::Trimmed;

}  // namespace

TFormCSSZ::TFormCSSZ(vcl::TComponent* owner) : vcl::TForm(owner) {
    SetName("FormCSSZ");
    SetCaption("帐套参数设置");
    SetBorderStyle(vcl::bsToolWindow);
    SetPosition(vcl::poScreenCenter);
    SetHelpContext(10060);
    SetClientWidth(470);
    SetClientHeight(424);
    OnClose = [this](vcl::TObject*, vcl::TCloseAction&) {
        // -1 means that no log entry is open. Resetting the number keeps a second close from
        // ending the same entry twice.
        if (logNumber_ >= 0) EndOperationLog(logNumber_);
        logNumber_ = -1;
    };
    PageControl1 = vcl::Place<vcl::TPageControl>(this, this, "PageControl1", 8, 8, 454, 372);
    auto page = [this](const char* name, const char* caption) {
        auto* sheet = new vcl::TTabSheet(this);
        sheet->SetName(name);
        sheet->SetPageControl(PageControl1);
        sheet->SetCaption(caption);
        return sheet;
    };
    vcl::TTabSheet* parameters = page("TabSheetParameters", "帐套参数设置");
    vcl::TTabSheet* information = page("TabSheetInformation", "帐套信息");
    PageControl1->SetActivePage(parameters);
    BuildParameterPage(parameters);
    BuildInformationPage(information);
    // The buttons stand below the pages, so they show on both.
    BitBtnOK = vcl::Place<vcl::TBitBtn>(this, this, "BitBtnOK", 200, 388, 80, 28, "确定(&O)");
    BitBtnCancel =
        vcl::Place<vcl::TBitBtn>(this, this, "BitBtnCancel", 290, 388, 80, 28, "取消(&C)");
    BitBtnHelp = vcl::Place<vcl::TBitBtn>(this, this, "BitBtnHelp", 380, 388, 80, 28, "帮助(&H)");
    BitBtnOK->OnClick = [this](vcl::TObject*) { BitBtnOKClick(); };
    BitBtnCancel->OnClick = [this](vcl::TObject*) { Close(); };
    BitBtnHelp->OnClick = [](vcl::TObject*) { vcl::Application->HelpContext(10060); };

    logNumber_ = BeginOperationLog("帐套参数设置");
    const TPaySession& s = Session();
    // Setting a check box from code fires its OnClick. Without this flag, loading a ticked
    // CheckBoxKLXZ would run RoundingChosen, which queries the wage items and switches the unit to
    // RadioButtonJ.
    loading_ = true;
    LoadVoucherTypes();
    if (s.gvKLBZ) {
        CheckBoxKLXZ->SetChecked(true);
        SetUnits(true);
        int set = 0;
        // A unit is shown only when exactly one flag is set. Flags {0,0,1,0} give a count of 1 and
        // tick RadioButtonJ; {0,1,1,0} give 2 and tick none. The positions stand for 50 yuan,
        // yuan, jiao and fen, the order ApplyToSession writes.
        for (bool flag : s.gvKLSZ) set += flag ? 1 : 0;
        RadioButton5->SetChecked(set == 1 && s.gvKLSZ[0]);
        RadioButtonY->SetChecked(set == 1 && s.gvKLSZ[1]);
        RadioButtonJ->SetChecked(set == 1 && s.gvKLSZ[2]);
        RadioButtonF->SetChecked(set == 1 && s.gvKLSZ[3]);
    } else {
        SetUnits(false);
    }
    CheckBoxKSSZ->SetChecked(s.gvKSBZ);
    CheckBoxYHDFSZ->SetChecked(s.gvYHDF);
    CheckBoxShowTF->SetChecked(s.gvShowTF);
    CheckBoxAutoSave->SetChecked(common::GblAutoSaveGridFormat);
    CheckBoxDTitle->SetChecked(s.gvDTitle);
    // The flag gets a fresh starting value before each read, the session's for the separator and
    // false for the other two, so one option's answer cannot slip into the next check box.
    bool flag = s.hasSeparater;
    ReadSysIniBool(Options, "hasSeparater", flag);
    CheckBoxSeparater->SetChecked(flag);
    flag = false;
    ReadSysIniBool(Options, "IsGZBJShowZeo", flag);
    CheckBoxGZBJSH->SetChecked(flag);
    flag = false;
    ReadSysIniBool(Options, "IsSFZHZero", flag);
    CheckBoxSFZHZero->SetChecked(flag);
    loading_ = false;
    BitBtnOK->SetVisible(s.Right(EditRight));
    DoCreate();
}

void TFormCSSZ::BuildParameterPage(vcl::TTabSheet* page) {
    vcl::Place<vcl::TLabel>(this, page, "LabelPZLXMC", 10, 14, 120, 20, "默认凭证类型 简称:");
    ComboBoxPZLXMC = vcl::Place<vcl::TComboBox>(this, page, "ComboBoxPZLXMC", 136, 10, 100, 24);
    ComboBoxPZLXMC->SetStyle(vcl::csDropDownList);
    vcl::Place<vcl::TLabel>(this, page, "LabelPZLXDM", 250, 14, 40, 20, "代码:");
    ComboBoxPZLXDM = vcl::Place<vcl::TComboBox>(this, page, "ComboBoxPZLXDM", 290, 10, 100, 24);
    ComboBoxPZLXDM->SetStyle(vcl::csDropDownList);
    ComboBoxPZLXDM->SetEnabled(false);
    // The code list is disabled and just follows the name list by index, which works because
    // LoadVoucherTypes fills both in the same order.
    ComboBoxPZLXMC->OnChange = [this](vcl::TObject*) {
        ComboBoxPZLXDM->SetItemIndex(ComboBoxPZLXMC->ItemIndex());
    };
    auto* rounding = vcl::Place<vcl::TGroupBox>(this, page, "GroupBoxKL", 10, 44, 426, 74, "");
    CheckBoxKLXZ = vcl::Place<vcl::TCheckBox>(this, rounding, "CheckBoxKLXZ", 10, 10, 100, 20,
                                              "扣零");
    CheckBoxKLXZ->OnClick = [this](vcl::TObject*) { RoundingChosen(); };
    // The four unit buttons have the group box as their parent, so they exclude one another and
    // nothing else on the page.
    RadioButtonY = vcl::Place<vcl::TRadioButton>(this, rounding, "RadioButtonY", 10, 42, 90, 20,
                                                 "舍元");
    RadioButtonJ = vcl::Place<vcl::TRadioButton>(this, rounding, "RadioButtonJ", 100, 42, 90, 20,
                                                 "舍角");
    RadioButtonF = vcl::Place<vcl::TRadioButton>(this, rounding, "RadioButtonF", 190, 42, 90, 20,
                                                 "舍分");
    RadioButton5 = vcl::Place<vcl::TRadioButton>(this, rounding, "RadioButton5", 280, 42, 120, 20,
                                                 "舍50元以下");
    int top = 128;
    // Each call places a box and moves top down by 24, so the first stands at 128, the second at
    // 152 and the eighth at 296. The order of the calls is the order on the page.
    auto box = [&](const char* name, const char* caption) {
        auto* check = vcl::Place<vcl::TCheckBox>(this, page, name, 10, top, 420, 20, caption);
        top += 24;
        return check;
    };
    CheckBoxKSSZ = box("CheckBoxKSSZ", "从工资中代扣个人所得税");
    CheckBoxYHDFSZ = box("CheckBoxYHDFSZ", "银行代发工资");
    CheckBoxShowTF = box("CheckBoxShowTF", "工资表中显示停发工资人员（不显示时不清除其工资数据）");
    CheckBoxDTitle = box("CheckBoxDTitle", "双层表头(工资表)");
    CheckBoxAutoSave = box("CheckBoxAutoSave", "自动保存报表格式");
    CheckBoxAutoSave->OnClick = [this](vcl::TObject*) {
        // Takes effect at the click rather than on OK, so Cancel does not take it back.
        if (!loading_) common::GblAutoSaveGridFormat = CheckBoxAutoSave->Checked();
    };
    CheckBoxSeparater = box("CheckBoxSeparater", "打印时输出数字千分位");
    CheckBoxGZBJSH = box("CheckBoxGZBJSH", "工资编辑中项目为零时显示");
    CheckBoxSFZHZero = box("CheckBoxSFZHZero", "身份证号码可以为空");
}

void TFormCSSZ::BuildInformationPage(vcl::TTabSheet* page) {
    const TPaySession& s = Session();
    int top = 12;
    // Adds a caption and a read-only field, then moves down by 32. The field is returned so that
    // the caller can keep it, as is done for the two code schemes.
    auto line = [&](const char* name, const char* caption, const std::string& value) {
        vcl::Place<vcl::TLabel>(this, page, (std::string("Label") + name).c_str(), 10, top + 4,
                                130, 20, caption);
        auto* edit = vcl::Place<vcl::TEdit>(this, page, (std::string("Edit") + name).c_str(), 144,
                                            top, 280, 24);
        edit->SetText(value);
        edit->SetReadOnly(true);
        top += 32;
        return edit;
    };
    line("HSDWMC", "核算单位名称:", s.gvHSDWMC);
    line("ZTMC", "账套名称:", s.gvZTMC);
    line("QYRQ", "启用日期:", s.gvQYRQ);
    line("CZY", "操作员:", s.gvCZY.Name);
    EditZYLXFJ = line("ZYLXFJ", "职工类型代码分级:", s.gvLXFJ);
    // The scheme can be set here only while it is blank.
    EditZYLXFJ->SetReadOnly(!Trimmed(s.gvLXFJ).empty());
    EditBMFJ = line("BMFJ", "部门代码分级:", s.gvBMBMFA);
    line("JZCS", "发放工资次数:", std::to_string(s.gvJZCS));
    line("LBMC", "工资类别名称:", s.gvLBMC);
}

void TFormCSSZ::LoadVoucherTypes() {
    try {
        wages::TProviderPayrollDatabase db = codes::CodesDatabase();
        for (const codes::TVoucherType& type : codes::VoucherTypes(db, Session().gvGSDM)) {
            // Name and code are added in pairs, so one index means the same voucher type in both
            // lists.
            ComboBoxPZLXMC->Items().Add(type.pzlxjc);
            ComboBoxPZLXDM->Items().Add(type.pzlxdm);
        }
    } catch (const base::Exception&) {
    }
    // A failed read is not reported separately: the code is then not found in the list and the
    // user gets the same message as when no type has been set.
    const int index = ComboBoxPZLXDM->Items().IndexOf(Trimmed(Session().gvPZLXDM));
    if (index < 0) {
        ShowMessageBox("请设置当前系统的凭证类型，否则无法进行凭证编制。", pmInformation);
        ComboBoxPZLXMC->SetItemIndex(-1);
        ComboBoxPZLXDM->SetItemIndex(-1);
        return;
    }
    ComboBoxPZLXMC->SetItemIndex(index);
    ComboBoxPZLXDM->SetItemIndex(index);
}

void TFormCSSZ::SetUnits(bool enabled) {
    for (vcl::TRadioButton* unit : {RadioButtonY, RadioButtonJ, RadioButtonF, RadioButton5}) {
        unit->SetEnabled(enabled);
        // Disabling also clears the choice, while enabling selects nothing, so the caller has to
        // tick a unit afterwards.
        if (!enabled) unit->SetChecked(false);
    }
}

// Rounding needs two wage items in the current category, BYKL and SYCL. The check stops at the
// first one missing, so the user sees one message at a time, and a failed read counts as missing.
bool TFormCSSZ::RoundingItemsExist() {
    for (auto [column, message] :
         {std::pair{"BYKL", "您没有定义“存零”工资项，请先定义。"},
          std::pair{"SYCL", "您没有定义“补零”工资项，请先定义。"}}) {
        bool found = false;
        try {
            wages::TProviderPayrollDatabase db = codes::CodesDatabase();
            found = codes::WageItemColumnExists(db, Session().gvGSDM, Session().gvLBDM, column);
        } catch (const base::Exception&) {
            ShowMessageBox("打开数据表出错，请重试。", pmInformation);
            return false;
        }
        if (!found) {
            ShowMessageBox(message, pmInformation);
            return false;
        }
    }
    return true;
}

void TFormCSSZ::RoundingChosen() {
    if (loading_) return;
    if (CheckBoxKLXZ->Checked() && !RoundingItemsExist()) {
        // Unticking the box from code would fire this handler again, so loading_ is raised around
        // it.
        loading_ = true;
        CheckBoxKLXZ->SetChecked(false);
        loading_ = false;
    }
    // The box is read again because it may just have been unticked above.
    SetUnits(CheckBoxKLXZ->Checked());
    // Each ticking starts from jiao. A user who picks fen, unticks the box and ticks it again gets
    // jiao, since SetUnits cleared the earlier choice.
    if (CheckBoxKLXZ->Checked()) RadioButtonJ->SetChecked(true);
}

bool TFormCSSZ::Save() {
    const TPaySession& s = Session();
    // J is also what gets stored when no unit is ticked, as happens with rounding off, because
    // SetUnits has then cleared all four buttons.
    std::string klsz = "J";
    if (RadioButtonY->Checked())
        klsz = "Y";
    else if (RadioButtonJ->Checked())
        klsz = "J";
    else if (RadioButton5->Checked())
        klsz = "5";
    else if (RadioButtonF->Checked())
        klsz = "F";
    codes::TPayParameters parameters{CheckBoxKLXZ->Checked(), klsz, CheckBoxYHDFSZ->Checked(),
                                     CheckBoxKSSZ->Checked(), Trimmed(EditZYLXFJ->Text()),
                                     ComboBoxPZLXDM->Text(), ComboBoxPZLXMC->Text()};
    wages::TProviderPayrollDatabase db = codes::CodesDatabase();
    // A non-empty result means the save failed. Returning false keeps the dialog open with the
    // entries intact and the session untouched.
    if (!codes::SaveParameters(db, s.gvGSDM, s.gvLBDM, parameters).empty()) {
        ShowMessageBox("保存数据失败，请重试。", pmInformation);
        return false;
    }
    return true;
}

void TFormCSSZ::ApplyToSession() {
    TPaySession& s = Session();
    s.gvKLBZ = CheckBoxKLXZ->Checked();
    if (!s.gvKLBZ) {
        // With rounding off all four unit flags are cleared, so no old unit stays behind.
        s.gvKLSZ = {};
    } else {
        // The order must match the positions the constructor reads: 50 yuan, yuan, jiao, fen.
        const bool units[] = {RadioButton5->Checked(), RadioButtonY->Checked(),
                              RadioButtonJ->Checked(), RadioButtonF->Checked()};
        // If no unit is ticked, the flags already in the session stay. This can happen when the
        // session came with several flags set and the user chose nothing.
        if (units[0] || units[1] || units[2] || units[3])
            for (std::size_t i = 0; i < 4; ++i) s.gvKLSZ[i] = units[i];
    }
    s.gvKSBZ = CheckBoxKSSZ->Checked();
    s.gvYHDF = CheckBoxYHDFSZ->Checked();
    // With no voucher type selected, the session keeps the one it had.
    if (!Trimmed(ComboBoxPZLXDM->Text()).empty()) {
        s.gvPZLXDM = ComboBoxPZLXDM->Text();
        s.gvPZLXMC = ComboBoxPZLXMC->Text();
    }
    // The session holds at most 17 characters of the scheme; a shorter or blank one is kept whole.
    s.gvLXFJ = Trimmed(EditZYLXFJ->Text()).substr(0, 17);
    s.gvShowTF = CheckBoxShowTF->Checked();
    s.gvDTitle = CheckBoxDTitle->Checked();
    if (s.gvShowTF) {
        // Stopped employees without a row in the open run get one with default amounts; rows
        // are never removed here: hiding them is the wage tables' business.
        try {
            // The parameters are already saved by now, so a failure here does not stop the dialog
            // from closing with OK.
            wages::TProviderPayrollDatabase db = codes::CodesDatabase();
            codes::AddStoppedEmployeesToRun(db, s.gvGSDM, s.gvLBDM, s.gvFFND, s.gvYWRQ, s.gvJZCS);
        } catch (const base::Exception&) {
            // A row that cannot be added leaves the run as it was.
        }
    }
    WriteSysIniBool(Options, "hasSeparater", CheckBoxSeparater->Checked());
    WriteSysIniBool(Options, "IsGZBJShowZeo", CheckBoxGZBJSH->Checked());
    WriteSysIniBool(Options, "IsSFZHZero", CheckBoxSFZHZero->Checked());
    // Of the three ini options only this one also has a copy in the session, so it is refreshed
    // here to agree with what was just written.
    s.hasSeparater = CheckBoxSeparater->Checked();
}

void TFormCSSZ::BitBtnOKClick() {
    // The order matters: if the session were changed first, a failed save would leave it with
    // values the database does not have.
    if (!Save()) return;
    ApplyToSession();
    SetModalResult(vcl::mrOk);
}

void RegisterParameterOpener() {
    RegisterOpener("OpenAccountSetParameters", [] {
        if (!HasAnyRight({EditRight, ViewRight}, "对不起,您没有账套参数设置的权限!")) return;
        // The form is a local without an owner, so it lives until ShowModal returns and is
        // destroyed when the opener ends.
        TFormCSSZ form(nullptr);
        form.ShowModal();
    });
}

}  // namespace paydesk
