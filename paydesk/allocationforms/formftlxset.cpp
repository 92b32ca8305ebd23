/*
 * Lets the user view and edit the allocation types of the current category in GZ_Ftlx: a name, the
 * wage items added and deducted, and a rate. Mode steers the window: 0 browses, 1 adds, 2
 * modifies, and UpdateButtons must follow each change of it. EditIndex and TypeCode remember the
 * list row and the stored number of the type being shown. Choices stay in the controls until
 * SaveType checks them and writes one statement; afterwards the list is read again. Leaving the
 * window rebuilds an open allocation window so that it picks up the changes.
 */
#include "paydesk/allocationforms/formftlxset.h"

#include <memory>

#include "common/controls/toolbarsize.h"
#include "paydesk/allocation/allocationexpression.h"
#include "paydesk/allocation/allocationrows.h"
#include "paydesk/allocationforms/allocationopeners.h"
#include "paydesk/allocationforms/formselectftjjxm.h"
#include "paydesk/session/datamoduleclient.h"
#include "paydesk/session/openers.h"
#include "paydesk/session/payroutines.h"
#include "paydesk/session/paysession.h"
#include "paydesk/wages/payrolldatabase.h"
#include "platform/base/conversions.h"
#include "platform/base/exceptions.h"
#include "platform/base/formatting.h"
#include "platform/base/strutils.h"
#include "platform/vcl/application.h"
#include "platform/vcl/place.h"

namespace paydesk {

namespace {

constexpr int EditRight = 38;  // (工资)分摊类型设置_编辑
constexpr int ViewRight = 39;  // (工资)分摊类型设置_查阅
constexpr const char* DatabaseFailure =
    "操作数据库出错！可能是因为汇总数据项目太多引起的，请尝试只选择必要的项目进行汇总.";

using base::QuotedStr;

// Built anew for each operation from the client's current remote server.
wages::TProviderPayrollDatabase Database() {
    return wages::TProviderPayrollDatabase(*TDataModuleClient::Instance().ClientDataSet1.RemoteServer(),
                                           "ProviderStaticGart", "ProviderDynamicGart");
}

// Limits a statement to the current company and category. Callers append further conditions
// beginning with " and ", so the text has to end inside the where clause.
std::string CategoryWhere() {
    return " where gsdm = " + QuotedStr(Session().gvGSDM) + " and lbdm = " + QuotedStr(Session().gvLBDM);
}

using base::Trimmed;

}  // namespace

TFormFtlxSet::TFormFtlxSet(vcl::TComponent* owner) : vcl::TForm(owner) {
    SetName("FormFtlxSet");
    SetCaption("分摊类型设置");
    SetBorderStyle(vcl::bsDialog);
    SetPosition(vcl::poScreenCenter);
    SetHelpContext(10035);
    SetBounds(0, 0, 600, 430);
    SpeedBar1 = common::NewSpeedBar(this, "SpeedBar1");
    SpeedBar1->OnDblClick = nullptr;  // this bar keeps its button size
    const auto item = [this](const char* section, const char* name, const char* caption, std::function<void()> action) {
        SpeedBar1->AddButton(section, name, caption, [action](vcl::TObject*) { action(); });
    };
    item("Edit", "SpeedItemAdd", "增加", [this] { SpeedItemAddClick(); });
    item("Edit", "SpeedItemDelete", "删除", [this] { SpeedItemDeleteClick(); });
    item("Edit", "SpeedItemModify", "修改", [this] { SpeedItemModifyClick(); });
    item("Edit", "SpeedItemSave", "保存", [this] { SpeedItemSaveClick(); });
    item("Edit", "SpeedItemCancel", "取消", [this] { SpeedItemCancelClick(); });
    item("Exit", "SpeedItemHelp", "帮助", [] { vcl::Application->HelpContext(10035); });
    item("Exit", "SpeedItemExit", "退出", [this] { SpeedItemExitClick(); });
    SpeedBar1->ArrangeItems();

    vcl::Place<vcl::TLabel>(this, this, "LabelList", 12, 54, 160, 18, "分摊类型");
    ListBoxFtlx = vcl::Place<vcl::TListBox>(this, this, "ListBoxFtlx", 12, 74, 170, 340);
    ListBoxFtlx->OnClick = [this](vcl::TObject*) { ListBoxFtlxClick(); };
    vcl::Place<vcl::TLabel>(this, this, "LabelFtlx", 196, 56, 40, 18, "类型");
    Edit_Ftlx = vcl::Place<vcl::TEdit>(this, this, "Edit_Ftlx", 240, 54, 200, 22);
    // While a type is added or modified, the selected list row follows the typed name. In browse
    // mode nothing is copied, so showing an entry does not alter the list.
    Edit_Ftlx->OnChange = [this](vcl::TObject*) {
        if ((Mode == 1 || Mode == 2) && ListBoxFtlx->ItemIndex() >= 0)
            ListBoxFtlx->Items().SetStrings(ListBoxFtlx->ItemIndex(), Edit_Ftlx->Text());
    };
    LabelGSLeft = vcl::Place<vcl::TLabel>(this, this, "LabelGSLeft", 196, 90, 100, 18, "工资总数=");
    LabelTqbl = vcl::Place<vcl::TLabel>(this, this, "LabelTqbl", 400, 90, 100, 18, "提取比例(%)：");
    EditTqbl = vcl::Place<vcl::TEdit>(this, this, "EditTqbl", 500, 88, 80, 22);
    EditTqbl->OnKeyPress = [this](vcl::TObject*, char& key) { EditTqblKeyPress(key); };
    vcl::Place<vcl::TLabel>(this, this, "LabelAdd", 196, 120, 160, 18, "以下项目相加");
    vcl::Place<vcl::TLabel>(this, this, "LabelDec", 400, 120, 160, 18, "减去以下各项");
    ListBox_Add = vcl::Place<vcl::TListBox>(this, this, "ListBox_Add", 196, 140, 180, 230);
    ListBox_Dec = vcl::Place<vcl::TListBox>(this, this, "ListBox_Dec", 400, 140, 180, 230);
    BitBtnOption_Jia = vcl::NewButton<vcl::TBitBtn>(this, this, "BitBtnOption_Jia", "选择相加项", 236, 380, 100, 28,
                                                    [this] { ChooseItems('A'); });
    BitBtnOption_jian = vcl::NewButton<vcl::TBitBtn>(this, this, "BitBtnOption_jian", "选择扣除项", 440, 380, 100,
                                                     28, [this] { ChooseItems('D'); });
    // The log entry stays open as long as the form exists; the destructor closes it with this
    // number.
    LogNo = BeginOperationLog("查阅工资分摊类型。");
    OnShow = [this](vcl::TObject*) { FormShow(); };
    DoCreate();
}

TFormFtlxSet::~TFormFtlxSet() { EndOperationLog(LogNo); }

vcl::TSpeedItem& TFormFtlxSet::SpeedItem(const std::string& name) const {
    return vcl::RequireTyped<vcl::TSpeedItem>(*this, name);
}

bool TFormFtlxSet::CanEdit() const { return Session().Right(EditRight); }

// Without the edit right the editing controls are switched off once, and neither Mode nor
// UpdateButtons is touched here. Handlers that can run for such a user must check CanEdit before
// they call UpdateButtons, or the buttons would come back on.
void TFormFtlxSet::FormShow() {
    LoadTypeList();
    if (CanEdit()) {
        Mode = 0;
        UpdateButtons();
    } else {
        for (const char* name : {"SpeedItemAdd", "SpeedItemDelete", "SpeedItemModify", "SpeedItemSave",
                                 "SpeedItemCancel"})
            SpeedItem(name).SetEnabled(false);
        BitBtnOption_Jia->SetEnabled(false);
        BitBtnOption_jian->SetEnabled(false);
        EditTqbl->SetEnabled(false);
        Edit_Ftlx->SetReadOnly(true);
    }
    if (ListBoxFtlx->Items().Count() > 0) ShowFirstEntry();
}

void TFormFtlxSet::LoadTypeList() {
    try {
        auto db = Database();
        // In the order of the types' numbers, so the wage total stays first.
        data::DataPacket rows = db.Select("select Ftlx, gzze from GZ_Ftlx" + CategoryWhere() + " order by ftlxdm");
        // No rows, like a database failure, leaves the list as it was. SpeedItemCancelClick
        // therefore removes its own placeholder row before it calls this.
        if (rows.Rows.empty()) return;
        ListBoxFtlx->Items().Clear();
        for (std::size_t r = 0; r < rows.Rows.size(); ++r) ListBoxFtlx->Items().Add(wages::PacketText(rows, r, "Ftlx"));
    } catch (const base::Exception&) {
        ShowMessageBox(DatabaseFailure, pmInformation);
    }
}

// Finds the stored number of a type by its trimmed name. 0 means not found or a database failure,
// both already reported to the user, so callers only test for a number above 0.
int TFormFtlxSet::LookupTypeCode(const std::string& name) {
    try {
        auto db = Database();
        data::DataPacket rows = db.Select("select ftlxdm from GZ_Ftlx" + CategoryWhere() +
                                          " and RTRIM(Ftlx) = " + QuotedStr(Trimmed(name)));
        if (rows.Rows.empty()) {
            ShowMessageBox("没有这样的分摊类型", pmInformation);
            return 0;
        }
        return wages::PacketValue(rows, 0, "ftlxdm").AsInteger();
    } catch (const base::Exception&) {
        ShowMessageBox(DatabaseFailure, pmInformation);
        return 0;
    }
}

void TFormFtlxSet::LoadTypeDefinition(int number) {
    // Cleared before the query, so a missing row or a failure does not leave the previous type's
    // items on screen.
    ListBox_Add->Items().Clear();
    ListBox_Dec->Items().Clear();
    EditTqbl->SetText("");
    try {
        auto db = Database();
        // The table holds the rate as a fraction and the window shows a percentage: 0.14 is read
        // as 14. SaveType divides by 100 again.
        data::DataPacket rows = db.Select("select Gzze, Tqbl*100 Tqbl, ftlxdm from GZ_Ftlx" + CategoryWhere() +
                                          " and ftlxdm = " + std::to_string(number));
        if (rows.Rows.empty()) return;
        const data::Variant rate = wages::PacketValue(rows, 0, "Tqbl");
        EditTqbl->SetText(rate.IsNull() ? std::string() : base::FormatFloat("0.##", rate.AsFloat()));
        // The stored expression is split into the two lists; SaveType joins them again with
        // BuildAllocationExpression.
        const allocation::TAllocationTerms terms = allocation::ParseAllocationExpression(wages::PacketText(rows, 0, "Gzze"));
        ListBox_Add->Items().Assign(terms.added);
        ListBox_Dec->Items().Assign(terms.deducted);
    } catch (const base::Exception&) {
        ShowMessageBox(DatabaseFailure, pmInformation);
    }
}

void TFormFtlxSet::UpdateButtons() {
    const bool browse = Mode == 0, adding = Mode == 1, modifying = Mode == 2;
    // The button of the running mode stays enabled, but its handler returns at once when that mode
    // is already on, so a second click does not start over.
    SpeedItem("SpeedItemAdd").SetEnabled(browse || adding);
    SpeedItem("SpeedItemDelete").SetEnabled(browse);
    SpeedItem("SpeedItemModify").SetEnabled(browse || modifying);
    SpeedItem("SpeedItemSave").SetEnabled(!browse);
    SpeedItem("SpeedItemCancel").SetEnabled(!browse);
    Edit_Ftlx->SetReadOnly(browse);
    BitBtnOption_Jia->SetEnabled(!browse);
    BitBtnOption_jian->SetEnabled(!browse);
    EditTqbl->SetEnabled(!browse);
}

void TFormFtlxSet::ShowEntry(int index) {
    const std::string name = Trimmed(ListBoxFtlx->Items().Strings(index));
    Edit_Ftlx->SetText(name);
    // The wage total is allocated in full and has no rate to enter, so label and field are hidden
    // for it.
    const bool total = name == allocation::WageTotalType;
    LabelGSLeft->SetCaption(total ? "工资总额=" : "计提基数=");
    LabelTqbl->SetVisible(!total);
    EditTqbl->SetVisible(!total);
    EditIndex = index;
    // TypeCode must be that of the entry shown, because modifying and deleting address the row by
    // it.
    TypeCode = LookupTypeCode(name);
    if (TypeCode > 0) LoadTypeDefinition(TypeCode);
}

void TFormFtlxSet::ShowFirstEntry() {
    ListBoxFtlx->SetItemIndex(0);
    ShowEntry(0);
}

void TFormFtlxSet::ListBoxFtlxClick() {
    const int clicked = ListBoxFtlx->ItemIndex();
    if (clicked < 0) return;
    if (CanEdit()) {
        Edit_Ftlx->SetEnabled(true);
        // Clicking another row during an edit first settles that edit. A click on the row being
        // edited falls through and shows the stored entry again.
        if (clicked != EditIndex && (Mode == 1 || Mode == 2)) {
            const std::string question = std::string("保存") + (Mode == 1 ? "增加的" : "修改的") + "分摊类型吗？";
            if (ShowMessageBox(question, pmConfirmation, pbYesNo) == vcl::mrYes) {
                // The click has already moved the selection, so it is put back on the edited row
                // before saving; the name typed there is mirrored into the selected row.
                ListBoxFtlx->SetItemIndex(EditIndex);
                SpeedItemSaveClick();
                if (!Saved) ListBoxFtlx->SetItemIndex(EditIndex);
            } else {
                SpeedItemCancelClick();
            }
            // The clicked row is not opened: a successful save or a cancel shows the first entry,
            // and a failed save stays on the edited one.
            return;
        }
        UpdateButtons();
    }
    ShowEntry(clicked);
}

void TFormFtlxSet::SpeedItemAddClick() {
    if (Mode == 1) return;
    // A blank row stands for the new type until it is saved; EditIndex points to it so that a
    // cancel can remove it.
    ListBoxFtlx->Items().Add("       ");
    EditIndex = ListBoxFtlx->Items().Count() - 1;
    ListBoxFtlx->SetItemIndex(EditIndex);
    // Mode is set before UpdateButtons, which reads it, and before the name field is cleared, so
    // that typing reaches the new row.
    Mode = 1;
    UpdateButtons();
    Edit_Ftlx->SetEnabled(true);
    Edit_Ftlx->SetText("");
    Edit_Ftlx->SetFocus();
    LabelGSLeft->SetCaption("计提基数=");
    LabelTqbl->SetVisible(true);
    EditTqbl->SetVisible(true);
    ListBox_Add->Items().Clear();
    ListBox_Dec->Items().Clear();
    EditTqbl->SetText("0");
}

void TFormFtlxSet::SpeedItemModifyClick() {
    if (Mode == 2) return;
    Mode = 2;
    UpdateButtons();
    if (Trimmed(Edit_Ftlx->Text()) != allocation::WageTotalType) {
        Edit_Ftlx->SetEnabled(true);
        Edit_Ftlx->SetFocus();
    } else {
        // The wage total keeps its name.
        Edit_Ftlx->SetEnabled(false);
        BitBtnOption_Jia->SetFocus();
    }
}

void TFormFtlxSet::ChooseItems(char mode) {
    if (Trimmed(Edit_Ftlx->Text()).empty()) {
        ShowMessageBox("定义分摊加减工资项,请先输入分摊类型！", pmInformation);
        return;
    }
    vcl::TListBox& list = mode == 'A' ? *ListBox_Add : *ListBox_Dec;
    // The dialog works on a copy, and the list is replaced only when it returns true. Nothing
    // reaches the database before the save.
    std::vector<std::string> items = list.Items().ToVector();
    if (ChooseAllocationItems(mode, items)) list.Items().Assign(items);
}

// Setting key to 0 swallows the keystroke. Backspace, Enter and Escape (27) pass untouched;
// otherwise only digits and one decimal point are let through.
void TFormFtlxSet::EditTqblKeyPress(char& key) {
    const bool control = key == '\b' || key == '\r' || key == 27;
    if (control) return;
    if (key != '.' && (key < '0' || key > '9')) {
        key = 0;
        ShowMessageBox("请输入数字！", pmInformation);
        return;
    }
    const std::string text = Trimmed(EditTqbl->Text());
    const std::size_t dot = text.find('.');
    if (key == '.') {
        if (dot != std::string::npos) key = 0;
        return;
    }
    // At most two decimals: for "12.34" the length 5 less the dot's position 2 less 1 is 2, so
    // another digit is dropped.
    if (dot != std::string::npos && text.size() - dot - 1 >= 2) {
        key = 0;
        return;
    }
    double value = 0;
    // Tests the value with the new digit appended: "10" takes a 0 and becomes 100, but a 1 would
    // make 101 and is dropped.
    if (base::TryStrToFloat(text + key, value) && value > 100) key = 0;
}

// Checks the name and the items, then writes the type in one insert or update. Each failure is
// reported here and returns false with the window's mode unchanged, so the user can correct the
// entry and save again.
bool TFormFtlxSet::SaveType() {
    const std::string name = Trimmed(Edit_Ftlx->Text());
    auto db = Database();
    try {
        data::DataPacket same = db.Select("select Ftlx, Ftlxdm from GZ_Ftlx" + CategoryWhere() +
                                          " and LTRIM(RTRIM(ftlx)) = " + QuotedStr(name));
        // When adding, any type of that name is a duplicate. When modifying, the type's own row
        // may match, so only a row with another number counts.
        if (!same.Rows.empty() &&
            (Mode == 1 || wages::PacketValue(same, 0, "Ftlxdm").AsInteger() != TypeCode)) {
            ShowMessageBox("对不起,\"" + name + "\"分摊类型已存在，不能重复定义分摊类型!", pmInformation);
            return false;
        }
    } catch (const base::Exception&) {
        ShowMessageBox(DatabaseFailure, pmError);
        return false;
    }
    std::string error;
    const std::string expression = allocation::BuildAllocationExpression(
        {ListBox_Add->Items().ToVector(), ListBox_Dec->Items().ToVector()}, name, error);
    if (!error.empty()) {
        ShowMessageBox(error, pmInformation);
        return false;
    }
    const std::string typed = Trimmed(EditTqbl->Text());
    double percent = 0;
    // An empty field or a lone point counts as 0 percent.
    if (!typed.empty() && typed != ".") base::TryStrToFloat(typed, percent);
    // Two decimals of a percentage need four as a fraction: 12.34 is stored as 0.1234.
    const std::string rate = base::FormatFloat("0.####", percent / 100);
    std::string statement;
    if (Mode == 1) {
        int number = 1;
        try {
            data::DataPacket top = db.Select("select max(ftlxdm) sl from GZ_Ftlx" + CategoryWhere());
            const data::Variant v = top.Rows.empty() ? data::Variant() : wages::PacketValue(top, 0, "sl");
            // max over no rows is NULL, so the first type of a category gets 1; with 1 and 2
            // present the new one gets 3.
            if (!v.IsNull()) number = v.AsInteger() + 1;
        } catch (const base::Exception&) {
            ShowMessageBox(DatabaseFailure, pmError);
            return false;
        }
        statement = "insert into GZ_Ftlx (gsdm, lbdm, lbmc, ftlxdm, ftlx, gzze, tqbl) values (" +
                    QuotedStr(Session().gvGSDM) + ", " + QuotedStr(Session().gvLBDM) + ", " +
                    QuotedStr(Session().gvLBMC) + ", " + std::to_string(number) + ", " + QuotedStr(name) + ", " +
                    QuotedStr(expression) + ", " + rate + ")";
    } else {
        // The row is addressed by its number, because the name may be the very thing that changed.
        statement = "update GZ_Ftlx set ftlx = " + QuotedStr(name) + ", gzze = " + QuotedStr(expression) +
                    ", tqbl = " + rate + CategoryWhere() + " and ftlxdm = " + std::to_string(TypeCode);
    }
    try {
        db.Execute(statement);
    } catch (const base::Exception&) {
        ShowMessageBox(DatabaseFailure, pmInformation);
        return false;
    }
    return true;
}

void TFormFtlxSet::SpeedItemSaveClick() {
    // Callers that save on the user's behalf read Saved afterwards to learn whether they may go
    // on, so it is cleared before the first check can return.
    Saved = false;
    if (Trimmed(Edit_Ftlx->Text()).empty()) {
        ShowMessageBox("分摊类型不能为空，请输入分摊类型后，再保存！", pmInformation);
        Edit_Ftlx->SetFocus();
        return;
    }
    if (!SaveType()) return;
    Saved = true;
    Mode = 0;
    UpdateButtons();
    // Reading the list again replaces the names mirrored during the edit with the stored ones; the
    // first entry is then shown, not the one just saved.
    LoadTypeList();
    if (ListBoxFtlx->Items().Count() > 0) ShowFirstEntry();
}

void TFormFtlxSet::SpeedItemCancelClick() {
    if (Mode == 1 && EditIndex >= 0 && EditIndex < ListBoxFtlx->Items().Count())
        ListBoxFtlx->Items().Delete(EditIndex);
    // Names changed while modifying live only in the list, so reading it again undoes them.
    LoadTypeList();
    if (ListBoxFtlx->Items().Count() == 0) {
        Edit_Ftlx->SetFocus();
    } else {
        ShowFirstEntry();
        Mode = 0;
    }
    UpdateButtons();
}

void TFormFtlxSet::SpeedItemDeleteClick() {
    // The last type cannot be deleted, so a category that has types keeps at least one.
    if (ListBoxFtlx->Items().Count() == 1) {
        ShowMessageBox("目前分摊类型只有一个，您不能删除!", pmInformation);
        return;
    }
    const int index = ListBoxFtlx->ItemIndex();
    if (index < 0) return;
    const std::string name = Trimmed(ListBoxFtlx->Items().Strings(index));
    if (ShowMessageBox("您确定要删除\"" + name + "\"的分摊类型吗？", pmConfirmation, pbYesNo) != vcl::mrYes) return;
    auto db = Database();
    // The type's allocation rows go with it.
    const std::string failure = allocation::DeleteAllocationType(db, Session().gvGSDM, Session().gvLBDM, {TypeCode, name, {}, 0});
    if (!failure.empty()) {
        ShowMessageBox(DatabaseFailure, pmError);
        return;
    }
    ListBoxFtlx->Items().Delete(index);
    if (ListBoxFtlx->Items().Count() == 0) {
        Mode = 1;
        UpdateButtons();
        Edit_Ftlx->SetText("");
        ListBox_Add->Items().Clear();
        ListBox_Dec->Items().Clear();
        EditTqbl->SetText("");
        Edit_Ftlx->SetFocus();
        return;
    }
    Mode = 0;
    UpdateButtons();
    ShowFirstEntry();
}

void TFormFtlxSet::SpeedItemExitClick() {
    if (Mode == 1 || Mode == 2) {
        if (ShowMessageBox("需要保存所做的修改吗?", pmConfirmation, pbYesNo) == vcl::mrYes) {
            SpeedItemSaveClick();
            // A failed save keeps the window open with the entry still in it. Answering no leaves
            // without saving.
            if (!Saved) return;
        }
    }
    // Done before the modal result closes this window, and also when nothing was changed.
    RebuildCostAllocation();
    SetModalResult(vcl::mrOk);
}

void OpenAllocationTypes() {
    if (!Session().Right(ViewRight)) {
        ShowMessageBox("您没有查阅分摊类型的权限。", pmInformation);
        return;
    }
    // The form has no owner, so the smart pointer releases it when ShowModal has returned; its
    // destructor then ends the log entry.
    std::unique_ptr<TFormFtlxSet, vcl::FreeDeleter> form(new TFormFtlxSet(nullptr));
    form->ShowModal();
}

}  // namespace paydesk
