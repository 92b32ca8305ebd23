/*
 * Runs a modal search over a dataset that some window has registered under a text key.
 * SetPayoutFindTarget files or removes the dataset, and OpenPayoutFind looks the key up while it
 * creates the dialog. A hit moves the cursor of the registered dataset itself, so the registering
 * window sees the found row without any value being passed back. The table holds bare pointers and
 * owns none of them: an owner has to take its key away before its dataset is destroyed.
 */
#include "paydesk/reportforms/formgzffbfind.h"

#include <map>

#include "paydesk/session/payroutines.h"
#include "platform/base/strutils.h"
#include "platform/vcl/application.h"
#include "platform/vcl/place.h"

namespace paydesk {

namespace {

std::map<std::string, data::TDataSet*>& Targets() {
    static std::map<std::string, data::TDataSet*> targets;
    return targets;
}

}  // namespace

TFormGzFfbFind::TFormGzFfbFind(vcl::TComponent* owner) : vcl::TForm(owner) {
    SetName("FormGzFfbFind");
    SetCaption("查找");
    SetBorderStyle(vcl::bsDialog);
    SetPosition(vcl::poDesktopCenter);
    SetBounds(0, 0, 300, 120);
    vcl::PlaceFixedLabel(this, this, "Label1", 16, 20, 72, 18, "职员编码：");
    Editzybm = vcl::Place<vcl::TEdit>(this, this, "Editzybm", 92, 16, 180, 24);
    BitBtnFind = vcl::NewButton<vcl::TBitBtn>(this, this, "BitBtnFind", "查找(&F)", 50, 56, 88, 28,
                                              [this] { BitBtnFindClick(); });
    BitBtnFind->SetDefault(true);
    BitBtnExit = vcl::NewButton<vcl::TBitBtn>(this, this, "BitBtnExit", "退出(&C)", 150, 56, 88, 28,
                                              [this] { SetModalResult(vcl::mrCancel); });
    BitBtnExit->SetCancel(true);
    OnShow = [this](vcl::TObject*) {
        if (Editzybm->CanFocus()) Editzybm->SetFocus();
    };
    // The dialog frees itself on closing, so OpenPayoutFind holds no owning pointer and must not
    // touch the dialog after ShowModal.
    OnClose = [](vcl::TObject*, vcl::TCloseAction& action) { action = vcl::caFree; };
    DoCreate();
}

void TFormGzFfbFind::BitBtnFindClick() {
    const std::string text(base::Trim(Editzybm->Text()));
    if (text.empty()) {
        ShowMessageBox("请输入查找的条件！", pmInformation);
        if (Editzybm->CanFocus()) Editzybm->SetFocus();
        return;
    }
    // A missing target and a closed dataset end in the same "not found" message as a miss. With
    // the two options, typing "ab1" finds the code "AB102".
    if (Target && Target->Active() &&
        Target->Locate("Zydm", data::Variant(text), data::loCaseInsensitive | data::loPartialKey)) {
        SetModalResult(vcl::mrOk);
        return;
    }
    ShowMessageBox("没有找到匹配的记录！", pmInformation);
    if (Editzybm->CanFocus()) Editzybm->SetFocus();
    Editzybm->SelectAll();
}

void SetPayoutFindTarget(const std::string& key, data::TDataSet* rows) {
    if (rows)
        Targets()[key] = rows;
    else
        Targets().erase(key);
}

void OpenPayoutFind(const std::string& key) {
    auto* dialog = new TFormGzFfbFind(vcl::Application->MainForm());
    dialog->TargetKey = key;
    auto target = Targets().find(key);
    dialog->Target = target == Targets().end() ? nullptr : target->second;
    dialog->ShowModal();
}

}  // namespace paydesk
