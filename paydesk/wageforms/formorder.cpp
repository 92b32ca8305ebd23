/*
 * Lets the user pick a main and a secondary wage item and sorts the caller's rows by them. The
 * constructor lists the items that Offered admits, MoveInto shifts names between that list and the
 * two groups, and OKClick translates the chosen names into fields, builds the index "MYIndex" on
 * the rows and stores its definition. The item dataset stays open as long as the dialog, because
 * FieldOf looks names up in it on OK.
 */
#include "paydesk/wageforms/formorder.h"

#include <algorithm>

#include "common/session/datamodulepubvexo.h"
#include "common/waitbox.h"
#include "paydesk/session/datamoduleclient.h"
#include "paydesk/session/paysession.h"
#include "paydesk/session/sysini.h"
#include "paydesk/wages/editorrows.h"
#include "paydesk/wages/recordpage.h"
#include "platform/base/strutils.h"
#include "platform/data/fields.h"
#include "platform/vcl/place.h"

namespace paydesk {

namespace {

constexpr const char* ItemCaption = "工资项目名称:";

using base::Trimmed;

// Keeps the fields listed here, and items without a field, out of the sort choices. SameText
// ignores case, so "FFDATE" is left out just like "ffDate".
bool Offered(const std::string& field) {
    static const char* const left[] = {"jsff", "bykl", "sycl", "ffcs", "ffDate", "grzh", "yhdm"};
    return !field.empty() && std::none_of(std::begin(left), std::end(left), [&](const char* f) {
        return base::SameText(f, field);
    });
}

}  // namespace

TForm_order::TForm_order(vcl::TComponent* owner, data::TClientDataSet& rows)
    : vcl::TForm(owner), rows_(rows) {
    SetName("Form_order");
    SetCaption("排序");
    SetBorderStyle(vcl::bsDialog);
    SetBounds(0, 0, 460, 320);
    SetPosition(vcl::poScreenCenter);
    vcl::Place<vcl::TLabel>(this, this, "LabelItems", 12, 10, 120, 18, "排序工资项目：");
    ListBoxItems = vcl::Place<vcl::TListBox>(this, this, "ListBoxItems", 12, 30, 160, 240);
    // Builds one sort group and hands its controls back through references to the member pointers,
    // so both groups share one layout. Ascending is preset.
    auto group = [this](const char* name, const char* caption, int top, vcl::TLabel*& label,
                        vcl::TRadioButton*& asc, vcl::TRadioButton*& desc, vcl::TButton*& move) {
        auto* box = vcl::Place<vcl::TGroupBox>(this, this, name, 230, top, 210, 100, caption);
        label = vcl::Place<vcl::TLabel>(this, box, (std::string(name) + "Label").c_str(), 10, 22, 190, 18,
                                        ItemCaption);
        asc = vcl::Place<vcl::TRadioButton>(this, box, (std::string(name) + "Asc").c_str(), 10, 48, 80,
                                            20, "升序");
        desc = vcl::Place<vcl::TRadioButton>(this, box, (std::string(name) + "Desc").c_str(), 100, 48, 80,
                                             20, "降序");
        asc->SetChecked(true);
        move = vcl::Place<vcl::TButton>(this, this, (std::string(name) + "Move").c_str(), 184, top + 36,
                                        36, 26, ">");
    };
    group("GroupBoxMain", "主序", 20, LabelMain, RadioMainAsc, RadioMainDesc, ButtonMain);
    group("GroupBoxSecond", "子序", 130, LabelSecond, RadioSecondAsc, RadioSecondDesc,
          ButtonSecond);
    // A secondary item makes sense only below a main one, so the second move button and OK stay
    // disabled until main_ is filled. Once filled, main_ can be replaced but not emptied.
    ButtonMain->OnClick = [this](vcl::TObject*) {
        MoveInto(main_, LabelMain);
        const bool chosen = !main_.empty();
        ButtonSecond->SetEnabled(chosen);
        ButtonOK->SetEnabled(chosen);
    };
    ButtonSecond->OnClick = [this](vcl::TObject*) { MoveInto(second_, LabelSecond); };
    ButtonSecond->SetEnabled(false);
    ButtonOK = vcl::Place<vcl::TButton>(this, this, "ButtonOK", 270, 250, 80, 26, "确定");
    ButtonOK->SetEnabled(false);
    ButtonOK->OnClick = [this](vcl::TObject*) { OKClick(); };
    ButtonCancel = vcl::Place<vcl::TButton>(this, this, "ButtonCancel", 360, 250, 80, 26, "取消");
    ButtonCancel->SetModalResult(vcl::mrCancel);

    common::BindToProvider(ClientDataSet_GZXM,
                           TDataModuleClient::Instance().ClientDataSet1.RemoteServer(),
                           "ProviderStaticBrel");
    const TPaySession& s = Session();
    TDataModuleClient::Select(ClientDataSet_GZXM,
                              "select name,fieldname from gz_ysgzx where gsdm=" +
                                  base::QuotedStr(s.gvGSDM) + " and lbdm=" +
                                  base::QuotedStr(s.gvLBDM) + " order by gzdm");
    for (ClientDataSet_GZXM.First(); !ClientDataSet_GZXM.Eof(); ClientDataSet_GZXM.Next())
        if (Offered(Trimmed(ClientDataSet_GZXM.FieldByName("fieldname").AsString())))
            ListBoxItems->Items().Add(Trimmed(ClientDataSet_GZXM.FieldByName("name").AsString()));
}

// Without a selection nothing changes. The item chosen before returns to the end of the list, not
// to its old place: with A, B, C listed, choosing A and then B for one group leaves C, A. As a
// chosen name leaves the list, the same entry cannot sit in both groups.
void TForm_order::MoveInto(std::string& chosen, vcl::TLabel* label) {
    const int index = ListBoxItems->ItemIndex();
    if (index < 0) return;
    const std::string picked = ListBoxItems->Items()[index];
    ListBoxItems->Items().Delete(index);
    if (!chosen.empty()) ListBoxItems->Items().Add(chosen);
    chosen = picked;
    label->SetCaption(ItemCaption + chosen);
}

// An empty or unknown name gives an empty field; of equal names the first by gzdm counts. The
// const_cast is needed because the search moves the dataset's cursor.
std::string TForm_order::FieldOf(const std::string& name) const {
    if (name.empty()) return {};
    auto& items = const_cast<data::TClientDataSet&>(ClientDataSet_GZXM);
    for (items.First(); !items.Eof(); items.Next())
        if (Trimmed(items.FieldByName("name").AsString()) == name)
            return Trimmed(items.FieldByName("fieldname").AsString());
    return {};
}

void TForm_order::OKClick() {
    const wages::TDisplayOrder order =
        wages::DisplayOrderIndex(FieldOf(main_), RadioMainDesc->Checked(), FieldOf(second_),
                                 RadioSecondDesc->Checked());
    // Without sort fields the rows and the stored order stay untouched, and the dialog still
    // closes with mrOk.
    if (!order.fields.empty()) {
        // The index name is reused, so the index of an earlier sort has to go before AddIndex can
        // define it again.
        wages::DropRowsIndex(rows_, "MYIndex");
        rows_.AddIndex("MYIndex", order.fields, data::ixCaseInsensitive, order.descending);
        common::ShowWaitBox(0, "正在进行职员显示顺序重新排列计算,请稍候...");
        rows_.SetIndexName("MYIndex");
        common::HideWaitBox();
        // Both strings are stored as they were given to AddIndex, so the same index can be built
        // again from them.
        WriteSysIniString("OPTIONS", "IndexFields", order.fields);
        WriteSysIniString("OPTIONS", "IndexDescFields", order.descending);
    }
    SetModalResult(vcl::mrOk);
}

void OpenDisplayOrder(data::TClientDataSet& rows) {
    // The dialog has no owner and lives on the stack; it is destroyed when ShowModal has returned.
    TForm_order dialog(nullptr, rows);
    dialog.ShowModal();
}

}  // namespace paydesk
