/*
 * Edits the asset categories in the general code table window, adding life, salvage rate, unit,
 * depreciation attribute, method and card style to the code and name. ShowRow takes a row into the
 * boxes, CheckEntry passes them to the category checks, and WriteRow puts them back into the row.
 * Methods and styles are shown by name and stored by code, so the lists are filled before Start
 * shows a row. Whether cards use a category decides what may be added below it, changed or
 * deleted. Accounting kind "0" works without rate, attribute and method.
 */
#include "assetdesk/codes/formzclb.h"

#include "assetdesk/codes/codesdatabase.h"
#include "assetdesk/codes/codesinuse.h"
#include "assetdesk/codetables/codelistings.h"
#include "assetdesk/codetables/codetablerows.h"
#include "assetdesk/session/session.h"
#include "platform/base/conversions.h"
#include "platform/base/formatting.h"
#include "platform/base/strutils.h"
#include "platform/vcl/dialogs.h"

namespace assetdesk {

namespace {

TCodeTableTexts CategoryTexts() {
    TCodeTableTexts t;
    t.Caption = TFormZCLB::Caption;
    t.LogText = "编辑资产类别信息";
    t.Table = "FA_GDLB";
    t.CodeField = "lbdm";
    t.NameField = "lbmc";
    t.RootName = "固定资产分类";
    t.RuleLabel = "类别代码分级：";
    t.SelectToModify = "请选择当前要修改的项目。";
    t.SelectToDelete = "请选择当前要删除的项目。";
    t.ConfirmDelete = "您确定要删除类别：%s吗? ";
    t.AskCancelEdit = "是否取消本次编辑操作？";
    t.AskSave = "是否保存类别：%s？";
    t.MenuNoun = "类别";
    t.PopupNoun = "类别";
    t.PopupSave = "保存变动(&S)";
    t.ExitHint = "退出资产类别设置";
    t.PrintOrientation = vcl::poLandscape;
    t.PrintRows = 39;
    t.PrintColumns = {{"lbdm", "类别代码", 100},   {"lbmc", "类别名称", 150},
                      {"yjnx", "使用年限", 80},    {"jldw", "计量单位", 80},
                      {"cjl", "残值率(%)", 80},    {"jtss", "计提属性", 80},
                      {"zjffmc", "折旧方法", 120}, {"ysmc", "卡片样式", 120}};
    // OpenAssetCategories tests the same right numbers 2 and 3; both places must agree.
    t.EditRight = 2;
    t.ViewRight = 3;
    return t;
}

using base::Trimmed;

// Passed to the category checks as a callback. If the lookup fails, the operator is told and the
// code counts as existing, so that an unanswered question is not taken for a free code.
bool CategoryExists(const std::string& code) {
    try {
        TProviderCardDatabase db = CodesDatabase();
        return CodeTableHasCode(db, "FA_GDLB", "lbdm", Session().GszCompanyCode, code);
    } catch (const std::exception&) {
        vcl::MessageDlg("打开数据表出错，请重试。", vcl::mtInformation, {vcl::mbOK});
        return true;
    }
}

// The code is handed over as a prefix, so cards on a category below this one count as well.
// Adding, modifying, deleting and the "已使用" mark all rely on this one answer.
bool CategoryInUse(const std::string& code) {
    return CardsCarryCodePrefix("lbdm", code);
}

vcl::TMsgDlgType KindOf(const TCategoryRefusal& r) {
    return r.Confirmation ? vcl::mtConfirmation : vcl::mtInformation;
}

}  // namespace

// The base class and the checks are given the same category rule from the session; with different
// rules the tree and the checks would disagree on code lengths. Start gets no preset rows, as
// categories have none.
TFormZCLB::TFormZCLB(vcl::TComponent* owner)
    : TCodeTableForm(owner, CategoryTexts(), Session().FszCategoryCodeRule, "ProviderStaticDosk"),
      checks_(Session().FszCategoryCodeRule, {CategoryExists, CategoryInUse},
              Session().FszAccountingKind == "0") {
    SetBounds(0, 0, 640, 440);
    // Returns nothing: InstitutionLayout later finds the labels by the names given here, so a
    // renamed label would be missed there without a message.
    auto label = [this](const char* name, const char* caption, int top) {
        auto* l = new vcl::TLabel(this);
        l->SetName(name);
        l->SetParent(this);
        l->SetCaption(caption);
        l->SetBounds(300, top + 3, 116, 18);
    };
    auto edit = [this](const char* name, int top) {
        auto* e = new vcl::TEdit(this);
        e->SetName(name);
        e->SetParent(this);
        e->SetBounds(420, top, 200, 22);
        return e;
    };
    auto list = [this](const char* name, int top) {
        auto* c = new vcl::TComboBox(this);
        c->SetName(name);
        c->SetParent(this);
        c->SetStyle(vcl::csDropDownList);
        c->SetBounds(420, top, 200, 22);
        return c;
    };
    label("LabelLBDM", "类别代码:", 64);
    label("LabelLBMC", "类别名称:", 96);
    label("LabelSYNX", "使用年限:", 128);
    label("LabelJCZL", "净残值率(%):", 160);
    label("LabelJLDW", "计量单位:", 192);
    label("LabelJTSX", "计提属性:", 224);
    label("LabelZJFS", "折旧方法:", 256);
    label("LabelKPYS", "卡片样式:", 288);
    EditCode->SetName("EditLBDM");
    EditName->SetName("EditLBMC");
    EditCode->SetBounds(420, 64, 200, 22);
    EditName->SetBounds(420, 96, 200, 22);
    Tree->SetName("DBTreeLBSZ");
    SpinEditSYNX = edit("SpinEditSYNX", 128);
    WEditJCZL = edit("WEditJCZL", 160);
    EditJLDW = edit("EditJLDW", 192);
    ComboBoxJTSX = list("ComboBoxJTSX", 224);
    // The order of these two entries is the stored meaning: index 0 is no depreciation and 1 is
    // depreciation. ShowRow, WriteRow, CheckEntry and the method list all work with the index.
    ComboBoxJTSX->Items().Add("不提折旧");
    ComboBoxJTSX->Items().Add("提折旧");
    ComboBoxZJFS = list("ComboBoxZJFS", 256);
    ComboBoxKPYS = list("ComboBoxKPYS", 288);
    FillList(ComboBoxZJFS, "FA_ZJFF", "zjffdm", "zjffmc");
    FillList(ComboBoxKPYS, "FA_YSLB", "ysdm", "ysmc");
    THBevelSY = new common::TTHBevel(this);
    THBevelSY->SetName("THBevelSY");
    THBevelSY->SetParent(this);
    THBevelSY->SetCaption("已使用");
    THBevelSY->Font().SetColor(vcl::clRed);
    THBevelSY->SetBounds(420, 36, 70, 22);
    THBevelSY->SetVisible(false);
    BuildKeys();
    if (Session().FszAccountingKind == "0") InstitutionLayout();
    Start({}, "");
    DoCreate();
}

// Makes Enter walk through the boxes in a ring and sets the filters and exit checks of single
// boxes. The filters must be assigned before next is called, because next wraps the handler it
// finds; one assigned later would replace the walk.
void TFormZCLB::BuildKeys() {
    auto next = [this](vcl::TWinControl* from, vcl::TWinControl* to) {
        const auto filter = from->OnKeyPress;
        from->OnKeyPress = [this, filter, to](vcl::TObject* sender, char& key) {
            // The box's own filter runs first, so it can drop a key or complete the text before
            // the focus moves.
            if (filter) filter(sender, key);
            if (key != '\r') return;
            // Enter is swallowed, since a single-line edit would otherwise beep on it. CanFocus
            // below keeps SetFocus away from a box that is disabled or hidden.
            key = 0;
            if (to->CanFocus()) to->SetFocus();
        };
    };
    // Lets through letters, digits, backspace, Enter and Escape (27). Enter has to pass, because
    // the handler put around this one looks for it afterwards.
    EditCode->OnKeyPress = [](vcl::TObject*, char& key) {
        const bool letter = (key >= 'A' && key <= 'Z') || (key >= 'a' && key <= 'z');
        if (!letter && !(key >= '0' && key <= '9') && key != '\b' && key != '\r' && key != 27)
            key = 0;
    };
    // A blank life becomes "1", both on Enter and on leaving the box, so leaving by mouse or Tab
    // is covered too.
    auto lifeFilled = [this] {
        if (base::Trim(SpinEditSYNX->Text()).empty()) SpinEditSYNX->SetText("1");
    };
    SpinEditSYNX->OnKeyPress = [lifeFilled](vcl::TObject*, char& key) {
        if (key == '\r') lifeFilled();
    };
    SpinEditSYNX->OnExit = [lifeFilled](vcl::TObject*) { lifeFilled(); };
    WEditJCZL->OnExit = [this](vcl::TObject*) { SalvageRateExit(); };
    next(EditCode, EditName);
    next(EditName, SpinEditSYNX);
    next(SpinEditSYNX, WEditJCZL);
    next(WEditJCZL, EditJLDW);
    next(EditJLDW, ComboBoxJTSX);
    next(ComboBoxJTSX, ComboBoxZJFS);
    next(ComboBoxZJFS, ComboBoxKPYS);
    next(ComboBoxKPYS, EditCode);
    ComboBoxJTSX->OnEnter = [this](vcl::TObject*) {
        if (ComboBoxJTSX->Items().Count() > 0) ComboBoxJTSX->SetItemIndex(0);
    };
    // Entering the method list presets it by the attribute: with depreciation chosen (index 1) and
    // more than one method it takes the second entry, otherwise the first.
    ComboBoxZJFS->OnEnter = [this](vcl::TObject*) {
        const int count = ComboBoxZJFS->Items().Count();
        if (count == 0) return;
        ComboBoxZJFS->SetItemIndex(ComboBoxJTSX->ItemIndex() == 1 && count > 1 ? 1 : 0);
    };
    ComboBoxKPYS->OnEnter = [this](vcl::TObject*) {
        if (ComboBoxKPYS->Items().Count() > 0) ComboBoxKPYS->SetItemIndex(0);
    };
}

// Checks the salvage rate in percent and completes its text. An empty box is accepted, and a
// refused one gets the focus back. "5" becomes "5.0", ".5" becomes "0.5" and "5." becomes "5.0".
bool TFormZCLB::SalvageRateExit() {
    const std::string text = Trimmed(WEditJCZL->Text());
    if (text.empty()) return true;
    auto refuse = [this](const char* message) {
        vcl::MessageDlg(message, vcl::mtInformation, {vcl::mbOK});
        if (WEditJCZL->CanFocus()) WEditJCZL->SetFocus();
        return false;
    };
    const auto point = text.find('.');
    // A second point is looked for from just behind the first, so "1.2.3" is refused before the
    // whole part is taken out.
    if (point != std::string::npos && text.find('.', point + 1) != std::string::npos)
        return refuse("输入的净残值不正确，请重新输入。");
    const std::string whole = point == 0 ? "0" : text.substr(0, point);
    // The value stays -1, and so out of range, unless the part before the point is one to three
    // digits. The length test keeps stol from overflowing on long input; "100" is converted and
    // then refused as above 99.
    long value = -1;
    if (!whole.empty() && whole.size() <= 3 &&
        whole.find_first_not_of("0123456789") == std::string::npos)
        value = std::stol(whole);
    if (value < 0 || value > 99) return refuse("净残值率应在0%~99%之间。");
    // The three completions have to run in this order: for "." the zero in front gives "0." and
    // the last step then makes it "0.0".
    std::string completed = text;
    if (point == std::string::npos) completed += ".0";
    if (completed.front() == '.') completed = "0" + completed;
    if (completed.back() == '.') completed += "0";
    WEditJCZL->SetText(completed);
    return true;
}

// Hides rate, attribute and method, and moves unit and card style up to tops 160 and 192, where
// rate and unit stood. The 3 added for labels is the same offset the constructor uses.
void TFormZCLB::InstitutionLayout() {
    for (const char* name : {"LabelJCZL", "LabelJTSX", "LabelZJFS"})
        if (auto* label = vcl::FindTyped<vcl::TControl>(*this, name)) label->SetVisible(false);
    WEditJCZL->SetVisible(false);
    ComboBoxJTSX->SetVisible(false);
    ComboBoxZJFS->SetVisible(false);
    auto move = [this](const char* label, vcl::TControl* box, int top) {
        if (auto* l = vcl::FindTyped<vcl::TControl>(*this, label)) l->SetTop(top + 3);
        box->SetTop(top);
    };
    move("LabelJLDW", EditJLDW, 160);
    move("LabelKPYS", ComboBoxKPYS, 192);
}

// Reads the code and name pairs of the company from the database at each call; nothing is cached.
std::vector<std::pair<std::string, std::string>> TFormZCLB::Codes(const std::string& table,
                                                                  const std::string& code,
                                                                  const std::string& name) const {
    TProviderCardDatabase db = CodesDatabase();
    return CodeTableNames(db, table, code, name, Session().GszCompanyCode);
}

// The names go in as Codes returns them. ShowRow selects by position in the same pairs, so the
// list must not be sorted or filtered here.
void TFormZCLB::FillList(vcl::TComboBox* list, const std::string& table, const std::string& code,
                         const std::string& name) {
    list->Items().Clear();
    for (const auto& [_, text] : Codes(table, code, name)) list->Items().Add(text);
}

// Turns the name chosen back into its code, comparing without regard to case. The answer is "0"
// when nothing is chosen or the name is no longer in the table; of two equal names the first one
// counts.
std::string TFormZCLB::ChosenCode(vcl::TComboBox* list, const std::string& table,
                                  const std::string& code, const std::string& name) const {
    const int index = list->ItemIndex();
    if (index < 0) return "0";
    const std::string chosen = list->Items()[index];
    for (const auto& [value, text] : Codes(table, code, name))
        if (base::SameText(text, chosen)) return value;
    return "0";
}

void TFormZCLB::ShowRow(bool fill) {
    // The fill test comes first, so no field is read and no card lookup made when there is no row
    // to show.
    THBevelSY->SetVisible(fill && CategoryInUse(Trimmed(Table().FieldByName("lbdm").AsString())));
    if (!fill) {
        EditCode->SetText("");
        EditName->SetText("");
        WEditJCZL->SetText("");
        EditJLDW->SetText("");
        SpinEditSYNX->SetText("0");
        ComboBoxJTSX->SetItemIndex(-1);
        ComboBoxZJFS->SetItemIndex(-1);
        ComboBoxKPYS->SetItemIndex(-1);
        return;
    }
    data::TClientDataSet& t = Table();
    EditCode->SetText(Trimmed(t.FieldByName("lbdm").AsString()));
    EditName->SetText(Trimmed(t.FieldByName("lbmc").AsString()));
    SpinEditSYNX->SetText(Trimmed(t.FieldByName("yjnx").AsString()));
    // The table holds the rate as a fraction and the box shows percent: 0.05 is shown as 5.
    // WriteRow divides by 100 again.
    WEditJCZL->SetText(base::FloatToStr(t.FieldByName("cjl").AsFloat() * 100));
    EditJLDW->SetText(Trimmed(t.FieldByName("jldw").AsString()));
    ComboBoxJTSX->SetItemIndex(Trimmed(t.FieldByName("jtss").AsString()) == "1" ? 1 : 0);
    auto select = [](vcl::TComboBox* list,
                     const std::vector<std::pair<std::string, std::string>>& codes,
                     const std::string& code) {
        // The first entry is selected beforehand, so a stored code that is missing from the list
        // shows as the first entry; an empty list gets no selection.
        list->SetItemIndex(list->Items().Count() > 0 ? 0 : -1);
        for (std::size_t i = 0; i < codes.size(); ++i)
            if (codes[i].first == code) list->SetItemIndex(static_cast<int>(i));
    };
    select(ComboBoxZJFS, Codes("FA_ZJFF", "zjffdm", "zjffmc"),
           Trimmed(t.FieldByName("zjff").AsString()));
    select(ComboBoxKPYS, Codes("FA_YSLB", "ysdm", "ysmc"),
           Trimmed(t.FieldByName("kpys").AsString()));
}

// Does not call the base version, so the code and name boxes are switched here together with the
// others.
void TFormZCLB::EnableEdits(bool on) {
    for (vcl::TWinControl* box : std::initializer_list<vcl::TWinControl*>{
             EditCode, EditName, SpinEditSYNX, WEditJCZL, EditJLDW, ComboBoxJTSX, ComboBoxZJFS,
             ComboBoxKPYS}) {
        box->SetEnabled(on);
        box->SetColor(on ? vcl::clWindow : vcl::clBtnFace);
    }
}

// The three commands stay enabled whatever the argument says. The limits are applied when a
// command runs, in BeginAdd, BeginModify and RefuseDelete.
void TFormZCLB::RowCommands(bool) {
    SpeedItemAdd->SetEnabled(true);
    SpeedItemDelete->SetEnabled(true);
    SpeedItemModify->SetEnabled(true);
}

// An empty code means a new category at the top level, which skips both tests. A category that
// cards use gets no children.
bool TFormZCLB::BeginAdd(const std::string& code) {
    if (!code.empty()) {
        if (CategoryInUse(code)) {
            vcl::MessageDlg("该代码已使用，您不能增加子代码。", vcl::mtInformation, {vcl::mbOK});
            return false;
        }
        // Compares with the code length down to the last level. For a rule of two levels with two
        // characters each that is 2 + 2 = 4, so a code of four characters can have nothing below
        // it.
        if (Tree->CumulativeLength(Tree->LevelCount() - 1) == static_cast<int>(code.size())) {
            vcl::MessageDlg("该代码已是明细代码，不能增加子代码。", vcl::mtInformation,
                            {vcl::mbOK});
            return false;
        }
    }
    EnableEdits(true);
    ShowRow(false);
    // The parent's code is put in as the start of the new one, and the operator types the rest.
    // This must follow ShowRow, which has emptied the boxes and taken the selections off the
    // lists.
    EditCode->SetText(code);
    ComboBoxJTSX->SetItemIndex(0);
    ComboBoxZJFS->SetItemIndex(ComboBoxZJFS->Items().Count() > 0 ? 0 : -1);
    ComboBoxKPYS->SetItemIndex(ComboBoxKPYS->Items().Count() > 0 ? 0 : -1);
    return true;
}

// Opens the boxes first and then closes those that may not change. The code is closed on every
// modification.
bool TFormZCLB::BeginModify() {
    EnableEdits(true);
    EditCode->SetEnabled(false);
    EditCode->SetColor(vcl::clBtnFace);
    if (CategoryInUse(Trimmed(EditCode->Text()))) {
        // A category that cards use keeps its name, attribute, method and style.
        for (vcl::TWinControl* box : std::initializer_list<vcl::TWinControl*>{
                 EditName, ComboBoxJTSX, ComboBoxZJFS, ComboBoxKPYS})
            box->SetEnabled(false);
        // The unit of a used category can still be filled in while it is blank, but not changed
        // once it is there. Life and salvage rate stay open.
        EditJLDW->SetEnabled(Trimmed(EditJLDW->Text()).empty());
    }
    return true;
}

// Collects the boxes as they stand and leaves the verdict to the category checks. A method list
// without a selection is passed as an empty name, because index -1 must not reach Items().
bool TFormZCLB::CheckEntry() {
    TCategoryEntry e;
    e.Code = EditCode->Text();
    e.Life = SpinEditSYNX->Text();
    e.Name = EditName->Text();
    e.Unit = EditJLDW->Text();
    e.Attribute = ComboBoxJTSX->ItemIndex();
    const int method = ComboBoxZJFS->ItemIndex();
    e.Method = method < 0 ? "" : ComboBoxZJFS->Items()[method];
    e.SalvageRate = WEditJCZL->Text();
    e.Adding = Adding();
    TCategoryRefusal r;
    if (checks_.Check(e, r)) return true;
    if (!r.Message.empty()) vcl::MessageDlg(r.Message, KindOf(r), {vcl::mbOK});
    // If the method was refused for a category without depreciation, the matching method is
    // selected for the operator. The entry is still refused this time, so the operator sees the
    // change and saves again.
    if (r.Box == TCategoryBox::Method && e.Attribute == 0) {
        const int none = ComboBoxZJFS->Items().IndexOf(NoDepreciationMethod);
        if (none >= 0) ComboBoxZJFS->SetItemIndex(none);
    }
    return false;
}

void TFormZCLB::WriteRow() {
    data::TClientDataSet& t = Table();
    t.FieldByName("lbdm").SetAsString(Trimmed(EditCode->Text()));
    t.FieldByName("lbmc").SetAsString(EditName->Text());
    t.FieldByName("yjnx").SetAsString(Trimmed(SpinEditSYNX->Text()));
    // For accounting kind "0" the rate box is hidden, so the field is left untouched. Otherwise
    // percent becomes a fraction: "5.0" is stored as 0.05.
    if (Session().FszAccountingKind != "0")
        t.FieldByName("cjl").SetAsFloat(base::StrToFloat(Trimmed(WEditJCZL->Text())) / 100);
    t.FieldByName("jldw").SetAsString(EditJLDW->Text());
    t.FieldByName("jtss").SetAsString(ComboBoxJTSX->ItemIndex() == 1 ? "1" : "0");
    t.FieldByName("zjff").SetAsString(ChosenCode(ComboBoxZJFS, "FA_ZJFF", "zjffdm", "zjffmc"));
    t.FieldByName("kpys").SetAsString(ChosenCode(ComboBoxKPYS, "FA_YSLB", "ysdm", "ysmc"));
}

// True means the deletion is refused, after the operator has been told why.
bool TFormZCLB::RefuseDelete(const std::string& code) {
    if (!CategoryInUse(code)) return false;
    vcl::MessageDlg("类别：" + code + "已使用，您不能删除。 ", vcl::mtWarning, {vcl::mbOK});
    return true;
}

std::string TFormZCLB::PrintListing() const {
    return CategoryPrintSelect(Company(), Session().FszAccountingKind != "0");
}

void OpenAssetCategories() {
    if (!HasEditOrViewRight(2, 3, "对不起，您没有编辑和查阅资产类别的权限。")) return;
    // An open window is found by its caption, the same constant the constructor's texts use, and
    // brought forward instead of opening a second one.
    if (BringCodeTableForward(TFormZCLB::Caption)) return;
    new TFormZCLB(vcl::Application->MainForm());
}

}  // namespace assetdesk
