/*
 * Runs a small modal dialog that offers the card items by name and returns the database column of
 * the one picked. Showing the form reads the items and fills the list; a click copies the name
 * into the read-only edit, and after OK that text is looked up among the same items to get the
 * column.
 */
#include "assetdesk/register/formindexsetup.h"

#include "assetdesk/session/sessioncards.h"
#include "platform/vcl/dialogs.h"
#include "platform/vcl/stdctrls.h"

namespace assetdesk {

TFormIndexSetup::TFormIndexSetup(vcl::TComponent* owner) : vcl::TForm(owner) {
    SetName("FormIndexSetup");
    SetCaption("显示排序设置");
    SetBorderStyle(vcl::bsDialog);
    SetPosition(vcl::poScreenCenter);
    SetClientWidth(260);
    SetClientHeight(300);
    auto label = [this](const char* caption, int top) {
        auto* l = new vcl::TLabel(this);
        l->SetParent(this);
        l->SetCaption(caption);
        l->SetBounds(8, top, 140, 18);
    };
    label("排序项目：", 12);
    Edit1 = new vcl::TEdit(this);
    Edit1->SetName("Edit1");
    Edit1->SetParent(this);
    Edit1->SetReadOnly(true);
    Edit1->SetBounds(80, 8, 172, 22);
    label("固定资产卡片项目：", 38);
    ListBox1 = new vcl::TListBox(this);
    ListBox1->SetName("ListBox1");
    ListBox1->SetParent(this);
    ListBox1->SetBounds(8, 58, 244, 200);
    ListBox1->OnClick = [this](vcl::TObject*) {
        // ItemIndex is -1 while nothing is selected, so such a click leaves the edit as it was.
        const int index = ListBox1->ItemIndex();
        if (index >= 0) Edit1->SetText(ListBox1->Items()[index]);
    };
    Button1 = new vcl::TButton(this);
    Button1->SetName("Button1");
    Button1->SetParent(this);
    Button1->SetCaption("确定");
    Button1->SetBounds(90, 268, 75, 25);
    Button1->OnClick = [this](vcl::TObject*) {
        // With no name picked the click does nothing, so mrOk implies a chosen item.
        if (!Edit1->Text().empty()) SetModalResult(vcl::mrOk);
    };
    Button2 = new vcl::TButton(this);
    Button2->SetName("Button2");
    Button2->SetParent(this);
    Button2->SetCaption("返回");
    Button2->SetBounds(176, 268, 75, 25);
    Button2->OnClick = [this](vcl::TObject*) { SetModalResult(vcl::mrCancel); };
    OnShow = [this](vcl::TObject*) {
        try {
            TSessionCards cards;
            items_ = ReadCardItems(cards.Context());
        } catch (const base::EDatabaseError&) {
            // After a failure items_ and the list stay empty, so 确定 cannot close the form and 返回
            // still can.
            vcl::MessageDlg(NoDatabaseText, vcl::mtWarning, {vcl::mbYes});
            return;
        }
        for (const TCardItemRow& item : items_) ListBox1->Items().Add(item.name);
    };
}

std::string TFormIndexSetup::ChosenColumn() const {
    // The first item wins if two share a name; no match gives an empty string.
    for (const TCardItemRow& item : items_)
        if (item.name == Edit1->Text()) return item.fname;
    return {};
}

void ChooseCardSortColumn(std::string& column) {
    TFormIndexSetup form(nullptr);
    if (form.ShowModal() == vcl::mrOk) column = form.ChosenColumn();
}

}  // namespace assetdesk
