/*
 * Lets the operator replace the month's depreciation of one card. OpenDepreciationAdjustment
 * checks the right and shows the form modally on a copy of the register's row. The form holds no
 * rules about amounts: each key and the final text go to TDepreciationAdjustment, which judges
 * them and applies the change. The last outcome is kept in result_, which decides whether the
 * window closes and what the caller is told.
 */
#include "assetdesk/closing/formmodifybqzj.h"

#include <memory>

#include "assetdesk/session/functionrights.h"
#include "assetdesk/session/openers.h"
#include "platform/base/formatting.h"
#include "platform/vcl/dialogs.h"

namespace assetdesk {

TFormModifyBqzj::TFormModifyBqzj(vcl::TComponent* owner, const TAdjustedRow& row, std::string zcmc)
    : vcl::TForm(owner), link_("ProviderZJjs", "ProviderSaveZJjs"), row_(row) {
    SetName("FormModifyBqzj");
    SetCaption("调整本期折旧");
    SetBorderStyle(vcl::bsDialog);
    SetPosition(vcl::poDesktopCenter);
    SetBounds(0, 0, 340, 210);
    GroupBox1 = new vcl::TGroupBox(this);
    GroupBox1->SetName("GroupBox1");
    GroupBox1->SetParent(this);
    GroupBox1->SetBounds(12, 8, 310, 120);
    GroupBox1->SetCaption("");
    auto label = [this](const char* name, const std::string& caption, int left, int top) {
        auto* l = new vcl::TLabel(this);
        l->SetName(name);
        l->SetParent(GroupBox1);
        l->SetBounds(left, top, 180, 18);
        l->SetCaption(caption);
        return l;
    };
    label("Label1", "资产名称：", 16, 20);
    LabelZcmc = label("LabelZcmc", zcmc, 100, 20);
    label("Label2", "本期折旧：", 16, 50);
    // Only the caption is rounded, 1234.5 showing as 1,234.50; row_ keeps the unrounded figure for
    // Apply.
    Labelbqzj = label("Labelbqzj", base::FormatFloat("#,##0.00", row.bqzj), 100, 50);
    label("Label3", "调整：", 16, 82);
    EditZJ = new vcl::TEdit(this);
    EditZJ->SetName("EditZJ");
    EditZJ->SetParent(GroupBox1);
    EditZJ->SetBounds(100, 78, 180, 22);
    EditZJ->OnKeyPress = [this](vcl::TObject*, char& key) {
        // KeyFor gets the text as it stands before the key, so it can judge the key against what
        // is already typed. Any kind but Accepted drops the key, and only Refused also explains
        // itself with a message.
        TDepreciationAdjustment::TKey kind = TDepreciationAdjustment::KeyFor(EditZJ->Text(), key);
        if (kind == TDepreciationAdjustment::TKey::Accepted) return;
        key = 0;
        if (kind == TDepreciationAdjustment::TKey::Refused)
            vcl::MessageDlg("请输入大于零的数字。", vcl::mtInformation, {vcl::mbOK});
    };
    BitBtnok = new vcl::TBitBtn(this);
    BitBtnok->SetName("BitBtnok");
    BitBtnok->SetParent(this);
    BitBtnok->SetBounds(120, 140, 84, 28);
    BitBtnok->SetCaption("确定(&O)");
    BitBtnok->SetDefault(true);
    BitBtnok->OnClick = [this](vcl::TObject*) { BitBtnokClick(); };
    BitBtnCancel = new vcl::TBitBtn(this);
    BitBtnCancel->SetName("BitBtnCancel");
    BitBtnCancel->SetParent(this);
    BitBtnCancel->SetBounds(228, 140, 84, 28);
    BitBtnCancel->SetCaption("取消(&C)");
    BitBtnCancel->SetModalResult(vcl::mrCancel);
    // Focus is set on show and not in the constructor, because a control in a window that is not
    // yet visible cannot take it.
    OnShow = [this](vcl::TObject*) { EditZJ->SetFocus(); };
    DoCreate();
}

void TFormModifyBqzj::BitBtnokClick() {
    result_ = TDepreciationAdjustment(link_.Context()).Apply(row_, EditZJ->Text());
    // A refused entry keeps the window open and returns the cursor to the field. CanFocus is asked
    // first because SetFocus raises an exception on a control that cannot take the focus.
    if (result_.outcome == TAdjustment::Outcome::Refused && EditZJ->CanFocus()) EditZJ->SetFocus();
    // Unchanged closes the window just as Saved does, since nothing is left to do. After any other
    // outcome it stays open, so the operator can try again or cancel.
    if (result_.outcome == TAdjustment::Outcome::Saved ||
        result_.outcome == TAdjustment::Outcome::Unchanged)
        SetModalResult(vcl::mrOk);
}

bool OpenDepreciationAdjustment(const TAdjustedRow& row, const std::string& zcmc) {
    int right = FunctionRightIndex("(固资)折旧登记簿_修改");
    if (!HasAnyRight({right}, "对不起,您没有修改本期折旧的权限。")) return false;
    std::unique_ptr<TFormModifyBqzj, vcl::FreeDeleter> form(new TFormModifyBqzj(nullptr, row, zcmc));
    // The modal result alone is not enough, because Unchanged also ends with mrOk; the outcome is
    // tested so that the register refreshes only after a real save. The form must still be alive
    // here, as Result returns a reference into it.
    return form->ShowModal() == vcl::mrOk &&
           form->Result().outcome == TAdjustment::Outcome::Saved;
}

}  // namespace assetdesk
