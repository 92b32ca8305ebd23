/*
 * Fills the shared code-table window with what is particular to the change ways: texts, preset
 * rows, an account box and the rules for its rows. TCodeTableForm brings the tree, the table and
 * the common edits, and the overrides here adapt it. CheckEntry rewrites the account box as code,
 * blank and name, and WriteRow relies on that form when it splits the text into kmdm and kmmc. The
 * field zdy tells system rows ("0") from rows added here ("1").
 */
#include "assetdesk/codes/formzjfs.h"

#include "assetdesk/codes/codesinuse.h"
#include "assetdesk/codes/companyaccount.h"
#include "assetdesk/codetables/codelistings.h"
#include "platform/base/strutils.h"
#include "platform/vcl/dialogs.h"

namespace assetdesk {

namespace {

TCodeTableTexts WayTexts() {
    TCodeTableTexts t;
    t.Caption = TFormZJFS::Caption;
    t.LogText = "编辑增减方式信息";
    t.Table = "FA_ZJFS";
    t.CodeField = "zjdm";
    t.NameField = "zjfs";
    t.RootName = "增减方式目录表";
    t.RuleLabel = "增减方式代码分级：";
    t.SelectToModify = "请选择当前要修改的增减方式。";
    t.SelectToDelete = "请选择当前要删除的增减方式。";
    // The %s here and in AskSave stands for the way concerned, so a changed text must keep it.
    t.ConfirmDelete = "您确定要删除增减方式：%s吗？";
    t.AskCancelEdit = "是否取消当前编辑操作？";
    t.AskSave = "是否保存增减方式：%s？";
    t.MenuNoun = "方式";
    t.PopupNoun = "方式";
    t.PopupSave = "保存方式(&S)";
    t.ExitHint = "退出增减方式设置";
    t.PrintRows = 27;
    t.PrintColumns = {{"zjdm", "增减代码", 80},
                      {"zjfs", "增减方式名称", 150},
                      {"kmdm", "科目代码", 100},
                      {"kmmc", "科目名称", 150},
                      {"zdy", "是否系统项", 90}};
    // The same two rights are tested by number in OpenChangeWays; both places must change
    // together.
    t.EditRight = 12;
    t.ViewRight = 13;
    return t;
}

// The codes follow the rule "1-3": one digit for the group, then three for the way, so "1001" lies
// below "1". The list is built once, and the reference stays valid while the program runs.
const std::vector<TPresetRow>& WayPresets() {
    static const std::vector<TPresetRow> presets{
        {"1", "增加方式", {}},    {"1001", "直接构入", {}}, {"1002", "投资者投资", {}},
        {"1003", "捐赠", {}},     {"1004", "盘盈", {}},     {"1005", "在建工程转入", {}},
        {"1006", "融资租入", {}}, {"2", "减少方式", {}},    {"2001", "出售", {}},
        {"2002", "盘亏", {}},     {"2003", "投资转出", {}}, {"2004", "捐赠转出", {}},
        {"2005", "报废", {}},     {"2006", "毁损", {}},     {"2007", "融资租出", {}},
    };
    return presets;
}

using base::Trimmed;

}  // namespace

TFormZJFS::TFormZJFS(vcl::TComponent* owner)
    : TCodeTableForm(owner, WayTexts(), "1-3", "ProviderSelect") {
    auto label = [this](const char* name, const char* caption, int top) {
        auto* l = new vcl::TLabel(this);
        l->SetName(name);
        l->SetParent(this);
        l->SetCaption(caption);
        l->SetBounds(300, top + 3, 116, 18);
    };
    label("LabelZJDM", "增减方式代码:", 64);
    label("LabelZJFS", "增减方式名称:", 96);
    label("LabelKMDM", "对应入账科目:", 128);
    EditCode->SetName("EditZJDM");
    EditName->SetName("EditZJFS");
    Tree->SetName("DBTreeZJFS");
    ComboEditKMDM = new vcl::TEdit(this);
    ComboEditKMDM->SetName("ComboEditKMDM");
    ComboEditKMDM->SetParent(this);
    ComboEditKMDM->SetBounds(420, 128, 180, 22);
    // Called from here and not from the base constructor, where virtual calls would not yet reach
    // this class's overrides. The account box is made before it because ShowRow and EnableEdits
    // use that box without a null test.
    Start(WayPresets(), "加入固定方式时存盘失败，请重试。");
    DoCreate();
}

void TFormZJFS::ShowRow(bool fill) {
    // Clearing leaves the code box alone; BeginAdd fills it right afterwards.
    if (!fill) {
        EditName->SetText("");
        ComboEditKMDM->SetText("");
        return;
    }
    EditCode->SetText(Trimmed(Table().FieldByName("zjdm").AsString()));
    EditName->SetText(Trimmed(Table().FieldByName("zjfs").AsString()));
    const std::string kmdm = Trimmed(Table().FieldByName("kmdm").AsString());
    // Without an account the box stays empty instead of showing a lone blank, which keeps the test
    // for a missing account simple.
    ComboEditKMDM->SetText(
        kmdm.empty() ? "" : kmdm + " " + Trimmed(Table().FieldByName("kmmc").AsString()));
}

void TFormZJFS::EnableEdits(bool on) {
    TCodeTableForm::EnableEdits(on);
    ComboEditKMDM->SetEnabled(on);
    ComboEditKMDM->SetColor(on ? vcl::clWindow : vcl::clBtnFace);
}

void TFormZJFS::RowCommands(bool userRow) {
    // Modify is open to system rows too, because their account may be given; only deletion depends
    // on the row being a user's.
    SpeedItemAdd->SetEnabled(true);
    SpeedItemModify->SetEnabled(true);
    SpeedItemDelete->SetEnabled(userRow);
}

bool TFormZJFS::BeginAdd(const std::string& code) {
    // Codes have two levels, so a code longer than one digit is already a way and takes no
    // children: "1" passes, "1001" is refused.
    if (code.size() > 1) {
        vcl::MessageDlg("该代码已是明细代码，不能增加子代码。", vcl::mtInformation, {vcl::mbOK});
        return false;
    }
    ShowRow(false);
    EditCode->SetText(NextChildCode(code));
    return true;
}

bool TFormZJFS::BeginModify() {
    // Enabling comes first, since it is the general step; the name box of a system row is then
    // switched off again.
    EnableEdits(true);
    // A system way keeps its name; only its account may be given.
    if (Table().FieldByName("zdy").AsString() == "0") {
        EditName->SetEnabled(false);
        EditName->SetColor(vcl::clBtnFace);
    }
    return true;
}

bool TFormZJFS::CheckEntry() {
    if (Trimmed(EditName->Text()).empty()) {
        vcl::MessageDlg("请输入增减方式名称。", vcl::mtInformation, {vcl::mbOK});
        return false;
    }
    const std::string account = Trimmed(ComboEditKMDM->Text());
    if (account.empty()) {
        vcl::MessageDlg("请输入对应入帐科目。", vcl::mtInformation, {vcl::mbOK});
        return false;
    }
    // Whatever follows the code in the box is not relied on: the code is looked up and the box
    // rewritten with the name found, so WriteRow stores a matching pair.
    const std::string code = AccountCodeOf(account);
    std::string name;
    if (!FindCompanyAccount(code, name)) {
        vcl::MessageDlg("对应入帐科目" + code + "不存在，请重新输入。", vcl::mtInformation,
                        {vcl::mbOK});
        return false;
    }
    ComboEditKMDM->SetText(code + " " + name);
    // Only a new row can clash; when modifying, the code would find the row itself.
    if (Adding() && LocateCode(Trimmed(EditCode->Text()))) {
        vcl::MessageDlg("代码不能重复，请重新输入。", vcl::mtInformation, {vcl::mbOK});
        return false;
    }
    return true;
}

void TFormZJFS::WriteRow() {
    // The trip through a number drops blanks in front and leading zeros; text that does not start
    // with a number raises an exception.
    Table().FieldByName("zjdm").SetAsString(std::to_string(std::stol(EditCode->Text())));
    Table().FieldByName("zjfs").SetAsString(EditName->Text());
    Table().FieldByName("kmdm").SetAsString(AccountCodeOf(ComboEditKMDM->Text()));
    Table().FieldByName("kmmc").SetAsString(AccountNameOf(ComboEditKMDM->Text()));
    // Modifying leaves zdy as it is, so a system row stays one after it gets an account.
    if (Adding()) Table().FieldByName("zdy").SetAsString("1");
}

// True means refused, with the reason already shown. A code no row holds is not refused.
bool TFormZJFS::RefuseDelete(const std::string& code) {
    if (code.size() == 1) {
        vcl::MessageDlg("您只能删除明细级增减方式项。", vcl::mtInformation, {vcl::mbOK});
        return true;
    }
    if (!LocateCode(code)) return false;
    const std::string name = Trimmed(Table().FieldByName("zjfs").AsString());
    // Cards are searched by the way's name, not its code, so the row has to be located first to
    // read it.
    if (!CardsCarryWayName(name)) return false;
    vcl::MessageDlg("增减方式：" + name + "已被卡片使用，您不能删除。", vcl::mtWarning,
                    {vcl::mbOK});
    return true;
}

std::string TFormZJFS::PrintListing() const {
    return ChangeWayPrintSelect(Company());
}

void OpenChangeWays() {
    if (!HasEditOrViewRight(12, 13, "对不起，您没有编辑和查阅增减方式的权限。")) return;
    // A window already open is brought forward, so no second one is made. A new one belongs to the
    // main form, which frees it.
    if (BringCodeTableForward(TFormZJFS::Caption)) return;
    new TFormZJFS(vcl::Application->MainForm());
}

}  // namespace assetdesk
