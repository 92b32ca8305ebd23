/*
 * Builds the account-set options window in code, fills it from the session and, on OK, sends the
 * values to the database and then back into the session. Load copies the session into the boxes,
 * Edited lays the boxes over a copy of the session, Save turns that copy into the parameter
 * record, and OkClick puts it in the session's place once the save has succeeded. The pages must
 * be built before Load runs. Boxes are hidden after it, so that they still carry their stored
 * values through the round.
 */
#include "assetdesk/codes/formmainoption.h"

#include <algorithm>
#include <optional>

#include "assetdesk/codes/assetpickers.h"
#include "assetdesk/codes/codetableform.h"
#include "assetdesk/codes/companyaccount.h"
#include "assetdesk/codes/codesdatabase.h"
#include "assetdesk/codetables/assetsetoptions.h"
#include "assetdesk/session/session.h"
#include "assetdesk/session/sysoptions.h"
#include "common/controls/gridlayout.h"
#include "common/pickers/formselectkm.h"
#include "common/session/datamodulepubvexo.h"
#include "platform/base/gbk.h"
#include "platform/base/strutils.h"
#include "platform/vcl/dialogs.h"
#include "platform/vcl/place.h"

namespace assetdesk {

namespace {

constexpr int EditRight = 16;  // (固资)帐套参数_定义
constexpr int ViewRight = 17;  // (固资)帐套参数_查阅
// The lowest number of decimals both spin boxes start with. Load lowers a box's minimum further
// when the stored number is smaller.
constexpr int DecimalsBound = 5;

using base::Trimmed;

// The window's lookups and writes, through the dynamic module's providers.
TProviderCardDatabase Database() {
    return CodesDatabase("ProviderStaticDosk", "ProviderDynamicDosk");
}

// Trims before cutting, so blanks in front do not use up the byte limit: two blanks and "1601"
// with a limit of 4 give "1601", not two blanks and "16".
std::string Cut(const std::string& text, int bytes) {
    return base::GbkLeft(Trimmed(text), bytes);
}

// The label sits 3 pixels below the given top, so that callers can pass the same top for a label
// and its box and have the two texts line up.
vcl::TLabel* Label(vcl::TComponent* owner, vcl::TWinControl* parent, const std::string& caption,
                   int left, int top, int width) {
    auto* l = new vcl::TLabel(owner);
    l->SetParent(parent);
    l->SetCaption(caption);
    l->SetBounds(left, top + 3, width, 18);
    return l;
}

// Makes a plain edit unless another box class is named; the account boxes use it with TComboEdit.
// The form is the owner and frees the box.
template <typename TBox = vcl::TEdit>
TBox* Edit(vcl::TComponent* owner, vcl::TWinControl* parent, const char* name, int left, int top,
           int width) {
    auto* e = new TBox(owner);
    e->SetName(name);
    e->SetParent(parent);
    e->SetBounds(left, top, width, 22);
    return e;
}

vcl::TCheckBox* Check(vcl::TComponent* owner, vcl::TWinControl* parent, const char* name,
                      const char* caption, int left, int top) {
    auto* c = new vcl::TCheckBox(owner);
    c->SetName(name);
    c->SetParent(parent);
    c->SetCaption(caption);
    c->SetBounds(left, top, 440, 20);
    return c;
}

// Sets the limits but no value; the value comes from Load, which may also lower the minimum of the
// two decimals boxes.
vcl::TSpinEdit* Spin(vcl::TComponent* owner, vcl::TWinControl* parent, const char* name, int left,
                     int top, int low, int high) {
    auto* s = new vcl::TSpinEdit(owner);
    s->SetName(name);
    s->SetParent(parent);
    s->SetBounds(left, top, 80, 22);
    s->SetMinValue(low);
    s->SetMaxValue(high);
    return s;
}

vcl::TGroupBox* Group(vcl::TComponent* owner, vcl::TWinControl* parent, const char* caption,
                      int left, int top, int width, int height) {
    auto* g = new vcl::TGroupBox(owner);
    g->SetParent(parent);
    g->SetCaption(caption);
    g->SetBounds(left, top, width, height);
    return g;
}

}  // namespace

// The order of the steps matters: pages and buttons first, then Load, then what depends on the
// kind of accounting and on the operator's rights, and DoCreate last.
TFormMainOption::TFormMainOption(vcl::TComponent* owner) : vcl::TForm(owner) {
    SetFormStyle(vcl::fsMDIChild);
    SetName("FormMainOption");
    SetCaption("选项");
    SetBorderStyle(vcl::bsToolWindow);
    SetBorderIcons({vcl::biSystemMenu});
    SetKeyPreview(true);
    SetBounds(0, 0, 520, 440);

    PageControl = new vcl::TPageControl(this);
    PageControl->SetName("PageControl");
    PageControl->SetParent(this);
    PageControl->SetBounds(8, 8, 496, 344);
    // Sheets take their index from the order of these calls. The voucher page has to stay the
    // first, because AccountsExist turns to page 0 to show a wrong account.
    auto page = [this](const char* name, const char* caption) {
        auto* p = new vcl::TTabSheet(this);
        p->SetName(name);
        p->SetCaption(caption);
        p->SetPageControl(PageControl);
        return p;
    };
    BuildVoucherPage(page("TabSheetVoucher", "账务接口"));
    BuildOtherPage(page("TabSheetOther", "其它设置"));
    BuildInfoPage(page("TabSheetInfo", "账套信息"));
    PageControl->SetActivePageIndex(0);

    auto button = [this](const char* name, const char* caption, int left) {
        return vcl::NewButton<vcl::TBitBtn>(this, this, name, caption, left, 364, 88, 30);
    };
    BitBtnOk = button("BitBtnOk", "确定(&O)", 316);
    BitBtnOk->OnClick = [this](vcl::TObject*) { OkClick(); };
    BitBtnCancel = button("BitBtnCancel", "取消(&C)", 412);
    BitBtnCancel->OnClick = [this](vcl::TObject*) { CancelClick(); };
    // Key preview, set above, lets the form see keys before the focused box does. Ctrl+Shift+W
    // makes the category rule box writable again after LockWhenFilled has closed it; the text
    // typed then is saved by OK like the other boxes.
    OnKeyDown = [this](vcl::TObject*, vcl::WORD& key, vcl::TShiftState shift) {
        if (key == 'W' && shift.Contains(vcl::ssCtrl) && shift.Contains(vcl::ssShift))
            EditGZFJ->SetReadOnly(false);
    };
    // The form frees itself on closing, which is why OpenAssetSetOptions keeps no pointer to it.
    OnClose = [](vcl::TObject*, vcl::TCloseAction& action) { action = vcl::caFree; };
    Load();
    // For accounting kind "0" the depreciation boxes are hidden, not left out: Edited still reads
    // them, so they must exist and be loaded by now.
    if (Session().FszAccountingKind == "0") HideDepreciation();
    // An operator who may only view gets the window with OK disabled; OkClick tests the right once
    // more.
    BitBtnOk->SetEnabled(CanEdit());
    DoCreate();
}

TFormMainOption::~TFormMainOption() = default;

bool TFormMainOption::CanEdit() const {
    return Session().FunctionRights.at(EditRight);
}

// Lays out the voucher type, the two pairs of accounts and the voucher switches. The type is
// chosen by its short name; the box with its code is disabled and only follows.
void TFormMainOption::BuildVoucherPage(vcl::TTabSheet* page) {
    Label(this, page, "默认凭证类型  简称:", 12, 16, 130);
    ComboBoxPZLXMC = new vcl::TComboBox(this);
    ComboBoxPZLXMC->SetName("ComboBoxPZLXMC");
    ComboBoxPZLXMC->SetParent(page);
    ComboBoxPZLXMC->SetStyle(vcl::csDropDownList);
    ComboBoxPZLXMC->SetBounds(144, 16, 100, 22);
    // Both lists are filled in the same loop in Load, so one index stands for the same voucher
    // type in both. Sorting or filtering one of them alone would pair a name with a wrong code.
    ComboBoxPZLXMC->OnChange = [this](vcl::TObject*) {
        ComboBoxPZLXDM->SetItemIndex(ComboBoxPZLXMC->ItemIndex());
    };
    Label(this, page, "代码:", 264, 16, 40);
    ComboBoxPZLXDM = new vcl::TComboBox(this);
    ComboBoxPZLXDM->SetName("ComboBoxPZLXDM");
    ComboBoxPZLXDM->SetParent(page);
    ComboBoxPZLXDM->SetStyle(vcl::csDropDownList);
    ComboBoxPZLXDM->SetBounds(308, 16, 100, 22);
    ComboBoxPZLXDM->SetEnabled(false);

    // An account is typed or picked; a typed code is checked against the company's accounts
    // on OK.
    auto account = [this](vcl::TGroupBox* group, const char* name, int left) {
        auto* box = Edit<vcl::TComboEdit>(this, group, name, left, 26, 140);
        // The box pointer is captured by value, since the local variable is gone when the button
        // is pressed; the box itself lives as long as the form.
        box->OnButtonClick = [this, box](vcl::TObject*) { AccountButtonClick(*box); };
        return box;
    };
    // Makes one group with a fixed-asset and a depreciation account. The two edits come back
    // through references to the class members, which is how the members get set.
    auto accounts = [this, page, account](const char* caption, int top, const char* first,
                                          const char* second, vcl::TComboEdit*& firstEdit,
                                          vcl::TComboEdit*& secondEdit) {
        vcl::TGroupBox* group = Group(this, page, caption, 12, top, 464, 64);
        Label(this, group, "固定资产", 12, 26, 60);
        firstEdit = account(group, first, 76);
        Label(this, group, "累计折旧", 236, 26, 60);
        secondEdit = account(group, second, 300);
    };
    accounts(" 对账科目 ", 52, "EditGDDZKM", "EditZJDZKM", EditGDDZKM, EditZJDZKM);
    accounts(" 缺省入账科目 ", 124, "EditGDKM", "EditZJKM", EditGDKM, EditZJKM);
    CheckBoxJSPZ = Check(this, page, "CheckBoxJSPZ", "业务发生时即时制作凭证", 12, 204);
    CheckBoxZPZ = Check(this, page, "CheckBoxZPZ", "结账前一定要完成制凭证业务", 12, 232);
    CheckBoxYXJZ = Check(this, page, "CheckBoxYXJZ", "对账不平允许结账", 12, 260);
}

void TFormMainOption::BuildOtherPage(vcl::TTabSheet* page) {
    Label(this, page, "发生资产减少的卡片删除年限:", 12, 16, 200);
    // The spin box holds the years before a disposed card may be deleted to between 5 and 9999.
    EditDel = Spin(this, page, "EditDel", 220, 16, 5, 9999);
    Label(this, page, "残值率计算精度(小数位数):", 12, 48, 200);
    SpinEditDec = Spin(this, page, "SpinEditDec", 220, 48, DecimalsBound, 99);
    Label(this, page, "月折旧率计算精度(小数位数):", 12, 80, 200);
    SpinEditydec = Spin(this, page, "SpinEditydec", 220, 80, DecimalsBound, 99);
    CheckBoxTZJJ = Check(this, page, "CheckBoxTZJJ",
                         "当(预计使用年限*12-已计提折旧月份=1)时将剩余折旧全部提完", 12, 112);
    CheckBoxlastmonth = Check(this, page, "CheckBoxlastmonth", "最后一个月可以做变动", 12, 136);
    CheckBoxFBD = Check(this, page, "CheckBoxFBD", "逾龄资产可以做变动", 12, 160);
    checkboxYZJLBD =
        Check(this, page, "checkboxYZJLBD", "原值,累计折旧变动改变月折旧率(平均年限法一)", 12, 184);
    CheckBoxYZLJZJ = Check(this, page, "CheckBoxYZLJZJ", "原值减少时自动减少累计折旧", 12, 208);
    CheckBoxJZJSZJ = Check(this, page, "CheckBoxJZJSZJ", "结账时计算下月折旧", 12, 232);
    CheckBoxCheckSelf = Check(this, page, "CheckBoxCheckSelf", "可以审核自己做的业务", 12, 256);
    CheckBoxSaveGS = Check(this, page, "CheckBoxSaveGS", "自动保存筛选格式", 12, 280);
}

// Shows session values as plain labels, which are a snapshot taken when the window is built, and
// puts three edits under them. Six rows of 28 from 16 leave top at 184, so the edits stand at 184,
// 214 and 244.
void TFormMainOption::BuildInfoPage(vcl::TTabSheet* page) {
    const TAssetSession& s = Session();
    // The two "1-3" texts are fixed here and not read from the session; the usage-state table is
    // opened with the same rule, so a change there has to be repeated here.
    const std::pair<const char*, std::string> shown[] = {
        {"账套名称:", s.GszAccountSetName}, {"操作员:", s.GOperator.Name},
        {"核算单位:", s.GszUnitName},       {"部门分级:", s.GszDeptCodeRule},
        {"增减方式分级:", "1-3"},           {"使用状况分级:", "1-3"},
    };
    int top = 16;
    for (const auto& [caption, text] : shown) {
        Label(this, page, caption, 12, top, 100);
        Label(this, page, text, 120, top, 340);
        top += 28;
    }
    Label(this, page, "启用日期:", 12, top, 100);
    EditQYRQ = Edit(this, page, "EditQYRQ", 120, top, 140);
    Label(this, page, "资产类别分级:", 12, top + 30, 100);
    EditGZFJ = Edit(this, page, "EditGZFJ", 120, top + 30, 140);
    Label(this, page, "会计主管:", 12, top + 60, 100);
    EditKJZG = Edit(this, page, "EditKJZG", 120, top + 60, 140);
}

// Copies the session into the boxes. The voucher type lists come from the ledger and must be
// filled before the stored type can be looked up in them.
void TFormMainOption::Load() {
    const TAssetSession& s = Session();
    TProviderCardDatabase db = Database();
    for (const TVoucherTypeName& type : LedgerVoucherTypes(db, s.GszCompanyCode)) {
        ComboBoxPZLXMC->Items().Add(type.pzlxjc);
        ComboBoxPZLXDM->Items().Add(type.pzlxdm);
    }
    // IndexOf answers -1 when the ledger does not know the stored code. The operator is told, both
    // boxes stay without a selection, and an OK without a new choice stores an empty type.
    const int type = ComboBoxPZLXDM->Items().IndexOf(s.FszVoucherTypeCode);
    if (type < 0) {
        vcl::MessageDlg("账务没有预置的凭证类型代码\"" + s.FszVoucherTypeCode + "\"。请重新选择!",
                        vcl::mtInformation, {vcl::mbOK});
    }
    ComboBoxPZLXMC->SetItemIndex(type);
    ComboBoxPZLXDM->SetItemIndex(type);
    EditGDDZKM->SetText(s.FszFAReconAccount);
    EditZJDZKM->SetText(s.FszDeprReconAccount);
    EditGDKM->SetText(s.FszFAAccount);
    EditZJKM->SetText(s.FszDeprAccount);
    CheckBoxJSPZ->SetChecked(s.FblVoucherAtOnce);
    CheckBoxZPZ->SetChecked(s.FblVoucherBeforeClose);
    CheckBoxYXJZ->SetChecked(s.FblCloseIfUnreconciled);
    EditDel->SetText(std::to_string(s.FiDeleteAfterYears));
    // A stored number of decimals below the bound is shown and kept as it is.
    SpinEditDec->SetMinValue(std::min(DecimalsBound, s.FiRateDecimals));
    // The minimum is set before the value. With 4 stored it becomes min(5, 4) = 4 and the box can
    // hold the 4; with 8 stored it stays at 5.
    SpinEditDec->SetValue(s.FiRateDecimals);
    SpinEditydec->SetMinValue(std::min(DecimalsBound, s.FiMonthRateDecimals));
    SpinEditydec->SetValue(s.FiMonthRateDecimals);
    CheckBoxTZJJ->SetChecked(s.FblTakeRestAtLastMonth);
    CheckBoxlastmonth->SetChecked(s.FblBDLastMonth);
    CheckBoxFBD->SetChecked(s.FblFBD);
    checkboxYZJLBD->SetChecked(s.FblYZJLBD);
    CheckBoxYZLJZJ->SetChecked(s.FblYZLJZJ);
    CheckBoxJZJSZJ->SetChecked(s.FblJZJSZJ);
    CheckBoxCheckSelf->SetChecked(s.FblAuditOwn);
    CheckBoxSaveGS->SetChecked(s.GblAutoSaveGridFormat);
    EditQYRQ->SetText(s.FszStartDate);
    EditGZFJ->SetText(s.FszCategoryCodeRule);
    EditKJZG->SetText(s.GszSupervisor);
    // The start date and the category rule are closed once they hold something, so in normal use
    // they are entered a single time. The check runs at loading, not while the operator types.
    LockWhenFilled(EditQYRQ);
    LockWhenFilled(EditGZFJ);
}

// A text of blanks counts as not filled and leaves the box open.
void TFormMainOption::LockWhenFilled(vcl::TEdit* edit) {
    const bool filled = !Trimmed(edit->Text()).empty();
    edit->SetReadOnly(filled);
    edit->SetColor(filled ? vcl::clBtnFace : vcl::clWindow);
}

// Used for accounting kind "0". The hidden boxes keep what Load put in them, and Edited and
// OkClick write those values back unchanged.
void TFormMainOption::HideDepreciation() {
    for (vcl::TControl* control : std::initializer_list<vcl::TControl*>{
             EditZJDZKM, EditZJKM, SpinEditDec, SpinEditydec, CheckBoxTZJJ, CheckBoxYZLJZJ,
             CheckBoxJZJSZJ, checkboxYZJLBD})
        control->SetVisible(false);
    CheckBoxJSPZ->SetTop(25);
    CheckBoxlastmonth->SetTop(75);
    CheckBoxCheckSelf->SetTop(100);
    CheckBoxFBD->SetTop(125);
    CheckBoxSaveGS->SetTop(150);
}

// Tells whether the start date and the category rule are both there, with a message if not. OK and
// Cancel both ask this before they close the window.
bool TFormMainOption::FilledIn() {
    if (!Trimmed(EditQYRQ->Text()).empty() && !Trimmed(EditGZFJ->Text()).empty()) return true;
    vcl::MessageDlg("请设置账套启用日期及固定资产类别分级。", vcl::mtInformation, {vcl::mbOK});
    return false;
}

void TFormMainOption::AccountButtonClick(vcl::TComboEdit& box) {
    const std::string account = common::TFormSelectKM::SelectAccount(AssetPickerScope(), "", "");
    if (!account.empty()) box.SetText(account);
}

// Checks the four accounts in turn and stops at the first one the company does not have. An empty
// box passes, since an account may be left out.
bool TFormMainOption::AccountsExist() {
    for (vcl::TComboEdit* edit : {EditGDDZKM, EditZJDZKM, EditGDKM, EditZJKM}) {
        const std::string code = Trimmed(edit->Text());
        std::string name;
        if (code.empty() || FindCompanyAccount(code, name)) continue;
        vcl::MessageDlg("科目：" + code + "不存在，请重新输入。", vcl::mtInformation, {vcl::mbOK});
        // The page has to be shown before SetFocus, because a control on a hidden page cannot take
        // the focus.
        PageControl->SetActivePageIndex(0);
        edit->SetFocus();
        return false;
    }
    return true;
}

// Starts from a copy of the session, so fields that have no box here pass through as they were.
// The six client options are not set here but in OkClick. Texts are cut to a byte length per
// field, for instance 12 for an account.
TAssetSession TFormMainOption::Edited() const {
    TAssetSession s = Session();
    s.FszStartDate = Cut(EditQYRQ->Text(), 8);
    s.FszCategoryCodeRule = Cut(EditGZFJ->Text(), 20);
    s.FblVoucherAtOnce = CheckBoxJSPZ->Checked();
    s.FiRateDecimals = SpinEditDec->Value();
    s.FiMonthRateDecimals = SpinEditydec->Value();
    s.FszFAReconAccount = Cut(EditGDDZKM->Text(), 12);
    s.FszDeprReconAccount = Cut(EditZJDZKM->Text(), 12);
    s.FszFAAccount = Cut(EditGDKM->Text(), 12);
    s.FszDeprAccount = Cut(EditZJKM->Text(), 12);
    s.FblCloseIfUnreconciled = CheckBoxYXJZ->Checked();
    s.FblVoucherBeforeClose = CheckBoxZPZ->Checked();
    s.FiDeleteAfterYears = EditDel->Value();
    s.FblTakeRestAtLastMonth = CheckBoxTZJJ->Checked();
    s.FblAuditOwn = CheckBoxCheckSelf->Checked();
    // Without a selection the index is -1, which must not reach Items(); code and name are then
    // stored empty.
    const int type = ComboBoxPZLXMC->ItemIndex();
    s.FszVoucherTypeCode = type < 0 ? "" : Cut(ComboBoxPZLXDM->Items()[type], 4);
    s.FszVoucherTypeName = type < 0 ? "" : Cut(ComboBoxPZLXMC->Items()[type], 4);
    // The supervisor is trimmed but not cut here, so Save gets the full text; OkClick cuts it for
    // the session afterwards.
    s.GszSupervisor = Trimmed(EditKJZG->Text());
    return s;
}

// Moves the edited session into the parameter record and returns whether it was stored. The flag
// jtzj has no box in this window and carries the session's own value.
bool TFormMainOption::Save(const TAssetSession& e) {
    TAssetSetParameters p;
    p.qyrq = e.FszStartDate;
    p.gdfj = e.FszCategoryCodeRule;
    p.jtzj = e.FblDepreciate;
    p.jspz = e.FblVoucherAtOnce;
    p.jzqpz = e.FblVoucherBeforeClose;
    p.scnx = e.FiDeleteAfterYears;
    p.gzdzkmdm = e.FszFAReconAccount;
    p.zjdzkmdm = e.FszDeprReconAccount;
    p.gzkmdm = e.FszFAAccount;
    p.zjkmdm = e.FszDeprAccount;
    p.tzzj = e.FblTakeRestAtLastMonth;
    p.dzbpjz = e.FblCloseIfUnreconciled;
    p.zjlDec = e.FiRateDecimals;
    p.checkSelf = e.FblAuditOwn;
    p.pzlxdm = e.FszVoucherTypeCode;
    p.pzlxmc = e.FszVoucherTypeName;
    p.yzjldec = e.FiMonthRateDecimals;
    TProviderCardDatabase db = Database();
    // The supervisor is handed over only if it differs from the one in the session; nullopt stands
    // for no change. The comparison needs the session still in its old state, so the session must
    // not be updated before this call.
    return SaveAssetSetParameters(db, p,
                                  e.GszSupervisor != Session().GszSupervisor
                                      ? std::optional<std::string>(e.GszSupervisor)
                                      : std::nullopt);
}

// Runs the checks from the cheapest to the one that looks up accounts, then saves. If the save
// succeeds the edited copy replaces the session; if it fails the account-set parameters in the
// session stay as they were and just the client options are taken over. Both ways end with
// SaveSysOptions and Close.
void TFormMainOption::OkClick() {
    if (!CanEdit() || !FilledIn() || !AccountsExist()) return;
    TAssetSession edited = Edited();
    edited.GblAutoSaveGridFormat = CheckBoxSaveGS->Checked();
    edited.FblJZJSZJ = CheckBoxJZJSZJ->Checked();
    edited.FblYZJLBD = checkboxYZJLBD->Checked();
    edited.FblYZLJZJ = CheckBoxYZLJZJ->Checked();
    edited.FblBDLastMonth = CheckBoxlastmonth->Checked();
    edited.FblFBD = CheckBoxFBD->Checked();
    TAssetSession& session = Session();
    if (Save(edited)) {
        // The session keeps at most 8 bytes of the supervisor's name. The cut comes after Save,
        // which has already had the whole text.
        edited.GszSupervisor = base::GbkLeft(edited.GszSupervisor, 8);
        session = edited;
    } else {
        vcl::MessageDlg("保存账套参数数据时出错", vcl::mtError, {vcl::mbOK});
        session.GblAutoSaveGridFormat = edited.GblAutoSaveGridFormat;
        session.FblJZJSZJ = edited.FblJZJSZJ;
        session.FblYZJLBD = edited.FblYZJLBD;
        session.FblYZLJZJ = edited.FblYZLJZJ;
        session.FblBDLastMonth = edited.FblBDLastMonth;
        session.FblFBD = edited.FblFBD;
    }
    // The common code has its own copy of this flag, so it has to be set along with the session.
    // SaveSysOptions takes no arguments, therefore both are brought up to date before it is
    // called.
    common::GblAutoSaveGridFormat = session.GblAutoSaveGridFormat;
    SaveSysOptions();
    Close();
}

void TFormMainOption::CancelClick() {
    if (FilledIn()) Close();
}

// OpenAssetSetOptions would also let in an operator who may only view, who could not fill in the
// parameters; hence the separate test of the edit right.
void AskUnsetAssetSetOptions() {
    if (Session().FblParametersUnset && Session().FunctionRights.at(EditRight)) OpenAssetSetOptions();
}

void OpenAssetSetOptions() {
    const auto& rights = Session().FunctionRights;
    if (!rights.at(EditRight) && !rights.at(ViewRight)) {
        vcl::MessageDlg("对不起，您没有编辑和查阅账套参数的权限。", vcl::mtInformation,
                        {vcl::mbOK});
        return;
    }
    // An open window is looked for by its caption, so this text must stay the same as the one set
    // in the constructor, or a second window would open.
    if (BringCodeTableForward("选项")) return;
    new TFormMainOption(vcl::Application->MainForm());
}

}  // namespace assetdesk
