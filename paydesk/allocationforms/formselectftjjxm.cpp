/*
 * Runs a modal two-list chooser in which wage item names move between an available list and a
 * chosen one. ChooseAllocationItems builds the form from the caller's list; on show, that list
 * fills the right side and the database fills the left with the names that remain. The four move
 * buttons go through MoveChooserItems with a command word, and UpdateButtons then sets them again
 * from the list counts. The caller's vector is replaced only on OK, so a cancel leaves it as it
 * was.
 */
#include "paydesk/allocationforms/formselectftjjxm.h"

#include <algorithm>
#include <memory>

#include "paydesk/session/datamoduleclient.h"
#include "paydesk/session/payroutines.h"
#include "paydesk/session/paysession.h"
#include "paydesk/wages/payrolldatabase.h"
#include "platform/base/exceptions.h"
#include "platform/base/strutils.h"
#include "platform/vcl/place.h"

namespace paydesk {

namespace {

constexpr const char* DatabaseFailure =
    "操作数据库出错！可能是因为汇总数据项目太多引起的，请尝试只选择必要的项目进行汇总.";

}  // namespace

TFormSelectFtJJxm::TFormSelectFtJJxm(vcl::TComponent* owner, char mode, std::vector<std::string> chosen)
    : vcl::TForm(owner), Mode(mode), initial_(std::move(chosen)) {
    SetName("FormSelectFtJJxm");
    SetCaption("选择项目");
    SetBorderStyle(vcl::bsDialog);
    SetPosition(vcl::poScreenCenter);
    SetBounds(0, 0, 470, 360);
    LabelType = vcl::Place<vcl::TLabel>(this, this, "LabelType", 12, 8, 300, 18,
                                        mode == 'A' ? "请选择相加项目" : "请选择扣除项目");
    vcl::Place<vcl::TLabel>(this, this, "LabelGzx", 12, 32, 160, 18, "工资项目");
    vcl::Place<vcl::TLabel>(this, this, "LabelSelected", 270, 32, 160, 18, "已选项目");
    ListBoxGzx = vcl::Place<vcl::TListBox>(this, this, "ListBoxGzx", 12, 52, 180, 240);
    ListBoxSelected = vcl::Place<vcl::TListBox>(this, this, "ListBoxSelected", 270, 52, 180, 240);
    ListBoxGzx->SetMultiSelect(true);
    ListBoxSelected->SetMultiSelect(true);
    // The click handler keeps the bare pointer how, which stays valid because the four calls below
    // pass string literals.
    const auto arrow = [this](const char* name, const char* caption, int top, const char* how) {
        return vcl::NewButton(this, this, name, caption, 202, top, 58, 28,
                              [this, how] { MoveChooserItems(how); });
    };
    ButtonAll = arrow("ButtonAll", ">>", 80, "TA");
    ButtonOne = arrow("ButtonOne", ">", 120, "ADD");
    ButtonBack = arrow("ButtonBack", "<", 160, "DEC");
    ButtonAllBack = arrow("ButtonAllBack", "<<", 200, "TD");
    BitBtnOk = vcl::NewButton<vcl::TBitBtn>(this, this, "BitBtnOk", "确定(&O)", 262, 306, 88, 28,
                                            [this] { SetModalResult(vcl::mrOk); });
    BitBtnCancel = vcl::NewButton<vcl::TBitBtn>(this, this, "BitBtnCancel", "取消(&C)", 362, 306, 88, 28,
                                                [this] { SetModalResult(vcl::mrCancel); });
    BitBtnCancel->SetCancel(true);
    OnShow = [this](vcl::TObject*) { FormShow(); };
    DoCreate();
}

void TFormSelectFtJJxm::FormShow() {
    // The chosen list is filled before the query, so the starting items are still there when the
    // query fails or returns nothing.
    ListBoxSelected->Items().Assign(initial_);
    ListBoxGzx->Items().Clear();
    data::DataPacket rows;
    try {
        wages::TProviderPayrollDatabase db(*TDataModuleClient::Instance().ClientDataSet1.RemoteServer(),
                                           "ProviderStaticGart", "ProviderDynamicGart");
        // Only items of type N (numeric) or I (integer) are offered, since the chosen items are
        // added to or deducted from an amount.
        rows = db.Select("select name from Gz_YsGzx where gsdm = " + base::QuotedStr(Session().gvGSDM) +
                         " and lbdm = " + base::QuotedStr(Session().gvLBDM) +
                         " and (FieldType = 'N' or FieldType = 'I')");
    } catch (const base::Exception& e) {
        ShowMessageBox(std::string(DatabaseFailure) + e.Message(), pmError);
        return;
    }
    if (rows.Rows.empty()) {
        ShowMessageBox("原始工资项表中数据丢失", pmInformation);
        return;
    }
    for (std::size_t r = 0; r < rows.Rows.size(); ++r) {
        const std::string name(base::Trim(wages::PacketText(rows, r, "name")));
        // Both names are compared trimmed, so padding in a stored name cannot make a chosen item
        // show up in the available list as well.
        const bool taken = std::any_of(initial_.begin(), initial_.end(),
                                       [&](const std::string& c) { return base::Trim(c) == name; });
        if (!taken) ListBoxGzx->Items().Add(name);
    }
    UpdateButtons();
    if (ListBoxGzx->Items().Count() > 0) ListBoxGzx->SetSelected(0, true);
    else if (ListBoxSelected->Items().Count() > 0) ListBoxSelected->SetSelected(0, true);
}

void TFormSelectFtJJxm::MoveChooserItems(const std::string& how) {
    const bool forward = how == "ADD" || how == "TA";
    const bool all = how == "TA" || how == "TD";
    vcl::TListBox& from = forward ? *ListBoxGzx : *ListBoxSelected;
    vcl::TListBox& to = forward ? *ListBoxSelected : *ListBoxGzx;
    // The indexes are collected before either list changes, so the copy and the delete work on the
    // same entries.
    std::vector<int> moved;
    for (int i = 0; i < from.Items().Count(); ++i)
        if (all || from.Selected(i)) moved.push_back(i);
    for (int i : moved) to.Items().Add(from.Items().Strings(i));
    // Deleting from the highest index down keeps the remaining indexes right: with 1 and 3 moved,
    // deleting 1 first would turn the old 3 into 2 and the wrong entry would go.
    for (auto i = moved.rbegin(); i != moved.rend(); ++i) from.Items().Delete(*i);
    for (vcl::TListBox* box : {ListBoxGzx, ListBoxSelected})
        for (int i = 0; i < box->Items().Count(); ++i) box->SetSelected(i, false);
    UpdateButtons();
    // Where the selection goes after the move: the list moved from first for one entry, the
    // list moved into for all of them.
    vcl::TListBox* first = all ? &to : &from;
    // The other list takes the selection when the first is empty, as when ADD has just moved the
    // last available item.
    vcl::TListBox* second = all ? &from : &to;
    if (first->Items().Count() > 0) first->SetSelected(0, true);
    else if (second->Items().Count() > 0) second->SetSelected(0, true);
}

// The buttons depend on whether their source list has entries, not on a selection; ADD or DEC with
// nothing selected simply moves nothing.
void TFormSelectFtJJxm::UpdateButtons() {
    const bool available = ListBoxGzx->Items().Count() > 0;
    const bool chosen = ListBoxSelected->Items().Count() > 0;
    ButtonOne->SetEnabled(available);
    ButtonAll->SetEnabled(available);
    ButtonBack->SetEnabled(chosen);
    ButtonAllBack->SetEnabled(chosen);
}

// The order is that of the list box: the starting items first, then later additions, each appended
// at the end.
std::vector<std::string> TFormSelectFtJJxm::Chosen() const { return ListBoxSelected->Items().ToVector(); }

bool ChooseAllocationItems(char mode, std::vector<std::string>& items) {
    // The form has no owner, so the smart pointer alone frees it, on both returns and after Chosen
    // has been read.
    std::unique_ptr<TFormSelectFtJJxm, vcl::FreeDeleter> form(
        new TFormSelectFtJJxm(nullptr, mode, items));
    if (form->ShowModal() != vcl::mrOk) return false;
    items = form->Chosen();
    return true;
}

}  // namespace paydesk
