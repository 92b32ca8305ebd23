/*
 * Edits one company row of PUBGSZL on three pages and walks through the rows of the list form that
 * opened it. The list supplies the rows, the connection and the log, while this form keeps the
 * controls and a few flags. One layout table drives building, loading and saving of the edit
 * fields. Navigating, cancelling, adding and closing go through AskToSave when modified_ is set,
 * and that may call Save. LoadRow and ClearFields raise loading_ while they fill controls, so
 * their own writes do not count as edits.
 */
#include "common/company/formbjgs.h"

#include <cctype>

#include "common/company/formjlgs.h"
#include "common/controls/smaskedit.h"
#include "common/session/datamodulepubvexo.h"
#include "common/session/glcodes.h"
#include "common/session/glparams.h"
#include "platform/base/gbk.h"
#include "platform/base/pinyin.h"
#include "platform/base/strutils.h"
#include "platform/vcl/dialogs.h"
#include "platform/vcl/place.h"

namespace common {

namespace {

// The kinds decide which typed characters a field accepts: inCode takes letters and digits,
// inDigits digits, inDecimal digits and one point.
enum TInput { inText, inCode, inDigits, inDecimal };

// One edit field of the form. Name is the key by which Edit() finds the control, and Column is
// what LoadRow reads and Save writes, so both must stay in step with the names used in the code
// below.
struct TFieldLayout {
    int Page;
    const char* Name;
    const char* Column;
    const char* Caption;
    int MaxLength;
    TInput Input;
    const char* Picker = nullptr;  // the kind of the program's picker behind its button
};

// The fields of the three pages, in their order on the page.
constexpr TFieldLayout FieldLayouts[] = {
    {0, "EditDM", "gsdm", "公司代码", 12, inCode},
    {0, "EditMC", "gsmc", "公司简称", 30, inText},
    {0, "EditZJM", "jym", "助记码", 10, inText},
    {0, "EditQC", "gsqc", "单位全称", 60, inText},
    {0, "EditSBM", "qydm", "企业识别码", 12, inText},
    {0, "EditZGRS", "zgrs", "职工人数", 9, inDigits},
    {0, "EditBZ", "bz", "备注", 40, inText},
    {1, "EditDZ", "txdz", "通信地址", 50, inText},
    {1, "EditYB", "yb", "邮政编码", 6, inText},
    {1, "ComboEditQGB", "qgblxr", "企管办联系人", 8, inText, "slRY"},
    {1, "EditQGBTel", "qgbtel", "电话", 20, inText},
    {1, "EditQGBFax", "fax", "传真", 20, inText},
    {1, "EditQGBEmail", "qgbemail", "电子邮件", 30, inText},
    {1, "ComboEditCW", "cwlxr", "财务联系人", 8, inText, "slRY"},
    {1, "EditCWTel", "cwtel", "财务电话", 20, inText},
    {1, "EditCWEmail", "cwemail", "财务邮件", 30, inText},
    {1, "ComboEditXX", "xxlxr", "信息中心联系人", 8, inText, "slRY"},
    {1, "EditXXTel", "xxtel", "信息中心电话", 20, inText},
    {1, "EditXXEmail", "xxemail", "信息中心邮件", 30, inText},
    {1, "EditHttp", "http", "网址", 50, inText},
    {2, "EditKHYH", "khyh", "开户银行", 80, inText},
    {2, "EditYHZH", "zh", "银行账号", 16, inText},
    {2, "EditYYSH", "zzsh", "税号", 15, inText},
    {2, "EditYYZH", "yyzh", "营业执照号", 20, inText},
    {2, "ComboEditFRDB", "frdbxm", "法人代表", 8, inText, "slRY"},
    {2, "EditZGBL", "zgbl", "股份比例", 12, inDecimal},
};

// The columns written with the text of another field.
constexpr std::pair<const char*, const char*> Twins[] = {{"gsmc_f", "EditMC"},
                                                         {"lxrxm", "ComboEditQGB"},
                                                         {"tel", "EditQGBTel"},
                                                         {"email", "EditQGBEmail"}};

// The text itself is stored in hymc and searched for again by LoadRow. If a wording changes here,
// rows stored with the old one show no trade.
constexpr const char* Trades[] = {
    "工业企业",     "农业企业",     "民用航空运输企业", "铁路运输企业", "其他交通运输企业",
    "施工企业",     "房地产企业",   "保险企业",         "金融企业",     "商品(商业)流通企业",
    "邮电通讯企业", "旅游饮食企业", "对外经济合作企业", "三资企业"};

using base::Trimmed;

// zgrs and zgbl go into the SQL without quotes, so a blank edit has to become a number for the
// statement to stay valid: "" gives 0 and " 12 " gives 12.
std::string NumberText(const std::string& text) {
    return Trimmed(text).empty() ? "0" : Trimmed(text);
}

// A person field: its button (and F2) asks the program's picker, and the name chosen replaces
// the field's text, cut at the field's limit. Without the program's picker it has no button.
TSMaskEdit* NewPickerField(vcl::TComponent* owner, vcl::TWinControl* page,
                           const TFieldLayout& field, int left, int top, const TDeskHost& host) {
    auto* edit = vcl::Place<TSMaskEdit>(owner, page, field.Name, left, top, 156, 22);
    edit->SetLoadButton(static_cast<bool>(host.Pick));
    // The host is captured by reference and must outlive the field, while the picker's kind and
    // the limit are copied. An empty answer from the picker leaves the text as it was.
    edit->OnButtonClick = [edit, &host, kind = std::string(field.Picker),
                           limit = field.MaxLength](vcl::TObject*) {
        const std::string chosen = host.Pick(kind, Trimmed(edit->Text()));
        if (!chosen.empty()) edit->SetText(base::GbkLeft(chosen, limit));
    };
    return edit;
}

}  // namespace

TFormBJGS::TFormBJGS(vcl::TComponent* owner, TFormJLGS& list, bool adding)
    : vcl::TForm(owner), list_(list), adding_(adding) {
    SetName("FormBJGS");
    SetCaption("编辑公司信息");
    SetBorderStyle(vcl::bsDialog);
    SetPosition(vcl::poScreenCenter);
    SetClientWidth(560);
    SetClientHeight(372);
    SetKeyPreview(true);
    // Build comes first, because the steps below fill and read the controls it creates.
    Build();
    logRow_ = list_.Host().BeginLog("编辑公司");
    OnCloseQuery = [this](vcl::TObject*, bool& canClose) { CloseQuery(canClose); };
    // Ends the log entry with the row number that BeginLog returned, then puts the list on the
    // company whose code stands in the form.
    OnClose = [this](vcl::TObject*, vcl::TCloseAction&) {
        list_.Host().EndLog(logRow_);
        list_.SelectCode(Trimmed(Text("EditDM")));
    };
    OnKeyDown = [this](vcl::TObject*, vcl::WORD& key, vcl::TShiftState) {
        if (key == vcl::VK_ESCAPE) Close();
    };
    if (adding_) {
        ClearFields();
        SetFieldStates(true, true);
    } else {
        UnfilterRows();
        // Opening counts as not navigated, so a company in use can be edited here, whereas the
        // same company reached with the navigation buttons is read-only.
        LoadRow(false);
    }
    ButtonSave->SetEnabled(false);
    ButtonCancel->SetEnabled(false);
    ButtonAdd->SetEnabled(!adding_);
    NavigationState();
}

TFormBJGS::~TFormBJGS() = default;

void TFormBJGS::Build() {
    PageControl1 = vcl::Place<vcl::TPageControl>(this, this, "PageControl1", 8, 8, 544, 312);
    const char* pageCaptions[] = {"常用信息", "通信", "银行执照"};
    vcl::TTabSheet* pages[3];
    for (int i = 0; i < 3; ++i) {
        pages[i] = new vcl::TTabSheet(this);
        pages[i]->SetName(std::string("TabSheet") + std::to_string(i + 1));
        pages[i]->SetPageControl(PageControl1);
        pages[i]->SetCaption(pageCaptions[i]);
    }
    PageControl1->SetActivePage(pages[0]);
    // Counts the fields of each page, which fill two columns row by row: index 3 goes to the right
    // column at top 10 + 1 * 30 = 40. The controls placed by hand further down start where these
    // rows end. Page 0 has 7 fields, the last at top 100, so ComboBoxHY stands at 130; page 2 has
    // 6, ending at 70, so the memo stands at 100. More fields in the table may need those
    // positions moved.
    int row[3] = {0, 0, 0};
    for (const TFieldLayout& field : FieldLayouts) {
        const int index = row[field.Page]++;
        const int left = index % 2 == 0 ? 8 : 272;
        const int top = 10 + (index / 2) * 30;
        auto* label = vcl::Place<vcl::TLabel>(this, pages[field.Page], "", left, top + 3, 96, 18,
                                              field.Caption);
        label->SetName("");
        vcl::TCustomEdit* edit = nullptr;
        if (field.Picker)
            edit = NewPickerField(this, pages[field.Page], field, left + 100, top, list_.Host());
        else
            edit = vcl::Place<vcl::TEdit>(this, pages[field.Page], field.Name, left + 100, top, 156,
                                          22);
        edit->SetMaxLength(field.MaxLength);
        const TInput input = field.Input;
        // Setting key to 0 drops the character. Bytes from 0x80 up belong to Chinese characters
        // and pass in text fields only, and backspace passes everywhere. In a decimal field a
        // point is refused once the text has one, so "12.5" takes no second.
        edit->OnKeyPress = [edit, input](vcl::TObject*, char& key) {
            if (key == '\b' || static_cast<unsigned char>(key) >= 0x80) {
                if (input != inText && key != '\b') key = 0;
                return;
            }
            const bool digit = std::isdigit(static_cast<unsigned char>(key)) != 0;
            if ((input == inCode && !std::isalnum(static_cast<unsigned char>(key))) ||
                (input == inDigits && !digit) ||
                (input == inDecimal && !digit &&
                 (key != '.' || edit->Text().find('.') != std::string::npos)))
                key = 0;
        };
        edit->OnChange = [this](vcl::TObject*) { FieldChanged(); };
        if (std::string(field.Name) == "EditMC")
            edit->OnExit = [this](vcl::TObject*) { NameExit(); };
        fields_.push_back({field.Name, field.Column, edit});
    }
    vcl::TTabSheet* common = pages[0];
    vcl::Place<vcl::TLabel>(this, common, "LabelHY", 8, 133, 96, 18, "所属行业");
    ComboBoxHY = vcl::Place<vcl::TComboBox>(this, common, "ComboBoxHY", 108, 130, 156, 22);
    ComboBoxHY->SetStyle(vcl::csDropDownList);
    for (const char* trade : Trades) ComboBoxHY->Items().Add(trade);
    ComboBoxHY->OnChange = [this](vcl::TObject*) { FieldChanged(); };
    CheckBoxDJ = vcl::Place<vcl::TCheckBox>(this, common, "CheckBoxDJ", 280, 133, 80, 20, "冻结");
    CheckBoxDJ->OnClick = [this](vcl::TObject*) { FieldChanged(); };
    THBevelSYZT = vcl::Place<vcl::TLabel>(this, common, "THBevelSYZT", 370, 133, 80, 20, "已使用");
    THBevelSYZT->SetHint("该代码已在汇总账中使用，禁止修改和删除。");
    vcl::TTabSheet* bank = pages[2];
    vcl::Place<vcl::TLabel>(this, bank, "LabelJYFW", 8, 103, 96, 18, "经营范围");
    MemoJYFW = vcl::Place<vcl::TMemo>(this, bank, "MemoJYFW", 108, 100, 420, 80);
    MemoJYFW->SetMaxLength(80);
    MemoJYFW->OnChange = [this](vcl::TObject*) { FieldChanged(); };
    CheckBoxSFHSWB =
        vcl::Place<vcl::TCheckBox>(this, bank, "CheckBoxSFHSWB", 108, 190, 160, 20, "是否核算外币");
    CheckBoxSFHSWB->OnClick = [this](vcl::TObject*) { FieldChanged(); };

    auto button = [this](const char* name, const char* caption, int left, int width) {
        return vcl::Place<vcl::TButton>(this, this, name, left, 330, width, 28, caption);
    };
    ButtonFirst = button("ButtonFirst", "|<", 8, 32);
    ButtonFirst->SetHint("首记录");
    ButtonPrior = button("ButtonPrior", "<", 42, 32);
    ButtonPrior->SetHint("上一条记录");
    ButtonNext = button("ButtonNext", ">", 76, 32);
    ButtonNext->SetHint("下一条记录");
    ButtonLast = button("ButtonLast", ">|", 110, 32);
    ButtonLast->SetHint("末记录");
    ButtonSave = button("ButtonSave", "保存", 162, 72);
    ButtonCancel = button("ButtonCancel", "取消", 238, 72);
    ButtonAdd = button("ButtonAdd", "增加(&A)", 314, 72);
    ButtonClose = button("ButtonClose", "关闭(&C)", 390, 72);
    auto* help = button("ButtonHelp", "帮助(&H)", 466, 72);
    help->SetHelpContext(10525);
    // The index is the argument of Navigate: 0 first, 1 prior, 2 next, 3 last. The order of the
    // buttons in the array must match its switch.
    for (int i = 0; i < 4; ++i) {
        vcl::TButton* b = (vcl::TButton*[]){ButtonFirst, ButtonPrior, ButtonNext, ButtonLast}[i];
        b->OnClick = [this, i](vcl::TObject*) { Navigate(i); };
    }
    ButtonSave->OnClick = [this](vcl::TObject*) { Save(); };
    ButtonCancel->OnClick = [this](vcl::TObject*) { CancelClick(); };
    ButtonAdd->OnClick = [this](vcl::TObject*) { AddClick(); };
    ButtonClose->OnClick = [this](vcl::TObject*) { Close(); };
}

// Finds a control by its name in the layout table, or gives nullptr. Text and the other callers
// use the result without a test, so they may pass only names that stand in the table.
vcl::TCustomEdit* TFormBJGS::Edit(const std::string& name) const {
    for (const TField& field : fields_)
        if (name == field.Name) return field.Control;
    return nullptr;
}

std::string TFormBJGS::Text(const char* name) const {
    return Edit(name)->Text();
}

void TFormBJGS::FieldChanged() {
    if (loading_) return;
    modified_ = true;
    ButtonSave->SetEnabled(true);
    ButtonCancel->SetEnabled(true);
    // While a company is being added, ButtonAdd opens only when code and short name are both
    // filled. Pressing it then offers to save this company before the next one is begun.
    if (adding_)
        ButtonAdd->SetEnabled(!Trimmed(Text("EditDM")).empty() && !Trimmed(Text("EditMC")).empty());
}

// Leaving the short name fills the fields derived from it. The mnemonic is made again from the
// pinyin initials as long as it is shorter than 10, its limit, and a full one is kept. The full
// name is filled only while it is blank.
void TFormBJGS::NameExit() {
    const std::string name = Trimmed(Text("EditMC"));
    if (base::GbkLength(Trimmed(Text("EditZJM"))) < 10)
        Edit("EditZJM")->SetText(base::GbkLeft(base::PinyinInitials(name), 10));
    if (Trimmed(Text("EditQC")).empty()) Edit("EditQC")->SetText(name);
}

void TFormBJGS::ClearFields() {
    loading_ = true;
    for (const TField& field : fields_) field.Control->SetText("");
    ComboBoxHY->SetItemIndex(-1);
    MemoJYFW->SetText("");
    CheckBoxDJ->SetChecked(false);
    CheckBoxSFHSWB->SetChecked(false);
    THBevelSYZT->SetVisible(false);
    // The flags of the row shown before must not carry over to the new company.
    storedFrozen_ = storedInUse_ = false;
    loading_ = false;
    modified_ = false;
}

// The flag navigated marks a move by the navigation buttons, as against opening, saving or
// cancelling. It makes a difference only for state "1", which then locks the fields and the freeze
// box.
void TFormBJGS::LoadRow(bool navigated) {
    const data::TClientDataSet& row = list_.GridData();
    loading_ = true;
    for (const TField& field : fields_) field.Control->SetText(FieldText(row, field.Column));
    ComboBoxHY->SetItemIndex(ComboBoxHY->Items().IndexOf(FieldText(row, "hymc")));
    MemoJYFW->SetText(FieldText(row, "jyfw"));
    // The state packs two facts into one character: "1" is in use, "2" frozen, "3" both, and other
    // values count as neither. StateToWrite does the reverse, so the two must change together.
    const std::string state = FieldText(row, "syzt");
    storedFrozen_ = state == "2" || state == "3";
    storedInUse_ = state == "1" || state == "3";
    CheckBoxDJ->SetChecked(storedFrozen_);
    THBevelSYZT->SetVisible(storedInUse_);
    CheckBoxSFHSWB->SetChecked(FieldText(row, "dwwb") == "1");
    loading_ = false;
    modified_ = false;
    // A frozen company can change its freeze box alone; moving on to a company in use shows
    // it read-only.
    const bool readOnly = storedFrozen_ || (navigated && state == "1");
    SetFieldStates(!readOnly, false);
    // This has to follow SetFieldStates, which enables the box in every case.
    CheckBoxDJ->SetEnabled(!(navigated && state == "1"));
}

void TFormBJGS::SetFieldStates(bool editable, bool codeEditable) {
    for (const TField& field : fields_) field.Control->SetReadOnly(!editable);
    // Set after the loop, which has just treated the code like the other fields. The code is the
    // key of the update in Save, so it opens only for a new company.
    Edit("EditDM")->SetReadOnly(!codeEditable);
    ComboBoxHY->SetEnabled(editable);
    MemoJYFW->SetReadOnly(!editable);
    CheckBoxSFHSWB->SetEnabled(editable);
    CheckBoxDJ->SetEnabled(true);
}

void TFormBJGS::NavigationState() {
    data::TClientDataSet& rows = list_.GridData();
    // While a company is being added no row of the list is shown, so all four buttons go off.
    // Otherwise RecNo counts from 1: on row 3 of 3, next and last go off, first and prior stay on.
    const bool any = !adding_ && rows.Active() && !rows.IsEmpty();
    const bool atFirst = !any || rows.RecNo() <= 1;
    const bool atLast = !any || rows.RecNo() >= rows.RecordCount();
    ButtonFirst->SetEnabled(!atFirst);
    ButtonPrior->SetEnabled(!atFirst);
    ButtonNext->SetEnabled(!atLast);
    ButtonLast->SetEnabled(!atLast);
}

// Drops the list's filter so that the buttons walk through all its rows, then looks up the former
// company by its code, since its place among the rows may differ. A filter that showed no row
// leaves no code to return to.
void TFormBJGS::UnfilterRows() {
    data::TClientDataSet& rows = list_.GridData();
    if (!rows.Filtered()) return;
    const std::string code = rows.IsEmpty() ? std::string() : FieldText(rows, "gsdm");
    rows.SetFiltered(false);
    if (!code.empty()) rows.Locate("gsdm", data::Variant(code), data::loPartialKey);
}

void TFormBJGS::Navigate(int where) {
    bool cancelled = false;
    // False means that the question was not settled or that Save refused, and the form then stays
    // on the changed row. If the answer was yes, Save has reloaded the list before the move
    // begins.
    if (modified_ && !AskToSave(false, cancelled)) return;
    data::TClientDataSet& rows = list_.GridData();
    UnfilterRows();
    switch (where) {
        case 0:
            rows.First();
            break;
        case 1:
            rows.Prior();
            break;
        case 2:
            rows.Next();
            break;
        default:
            rows.Last();
            break;
    }
    adding_ = false;
    LoadRow(true);
    // The tree's data set follows, so that both views of the list stand on the same company.
    list_.TreeData().Locate("gsdm", data::Variant(FieldText(rows, "gsdm")));
    ButtonSave->SetEnabled(false);
    ButtonCancel->SetEnabled(false);
    NavigationState();
}

// Sends a statement that returns no rows. Any exception becomes false and its message is dropped,
// so Save can show only its general failure text.
bool TFormBJGS::Execute(const std::string& sql) const {
    data::TClientDataSet statement;
    BindToProvider(statement, list_.Host().Connection, "ProviderDynamicPUB");
    try {
        statement.DataRequest(data::Variant(sql));
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

// Asks the database instead of the list's rows, so companies that other users have added or
// deleted since the list was loaded are seen. A failure throws, and Save catches it.
bool TFormBJGS::Exists(const std::string& code) const {
    data::TClientDataSet answer;
    BindToProvider(answer, list_.Host().Connection, "ProviderStaticPUB");
    answer.SetData(answer.DataRequest(
        data::Variant("select gsdm from PUBGSZL where gsdm=" + base::QuotedStr(code))));
    return !answer.IsEmpty();
}

bool TFormBJGS::SiblingNameTaken(const std::string& code, const std::string& name, int levelLength,
                                 bool ignoreSelf) const {
    // Siblings have the same length and the same parent prefix. For "0102" with a last level of 2
    // the parent is "01": "0103" is compared, but "0201" has another parent and "010201" another
    // length. At the top level the parent is empty, and every code of that length is a sibling.
    const std::string parent = code.substr(0, code.size() - levelLength);
    // A copy of the rows, so that the list's position stays where it is.
    data::TClientDataSet rows;
    rows.SetData(list_.GridData().Data());
    for (rows.First(); !rows.Eof(); rows.Next()) {
        const std::string other = FieldText(rows, "gsdm");
        if (other.size() != code.size() || (ignoreSelf && other == code)) continue;
        if (FieldText(rows, "gsmc") == name && other.compare(0, parent.size(), parent) == 0)
            return true;
    }
    return false;
}

// Only the frozen half comes from the form. The caller supplies whether the company is in use, as
// the user cannot change that: ticking the box turns "1" into "3" and "0" into "2".
std::string TFormBJGS::StateToWrite(bool inUse) const {
    const bool frozen = CheckBoxDJ->Checked();
    if (inUse) return frozen ? "3" : "1";
    return frozen ? "2" : "0";
}

// Checks the input, writes the row with one insert or update, then reloads the list and the form.
// A refusal or failure returns false and leaves modified_ as it was, so the entries stay in the
// form and can be corrected.
bool TFormBJGS::Save() {
    auto refuse = [this](const char* text, vcl::TMsgDlgType kind, const char* focus) {
        vcl::MessageDlg(text, kind, {vcl::mbOK});
        Edit(focus)->SetFocus();
        return false;
    };
    // The trimmed texts go back into the edits, because the loop that collects the values reads
    // the controls again.
    for (const char* name : {"EditDM", "EditMC", "EditQC"})
        Edit(name)->SetText(Trimmed(Text(name)));
    const std::string code = Text("EditDM");
    const std::string name = Text("EditMC");
    if (code.empty()) return refuse("公司代码不能为空，请重新输入。", vcl::mtWarning, "EditDM");
    if (name.empty()) {
        Edit("EditMC")->SetFocus();
        return false;
    }
    if (Text("EditQC").empty())
        return refuse("单位全称不能为空，请重新输入。", vcl::mtError, "EditQC");
    const int level = GLCodeLevelOfCode('G', code);
    const int levelLength = GLCodeLevelLength('G', level);
    const std::string parent = GLParentCode('G', code);
    try {
        if (adding_) {
            // Level 0 means that the code fits no level of the code rule. It is tested only for a
            // new company, whose code can still be changed.
            if (level == 0) {
                std::string text = "公司代码不满足分级方案：" + GLCodeRule('G') + "，请重新输入。";
                vcl::MessageDlg(text, vcl::mtWarning, {vcl::mbOK});
                Edit("EditDM")->SetFocus();
                return false;
            }
            if (!list_.GridData().IsEmpty() && Exists(code))
                return refuse("公司代码不能重复，请重新输入。", vcl::mtWarning, "EditDM");
            // From level 2 on a code needs its parent in the table, so companies have to be
            // entered from the top down.
            if (level >= 2 && !Exists(parent)) {
                vcl::MessageDlg("请输入" + code + "公司代码的上级代码。", vcl::mtWarning,
                                {vcl::mbOK});
                Edit("EditDM")->SetFocus();
                return false;
            }
            if (SiblingNameTaken(code, name, levelLength, false))
                return refuse("公司名称不能重复，请重新输入。", vcl::mtWarning, "EditMC");
        } else {
            // The row may have been deleted since the list was loaded. The update would then match
            // nothing and still raise no error, so the loss would pass for a successful save.
            if (!Exists(code)) {
                vcl::MessageDlg("当前修改记录已被其它用户或应有程序删除，不能被保存。",
                                vcl::mtWarning, {vcl::mbOK});
                return false;
            }
            // An unchanged name is not tested, so a duplicate already stored does not block other
            // edits. The company's own row is skipped in the search.
            if (name != FieldText(list_.GridData(), "gsmc") &&
                SiblingNameTaken(code, name, levelLength, true))
                return refuse("公司名称不能重复，请重新输入。", vcl::mtWarning, "EditMC");
        }
    } catch (const std::exception&) {
        vcl::MessageDlg("存盘失败，请稍候重试。", vcl::mtError, {vcl::mbOK});
        return false;
    }

    const TDeskHost& host = list_.Host();
    const std::string who = std::to_string(host.OperatorID);
    const std::string today = base::QuotedStr(host.BusinessDate);
    // Pairs of a column and its finished SQL literal: texts are quoted here, numbers stay bare.
    // Insert and update are both built from this one list, so they write the same columns.
    std::vector<std::pair<std::string, std::string>> values;
    for (const TField& field : fields_) {
        const std::string column = field.Column;
        // The key is left out: the insert puts it in front itself, and the update names it in its
        // where clause.
        if (column == "gsdm") continue;
        std::string text = field.Control->Text();
        if (column == "qydm") text = base::GbkLeft(text, 12);
        if (column == "zgrs" || column == "zgbl")
            values.emplace_back(column, NumberText(text));
        else
            values.emplace_back(column, base::QuotedStr(text));
    }
    for (const auto& [column, source] : Twins)
        values.emplace_back(column, base::QuotedStr(Text(source)));
    values.emplace_back("hymc", base::QuotedStr(ComboBoxHY->Text()));
    values.emplace_back("jyfw", base::QuotedStr(MemoJYFW->Text()));
    values.emplace_back("dwwb", CheckBoxSFHSWB->Checked() ? "'1'" : "'0'");
    values.emplace_back("bizh", "'11'");
    values.emplace_back("Xgr_ID", who);
    values.emplace_back("Xg_RQ", today);
    std::string sql;
    const std::string key = base::QuotedStr(code);
    if (adding_) {
        // A new company is not in use yet, so only "0" or "2" can be written.
        values.emplace_back("syzt", CheckBoxDJ->Checked() ? "'2'" : "'0'");
        values.emplace_back("Jlr_ID", who);
        values.emplace_back("Jl_RQ", today);
        std::string columns = "gsdm", texts = key;
        for (const auto& [column, value] : values) {
            columns += "," + column;
            texts += "," + value;
        }
        sql = "insert into PUBGSZL (" + columns + ") values (" + texts + ")";
    } else if (!storedFrozen_) {
        values.emplace_back("syzt", base::QuotedStr(StateToWrite(storedInUse_)));
        sql = "update PUBGSZL set ";
        for (std::size_t i = 0; i < values.size(); ++i)
            sql += (i ? "," : "") + values[i].first + "=" + values[i].second;
        sql += " where gsdm=" + key;
    } else {
        // The fields of a company loaded as frozen were read-only, so only its state and the mark
        // of who changed it and when are written. Unticking the box turns "2" into "0" and "3"
        // into "1".
        sql = "update PUBGSZL set syzt=" + base::QuotedStr(StateToWrite(storedInUse_)) +
              ",Xgr_ID=" + who + ",Xg_RQ=" + today + " where gsdm=" + key;
    }
    if (!Execute(sql)) {
        vcl::MessageDlg("存盘失败，请稍候重试。", vcl::mtError, {vcl::mbOK});
        return false;
    }
    // Must go down before NavigationState below, which keeps the four buttons off while adding_ is
    // set.
    adding_ = false;
    modified_ = false;
    list_.Reload(code);
    UnfilterRows();
    // Loading the row again renews the stored flags by which the next Save picks its statement.
    // The fields are then locked, but the freeze box stays open.
    LoadRow(false);
    SetFieldStates(false, false);
    ButtonSave->SetEnabled(false);
    ButtonCancel->SetEnabled(false);
    ButtonAdd->SetEnabled(true);
    NavigationState();
    return true;
}

// True lets the caller go on: the row was saved, or the user chose No. False means stay, either
// because Save failed or because the user cancelled, and cancelled tells the two apart. No only
// lowers modified_, so the caller has to reload or clear the fields itself.
bool TFormBJGS::AskToSave(bool withCancel, bool& cancelled) {
    cancelled = false;
    vcl::TMsgDlgButtons buttons = {vcl::mbYes, vcl::mbNo};
    if (withCancel) buttons = {vcl::mbYes, vcl::mbNo, vcl::mbCancel};
    const vcl::TModalResult answer =
        vcl::MessageDlg("当前数据信息已被修改，确定存盘吗？", vcl::mtWarning, buttons);
    if (answer == vcl::mrCancel) {
        cancelled = true;
        return false;
    }
    if (answer == vcl::mrYes) return Save();
    modified_ = false;
    return true;
}

void TFormBJGS::CloseQuery(bool& canClose) {
    if (!modified_) return;
    bool cancelled = false;
    // Only closing offers Cancel. The form also stays open when the user answers Yes but Save
    // refuses the entries.
    canClose = AskToSave(true, cancelled);
}

void TFormBJGS::CancelClick() {
    bool cancelled = false;
    if (modified_ && !AskToSave(false, cancelled)) return;
    ButtonSave->SetEnabled(false);
    ButtonCancel->SetEnabled(false);
    // After a No in the middle of adding, the form is emptied for another try. If the user chose
    // Yes, Save has already lowered adding_, and the saved row is loaded below.
    if (adding_) {
        ClearFields();
        return;
    }
    LoadRow(false);
}

void TFormBJGS::AddClick() {
    bool cancelled = false;
    if (modified_ && !AskToSave(false, cancelled)) return;
    // Set only after the question, since Save lowers it when it succeeds, and before
    // NavigationState, which reads it.
    adding_ = true;
    ClearFields();
    // The row shown before may have left the fields locked, so they are opened again, this time
    // with the code.
    SetFieldStates(true, true);
    ButtonAdd->SetEnabled(false);
    ButtonSave->SetEnabled(false);
    ButtonCancel->SetEnabled(false);
    // The code field is on the first page, and a control on a hidden page cannot take the focus,
    // so the page is changed first.
    PageControl1->SetActivePageIndex(0);
    Edit("EditDM")->SetFocus();
    NavigationState();
}

}  // namespace common
