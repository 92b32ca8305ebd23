/*
 * Shows a depreciation run's exceptions as read-only text in a modal dialog that the constructor
 * builds in code and ShowDepreciationExceptions fills, runs and frees.
 */
#include "assetdesk/checks/formjsreport.h"

#include <memory>

namespace assetdesk {

TFormJSReport::TFormJSReport(vcl::TComponent* owner) : vcl::TForm(owner) {
    SetName("FormJSReport");
    SetCaption("折旧计算异常信息列表");
    SetBorderStyle(vcl::bsDialog);
    SetPosition(vcl::poScreenCenter);
    SetBounds(0, 0, 520, 360);
    // The panel is docked at the bottom, so the text, aligned to the client area, takes whatever
    // height the button strip leaves.
    Panel1 = new vcl::TPanel(this);
    Panel1->SetName("Panel1");
    Panel1->SetParent(this);
    Panel1->SetAlign(vcl::alBottom);
    Panel1->SetHeight(44);
    Panel1->SetCaption("");
    BitBtnOK = new vcl::TBitBtn(this);
    BitBtnOK->SetName("BitBtnOK");
    BitBtnOK->SetParent(Panel1);
    BitBtnOK->SetCaption("确定(&O)");
    BitBtnOK->SetBounds(420, 8, 84, 28);
    BitBtnOK->OnClick = [this](vcl::TObject*) { BitBtnOKClick(); };
    REJSExpReport = new vcl::TRichEdit(this);
    REJSExpReport->SetName("REJSExpReport");
    REJSExpReport->SetParent(this);
    REJSExpReport->SetAlign(vcl::alClient);
    REJSExpReport->SetReadOnly(true);
    DoCreate();
}

// Setting the modal result ends ShowModal in ShowDepreciationExceptions, whose smart pointer then
// frees the form with its controls.
void TFormJSReport::BitBtnOKClick() {
    SetModalResult(vcl::mrOk);
}

void ShowDepreciationExceptions(const std::string& report) {
    std::unique_ptr<TFormJSReport, vcl::FreeDeleter> form(new TFormJSReport(nullptr));
    form->REJSExpReport->Lines().SetText(report);
    form->ShowModal();
}

}  // namespace assetdesk
