/*
 * Runs a modal dialog that makes one voucher from changes still waiting for one. waiting_ holds
 * the changes read from the server, and the list on the left and the entry box on the right are
 * filled from it. The user moves changes between the two, with the change number inside each entry
 * as the only link back to waiting_. Confirming sends the numbers in the box to
 * MakeChangeRecordsVoucher, and after a success the list is read again. OpenChangeVoucherDialog
 * creates, shows and frees the form.
 */
#include "assetdesk/vouchers/formfamadepz.h"

#include <memory>

#include "assetdesk/session/session.h"
#include "common/messagebox.h"
#include "common/vouchers/vouchertext.h"
#include "common/session/datamodulepubvexo.h"
#include "platform/base/conversions.h"
#include "platform/base/exceptions.h"
#include "platform/base/gbk.h"
#include "platform/base/strutils.h"
#include "platform/vcl/buttons.h"
#include "platform/vcl/listview.h"
#include "platform/vcl/place.h"
#include "platform/vcl/stdctrls.h"

namespace assetdesk {

namespace {

std::string Q(const std::string& text) { return base::QuotedStr(text); }

// The change number of a voucher-line entry: the text after its first ":".
int EntryNumber(const std::string& entry) {
    // An entry ending in ":125" gives 125, and one without a colon gives 0. MoveSelected and
    // MoveAll word their entries slightly differently, so only the colon before the number may be
    // relied on.
    int n = 0;
    const auto colon = entry.find(':');
    if (colon != std::string::npos) base::TryStrToInt(std::string(base::Trim(entry.substr(colon + 1))), n);
    return n;
}

}  // namespace

TFormFAMadePZ::TFormFAMadePZ(vcl::TComponent* owner) : vcl::TForm(owner) {
    SetName("FormFAMadePZ");
    SetCaption("凭证制作");
    SetBorderStyle(vcl::bsDialog);
    SetPosition(vcl::poScreenCenter);
    SetClientWidth(640);
    SetClientHeight(380);
    vcl::PlaceLabel(this, this, 8, 8, "待制凭证变动记录：");
    ListView1 = vcl::Place<vcl::TListView>(this, this, "ListView1", 8, 28, 340, 300);
    ListView1->SetViewStyle(vcl::vsReport);
    ListView1->SetReadOnly(true);
    ListView1->SetMultiSelect(true);
    for (const auto& [caption, width] : {std::pair{"变动单编号", 75}, std::pair{"固定资产代码", 85},
                                         std::pair{"名称", 40}, std::pair{"变动类型", 60},
                                         std::pair{"变动日期", 60}}) {
        vcl::TListColumn* column = ListView1->Columns().Add();
        column->SetCaption(caption);
        column->SetWidth(width);
    }
    // Takes the method as a member pointer, so the four buttons share one handler shape and differ
    // only in name, caption, position and method.
    auto arrow = [this](const char* name, const char* caption, int top, void (TFormFAMadePZ::*run)()) {
        auto* b = vcl::Place<vcl::TSpeedButton>(this, this, name, 356, top, 40, 26, caption);
        b->OnClick = [this, run](vcl::TObject*) { (this->*run)(); };
        return b;
    };
    SpeedButton_tosel = arrow("SpeedButton_tosel", ">", 80, &TFormFAMadePZ::MoveSelected);
    SpeedButton_AlltoSel = arrow("SpeedButton_AlltoSel", ">>", 116, &TFormFAMadePZ::MoveAll);
    SpeedButton_toAll = arrow("SpeedButton_toAll", "<", 164, &TFormFAMadePZ::PutBackSelected);
    SpeedButton_AlltoAll = arrow("SpeedButton_AlltoAll", "<<", 200, &TFormFAMadePZ::PutBackAll);
    vcl::PlaceLabel(this, this, 404, 8, "凭证分录：");
    ListBoxPZ = vcl::Place<vcl::TListBox>(this, this, "ListBoxPZ", 404, 28, 228, 240);
    ListBoxPZ->SetMultiSelect(true);
    vcl::PlaceLabel(this, this, 404, 280, "凭证类型：");
    ComboBox1 = vcl::Place<vcl::TComboBox>(this, this, "ComboBox1", 468, 276, 164, 22);
    ComboBox1->SetStyle(vcl::csDropDownList);
    CheckBox1 = vcl::Place<vcl::TCheckBox>(this, this, "CheckBox1", 404, 306, 160, 20, "显示(修改)凭证");
    CheckBox1->SetChecked(true);
    ButtonOK = vcl::NewButton(this, this, "ButtonOK", "确定", 468, 340, 75, 25,
                              [this] { ButtonOKClick(); });
    ButtonExit = vcl::NewButton(this, this, "ButtonExit", "返回", 552, 340, 75, 25, [this] { Close(); });
    // These fill ComboBox1, waiting_ and ListView1, so they come after the controls exist, and
    // FillList comes after LoadWaiting, whose result it shows.
    LoadVoucherTypes();
    LoadWaiting();
    FillList();
}

void TFormFAMadePZ::LoadVoucherTypes() {
    const TAssetSession& s = Session();
    try {
        data::TClientDataSet& rows = common::TDataModuleDataPubVexo::Instance().Query(
            "select pzlxdm, pzlxjc, pzlxmc from GL_PZLX where gsdm=" + Q(s.GszCompanyCode));
        int chosen = 0;
        for (rows.First(); !rows.Eof(); rows.Next()) {
            // The item begins with the short name: the number's prefix of the type.
            const std::string code = std::string(base::Trim(common::FieldText(rows, "pzlxdm")));
            // The count before the item is added equals the index it will get: a match on the
            // third row gives 2. Without a match the first type stays chosen.
            if (code == base::Trim(s.FszVoucherTypeCode)) chosen = ComboBox1->Items().Count();
            ComboBox1->Items().Add(std::string(base::Trim(common::FieldText(rows, "pzlxjc"))) +
                                   " " + std::string(base::Trim(common::FieldText(rows, "pzlxmc"))));
        }
        rows.Close();
        if (ComboBox1->Items().Count() > 0) ComboBox1->SetItemIndex(chosen);
    } catch (const base::Exception&) {
        common::TDataModuleDataPubVexo::Instance().ClientDataSetPub.Close();
        common::SysMessageBox("不能连接数据库，请检查或与系统管理员联系", common::WarningMessage,
                              common::SysButtons({common::smYes}));
    }
}

void TFormFAMadePZ::LoadWaiting() {
    try {
        waiting_ = ReadWaitingChanges(Session().GszCompanyCode, Session().GszBusinessDate);
    } catch (const base::Exception&) {
        // After a failed read the list is emptied, so the dialog never offers changes left over
        // from an earlier read.
        common::TDataModuleDataPubVexo::Instance().ClientDataSetPub.Close();
        waiting_.clear();
    }
}

// The caption must stay the bare change number, as MoveSelected copies it into the entry that
// EntryNumber later parses. putBack only affects the wording of the change type.
void TFormFAMadePZ::AddListRow(const TWaitingChange& change, bool putBack) {
    vcl::TListItem* item = ListView1->Items().Add();
    item->SetCaption(std::to_string(change.Number));
    item->SubItems().Add(change.AssetCode);
    item->SubItems().Add(change.AssetName);
    item->SubItems().Add(WaitingChangeKindText(change.Type, putBack));
    item->SubItems().Add(change.Date);
}

void TFormFAMadePZ::FillList() {
    ListView1->Items().Clear();
    for (const TWaitingChange& w : waiting_) AddListRow(w, false);
}

// The pointer refers into waiting_ and is valid only until LoadWaiting replaces the contents. Null
// means the number is unknown.
const TWaitingChange* TFormFAMadePZ::Waiting(int number) const {
    for (const TWaitingChange& w : waiting_)
        if (w.Number == number) return &w;
    return nullptr;
}

void TFormFAMadePZ::MoveSelected() {
    // After a delete the next row slides into position i, so i advances only past unselected rows.
    // With rows 0 and 1 selected, both are removed at i = 0.
    for (int i = 0; i < ListView1->Items().Count();) {
        vcl::TListItem* item = ListView1->Items().Item(i);
        if (!item->Selected()) {
            ++i;
            continue;
        }
        ListBoxPZ->Items().Add("变动记录单号:" + item->Caption());
        ListView1->Items().Delete(i);
    }
}

void TFormFAMadePZ::MoveAll() {
    if (ListView1->Items().Count() == 0) return;
    ListView1->Items().Clear();
    // Entries moved earlier are dropped before the box is rebuilt from waiting_; otherwise they
    // would appear twice and be sent twice.
    ListBoxPZ->Items().Clear();
    for (const TWaitingChange& w : waiting_)
        ListBoxPZ->Items().Add("变动纪录单号:" + std::to_string(w.Number));
}

void TFormFAMadePZ::PutBackSelected() {
    // Runs backwards so that deleting an entry does not shift those still to be visited. Rows are
    // appended on the left, so they return in reverse order.
    for (int i = ListBoxPZ->Items().Count() - 1; i >= 0; --i) {
        if (!ListBoxPZ->Selected(i)) continue;
        if (const TWaitingChange* w = Waiting(EntryNumber(ListBoxPZ->Items()[i]))) AddListRow(*w, true);
        ListBoxPZ->Items().Delete(i);
    }
}

void TFormFAMadePZ::PutBackAll() {
    ListBoxPZ->Items().Clear();
    ListView1->Items().Clear();
    for (const TWaitingChange& w : waiting_) AddListRow(w, true);
}

// Makes one voucher from all entries in the box, selected or not.
void TFormFAMadePZ::ButtonOKClick() {
    if (ListBoxPZ->Items().Count() == 0) return;
    TAssetSession& s = Session();
    const std::string text = ComboBox1->Text();
    const std::string type = std::string(base::Trim(text.substr(0, text.find(' '))));
    // Only the part before the first space, the short name, goes into the session, cut by GbkLeft
    // to 4. With no type chosen the session keeps its present value.
    if (!type.empty()) s.FszVoucherTypeName = base::GbkLeft(type, 4);
    std::vector<int> numbers;
    for (int i = 0; i < ListBoxPZ->Items().Count(); ++i)
        numbers.push_back(EntryNumber(ListBoxPZ->Items()[i]));
    made_ = MakeChangeRecordsVoucher(numbers, s.GszCompanyCode, s.GszBusinessDate);
    // An empty result means no voucher was made; the entries stay in the box so the user can try
    // again.
    if (made_.empty()) return;
    ListBoxPZ->Items().Clear();
    if (CheckBox1->Checked()) ShowCompiledVoucher(s.GszCompanyCode, s.GszBusinessDate, made_);
    // Read afresh from the server rather than worked out here, so the left list shows what is
    // still waiting after this voucher.
    LoadWaiting();
    FillList();
}

void OpenChangeVoucherDialog() {
    // The form has no owner component, so the unique_ptr alone frees it, also when ShowModal
    // throws.
    std::unique_ptr<TFormFAMadePZ, vcl::FreeDeleter> form(new TFormFAMadePZ(nullptr));
    form->ShowModal();
}

}  // namespace assetdesk
