#include "assetdesk/cardforms/formkpfzsetup.h"

#include <algorithm>
#include <string>

#include "assetdesk/cards/carditems.h"
#include "assetdesk/session/sessioncards.h"
#include "platform/base/exceptions.h"
#include "platform/base/strutils.h"
#include "platform/vcl/dialogs.h"
#include "platform/vcl/place.h"
#include "platform/vcl/spin.h"
#include "platform/vcl/stdctrls.h"

namespace assetdesk {

TFormKPFZSetup::TFormKPFZSetup(vcl::TComponent* owner) : vcl::TForm(owner) {
    SetName("FormKPFZSetup");
    SetCaption("卡片复制条件设置");
    SetBorderStyle(vcl::bsDialog);
    SetPosition(vcl::poScreenCenter);
    SetClientWidth(430);
    SetClientHeight(330);
    auto label = [this](const char* caption, int left, int top) {
        auto* l = new vcl::TLabel(this);
        l->SetParent(this);
        l->SetCaption(caption);
        l->SetBounds(left, top, 120, 18);
    };
    auto list = [this](const char* name, int left) {
        auto* l = new vcl::TListBox(this);
        l->SetName(name);
        l->SetParent(this);
        l->SetMultiSelect(true);
        l->SetBounds(left, 30, 170, 230);
        return l;
    };
    auto button = [this](const char* name, const char* caption, int left, int top, int width) {
        return vcl::NewButton(this, this, name, caption, left, top, width, 26);
    };
    label("复制卡片项目：", 10, 8);
    ListBoxFZXM = list("ListBoxFZXM", 10);
    label("录入卡片项目：", 250, 8);
    ListBoxLRXM = list("ListBoxLRXM", 250);
    ButtonToEntry = button("ButtonToEntry", ">", 192, 100, 46);
    ButtonToCopied = button("ButtonToCopied", "<", 192, 140, 46);
    label("复制卡片数量：", 10, 278);
    SpinEdit1 = new vcl::TSpinEdit(this);
    SpinEdit1->SetName("SpinEdit1");
    SpinEdit1->SetParent(this);
    SpinEdit1->SetBounds(110, 274, 60, 22);
    SpinEdit1->SetMinValue(1);
    SpinEdit1->SetMaxValue(99);
    SpinEdit1->SetValue(20);
    ButtonOK = button("ButtonOK", "确定", 250, 290, 80);
    ButtonReturn = button("ButtonReturn", "返回", 340, 290, 80);
    ButtonToEntry->OnClick = [this](vcl::TObject*) { Move(ListBoxFZXM, ListBoxLRXM, false); };
    ButtonToCopied->OnClick = [this](vcl::TObject*) { Move(ListBoxLRXM, ListBoxFZXM, true); };
    ButtonOK->OnClick = [this](vcl::TObject*) {
        const int n = SpinEdit1->Value();
        if (n < 1 || n > 100) {
            vcl::MessageDlg("请重新输入需要复制的卡片数量", vcl::mtWarning, {vcl::mbYes});
            return;
        }
        SetModalResult(vcl::mrOk);
    };
    ButtonReturn->OnClick = [this](vcl::TObject*) { SetModalResult(vcl::mrCancel); };
    OnShow = [this](vcl::TObject*) { FillCopyItemLists(); };
}

void TFormKPFZSetup::FillCopyItemLists() {
    ListBoxFZXM->Clear();
    ListBoxLRXM->Clear();
    // Items no copy takes from its source: its identity and its bookkeeping.
    static const std::vector<std::string> own = {"gddm", "gsdm", "kpbh",   "lrrq", "lrr", "shr",
                                                 "ysh",  "bzpz", "zjkmdm", "zxr",  "zxrq"};
    TSessionCards cards;
    try {
        for (const TCardItemRow& item : ReadCardItems(cards.Context()))
            if (std::find(own.begin(), own.end(), base::LowerCase(item.fname)) == own.end())
                ListBoxFZXM->Items().Add(item.name);
    } catch (const base::EDatabaseError&) {
        ListBoxFZXM->Clear();
        vcl::MessageDlg(NoDatabaseText, vcl::mtWarning, {vcl::mbYes});
        return;
    }
    ListBoxLRXM->Items().Add("固定资产代码");
}

void TFormKPFZSetup::Move(vcl::TListBox* from, vcl::TListBox* to, bool keepCode) {
    for (int i = 0; i < from->Items().Count();) {
        if (!from->Selected(i)) {
            ++i;
            continue;
        }
        const std::string item = from->Items()[i];
        if (keepCode && item == "固定资产代码") {
            vcl::MessageDlg("固定资产代码不能复制,只能录入或自动生成", vcl::mtWarning,
                            {vcl::mbYes});
            from->SetSelected(i, false);
            ++i;
            continue;
        }
        to->Items().Add(item);
        from->Items().Delete(i);
    }
}

}  // namespace assetdesk
