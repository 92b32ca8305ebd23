/*
 * Supplies what the general code table window needs to edit usage states: its texts, the system
 * rows, the depreciation choice and the checks on an entry. The constructor adds the radio buttons
 * and then calls Start. From there the overrides carry a row between the table and the boxes:
 * ShowRow reads it, CheckEntry tests the boxes, and WriteRow puts them into the row. For
 * accounting kind "0" the depreciation choice is hidden and not checked.
 */
#include "assetdesk/codes/formsyzk.h"

#include "assetdesk/codes/codesinuse.h"
#include "assetdesk/codetables/codelistings.h"
#include "assetdesk/session/session.h"
#include "platform/base/strutils.h"
#include "platform/vcl/dialogs.h"

namespace assetdesk {

namespace {

TCodeTableTexts StateTexts() {
    TCodeTableTexts t;
    t.Caption = TFormSYZK::Caption;
    t.LogText = "编辑使用状况信息";
    t.Table = "FA_SYZK";
    t.CodeField = "zkdm";
    t.NameField = "zkmc";
    t.RootName = "使用状况目录表";
    t.RuleLabel = "使用状况代码分级：";
    t.SelectToModify = "请选择当前要修改的使用状况方式。";
    t.SelectToDelete = "请选择当前要删除的使用状况方式。";
    t.ConfirmDelete = "确实要删除使用状况方式：%s吗？";
    t.AskCancelEdit = "是否取消本次编辑操作？";
    t.AskSave = "是否保存使用状况方式：%s？";
    t.MenuNoun = "状况";
    t.PopupNoun = "类别";
    t.PopupSave = "保存类别(&S)";
    t.ExitHint = "退出使用状况设置";
    t.PrintRows = 38;
    t.PrintColumns = {{"zkdm", "使用状况代码", 120},
                      {"zkmc", "使用状况名称", 120},
                      {"jtzj", "是否计提折旧", 120},
                      {"zdy", "项目性质", 120}};
    // The right numbers 14 and 15 are repeated in OpenUsageStates; the two places must change
    // together.
    t.EditRight = 14;
    t.ViewRight = 15;
    return t;
}

// Code, name and further fields of the system rows. Only the four states below "1" carry jtzj "1";
// "1" itself is a heading and has "0". The list is built on the first call and then returned by
// reference.
const std::vector<TPresetRow>& StatePresets() {
    static const std::vector<TPresetRow> presets{
        {"1", "使用", {{"jtzj", "0"}}},          {"1001", "在用", {{"jtzj", "1"}}},
        {"1002", "季节性停用", {{"jtzj", "1"}}}, {"1003", "经营性停用", {{"jtzj", "1"}}},
        {"1004", "大修理", {{"jtzj", "1"}}},     {"2", "未使用", {{"jtzj", "0"}}},
        {"3", "不需用", {{"jtzj", "0"}}},
    };
    return presets;
}

bool InstitutionEdition() {
    return Session().FszAccountingKind == "0";
}

}  // namespace

// The rule "1-3" gives codes of one character and, below them, codes of 1 + 3 = 4, such as "1" and
// "1001".
TFormSYZK::TFormSYZK(vcl::TComponent* owner)
    : TCodeTableForm(owner, StateTexts(), "1-3", "ProviderSelect") {
    applyFailedKind_ = vcl::mtWarning;
    auto label = [this](const char* name, const char* caption, int top) {
        auto* l = new vcl::TLabel(this);
        l->SetName(name);
        l->SetParent(this);
        l->SetCaption(caption);
        l->SetBounds(300, top + 3, 116, 18);
        return l;
    };
    label("LabelZKDM", "使用状况代码:", 64);
    label("LabelZKMC", "使用状况名称:", 96);
    vcl::TLabel* labelJtzj = label("LabelJTZJ", "是否计提折旧:", 128);
    EditCode->SetName("EditZKDM");
    EditName->SetName("EditZKMC");
    Tree->SetName("DBTreeSYZK");
    // The two buttons share a parent and so exclude each other; the code elsewhere checks one and
    // relies on the other going off.
    auto radio = [this](const char* name, const char* caption, int left) {
        auto* r = new vcl::TRadioButton(this);
        r->SetName(name);
        r->SetParent(this);
        r->SetCaption(caption);
        r->SetBounds(left, 130, 60, 20);
        return r;
    };
    RadioButtonYes = radio("RadioButtonYes", "是", 420);
    RadioButtonNo = radio("RadioButtonNo", "否", 490);
    if (InstitutionEdition()) {
        labelJtzj->SetVisible(false);
        RadioButtonYes->SetVisible(false);
        RadioButtonNo->SetVisible(false);
    }
    // Start comes after the radio buttons are made, because ShowRow and EnableEdits use them. It
    // belongs in this constructor: virtual calls made from the base constructor would not reach
    // the overrides here.
    Start(StatePresets(), "加入固定代码时存盘失败，请重试。");
    DoCreate();
}

// Without a row the boxes are emptied and depreciation is preset to yes. With one, a jtzj other
// than "0" or "1" leaves the buttons as they are.
void TFormSYZK::ShowRow(bool fill) {
    if (!fill) {
        EditCode->SetText("");
        EditName->SetText("");
        RadioButtonYes->SetChecked(true);
        return;
    }
    EditCode->SetText(std::string(base::Trim(Table().FieldByName("zkdm").AsString())));
    EditName->SetText(std::string(base::Trim(Table().FieldByName("zkmc").AsString())));
    const std::string jtzj = Table().FieldByName("jtzj").AsString();
    if (jtzj == "0") RadioButtonNo->SetChecked(true);
    if (jtzj == "1") RadioButtonYes->SetChecked(true);
}

void TFormSYZK::EnableEdits(bool on) {
    TCodeTableForm::EnableEdits(on);
    RadioButtonYes->SetEnabled(on);
    RadioButtonNo->SetEnabled(on);
}

// With two levels, a code longer than one character is already at the lowest: "1001" is refused,
// "1" gets a child. The new code is set after ShowRow, which empties the box.
bool TFormSYZK::BeginAdd(const std::string& code) {
    if (code.size() > 1) {
        vcl::MessageDlg("该代码已是明细代码，不能增加子代码。", vcl::mtInformation, {vcl::mbOK});
        return false;
    }
    ShowRow(false);
    EditCode->SetText(NextChildCode(code));
    return true;
}

bool TFormSYZK::CheckEntry() {
    const std::string name(base::Trim(EditName->Text()));
    if (name.empty()) {
        vcl::MessageDlg("使用状况名称不能为空。", vcl::mtInformation, {vcl::mbOK});
        EditName->SetFocus();
        return false;
    }
    // A state outside "1" cannot be depreciated. For code "2" with yes checked, the operator is
    // told, the choice is switched to no and this save is refused; the next try passes this test.
    if (!InstitutionEdition() && EditCode->Text().substr(0, 1) != "1" &&
        RadioButtonYes->Checked()) {
        vcl::MessageDlg("使用状况:" + name + "不属于:“使用”，其计提属性只能定义为:“否”",
                        vcl::mtInformation, {vcl::mbOK});
        RadioButtonNo->SetChecked(true);
        return false;
    }
    return true;
}

void TFormSYZK::WriteRow() {
    Table().FieldByName("zkdm").SetAsString(EditCode->Text());
    Table().FieldByName("zkmc").SetAsString(EditName->Text());
    // Anything but a checked no is stored as "1". With the buttons hidden, a new row therefore
    // gets "1", the preset of ShowRow.
    Table().FieldByName("jtzj").SetAsString(RadioButtonNo->Checked() ? "0" : "1");
    Table().FieldByName("zdy").SetAsString("1");
}

bool TFormSYZK::RefuseDelete(const std::string& code) {
    return RefuseCodeInUse("zkdm", code, "使用状况");
}

std::string TFormSYZK::PrintListing() const {
    return UsageStatePrintSelect(Company(), !InstitutionEdition());
}

void OpenUsageStates() {
    if (!HasEditOrViewRight(14, 15, "对不起，您没有编辑和查阅使用状况的权限。")) return;
    if (BringCodeTableForward(TFormSYZK::Caption)) return;
    new TFormSYZK(vcl::Application->MainForm());
}

}  // namespace assetdesk
