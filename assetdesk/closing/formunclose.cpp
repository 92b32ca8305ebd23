/*
 * Takes back a month-end close from a window that is shown without blocking the program.
 * OpenUndoClose checks the right, then brings an open window forward or creates one. FormShow fits
 * the heading and the explanation to the session, and the OK button runs TUndoClose once. When
 * that succeeds, the resulting business date goes to MoveBusinessDate.
 */
#include "assetdesk/closing/formunclose.h"

#include "assetdesk/monthend/undoclose.h"
#include "assetdesk/closing/businessdate.h"
#include "assetdesk/session/functionrights.h"
#include "assetdesk/session/openers.h"
#include "assetdesk/session/session.h"
#include "platform/vcl/dialogs.h"
#include "platform/vcl/place.h"
#include "platform/vcl/screen.h"

namespace assetdesk {

Tformunclose_off::Tformunclose_off(vcl::TComponent* owner) : vcl::TForm(owner) {
    SetName("formunclose_off");
    SetCaption("反结帐");
    SetBorderStyle(vcl::bsDialog);
    SetPosition(vcl::poScreenCenter);
    SetBounds(0, 0, 440, 360);
    auto label = [this](vcl::TWinControl* parent, const char* name, const char* caption, int top,
                        int height) {
        auto* l = new vcl::TLabel(this);
        l->SetName(name);
        l->SetParent(parent);
        l->SetBounds(16, top, 400, height);
        l->SetCaption(caption);
        return l;
    };
    // The two headings occupy the same place; FormShow makes exactly one of them visible.
    Labeljtgs = label(this, "Labeljtgs", "集团公司反结帐", 12, 20);
    Labelfjz = label(this, "Labelfjz", "反结帐", 12, 20);
    GroupBox1 = new vcl::TGroupBox(this);
    GroupBox1->SetName("GroupBox1");
    GroupBox1->SetParent(this);
    GroupBox1->SetBounds(12, 40, 410, 250);
    GroupBox1->SetCaption("");
    Label1 = label(GroupBox1, "Label1",
                   "反结账系统将进行以下操作:\r\n1.恢复本月所有的变动,并删除本月所有的变动纪录\r\n"
                   "2.删除本月所有新增资产\r\n3.删除本月计提折旧数据\r\n    \r\n    "
                   "如果您确定要进行此操作,请按“确定”键,否则\r\n按\"退出”键退出！\r\n   \r\n"
                   "注意：反结账完成后，如果上月已做计提折旧凭证，\r\n      需作废删除上月计提折旧凭证,账务反记账。",
                   16, 220);
    auto button = [this](const char* name, const char* caption, int left) {
        return vcl::NewButton<vcl::TBitBtn>(this, this, name, caption, left, 304, 84, 28);
    };
    BitBtnok = button("BitBtnok", "确定(&O)", 120);
    BitBtnok->SetDefault(true);
    BitBtnok->OnClick = [this](vcl::TObject*) { BitBtnokClick(); };
    BitBtnexit = button("BitBtnexit", "退出(&C)", 236);
    BitBtnexit->SetCancel(true);
    BitBtnexit->OnClick = [this](vcl::TObject*) { Close(); };
    OnShow = [this](vcl::TObject*) { FormShow(); };
    // The form has no owner and OpenUndoClose keeps no pointer to it, so it must free itself on
    // closing; otherwise it would stay in memory, merely hidden.
    OnClose = [](vcl::TObject*, vcl::TCloseAction& action) { action = vcl::caFree; };
    DoCreate();
}

void Tformunclose_off::FormShow() {
    const TAssetSession& s = Session();
    Labeljtgs->SetVisible(s.GblGroupSet);
    Labelfjz->SetVisible(!s.GblGroupSet);
    // The group setting comes first, and the accounting kind is then not looked at. Kind "0" gets
    // a text without the depreciation steps; in the remaining case the constructor's caption
    // stays.
    if (s.GblGroupSet)
        Label1->SetCaption("\r\n\r\n业务日期将更新到上月。");
    else if (s.FszAccountingKind == "0")
        Label1->SetCaption(
            "\r\n反结账系统将进行以下操作:\r\n1.恢复本月所有的变动,并删除本月所有的变动纪录\r\n"
            "2.删除本月所有新增资产\r\n\r\n   如果您确定要进行此操作,请按“确定”键,否则\r\n"
            "按\"退出”键退出！\r\n\r\n");
}

void Tformunclose_off::BitBtnokClick() {
    // This method does not enable the button again, whatever the result, so another click in the
    // same window cannot undo a further month.
    BitBtnok->SetEnabled(false);
    // Exit is off during the undo because Close leads to the form being freed, and link_, which
    // the undo works through, belongs to the form.
    BitBtnexit->SetEnabled(false);
    TUndoClose undo(link_.Context());
    TUndoResult result = undo.Undo();
    BitBtnexit->SetEnabled(true);
    if (result == TUndoResult::Done) {
        MoveBusinessDate(undo.Session().GszBusinessDate);
        return;
    }
    // The start month's refusal closes the window; the others leave only "退出" to click.
    if (undo.Session().BusinessMonth() <= undo.Session().FszStartDate.substr(0, 6)) Close();
}

void OpenUndoClose() {
    int right = FunctionRightIndex("(固资)期末结帐");
    if (!HasAnyRight({right}, "对不起,您没有期末结帐的权限。")) return;
    // The name must match the one set in the constructor. The cast gives null both when no form is
    // found and when a form of another class bears the name, and a new window is then made.
    auto* open = dynamic_cast<Tformunclose_off*>(vcl::Screen->FindForm("formunclose_off"));
    if (open) {
        open->Show();
        open->BringToFront();
        return;
    }
    // Not leaked: the form's OnClose handler chooses caFree, so no caller may delete it.
    auto* form = new Tformunclose_off(nullptr);
    form->Show();
}

}  // namespace assetdesk
