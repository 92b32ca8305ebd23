/*
 * Edits the department window's staff records one at a time in a modal dialog. RunStaffEditor
 * creates the form, fills or empties the boxes, applies the rights and shows it. A change in a box
 * marks the record dirty, which locks stepping and adding until it is confirmed or cancelled.
 * Confirming runs the checks, writes the boxes to the row, applies it to the server, reloads the
 * staff set and shows the row again. The data set comes from the department window and its cursor
 * is shared, so moves made here move it there too.
 */
#include "assetdesk/codes/formbjzyxx.h"

#include <cctype>
#include <memory>

#include "assetdesk/codes/assetpickers.h"
#include "assetdesk/codes/codelistprint.h"
#include "assetdesk/codes/codesdatabase.h"
#include "assetdesk/codes/codetreemenu.h"
#include "assetdesk/codes/formjlbm.h"
#include "assetdesk/codetables/departmentstaff.h"
#include "assetdesk/session/operationlog.h"
#include "assetdesk/session/session.h"
#include "common/controls/dbtree.h"
#include "common/controls/finder.h"
#include "common/controls/smaskedit.h"
#include "common/controls/thbevel.h"
#include "common/controls/thdbgrid.h"
#include "common/controls/thfilter.h"
#include "common/pickers/formtreeselectdm.h"
#include "common/print/exports/dbffieldname.h"
#include "common/session/datamodulepubvexo.h"
#include "platform/base/clock.h"
#include "platform/base/datetime.h"
#include "platform/base/strutils.h"
#include "platform/vcl/buttons.h"
#include "platform/vcl/dialogs.h"
#include "platform/vcl/menus.h"
#include "platform/vcl/place.h"
#include "platform/vcl/stdctrls.h"

namespace assetdesk {

namespace {

constexpr int StaffEditRight = 8;

using base::Trimmed;

// Returns false in every case, so that Check can show the message, focus the box concerned and
// fail in a single return statement.
bool Warn(const std::string& text, vcl::TWinControl* focus) {
    vcl::MessageDlg(text, vcl::mtWarning, {vcl::mbOK});
    focus->SetFocus();
    return false;
}

// The mnemonic of a name: its letters and digits upper-cased and the initials of its Chinese
// characters' readings, at most four.
std::string Mnemonic(const std::string& name) {
    std::string mnemonic;
    // The limit can be tested before each character because a character adds at most one letter.
    // "Li-4b" gives "LI4B": the hyphen is skipped and the four places are then full.
    for (std::size_t i = 0; i < name.size() && mnemonic.size() < 4;) {
        const unsigned char lead = static_cast<unsigned char>(name[i]);
        // The UTF-8 lead byte tells the character's length, so that a character is not split: 张
        // starts with 0xE5 and takes three bytes.
        const std::size_t length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
        if (length == 1) {
            if (std::isalnum(lead)) mnemonic += static_cast<char>(std::toupper(lead));
        } else {
            mnemonic += common::DbfFieldNameFromCaption(name.substr(i, length)).substr(0, 1);
        }
        i += length;
    }
    return mnemonic;
}

std::string PickerDate(const vcl::TDateTimePicker& picker) {
    return base::DateToYmd(picker.Date());
}

}  // namespace

TFormBJZYXX::TFormBJZYXX(vcl::TComponent* owner, TFormJLBM& departments)
    : vcl::TForm(owner), departments_(departments) {
    SetName("FormBJZYXX");
    // Return in a box moves to the next one.
    SetEnterMovesFocus(true);
    SetCaption("编辑职员信息");
    SetBorderStyle(vcl::bsToolWindow);
    SetKeyPreview(true);
    SetBounds(0, 0, 500, 370);
    Build();
    logRow_ = BeginOperationLog("编辑职员信息");
    OnCloseQuery = [this](vcl::TObject*, bool& canClose) { CloseQuery(canClose); };
    OnClose = [this](vcl::TObject*, vcl::TCloseAction&) { EndOperationLog(logRow_); };
    OnKeyDown = [this](vcl::TObject*, vcl::WORD& key, vcl::TShiftState shift) {
        KeyDown(key, shift);
    };
    DoCreate();
}

TFormBJZYXX::~TFormBJZYXX() = default;

// A key that is handled is set to 0 so that the focused box does not act on it as well.
void TFormBJZYXX::KeyDown(vcl::WORD& key, vcl::TShiftState shift) {
    const bool ctrl = shift.Contains(vcl::ssCtrl);
    if (key == vcl::VK_ESCAPE) {
        key = 0;
        Close();
        return;
    }
    if (ctrl && (key == 'O' || key == 'C')) {
        vcl::TButton* command = key == 'O' ? BitBtnConfirm : BitBtnCancelEdit;
        key = 0;
        // The Visible test matters for an operator without the editing right: ApplyRights hides
        // these buttons but does not disable them.
        if (command->Visible() && command->Enabled()) command->Click();
        return;
    }
    // Page Up and Page Down step by themselves. Home and End need Ctrl while the record is
    // unchanged, so that without it they still move the caret in a box.
    const bool stepping = key == vcl::VK_PRIOR || key == vcl::VK_NEXT ||
                          ((key == vcl::VK_HOME || key == vcl::VK_END) && (ctrl || dirty_));
    if (!stepping) return;
    if (dirty_) {
        key = 0;
        vcl::MessageDlg("当前职员已发生变化，请先确认或取消编辑结果。", vcl::mtWarning,
                        {vcl::mbOK});
        return;
    }
    vcl::TButton* step = key == vcl::VK_PRIOR  ? BitBtnPrior
                         : key == vcl::VK_NEXT ? BitBtnNext
                         : key == vcl::VK_HOME ? BitBtnFirst
                                               : BitBtnLast;
    key = 0;
    if (step->Enabled()) step->Click();
}

void TFormBJZYXX::Build() {
    auto label = [this](vcl::TWinControl* parent, const char* caption, int left, int top) {
        auto* l = new vcl::TLabel(this);
        l->SetParent(parent);
        l->SetCaption(caption);
        l->SetBounds(left, top + 3, 64, 18);
    };
    auto edit = [this](vcl::TCustomEdit* e, vcl::TWinControl* parent, const char* name, int left,
                       int top, int width) {
        e->SetName(name);
        e->SetParent(parent);
        e->SetBounds(left, top, width, 22);
        e->OnChange = [this](vcl::TObject*) { MarkDirty(); };
    };
    label(this, "代码", 12, 12);
    edit(EditZYDM = new vcl::TEdit(this), this, "EditZYDM", 72, 12, 120);
    EditZYDM->SetMaxLength(6);
    label(this, "姓名", 240, 12);
    edit(EditZYXM = new vcl::TEdit(this), this, "EditZYXM", 300, 12, 120);
    EditZYXM->SetMaxLength(8);
    EditZYXM->OnChange = [this](vcl::TObject*) {
        EditZJM->SetText(Mnemonic(EditZYXM->Text()));
        MarkDirty();
    };
    label(this, "助记码", 12, 44);
    edit(EditZJM = new vcl::TEdit(this), this, "EditZJM", 72, 44, 120);
    EditZJM->SetMaxLength(4);
    EditZJM->OnKeyPress = [](vcl::TObject*, char& key) {
        if (key >= 'a' && key <= 'z') key = static_cast<char>(key - 'a' + 'A');
    };
    label(this, "部门", 240, 44);
    edit(SMaskEditBMDM = new common::TSMaskEdit(this), this, "SMaskEditBMDM", 300, 44, 120);
    // A department is typed or picked; either is checked on confirm.
    SMaskEditBMDM->OnButtonClick = [this](vcl::TObject*) { DepartmentButtonClick(); };

    auto* group = new vcl::TGroupBox(this);
    group->SetName("GroupBoxOther");
    group->SetParent(this);
    group->SetCaption(" 其它信息(&I) ");
    group->SetBounds(8, 76, 476, 196);
    BuildOther(group);

    auto button = [this](const char* name, const char* caption, int left, int top,
                         void (TFormBJZYXX::*handler)()) {
        return vcl::NewButton(this, this, name, caption, left, top, 72, 28,
                              [this, handler] { (this->*handler)(); });
    };
    BitBtnFirst = button("BitBtnFirst", "第一个", 12, 284, &TFormBJZYXX::FirstClick);
    BitBtnPrior = button("BitBtnPrior", "前一个", 90, 284, &TFormBJZYXX::PriorClick);
    BitBtnNext = button("BitBtnNext", "后一个", 168, 284, &TFormBJZYXX::NextClick);
    BitBtnLast = button("BitBtnLast", "最后一个", 246, 284, &TFormBJZYXX::LastClick);
    // Built by hand because ConfirmClick returns bool and does not fit the void handler type that
    // button takes.
    BitBtnConfirm = new vcl::TButton(this);
    BitBtnConfirm->SetName("BitBtnConfirm");
    BitBtnConfirm->SetParent(this);
    BitBtnConfirm->SetCaption("确认编辑");
    BitBtnConfirm->SetBounds(12, 324, 72, 28);
    BitBtnConfirm->OnClick = [this](vcl::TObject*) { ConfirmClick(); };
    BitBtnCancelEdit =
        button("BitBtnCancelEdit", "取消编辑", 90, 324, &TFormBJZYXX::CancelEditClick);
    BitBtnAdd = button("BitBtnAdd", "增加(&A)", 168, 324, &TFormBJZYXX::AddClick);
    BitBtnClose = button("BitBtnClose", "关闭(&C)", 246, 324, &TFormBJZYXX::Close);
}

void TFormBJZYXX::BuildOther(vcl::TGroupBox* group) {
    auto label = [this, group](const char* caption, int left, int top) {
        auto* l = new vcl::TLabel(this);
        l->SetParent(group);
        l->SetCaption(caption);
        l->SetBounds(left, top + 3, 72, 18);
    };
    auto edit = [this, group](const char* name, int left, int top) {
        auto* e = new vcl::TEdit(this);
        e->SetName(name);
        e->SetParent(group);
        e->SetBounds(left, top, 130, 22);
        e->OnChange = [this](vcl::TObject*) { MarkDirty(); };
        return e;
    };
    auto combo = [this, group](const char* name, int left, int top,
                               std::initializer_list<const char*> items, bool listOnly) {
        auto* c = new vcl::TComboBox(this);
        c->SetName(name);
        c->SetParent(group);
        c->SetBounds(left, top, 130, 22);
        if (listOnly) c->SetStyle(vcl::csDropDownList);
        for (const char* item : items) c->Items().Add(item);
        c->OnChange = [this](vcl::TObject*) { MarkDirty(); };
        return c;
    };
    auto picker = [this, group](const char* name, int left, int top) {
        auto* p = new vcl::TDateTimePicker(this);
        p->SetName(name);
        p->SetParent(group);
        p->SetBounds(left, top, 130, 22);
        p->OnChange = [this](vcl::TObject*) { MarkDirty(); };
        return p;
    };
    label("性别", 12, 24);
    // LoadRecord selects by position, 0 for 男 and 1 for 女, so the order of the items matters.
    ComboBoxXB = combo("ComboBoxXB", 88, 24, {"男", "女"}, true);
    label("身份证号码", 236, 24);
    EditSFZH = edit("EditSFZH", 320, 24);
    label("出生年月", 12, 56);
    DateTimePickerCSNY = picker("DateTimePickerCSNY", 88, 56);
    label("文化程度", 236, 56);
    ComboBoxWHCD = combo("ComboBoxWHCD", 320, 56,
                         {"初中", "高中", "中专", "大专", "大学", "研究生", "博士生"}, false);
    label("到职日期", 12, 88);
    DateTimePickerDZRQ = picker("DateTimePickerDZRQ", 88, 88);
    label("职务", 236, 88);
    EditZW = edit("EditZW", 320, 88);
    label("电话", 12, 120);
    EditTEL = edit("EditTEL", 88, 120);
    label("E-mail", 236, 120);
    EditEMAIL = edit("EditEMAIL", 320, 120);
    label("备注", 12, 152);
    EditBZ = edit("EditBZ", 88, 152);
    EditBZ->SetWidth(362);
}

// Without the right the window becomes a viewer: the boxes are disabled and the editing buttons
// hidden, while stepping and closing remain. Whether the buttons are enabled is left to MarkDirty
// and SetClean.
void TFormBJZYXX::ApplyRights() {
    const bool edit = Session().FunctionRights.at(StaffEditRight);
    BitBtnConfirm->SetVisible(edit);
    BitBtnCancelEdit->SetVisible(edit);
    BitBtnAdd->SetVisible(edit);
    for (vcl::TWinControl* box : std::initializer_list<vcl::TWinControl*>{
             EditZYDM, EditZYXM, EditZJM, SMaskEditBMDM, ComboBoxXB, EditSFZH, DateTimePickerCSNY,
             ComboBoxWHCD, DateTimePickerDZRQ, EditZW, EditTEL, EditEMAIL, EditBZ})
        box->SetEnabled(edit);
    if (edit) EditZYDM->SetFocus();
}

void TFormBJZYXX::MarkDirty() {
    // Values put in by the program under filling_ fire the same OnChange events and must not count
    // as the operator's changes.
    if (filling_) return;
    dirty_ = true;
    BitBtnAdd->SetEnabled(false);
    for (vcl::TButton* b : {BitBtnFirst, BitBtnPrior, BitBtnNext, BitBtnLast}) b->SetEnabled(false);
    BitBtnConfirm->SetEnabled(true);
    BitBtnCancelEdit->SetEnabled(true);
}

void TFormBJZYXX::SetClean(bool newRecord) {
    dirty_ = false;
    newRecord_ = newRecord;
    // The code identifies the row, so it can be typed for a new record and is read-only for a
    // stored one.
    EditZYDM->SetReadOnly(!newRecord);
    BitBtnConfirm->SetEnabled(false);
    // A new record can be cancelled before anything is typed; for a stored one there is nothing to
    // cancel until MarkDirty enables the button.
    BitBtnCancelEdit->SetEnabled(newRecord);
    BitBtnAdd->SetEnabled(!newRecord);
    if (newRecord) {
        for (vcl::TButton* b : {BitBtnFirst, BitBtnPrior, BitBtnNext, BitBtnLast})
            b->SetEnabled(false);
    } else {
        UpdateNavigation();
    }
}

// Record numbers start at 1: on row 2 of 2 the first two buttons are enabled and the last two are
// not. An empty set is at its beginning and its end at once, so all four go off.
void TFormBJZYXX::UpdateNavigation() {
    data::TClientDataSet& staff = departments_.Staff();
    const bool atFirst = staff.Bof() || staff.RecNo() <= 1;
    const bool atLast = staff.Eof() || staff.RecNo() >= staff.RecordCount();
    BitBtnFirst->SetEnabled(!atFirst);
    BitBtnPrior->SetEnabled(!atFirst);
    BitBtnNext->SetEnabled(!atLast);
    BitBtnLast->SetEnabled(!atLast);
}

void TFormBJZYXX::FitIdentityNumber() {
    // The box takes what its column holds: the 18 digits of the national identity number in
    // a set made now, the 15 of the old number in a set whose column was never widened.
    const data::TField* column = departments_.Staff().FindField("sfzh");
    EditSFZH->SetMaxLength(column && column->Size() > 0 ? column->Size() : IdentityNumberLength);
}

void TFormBJZYXX::LoadRecord() {
    data::TClientDataSet& staff = departments_.Staff();
    FitIdentityNumber();
    auto text = [&staff](const char* column) {
        return Trimmed(staff.FieldByName(column).AsString());
    };
    filling_ = true;
    EditZYDM->SetText(text("zydm"));
    // The name goes in before the mnemonic: its OnChange writes a computed mnemonic, which the
    // stored one then replaces. In the other order a mnemonic edited by hand would be lost.
    EditZYXM->SetText(text("zyxm"));
    EditZJM->SetText(text("zjm"));
    SMaskEditBMDM->SetText(text("bmdm"));
    const std::string sex = text("xb");
    ComboBoxXB->SetItemIndex(sex == "男" ? 0 : sex == "女" ? 1 : -1);
    EditSFZH->SetText(text("sfzh"));
    if (base::IsValidYmd(text("csny"))) DateTimePickerCSNY->SetDate(base::YmdToDate(text("csny")));
    ComboBoxWHCD->SetText(text("whcd"));
    if (base::IsValidYmd(text("dzrq"))) DateTimePickerDZRQ->SetDate(base::YmdToDate(text("dzrq")));
    EditZW->SetText(text("zw"));
    EditTEL->SetText(text("tel"));
    EditEMAIL->SetText(text("email"));
    EditBZ->SetText(text("bz"));
    filling_ = false;
    // Keeps the stored code apart from the box, as the key by which later steps look for this row
    // after the cursor has moved.
    currentCode_ = text("zydm");
    SetClean(false);
}

// currentCode_ is not cleared here: it keeps the code of the record shown before, which
// CancelEditClick looks for.
void TFormBJZYXX::ClearRecord() {
    FitIdentityNumber();
    filling_ = true;
    for (vcl::TEdit* e :
         {EditZYDM, EditZYXM, EditZJM, EditSFZH, EditZW, EditTEL, EditEMAIL, EditBZ})
        e->SetText("");
    SMaskEditBMDM->SetText("");
    ComboBoxXB->SetItemIndex(0);
    ComboBoxWHCD->SetItemIndex(0);
    DateTimePickerCSNY->SetDate(base::Date());
    DateTimePickerDZRQ->SetDate(base::Date());
    filling_ = false;
    SetClean(true);
    EditZYDM->SetFocus();
}

void TFormBJZYXX::DepartmentButtonClick() {
    const std::string code = common::TFormTreeSelectDM::SelectFromCodeTree(
        AssetPickerScope(), "slBM", "", Trimmed(SMaskEditBMDM->Text()));
    // An empty result leaves the department as it was; a different code marks the record dirty
    // through the box's OnChange.
    if (!code.empty()) SMaskEditBMDM->SetText(code);
}

// Filling in a suggested department does not make the record dirty, so an untouched new record
// closes without a question.
void TFormBJZYXX::SetDepartment(const std::string& code) {
    filling_ = true;
    SMaskEditBMDM->SetText(code);
    filling_ = false;
}

// Tests in order and stops at the first failure, with the focus on its box. withDepartment adds
// the lookup of the department code; ConfirmClick asks for it and CloseQuery does not.
bool TFormBJZYXX::Check(bool withDepartment) {
    const std::string code = Trimmed(EditZYDM->Text());
    if (code.empty()) return Warn("请输入职员代码。", EditZYDM);
    if (Trimmed(EditZYXM->Text()).empty()) return Warn("请输入职员姓名。", EditZYXM);
    const std::string dept = Trimmed(SMaskEditBMDM->Text());
    if (dept.empty()) return Warn("请输入部门代码。", SMaskEditBMDM);
    if (withDepartment && !departments_.DepartmentExists(dept))
        return Warn("输入的部门代码不存在，请重新输入。", SMaskEditBMDM);
    // A stored record that keeps its own code skips this test, or it would find itself and be
    // refused.
    if (newRecord_ || !base::SameText(code, currentCode_)) {
        data::TClientDataSet& staff = departments_.Staff();
        bool inUse = false;
        for (staff.First(); !staff.Eof() && !inUse; staff.Next())
            inUse = base::SameText(Trimmed(staff.FieldByName("zydm").AsString()), code);
        if (!inUse) {
            TProviderCardDatabase db = CodesDatabase("ProviderTempBrel");
            inUse = StaffCodeExists(db, Session().GszCompanyCode, code);
        }
        if (inUse)
            return Warn(
                newRecord_ ? "该职员已经存在。" : "该职员代码已被其它职员使用，请重新输入。",
                EditZYDM);
    }
    return true;
}

void TFormBJZYXX::Save() {
    data::TClientDataSet& staff = departments_.Staff();
    const std::string code = Trimmed(EditZYDM->Text());
    const int op = Session().GOperator.ID;
    const std::string today = base::DateToYmd(base::Date());
    if (newRecord_) {
        staff.Append();
    } else {
        // An existing row is looked up by its remembered code, so the shared cursor need not still
        // stand on it.
        for (staff.First(); !staff.Eof(); staff.Next())
            if (base::SameText(Trimmed(staff.FieldByName("zydm").AsString()), currentCode_)) break;
        staff.Edit();
    }
    auto set = [&staff](const char* column, const std::string& value) {
        staff.FieldByName(column).SetAsString(value);
    };
    set("gsdm", Session().GszCompanyCode);
    set("zydm", code);
    set("zyxm", Trimmed(EditZYXM->Text()));
    set("zjm", EditZJM->Text());
    set("bmdm", Trimmed(SMaskEditBMDM->Text()));
    set("zw", EditZW->Text());
    set("tel", EditTEL->Text());
    set("email", EditEMAIL->Text());
    set("csny", PickerDate(*DateTimePickerCSNY));
    set("whcd", ComboBoxWHCD->Text());
    set("dzrq", PickerDate(*DateTimePickerDZRQ));
    set("bz", EditBZ->Text());
    set("sfzh", EditSFZH->Text());
    set("xb", ComboBoxXB->Text());
    // A new row records the operator and today in jlr_id and jl_rq and gets -1 and an empty text
    // in xgr_id and xg_rq; a later edit fills the latter two and leaves the former as they were.
    if (newRecord_) {
        set("zylb", "群众");
        set("syzt", "0");
        set("glzt", "0");
        staff.FieldByName("scgzzn").SetAsInteger(0);
        staff.FieldByName("jlr_id").SetAsInteger(op);
        set("jl_rq", today);
        staff.FieldByName("xgr_id").SetAsInteger(-1);
        set("xg_rq", "");
    } else {
        staff.FieldByName("xgr_id").SetAsInteger(op);
        set("xg_rq", today);
    }
    staff.Post();
    bool applied = false;
    try {
        // -1 sets no limit on errors and the call returns their number, so 0 alone means stored.
        // An exception leaves applied false and ends in the same message.
        applied = staff.ApplyUpdates(-1) == 0;
    } catch (const std::exception&) {
    }
    if (!applied) {
        // Without this the refused change would stay in the change log and be sent again with the
        // next save.
        staff.CancelUpdates();
        vcl::MessageDlg("存盘失败，请重试。", vcl::mtInformation, {vcl::mbOK});
    }
    // The reload follows success and failure alike. The loop after it stops on the saved code, or
    // at Eof when the reloaded set does not contain it, which ConfirmClick tests.
    departments_.ReloadStaff();
    for (staff.First(); !staff.Eof(); staff.Next())
        if (base::SameText(Trimmed(staff.FieldByName("zydm").AsString()), code)) break;
}

bool TFormBJZYXX::ConfirmClick() {
    if (!Check(true)) return false;
    Save();
    // With the row absent from the reloaded set there is no record to load, so the boxes keep
    // their texts and the state alone is reset.
    if (departments_.Staff().Eof()) {
        SetClean(false);
        return true;
    }
    LoadRecord();
    return true;
}

// Asks first when there are changes. With staff rows present a stored record is loaded again; with
// none, a changed entry is cleared and an unchanged one closes the window.
void TFormBJZYXX::CancelEditClick() {
    if (dirty_ && vcl::MessageDlg("职员信息已发生变化，确实要放弃当前编辑结果吗？",
                                  vcl::mtConfirmation, {vcl::mbYes, vcl::mbNo}) != vcl::mrYes)
        return;
    data::TClientDataSet& staff = departments_.Staff();
    if (staff.RecordCount() > 0) {
        bool found = false;
        for (staff.First(); !staff.Eof() && !found; staff.Next())
            found = base::SameText(Trimmed(staff.FieldByName("zydm").AsString()), currentCode_);
        if (found) staff.Prior();
        if (!found) staff.First();
        LoadRecord();
    } else if (dirty_) {
        ClearRecord();
    } else {
        Close();
    }
}

void TFormBJZYXX::AddClick() {
    // Read before ClearRecord empties the box, so that staff of one department can be entered one
    // after another.
    const std::string dept = Trimmed(SMaskEditBMDM->Text());
    ClearRecord();
    SetDepartment(dept);
}

// This and the other stepping handlers load without asking about changes, because MarkDirty
// disables their buttons as soon as there are any.
void TFormBJZYXX::FirstClick() {
    departments_.Staff().First();
    LoadRecord();
}

void TFormBJZYXX::PriorClick() {
    departments_.Staff().Prior();
    LoadRecord();
}

void TFormBJZYXX::NextClick() {
    departments_.Staff().Next();
    // Stepping past the end goes back to the last row, so that LoadRecord has a record to read.
    if (departments_.Staff().Eof()) departments_.Staff().Last();
    LoadRecord();
}

void TFormBJZYXX::LastClick() {
    departments_.Staff().Last();
    LoadRecord();
}

// An unchanged record closes at once. Of the answers, No closes and drops the changes, Cancel
// stays, and Yes closes only when Check passes; otherwise the window stays open with the focus on
// the box concerned.
void TFormBJZYXX::CloseQuery(bool& canClose) {
    if (!dirty_) return;
    const auto answer =
        vcl::MessageDlg("职员信息内容已发生变化，退出前是否保存？", vcl::mtConfirmation,
                        {vcl::mbYes, vcl::mbNo, vcl::mbCancel});
    if (answer == vcl::mrCancel) {
        canClose = false;
    } else if (answer == vcl::mrYes) {
        canClose = Check(false);
        if (canClose) Save();
    }
}

// Returns after the dialog is closed. In edit mode the staff cursor must already stand on the row
// to show, as LoadRecord reads the current one.
void RunStaffEditor(TFormJLBM& departments, bool add) {
    // Without an owner the form is freed by this pointer alone, once ShowModal has returned.
    std::unique_ptr<TFormBJZYXX, vcl::FreeDeleter> editor(new TFormBJZYXX(nullptr, departments));
    if (add) {
        editor->ClearRecord();
        editor->ApplyRights();
        // Comes after ClearRecord, which would empty the department again.
        editor->SetDepartment(departments.SelectedDepartment());
    } else {
        editor->LoadRecord();
        editor->ApplyRights();
    }
    editor->ShowModal();
}

}  // namespace assetdesk
