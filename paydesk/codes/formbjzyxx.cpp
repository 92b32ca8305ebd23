/*
 * Edits one employee at a time, taking the row from the host window's ClientDataSetGZZYXX and
 * writing it back through the record functions of the codes namespace. Three flags steer the
 * window: filling_ marks text set by the program, changed_ an edit not yet saved, adding_ a new
 * record. An operator's change goes through MarkChanged, which locks navigation until the edit is
 * confirmed or cancelled. Confirming runs RunChecks, then SaveEmployee, which reloads the host's
 * list and finds the row again. The list's cursor must stay on the shown employee during a change,
 * because the old key is read from it.
 */
#include "paydesk/codes/formbjzyxx.h"

#include <algorithm>

#include "common/pickers/formlistselectdm.h"
#include "common/pickers/formtreeselectdm.h"
#include "common/pickers/pickerscope.h"
#include "common/session/datamodulepubvexo.h"
#include "paydesk/codes/formjlbm.h"
#include "paydesk/codes/codesdatabase.h"
#include "paydesk/codestables/codenames.h"
#include "paydesk/codestables/employees.h"
#include "paydesk/session/datamoduleclient.h"
#include "paydesk/session/paycodes.h"
#include "paydesk/session/payroutines.h"
#include "paydesk/session/paysession.h"
#include "paydesk/session/sysini.h"
#include "paydesk/wages/payrolldatabase.h"
#include "platform/base/clock.h"
#include "platform/base/datetime.h"
#include "platform/base/exceptions.h"
#include "platform/base/strutils.h"
#include "platform/vcl/place.h"

namespace paydesk {

namespace {

constexpr int StaffEditRight = 6;
constexpr int StaffViewRight = 7;
constexpr const char* ReadFailed = "打开数据表出错，请重试。";
const char* const TaxMethods[] = {"不计税", "一般计税", "外方人员计税"};

using base::Trimmed;

// The code of a "code name" field: the text before the first blank, leading blanks removed.
std::string CodeOf(const std::string& text) {
    // Without a blank, find returns npos and substr takes the whole text, so "0101" typed alone
    // gives "0101", just as "0101 财务部" does.
    const std::string trimmed(base::TrimBlanks(text));
    return trimmed.substr(0, trimmed.find(' '));
}

// The counterpart of CodeOf: "0101 财务部" gives "财务部". A code without a name gives an empty string,
// which RunChecks and SaveEmployee take as the sign that the name has yet to be looked up.
std::string NameOf(const std::string& text) {
    const std::string trimmed(base::TrimBlanks(text));
    const std::size_t blank = trimmed.find(' ');
    return blank == std::string::npos ? std::string() : Trimmed(trimmed.substr(blank + 1));
}

codes::TOpenRun OpenRun() {
    const TPaySession& s = Session();
    // The values are assigned by position, so their order must follow the fields of TOpenRun.
    return {s.gvGSDM, s.gvLBDM, s.gvFFND, s.gvYWRQ, s.gvJZCS};
}

// The width of a text as the record stores it: a Chinese character takes two bytes.
int StoredWidth(const std::string& text) {
    // Works on UTF-8: an ASCII byte adds 1, the lead byte of a longer character adds 2, and
    // continuation bytes (10xxxxxx) add nothing. "王A" is four bytes here and counts as 3.
    int width = 0;
    for (unsigned char c : text)
        if (c < 0x80)
            ++width;
        else if ((c & 0xC0) != 0x80)
            width += 2;
    return width;
}

// The index is also the digit stored in the column jsff. A word that is not in the table, the
// empty text included, counts as 1, "一般计税".
int TaxMethodIndex(const std::string& word) {
    for (int i = 0; i < 3; ++i)
        if (word == TaxMethods[i]) return i;
    return 1;
}

}  // namespace

TFormBJZYXX::TFormBJZYXX(vcl::TComponent* owner, TFormJLBM& host)
    : vcl::TForm(owner), host_(host) {
    SetName("FormBJZYXX");
    SetCaption("编辑职员信息");
    SetBorderStyle(vcl::bsDialog);
    SetPosition(vcl::poScreenCenter);
    SetHelpContext(10012);
    SetClientWidth(750);
    SetClientHeight(420);
    OnCloseQuery = [this](vcl::TObject*, bool& canClose) { FormCloseQuery(canClose); };
    OnClose = [this](vcl::TObject*, vcl::TCloseAction&) {
        // Stopped employees leave the open run unless the wage tables show them.
        const TPaySession& s = Session();
        // An empty gvLBDM means that no category is open, so there is no run to take rows from.
        if (!s.gvShowTF && !s.gvLBDM.empty()) {
            try {
                wages::TProviderPayrollDatabase db = codes::CodesDatabase();
                codes::DeleteStoppedRowsOfRun(db, OpenRun());
            } catch (const base::Exception&) {
                // The rows go with the next close of the departments window.
            }
        }
        // A negative number means no log entry is open; setting it back to -1 keeps a second close
        // from ending the same entry twice.
        if (logNumber_ >= 0) EndOperationLog(logNumber_);
        logNumber_ = -1;
        host_.UpdateEmployeeCommands();
    };
    BuildFields();
    BuildButtons();
    // The photo reports through MarkChanged like the fields, so a new picture alone is enough to
    // enable the confirm button.
    Photo = std::make_unique<TEmployeePhoto>(*this, 614, 10, 126, 160, [this] { MarkChanged(); });
    // With key preview the form's handlers see a key before the focused control does; setting the
    // key to 0 there keeps it from the control.
    SetKeyPreview(true);
    // Enter goes on to the next field; on a button it presses the button.
    OnKeyPress = [this](vcl::TObject*, char& key) {
        vcl::TWinControl* current = ActiveControl();
        if (key != '\r' || !current || dynamic_cast<vcl::TButton*>(current)) return;
        key = 0;
        SelectNext(current, true, true);
    };
    OnKeyDown = [this](vcl::TObject*, vcl::WORD& key, vcl::TShiftState shift) {
        const bool ctrl = shift.Contains(vcl::ssCtrl);
        if (key == vcl::VK_ESCAPE) {
            key = 0;
            Close();
            return;
        }
        if (ctrl && key == 'O' && SpeedButtonOk->Enabled()) {
            key = 0;
            SpeedButtonOkClick();
            return;
        }
        if (ctrl && key == 'C' && SpeedButtonCancel->Enabled()) {
            key = 0;
            SpeedButtonCancelClick();
            return;
        }
        // The keys go through the menu items, so their enabled state also decides here: Ctrl+D
        // does nothing while no picture is shown. The key is swallowed either way.
        if (ctrl && (key == 'A' || key == 'D')) {
            vcl::TMenuItem* item = key == 'A' ? Photo->NAddPhoto : Photo->NClearPhoto;
            key = 0;
            if (item->Enabled()) item->Click();
            return;
        }
        // Values from 0 to 3 are the directions Move understands: first, prior, next, last. -1
        // means the key is none of these.
        int how = -1;  // -2: Home or End alone
        if (key == vcl::VK_PRIOR) how = 1;
        if (key == vcl::VK_NEXT) how = 2;
        if (key == vcl::VK_HOME) how = ctrl ? 0 : -2;
        if (key == vcl::VK_END) how = ctrl ? 3 : -2;
        // Home and End alone stay with the field while nothing is changed. With an edit pending
        // they are passed on as -2, for which Move gives its warning and changes no row.
        if (how == -1 || (how == -2 && !changed_)) return;
        key = 0;
        Move(how);
    };
    logNumber_ = BeginOperationLog("编辑职员信息");
    FillChoiceLists();
    DoCreate();
}

// Lays the fields out on a grid of two columns, 290 apart, and rows 32 apart. The helpers capture
// row by reference, so each ++row moves all that follows down. Column 1 in row 2 puts a label at
// (300, 78) and its field at (386, 74). Handlers assigned after a helper returns replace those the
// helper set.
void TFormBJZYXX::BuildFields() {
    int row = 0;
    auto label = [&](const char* name, const char* caption, int column) {
        vcl::Place<vcl::TLabel>(this, this, name, 10 + column * 290, 14 + row * 32, 80, 20,
                                caption);
    };
    auto edit = [&](const char* name, const char* caption, int column, int length) {
        label((std::string("Label") + name).c_str(), caption, column);
        auto* e = vcl::Place<vcl::TEdit>(this, this, name, 96 + column * 290, 10 + row * 32, 180,
                                         24);
        // A length of 0 leaves the field without a limit of its own; the two read-only fields are
        // made that way.
        if (length) e->SetMaxLength(length);
        e->OnChange = [this](vcl::TObject*) { MarkChanged(); };
        return e;
    };
    auto picker = [&](const char* name, const char* caption, int column) {
        label((std::string("Label") + name).c_str(), caption, column);
        auto* p = new common::TSMaskEdit(this);
        p->SetName(name);
        p->SetParent(this);
        p->SetBounds(96 + column * 290, 10 + row * 32, 180, 24);
        p->OnChange = [this](vcl::TObject*) { MarkChanged(); };
        // The code is looked up on leaving the field, and only during an edit, so tabbing through
        // an unchanged record sends no queries.
        p->OnExit = [this, p](vcl::TObject*) {
            if (changed_ && !Trimmed(p->Text()).empty()) CheckField(p);
        };
        return p;
    };
    auto combo = [&](const char* name, const char* caption, int column) {
        label((std::string("Label") + name).c_str(), caption, column);
        auto* c = vcl::Place<vcl::TComboBox>(this, this, name, 96 + column * 290, 10 + row * 32,
                                             180, 24);
        c->OnChange = [this](vcl::TObject*) { MarkChanged(); };
        // A typed value that the list lacks is added to it, and can then be picked for the next
        // employee while this window lives.
        c->OnExit = [c](vcl::TObject*) {
            const std::string text = Trimmed(c->Text());
            if (!text.empty() && c->Items().IndexOf(text) < 0) c->Items().Add(text);
        };
        return c;
    };
    EditZYDM = edit("EditZYDM", "代码", 0, 20);
    EditZYXM = edit("EditZYXM", "姓名", 1, 40);
    // For an existing employee only Enter and Escape get through, so the code cannot be typed
    // over. While adding, blanks are refused, and so are further characters once the limit is
    // reached; backspace still works.
    EditZYDM->OnKeyPress = [this](vcl::TObject*, char& key) {
        const bool passes = key == '\r' || key == 27;
        const int limit = Session().gvMSSQL ? 20 : 8;
        if (key == ' ' || (!adding_ && !passes) ||
            (!passes && key != '\b' && static_cast<int>(EditZYDM->Text().size()) >= limit))
            key = 0;
    };
    // A code typed while adding that another record of the company has brings his data.
    EditZYDM->OnExit = [this](vcl::TObject*) {
        const std::string code = Trimmed(EditZYDM->Text());
        if (!adding_ || code.empty()) return;
        try {
            // The test asks the database, while the data comes from the host's list; a code that
            // exists but is not in that list fills nothing.
            if (EmployeeExists(code)) FillFromEmployee(code);
        } catch (const base::Exception&) {
            ShowMessageBox(ReadFailed, pmInformation);
        }
    };
    EditZYXM->OnKeyPress = [this](vcl::TObject*, char& key) {
        if (key == '\b' || key == '\r' || key == 27) return;
        // Twenty Chinese characters already make a width of 40, so the next key is dropped unless
        // a selection is there to be replaced.
        if (StoredWidth(Trimmed(EditZYXM->Text())) >= 40 && EditZYXM->SelLength() == 0) key = 0;
    };
    // This replaces the handler set by edit(), so it has to call MarkChanged itself. The mnemonic
    // follows the typed name, at most four characters of it; during filling it must not, or the
    // record's own mnemonic would be overwritten by a derived one.
    EditZYXM->OnChange = [this](vcl::TObject*) {
        MarkChanged();
        if (!filling_) EditZJM->SetText(MakeMnemonicCode(EditZYXM->Text()).substr(0, 4));
    };
    ++row;
    EditZJM = edit("EditZJM", "助记码", 0, 4);
    EditZJM->OnKeyPress = [](vcl::TObject*, char& key) {
        if (key >= 'a' && key <= 'z') key = static_cast<char>(key - 'a' + 'A');
    };
    ComboBoxXB = combo("ComboBoxXB", "性别", 1);
    ComboBoxXB->SetStyle(vcl::csDropDownList);
    ComboBoxXB->Items().Add("男");
    ComboBoxXB->Items().Add("女");
    ++row;
    SMaskEditBMDM = picker("SMaskEditBMDM", "部门", 0);
    SMaskEditGZLB = picker("SMaskEditGZLB", "所属工资类别", 1);
    ++row;
    SMaskEditZYLX = picker("SMaskEditZYLX", "职员类型", 0);
    SMaskEditYHMC = picker("SMaskEditYHMC", "代发银行", 1);
    // Replaces the picker's usual check, because an account number means nothing without a bank:
    // leaving the bank empty also empties the account.
    SMaskEditYHMC->OnExit = [this](vcl::TObject*) {
        if (Trimmed(SMaskEditYHMC->Text()).empty()) {
            EditYHZH->SetText("");
            return;
        }
        if (changed_) CheckField(SMaskEditYHMC);
    };
    ++row;
    EditYHZH = edit("EditYHZH", "个人帐号", 0, 40);
    // The read-only state is decided on entry, since the bank may have been given or removed since
    // the last visit.
    EditYHZH->OnEnter = [this](vcl::TObject*) {
        const bool bank = !Trimmed(SMaskEditYHMC->Text()).empty();
        EditYHZH->SetReadOnly(!bank);
        if (!bank) EditYHZH->SetText("");
    };
    SMaskEditYSKM = picker("SMaskEditYSKM", "预算科目", 1);
    ++row;
    EditGZTF = edit("EditGZTF", "工资停发", 0, 0);
    EditGZTF->SetReadOnly(true);
    EditGZTF->SetWidth(160);
    UpDownGZTF = new vcl::TUpDown(this);
    UpDownGZTF->SetName("UpDownGZTF");
    UpDownGZTF->SetParent(this);
    UpDownGZTF->SetBounds(258, 10 + row * 32, 18, 24);
    UpDownGZTF->OnClick = [this](vcl::TObject*, vcl::TUDBtnType) {
        // Anything but "是", the empty text included, turns into "是"; the next click turns it back
        // to "否".
        EditGZTF->SetText(EditGZTF->Text() == "是" ? "否" : "是");
    };
    EditJSFF = edit("EditJSFF", "计税方法", 1, 0);
    EditJSFF->SetReadOnly(true);
    EditJSFF->SetWidth(160);
    UpDownJSFF = new vcl::TUpDown(this);
    UpDownJSFF->SetName("UpDownJSFF");
    UpDownJSFF->SetParent(this);
    UpDownJSFF->SetBounds(548, 10 + row * 32, 18, 24);
    UpDownJSFF->OnClick = [this](vcl::TObject*, vcl::TUDBtnType button) {
        const int index = TaxMethodIndex(EditJSFF->Text());
        // Steps round the three methods. Adding 2 modulo 3 is one step back without a negative
        // index: from 0 the down side gives 2, and from 2 the up side gives (2 + 1) % 3 = 0.
        EditJSFF->SetText(TaxMethods[(index + (button == vcl::btNext ? 1 : 2)) % 3]);
    };
    ++row;
    label("LabelDZRQ", "到职日期", 0);
    DateTimePickerDZRQ = vcl::Place<vcl::TDateTimePicker>(this, this, "DateTimePickerDZRQ", 96,
                                                          10 + row * 32, 180, 24);
    DateTimePickerDZRQ->OnChange = [this](vcl::TObject*) { MarkChanged(); };
    ComboBoxXL = combo("ComboBoxXL", "学历", 1);
    for (const char* item : {"初中", "高中", "中专", "大专", "大学", "研究生", "博士生", "其它"})
        ComboBoxXL->Items().Add(item);
    ++row;
    EditMZ = combo("EditMZ", "民族", 0);
    EditZW = combo("EditZW", "职务", 1);
    ++row;
    EditZC = combo("EditZC", "职称", 0);
    label("LabelGL", "工龄", 1);
    RxSpinEditGL = vcl::Place<vcl::TSpinEdit>(this, this, "RxSpinEditGL", 386, 10 + row * 32,
                                              180, 24);
    RxSpinEditGL->SetMinValue(0);
    RxSpinEditGL->SetMaxValue(99999);
    RxSpinEditGL->OnChange = [this](vcl::TObject*) { MarkChanged(); };
    ++row;
    WEditSFZHM = edit("WEditSFZHM", "身份证号码", 0, 18);

    // The handlers below keep copies of this scope, so they go on using the company and code rules
    // that were in the session when the window was built.
    common::TPickerScope scope = common::GLPickerScope();
    scope.Payroll = true;
    scope.CompanyCode = Session().gvGSDM;
    scope.DeptCodeRule = Session().gvBMBMFA;
    scope.EmployeeTypeRule = Session().gvLXFJ;
    for (auto [field, kind] : {std::pair{SMaskEditBMDM, "slBM"}, std::pair{SMaskEditZYLX, "slZYLB"},
                               std::pair{SMaskEditYSKM, "slYSKM"}})
        field->OnButtonClick = [field = field, kind = kind, scope](vcl::TObject*) {
            const std::string chosen = common::TFormTreeSelectDM::SelectFromCodeTree(
                scope, kind, "", CodeOf(field->Text()));
            // An empty answer means nothing was picked, and the field keeps its text.
            if (!chosen.empty()) field->SetText(chosen);
        };
    for (auto [field, kind] : {std::pair{SMaskEditGZLB, "slGZLB"}, std::pair{SMaskEditYHMC, "slYH"}})
        field->OnButtonClick = [field = field, kind = kind, scope](vcl::TObject*) {
            const auto chosen =
                common::TFormListSelectDM::SelectFromCodeList(scope, kind, "", false, "", false, 0);
            // The picker may return several rows or none at all; this field takes the first.
            if (chosen && !chosen->empty()) field->SetText(chosen->front());
        };
}

void TFormBJZYXX::BuildButtons() {
    const int top = 380;
    auto button = [&](const char* name, const char* caption, int left, std::function<void()> act) {
        auto* b = vcl::Place<vcl::TButton>(this, this, name, left, top, 64, 28, caption);
        b->OnClick = [act](vcl::TObject*) { act(); };
        return b;
    };
    SpeedButtonFirst = button("SpeedButtonFirst", "第一个", 10, [this] { Move(0); });
    SpeedButtonPrior = button("SpeedButtonPrior", "前一个", 76, [this] { Move(1); });
    SpeedButtonNext = button("SpeedButtonNext", "后一个", 142, [this] { Move(2); });
    SpeedButtonLast = button("SpeedButtonLast", "最后一个", 208, [this] { Move(3); });
    BitBtnAdd = button("BitBtnAdd", "增加(&A)", 274, [this] {
        // The rights are applied after the preparation, which switches buttons on its own.
        PrepareNewEmployee();
        ApplyEditRights();
    });
    SpeedButtonOk = button("SpeedButtonOk", "确认编辑", 340, [this] { SpeedButtonOkClick(); });
    SpeedButtonCancel =
        button("SpeedButtonCancel", "取消编辑", 406, [this] { SpeedButtonCancelClick(); });
    SpeedButtonClose = button("SpeedButtonClose", "关闭(&C)", 472, [this] { Close(); });
    button("SpeedButtonHelp", "帮助(&H)", 538, [] { vcl::Application->HelpContext(10012); });
}

void TFormBJZYXX::FillChoiceLists() {
    for (auto [box, column] : {std::pair{EditMZ, "mz"}, std::pair{EditZW, "zw"},
                               std::pair{EditZC, "zc"}}) {
        // Each column has its own try block, so a failed read leaves one box without suggestions
        // and the others are still filled. No message is shown, as these boxes also take typed
        // text.
        try {
            wages::TProviderPayrollDatabase db = codes::CodesDatabase();
            for (const std::string& value : codes::RecordValues(db, Session().gvGSDM, column)) box->Items().Add(value);
        } catch (const base::Exception&) {
        }
    }
}

// Acts on the first change only. Text set by the program is kept out by filling_; without that
// test, merely showing a record would lock the navigation buttons and make closing ask about
// saving.
void TFormBJZYXX::MarkChanged() {
    if (filling_ || changed_) return;
    changed_ = true;
    for (vcl::TButton* b : {BitBtnAdd, SpeedButtonFirst, SpeedButtonPrior, SpeedButtonNext,
                            SpeedButtonLast})
        b->SetEnabled(false);
    SpeedButtonOk->SetEnabled(true);
    SpeedButtonCancel->SetEnabled(true);
}

// The reverse of MarkChanged. It sets the buttons only; callers reset changed_ and adding_
// themselves.
void TFormBJZYXX::SetBrowseButtons() {
    for (vcl::TButton* b : {BitBtnAdd, SpeedButtonFirst, SpeedButtonPrior, SpeedButtonNext,
                            SpeedButtonLast})
        b->SetEnabled(true);
    SpeedButtonOk->SetEnabled(false);
    SpeedButtonCancel->SetEnabled(false);
}

// Gives "code name" for display, with the name read from the code table and not from the
// employee's row. A blank code, an unknown kind, a code not found and a failed read all give an
// empty string; only the failed read shows a message.
std::string TFormBJZYXX::CodeWithName(const std::string& kind, const std::string& code) {
    static const std::pair<const char*, codes::TCodeKind> kinds[] = {
        {"BMDM", codes::TCodeKind::Department},
        {"ZYLX", codes::TCodeKind::EmployeeType},
        {"GZLB", codes::TCodeKind::Category},
        {"YHMC", codes::TCodeKind::Bank},
    };
    if (Trimmed(code).empty()) return {};
    for (auto [name, codeKind] : kinds) {
        if (kind != name) continue;
        try {
            wages::TProviderPayrollDatabase db = codes::CodesDatabase();
            const std::optional<codes::TCodeName> found =
                codes::FindCodeName(db, Session().gvGSDM, codeKind, Trimmed(code));
            return found ? found->code + " " + found->name : std::string();
        } catch (const base::Exception&) {
            ShowMessageBox(ReadFailed, pmInformation);
        }
    }
    return {};
}

// Fills the window from the list's current row and puts it back in browse state. With the list
// closed or empty it returns at once and leaves fields and flags alone.
void TFormBJZYXX::ShowCurrentEmployee() {
    data::TClientDataSet& list = host_.ClientDataSetGZZYXX;
    if (!list.Active() || list.IsEmpty()) return;
    filling_ = true;
    const auto text = [&list](const char* column) { return common::FieldText(list, column); };
    EditZYDM->SetText(text("zydm"));
    EditZYXM->SetText(text("zyxm"));
    EditZJM->SetText(text("zjm"));
    WEditSFZHM->SetText(text("sfzh"));
    // The budget subject is shown from the code and name stored in the row; CodeWithName has no
    // entry for it.
    SMaskEditYSKM->SetText(text("yskmdm").empty() ? "" : text("yskmdm") + " " + text("yskmmc"));
    SMaskEditBMDM->SetText(CodeWithName("BMDM", text("bmdm")));
    SMaskEditZYLX->SetText(CodeWithName("ZYLX", text("lxdm")));
    SMaskEditGZLB->SetText(CodeWithName("GZLB", text("lbdm")));
    SMaskEditYHMC->SetText(CodeWithName("YHMC", text("dfyhdm")));
    EditYHZH->SetText(text("grzh"));
    // An empty date leaves the picker as it is, and text that is no valid date is shown as today.
    const std::string joined = text("dzrq");
    if (!joined.empty())
        DateTimePickerDZRQ->SetDate(base::IsValidYmd(joined) ? base::YmdToDate(joined)
                                                             : base::Date());
    ComboBoxXL->SetText(text("xl"));
    EditZW->SetText(text("zw"));
    EditMZ->SetText(text("mz"));
    EditZC->SetText(text("zc"));
    RxSpinEditGL->SetText(text("gl").empty() ? "0" : text("gl"));
    EditGZTF->SetText(text("gztf"));
    // The column holds one digit used as the index into TaxMethods, so "2" shows "外方人员计税". Other
    // contents leave the field unchanged.
    const std::string method = text("jsff");
    if (method == "0" || method == "1" || method == "2")
        EditJSFF->SetText(TaxMethods[method[0] - '0']);
    const std::string sex = text("xb");
    // Neither word stored gives -1, so no sex is selected, and the gap stays visible.
    ComboBoxXB->SetItemIndex(sex == "女" ? 1 : sex == "男" ? 0 : -1);
    const data::TField* photo = list.FindField("zyzp");
    Photo->Show(photo && !photo->Value().IsNull() ? photo->Value().AsBytes() : std::string());
    // The flags are set after the last field, when no further change event from the filling can
    // come in.
    filling_ = false;
    SetBrowseButtons();
    adding_ = false;
    EditZYDM->SetReadOnly(true);
    changed_ = false;
}

// Copies a person's data from the host's list into the form while a new record is being entered.
// Category and photo are not copied: the category is what sets the new record apart from the one
// it comes from. Names are taken from the row itself, without queries.
bool TFormBJZYXX::FillFromEmployee(const std::string& code) {
    data::TClientDataSet& list = host_.ClientDataSetGZZYXX;
    if (!list.Active() || list.IsEmpty()) return false;
    // The list is searched only when its current row is another employee. The first row with the
    // code is taken, and the cursor stays on it.
    if (common::FieldText(list, "zydm") != Trimmed(code)) {
        bool found = false;
        for (list.First(); !list.Eof(); list.Next())
            if (common::FieldText(list, "zydm") == Trimmed(code)) {
                found = true;
                break;
            }
        if (!found) return true;
    }
    filling_ = true;
    const auto text = [&list](const char* column) { return common::FieldText(list, column); };
    const auto pair = [&](const char* c, const char* n) {
        return text(c).empty() ? std::string() : text(c) + " " + text(n);
    };
    EditZYXM->SetText(text("zyxm"));
    EditZJM->SetText(text("zjm"));
    WEditSFZHM->SetText(text("sfzh"));
    SMaskEditBMDM->SetText(pair("bmdm", "bmmc"));
    SMaskEditZYLX->SetText(pair("lxdm", "lxmc"));
    SMaskEditYHMC->SetText(pair("dfyhdm", "dfyhmc"));
    SMaskEditYSKM->SetText(pair("yskmdm", "yskmmc"));
    EditYHZH->SetText(text("grzh"));
    // Unlike in ShowCurrentEmployee, an invalid date changes nothing, so the date set by
    // PrepareNewEmployee remains.
    if (!text("dzrq").empty() && base::IsValidYmd(text("dzrq")))
        DateTimePickerDZRQ->SetDate(base::YmdToDate(text("dzrq")));
    ComboBoxXL->SetText(text("xl"));
    EditZW->SetText(text("zw"));
    EditMZ->SetText(text("mz"));
    EditZC->SetText(text("zc"));
    RxSpinEditGL->SetText(text("gl").empty() ? "0" : text("gl"));
    EditGZTF->SetText(text("gztf"));
    const std::string method = text("jsff");
    if (method == "0" || method == "1" || method == "2")
        EditJSFF->SetText(TaxMethods[method[0] - '0']);
    // Anything but "女" selects "男", so a record being added always has a sex selected.
    ComboBoxXB->SetItemIndex(text("xb") == "女" ? 1 : 0);
    filling_ = false;
    return true;
}

// Starts a new record on top of the one shown. Department, type, bank and other fields keep their
// text as a proposal; identity number, category and photo are emptied because they belong to one
// record. Fields that happen to be blank get a default.
void TFormBJZYXX::PrepareNewEmployee() {
    filling_ = true;
    WEditSFZHM->SetText("");
    SMaskEditGZLB->SetText("");
    if (Trimmed(EditGZTF->Text()).empty()) EditGZTF->SetText("否");
    if (Trimmed(EditJSFF->Text()).empty()) EditJSFF->SetText("一般计税");
    if (Trimmed(EditMZ->Text()).empty()) EditMZ->SetText("汉族");
    if (Trimmed(RxSpinEditGL->Text()).empty()) RxSpinEditGL->SetText("0");
    if (ComboBoxXB->ItemIndex() < 0) ComboBoxXB->SetItemIndex(0);
    // Index 4 counts from 0 in the list built by BuildFields: 初中, 高中, 中专, 大专, 大学.
    if (Trimmed(ComboBoxXL->Text()).empty()) ComboBoxXL->SetItemIndex(4);
    DateTimePickerDZRQ->SetDate(base::Date());
    Photo->Show("");
    filling_ = false;
    // The confirm button stays off until MarkChanged sees the first entry; cancelling is possible
    // at once.
    for (vcl::TButton* b : {BitBtnAdd, SpeedButtonFirst, SpeedButtonPrior, SpeedButtonNext,
                            SpeedButtonLast, SpeedButtonOk})
        b->SetEnabled(false);
    SpeedButtonCancel->SetEnabled(true);
    EditZYDM->SetReadOnly(false);
    EditZYDM->SetFocus();
    changed_ = false;
    adding_ = true;
}

// Without the right, the edit buttons are hidden and the fields listed here disabled. With it,
// only the buttons are made visible: fields disabled earlier are not enabled again.
void TFormBJZYXX::ApplyEditRights() {
    const bool edit = Session().Right(StaffEditRight);
    for (vcl::TButton* b : {SpeedButtonOk, SpeedButtonCancel, BitBtnAdd}) b->SetVisible(edit);
    if (edit) return;
    for (vcl::TWinControl* field :
         std::initializer_list<vcl::TWinControl*>{EditZYDM, EditZYXM, EditZJM, SMaskEditBMDM,
                                                  DateTimePickerDZRQ, ComboBoxXL, EditZW,
                                                  ComboBoxXB, EditMZ, EditZC, RxSpinEditGL,
                                                  SMaskEditZYLX, EditGZTF, EditYHZH,
                                                  SMaskEditGZLB, EditJSFF, SMaskEditYHMC,
                                                  UpDownGZTF, UpDownJSFF, WEditSFZHM})
        field->SetEnabled(false);
    Photo->SetEnabled(false);
}

// Presets the department without counting as an edit, so the window can still be closed or moved
// on without a question. It leaves filling_ false, so it should not be called in the middle of
// another filling.
void TFormBJZYXX::SetDepartmentQuietly(const std::string& code) {
    filling_ = true;
    SMaskEditBMDM->SetText(CodeWithName("BMDM", code));
    filling_ = false;
}

// Checks a picker's code and, when it is found, rewrites the field as "code name". A field with no
// code passes. A code that fails is reported, the field is emptied and gets the focus. If the read
// itself fails, the text stays, so the operator can try again.
bool TFormBJZYXX::CheckField(common::TSMaskEdit* field) {
    const std::string code = CodeOf(field->Text());
    if (code.empty()) return true;
    struct TCheck {
        common::TSMaskEdit* Field;
        codes::TCodeKind Kind;
        const char* Missing;
    };
    const TCheck checks[] = {
        {SMaskEditBMDM, codes::TCodeKind::Department, "所输入的部门代码不存在或不是明细代码！！"},
        {SMaskEditZYLX, codes::TCodeKind::DetailEmployeeType, "所输入的职员类型代码不存在或不是明细代码！"},
        {SMaskEditGZLB, codes::TCodeKind::Category, "所输入的工资类别代码不存在！"},
        {SMaskEditYHMC, codes::TCodeKind::Bank, "所输入的银行代码不存在！"},
        {SMaskEditYSKM, codes::TCodeKind::BudgetSubject, "所输入的预算科目代码不存在!"},
    };
    // Only the entry of the given field is used, and each outcome returns from inside the loop; a
    // field missing from the table counts as passed.
    for (const TCheck& check : checks) {
        if (check.Field != field) continue;
        std::string found;
        try {
            wages::TProviderPayrollDatabase db = codes::CodesDatabase();
            if (const std::optional<codes::TCodeName> row = codes::FindCodeName(db, Session().gvGSDM, check.Kind, code))
                found = row->code + " " + row->name;
        } catch (const base::Exception&) {
            ShowMessageBox(ReadFailed, pmInformation);
            return false;
        }
        const char* problem = found.empty() ? check.Missing : nullptr;
        // A budget subject must exist and also have no level below it, because only the lowest
        // level is accepted.
        if (!problem && field == SMaskEditYSKM && !IsLastLevelCode(code, '4'))
            problem = "所输入的预算科目不是最明细!";
        if (!problem) {
            // The former value is restored instead of false, so a check made during a filling does
            // not end that filling early.
            const bool was = filling_;
            filling_ = true;
            field->SetText(found);
            filling_ = was;
            // The flag is how the result reaches RunChecks when the check was started by OnExit,
            // which cannot return anything.
            fieldCheckPassed_ = true;
            return true;
        }
        ShowMessageBox(problem, pmWarning);
        field->SetText("");
        field->SetFocus();
        fieldCheckPassed_ = false;
        return false;
    }
    return true;
}

bool TFormBJZYXX::EmployeeExists(const std::string& code) {
    wages::TProviderPayrollDatabase db = codes::CodesDatabase();
    return codes::EmployeeExists(db, Session().gvGSDM, code);
}

// Tests in order and stops at the first failure, with a message and the focus on the field
// concerned. Checks on the form's own contents mostly come before those that need the database. It
// returns true only when the record may be saved.
bool TFormBJZYXX::RunChecks() {
    const TPaySession& s = Session();
    const auto fail = [](const std::string& message, vcl::TWinControl* focus) {
        ShowMessageBox(message, pmWarning);
        focus->SetFocus();
        return false;
    };
    if (Trimmed(SMaskEditYHMC->Text()).empty()) EditYHZH->SetText("");
    const std::string code = Trimmed(EditZYDM->Text());
    if (code.empty()) return fail("职员代码必须输入", EditZYDM);
    if (Trimmed(EditZYXM->Text()).empty()) return fail("职员姓名必须输入", EditZYXM);
    // The dates are compared as text, which gives the right order as long as both are written year
    // first at a fixed width. The picker is set to the business date, the latest one allowed, and
    // the operator has to confirm again.
    if (base::DateToYmd(DateTimePickerDZRQ->Date()) > s.gvYWRQ) {
        DateTimePickerDZRQ->SetDate(base::YmdToDate(s.gvYWRQ));
        return fail("到职日期不能大于当前业务日期，请重新输入。", DateTimePickerDZRQ);
    }
    if (s.gvMSSQL && Trimmed(SMaskEditYSKM->Text()).empty()) {
        // A subject is asked for only where the ledger keeps budget subjects (codes of its
        // auxiliary kind 4): on books without them there is none to give.
        bool kept = false;
        try {
            wages::TProviderPayrollDatabase db = codes::CodesDatabase();
            // A failed read ends the check below, so it is never mistaken for books without budget
            // subjects.
            kept = codes::AnyCodeOf(db, s.gvGSDM, codes::TCodeKind::BudgetSubject);
        } catch (const base::Exception&) {
            ShowMessageBox(ReadFailed, pmInformation);
            return false;
        }
        if (kept) return fail("预算科目不能为空，请输入。", SMaskEditYSKM);
    }
    if (Trimmed(SMaskEditBMDM->Text()).empty()) return fail("部门代码必须输入", SMaskEditBMDM);
    if (Trimmed(SMaskEditZYLX->Text()).empty())
        return fail("职员类型不能为空，请输入。", SMaskEditZYLX);
    if (Trimmed(SMaskEditGZLB->Text()).empty())
        return fail("所属工资类别不能为空，请输入。", SMaskEditGZLB);
    if (RxSpinEditGL->Value() < 0) return fail("工龄不能小于零，请输入。", RxSpinEditGL);
    if (Trimmed(ComboBoxXL->Text()).empty()) return fail("学历不能空，请输入！", ComboBoxXL);
    // Starts as false, so an identity number is demanded unless the setting turns this to true.
    bool emptyIdAllowed = false;
    ReadSysIniBool("OPTIONS", "IsSFZHZero", emptyIdAllowed);
    const std::string id = Trimmed(WEditSFZHM->Text());
    if (!emptyIdAllowed && id.empty()) return fail("身份证号码不能为空，请输入！", WEditSFZHM);
    try {
        const std::string bank = CodeOf(SMaskEditYHMC->Text());
        wages::TProviderPayrollDatabase db = codes::CodesDatabase();
        // A bank needs an account number, and within the company no other employee may have the
        // same bank and account. The employee's own code is passed along so that the record does
        // not collide with itself.
        if (!bank.empty()) {
            const std::string account = Trimmed(EditYHZH->Text());
            if (account.empty()) return fail("个人账号不能为空，请输入。", EditYHZH);
            if (codes::AccountTakenByOther(db, Session().gvGSDM, code, bank, account))
                return fail("个人账号重复，请重新输入。", EditYHZH);
        } else {
            data::TClientDataSet& departments = host_.ClientDataSetBMXX;
            bool found = false;
            for (departments.First(); !departments.Eof() && !found; departments.Next())
                found = common::FieldText(departments, "bmdm") == CodeOf(SMaskEditBMDM->Text());
            if (!found) return fail("所输入的部门代码不存在或不是明细代码！！", SMaskEditBMDM);
        }
        if (!id.empty()) {
            // Both lengths of identity number in use are accepted; an empty one gets here only if
            // the setting allowed it, and then skips these tests.
            if (id.size() != 15 && id.size() != 18)
                return fail("职员身份证号码应为15或18位，请重新输入。", WEditSFZHM);
            if (codes::IdentityTakenByOther(db, Session().gvGSDM, code, id))
                return fail("职员身份证号码不能重复，请重新输入。", WEditSFZHM);
        }
        // The same code may appear in different categories, so a new record is refused only if its
        // code is already in the chosen category.
        if (adding_ && codes::EmployeeInCategory(db, Session().gvGSDM, CodeOf(SMaskEditGZLB->Text()), code))
            return fail("职员代码重复，请重新输入。", EditZYDM);
    } catch (const base::Exception&) {
        ShowMessageBox(ReadFailed, pmInformation);
        return false;
    }
    // Ctrl+O confirms without leaving the field being edited. Moving the focus makes that field
    // run its OnExit check now, before the result is read below.
    DateTimePickerDZRQ->SetFocus();
    for (common::TSMaskEdit* field : {SMaskEditYHMC, SMaskEditGZLB})
        if (NameOf(field->Text()).empty() && !CodeOf(field->Text()).empty()) CheckField(field);
    return fieldCheckPassed_;
}

// For the open category the session knows the year and no query is made. For another category the
// latest year found is used, or the session's year if it has none yet.
std::string TFormBJZYXX::CategoryPayYear(const std::string& category) {
    const TPaySession& s = Session();
    if (category == Trimmed(s.gvLBDM)) return s.gvFFND;
    wages::TProviderPayrollDatabase db = codes::CodesDatabase();
    return codes::LatestPayYear(db, s.gvGSDM, category).value_or(s.gvFFND);
}

// Needs the year as well, since runs are counted within a year: the session's run is valid only if
// both category and year are the open ones. A category without a run in that year gets 1.
int TFormBJZYXX::CategoryPayRun(const std::string& category, const std::string& year) {
    const TPaySession& s = Session();
    if (category == Trimmed(s.gvLBDM) && year == s.gvFFND) return s.gvJZCS;
    wages::TProviderPayrollDatabase db = codes::CodesDatabase();
    return codes::LatestRunOfYear(db, s.gvGSDM, year, category).value_or(1);
}

// Gathers the form into one record and adds or changes it, throwing on failure. RunChecks must
// have passed before. Resetting changed_ and adding_ is left to the callers, so after an exception
// the entries are still pending and can be saved again.
void TFormBJZYXX::SaveEmployee() {
    const TPaySession& s = Session();
    struct TPart {
        std::string Code, Name;
    };
    const auto part = [](common::TSMaskEdit* field, const char* kind) {
        TPart p{CodeOf(field->Text()), NameOf(field->Text())};
        // A name is looked up when the field holds only a code, so that code and name go into the
        // record together.
        if (!p.Code.empty() && p.Name.empty()) p.Name = TFormJLBM::CodeTableName(p.Code, kind);
        return p;
    };
    const TPart department = part(SMaskEditBMDM, "slBM");
    const TPart type = part(SMaskEditZYLX, "slZYLB");
    const TPart bank = part(SMaskEditYHMC, "slYH");
    const TPart category = part(SMaskEditGZLB, "slGZLB");
    const TPart budget = part(SMaskEditYSKM, "slfx4");
    const std::string code = Trimmed(EditZYDM->Text());
    const std::string method = std::to_string(TaxMethodIndex(EditJSFF->Text()));
    const std::string stopped = EditGZTF->Text() == "是" ? "是" : "否";
    data::TClientDataSet& list = host_.ClientDataSetGZZYXX;
    // The key before the edit comes from the list's current row, because category and key fields
    // in the form may already differ. For a new record the old and new keys are the same.
    const std::string oldCode = adding_ ? code : common::FieldText(list, "zydm");
    const std::string oldCategory = adding_ ? category.Code : common::FieldText(list, "lbdm");
    codes::TEmployeeRecord record;
    record.zydm = code;
    record.zyxm = Trimmed(EditZYXM->Text());
    record.bmdm = department.Code;
    record.bmmc = department.Name;
    record.xb = ComboBoxXB->Text();
    record.zjm = EditZJM->Text().substr(0, 4);
    record.zw = EditZW->Text();
    record.xl = ComboBoxXL->Text();
    record.dzrq = base::DateToYmd(DateTimePickerDZRQ->Date());
    record.lbdm = category.Code;
    record.lbmc = category.Name;
    record.zc = EditZC->Text();
    record.mz = EditMZ->Text();
    record.gl = std::max(0, RxSpinEditGL->Value());
    record.gztf = stopped;
    record.jsff = method;
    record.dfyhdm = bank.Code;
    record.dfyhmc = bank.Name;
    record.grzh = Trimmed(EditYHZH->Text());
    record.lxdm = type.Code;
    record.lxmc = type.Name;
    record.sfzh = Trimmed(WEditSFZHM->Text());
    record.yskmdm = budget.Code;
    record.yskmmc = budget.Name;
    // Assigned only when the photo was chosen or cleared; a cleared one is assigned as empty
    // bytes, which is different from not assigning it.
    if (Photo->Edited()) record.zyzp = Photo->Bytes();
    // No providers are named here, so the class's own defaults apply to the save, while the
    // lookups go through CodesDatabase().
    wages::TProviderPayrollDatabase db(
        *TDataModuleClient::Instance().ClientDataSet1.RemoteServer());
    std::string failure;
    if (adding_) {
        failure = codes::AddEmployeeRecord(db, s.gvGSDM, record);
    } else {
        codes::TRunRowChange row;
        // A change of category can move the employee from one pay run to another, so year and run
        // are worked out for both sides. If the category stays the same, both pairs come out
        // equal.
        row.oldFfnd = CategoryPayYear(oldCategory);
        row.oldFfcs = CategoryPayRun(oldCategory, row.oldFfnd);
        row.newFfnd = CategoryPayYear(category.Code);
        row.newFfcs = CategoryPayRun(category.Code, row.newFfnd);
        // A stopped employee keeps a row in the run only if the wage tables show stopped ones; one
        // who is not stopped always keeps it.
        row.keep = s.gvShowTF || stopped == "否";
        // Columns need clearing only if a row is kept and lands in another category.
        if (row.keep && category.Code != oldCategory) {
            wages::TProviderPayrollDatabase lookups = codes::CodesDatabase();
            row.cleared = codes::ColumnsClearedInCategory(lookups, category.Code);
        }
        failure = codes::ChangeEmployeeRecord(db, s.gvGSDM, oldCategory, oldCode, record, row);
    }
    // The record functions report failure as text; throwing it lets the callers handle this and a
    // lost connection in one catch block.
    if (!failure.empty()) throw base::EDatabaseError(failure);
    host_.ReloadEmployees();
    // Reloading does not keep the place, so the row is searched for again. Code and category are
    // both compared, as one code can occur in several categories.
    for (list.First(); !list.Eof(); list.Next())
        if (common::FieldText(list, "zydm") == code &&
            common::FieldText(list, "lbdm") == category.Code)
            break;
    // If the saved record is not in the reloaded list, the first row becomes current, so the
    // cursor does not stay past the end.
    if (list.Eof() && !list.IsEmpty()) list.First();
    // The next save starts with a passed flag, even if no picker is checked before it.
    fieldCheckPassed_ = true;
}

// Browse state returns only after a successful save. If a check or the save fails, the flags stay
// and the operator can correct the entries and confirm again.
void TFormBJZYXX::SpeedButtonOkClick() {
    if (!SpeedButtonOk->Enabled() && !changed_) return;
    if (!RunChecks()) return;
    try {
        SaveEmployee();
    } catch (const base::Exception& e) {
        ShowMessageBox(e.Message(), pmError);
        return;
    }
    SetBrowseButtons();
    changed_ = false;
    adding_ = false;
    EditZYDM->SetReadOnly(true);
}

// Asks only if something was changed. The list's current row is then shown again, which discards
// the entries and ends adding.
void TFormBJZYXX::SpeedButtonCancelClick() {
    if (changed_ && ShowMessageBox("职员信息已发生变化！确实要放弃修改内容？", pmConfirmation,
                                   pbYesNo) != vcl::mrYes)
        return;
    ShowCurrentEmployee();
    ApplyEditRights();
}

// Refuses to leave an edited record; this is what keeps the list's cursor on the employee whose
// old key SaveEmployee reads. The warning comes before the test for a negative how, so -2 can
// reach it.
void TFormBJZYXX::Move(int how) {
    if (changed_) {
        ShowMessageBox("当前职员已发生变化，请先确认或取消编辑结果！", pmWarning);
        return;
    }
    if (how < 0) return;
    data::TClientDataSet& list = host_.ClientDataSetGZZYXX;
    if (!list.Active() || list.IsEmpty()) return;
    if (how == 0) list.First();
    if (how == 1) list.Prior();
    if (how == 2) list.Next();
    if (how == 3) list.Last();
    ShowCurrentEmployee();
    // Worked out after ShowCurrentEmployee, which enables all four buttons. RecNo counts from 1;
    // with a single row both tests hold and all four are disabled.
    const bool first = list.Bof() || list.RecNo() <= 1;
    const bool last = list.Eof() || list.RecNo() >= list.RecordCount();
    SpeedButtonFirst->SetEnabled(!first);
    SpeedButtonPrior->SetEnabled(!first);
    SpeedButtonNext->SetEnabled(!last);
    SpeedButtonLast->SetEnabled(!last);
}

void TFormBJZYXX::FormCloseQuery(bool& canClose) {
    if (!changed_) return;
    const vcl::TModalResult answer =
        ShowMessageBox("职员信息内容已发生变化！退出前是否保存？", pmConfirmation, pbYesNoCancel);
    // "No" drops the changes and leaves canClose as it came in, so the window closes.
    if (answer == vcl::mrNo) return;
    // Refused beforehand, so that cancelling, a failed check and a failed save all keep the window
    // open; only a completed save sets it back to true.
    canClose = false;
    if (answer != vcl::mrYes || !RunChecks()) return;
    try {
        SaveEmployee();
    } catch (const base::Exception& e) {
        ShowMessageBox(e.Message(), pmError);
        return;
    }
    changed_ = false;
    canClose = true;
}

}  // namespace paydesk
