/*
 * Asks which pay slips to show and opens them. OpenPaySlipConditions checks the right and the open
 * pay run, shows the dialog modally and passes its Selection to OpenPaySlips. The dialog fills its
 * boxes on showing, and the code checks, run on leaving a box and again on OK, store the accepted
 * codes in department_ and type_, from which Selection is built.
 */
#include "paydesk/reportforms/formgzttj.h"

#include <memory>
#include <tuple>

#include "paydesk/reportforms/formgzffbtj.h"
#include "paydesk/reportforms/payrunboxes.h"
#include "paydesk/reportforms/formgzt.h"
#include "paydesk/reports/reportsession.h"
#include "paydesk/session/openers.h"
#include "paydesk/session/payroutines.h"
#include "paydesk/session/paysession.h"
#include "platform/base/strutils.h"
#include "platform/vcl/application.h"
#include "platform/vcl/place.h"

namespace paydesk {

namespace {

constexpr int ViewRight = 41;  // (工资)工资条_查阅
constexpr int HelpContextId = 10215;

}  // namespace

void TakeTypedCodes(common::TmwComboTree& box) {
    box.SetReadOnly(false);
    box.Edit()->OnKeyPress = [](vcl::TObject*, char& key) { DigitsOnly(key); };
}

TFormGzTtj::TFormGzTtj(vcl::TComponent* owner) : vcl::TForm(owner) {
    SetName("FormGzTtj");
    SetCaption("条件--[工资条]");
    SetBorderStyle(vcl::bsDialog);
    SetPosition(vcl::poScreenCenter);
    SetHelpContext(HelpContextId);
    SetClientWidth(360);
    SetClientHeight(170);
    vcl::Place<vcl::TLabel>(this, this, "LabelDept", 20, 20, 60, 20, "部门");
    mwComboTreeDept = vcl::Place<common::TmwComboTree>(this, this, "mwComboTreeDept", 90, 16, 250, 24);
    vcl::Place<vcl::TLabel>(this, this, "LabelSort", 20, 56, 60, 20, "类别");
    mwComboTreeSort = vcl::Place<common::TmwComboTree>(this, this, "mwComboTreeSort", 90, 52, 250, 24);
    vcl::Place<vcl::TLabel>(this, this, "LabelFFCS", 20, 92, 60, 20, "发放次数");
    SpinEditFFCS = vcl::Place<vcl::TSpinEdit>(this, this, "SpinEditFFCS", 90, 88, 80, 24);
    SpinEditFFCS->SetMinValue(1);
    for (auto [box, kind, refusal] : {std::tuple{mwComboTreeDept, "BM", DepartmentRefusal},
                                      std::tuple{mwComboTreeSort, "ZYLB", TypeRefusal}}) {
        TakeTypedCodes(*box);
        // Refers to the form's own member, so the handler below can hold it by reference after the
        // loop has ended; box, kind and refusal are copied because they change with each pass.
        reports::TCodeName& chosen = box == mwComboTreeDept ? department_ : type_;
        box->Edit()->OnExit = [this, box, kind, refusal, &chosen](vcl::TObject*) {
            // Moving to Cancel skips the check, so a wrong code does not raise a refusal when the
            // user is giving up.
            if (BitBtnCancel->Focused()) return;
            CheckCodeNameBox(*box, kind, "", refusal, chosen);
        };
    }
    BitBtnOk = vcl::NewButton<vcl::TBitBtn>(this, this, "BitBtnOk", "确定(&O)", 64, 130, 88, 28, [this] { BitBtnOkClick(); });
    BitBtnOk->SetDefault(true);
    BitBtnCancel = vcl::NewButton<vcl::TBitBtn>(this, this, "BitBtnCancel", "取消(&C)", 160, 130, 88, 28,
                                                [this] { SetModalResult(vcl::mrCancel); });
    BitBtnCancel->SetCancel(true);
    BitBtnHelp = vcl::NewButton<vcl::TBitBtn>(this, this, "BitBtnHelp", "帮助(&H)", 256, 130, 88, 28,
                                              [] { vcl::Application->HelpContext(HelpContextId); });
    OnShow = [this](vcl::TObject*) { FormShow(); };
    DoCreate();
}

void TFormGzTtj::FormShow() {
    reports::FillCodeTreeCombo("BM", *mwComboTreeDept);
    reports::FillCodeTreeCombo("ZYLX", *mwComboTreeSort);
    mwComboTreeDept->SetHeight(24);
    mwComboTreeSort->SetHeight(24);
    const int run = reports::QueryCurrentPayRun();
    // The maximum is set before the value so that the run fits the range: with run 3 the box
    // offers 1 to 3 and starts at 3.
    SpinEditFFCS->SetMaxValue(run);
    SpinEditFFCS->SetValue(run);
    // Focus is set only where it can be taken, since SetFocus on a hidden or disabled control
    // raises an error.
    if (mwComboTreeDept->Edit()->CanFocus()) mwComboTreeDept->Edit()->SetFocus();
}

void TFormGzTtj::BitBtnOkClick() {
    // Checked again because Enter can trigger the default button without the box losing focus, in
    // which case its exit check has not run.
    if (!CheckCodeNameBox(*mwComboTreeDept, "BM", "", DepartmentRefusal, department_)) return;
    if (!CheckCodeNameBox(*mwComboTreeSort, "ZYLB", "", TypeRefusal, type_)) return;
    SetModalResult(vcl::mrOk);
}

TPaySlipSelection TFormGzTtj::Selection() const {
    // The values follow the member order of TPaySlipSelection; year and run are both strings, so
    // swapping them would still compile.
    return {department_, type_, Session().gvYWRQ.substr(0, 4), std::string(base::Trim(SpinEditFFCS->Text()))};
}

void OpenPaySlipConditions() {
    if (!HasAnyRight({ViewRight}, "对不起，您没有查阅工资条的权限。")) return;
    // Run 0 means there is nothing to choose, and the run box starts at 1, so the dialog is not
    // opened.
    if (reports::QueryCurrentPayRun() == 0) {
        ShowMessageBox("本年没有未结账的工资数据", pmInformation);
        return;
    }
    // The dialog is owned by the application under this name, so finding it means one is already
    // open.
    if (vcl::Application->FindComponent("FormGzTtj")) return;
    std::unique_ptr<TFormGzTtj, vcl::FreeDeleter> dialog(new TFormGzTtj(vcl::Application));
    // The selection is returned by value while the dialog still exists; the dialog is freed when
    // this function ends.
    if (dialog->ShowModal() == vcl::mrOk) OpenPaySlips(dialog->Selection());
}

}  // namespace paydesk
