/*
 * Shows an error text in a modal dialog and records it or ends the program, as the user decides.
 * ShowSystemError makes the form, hands it the text and the terminate action, and then runs it.
 * The details start hidden below the visible height, and one click opens them for as long as the
 * dialog stands.
 */
#include "common/systemerror.h"

#include <memory>

#include "platform/base/strutils.h"
#include "platform/vcl/application.h"
#include "platform/vcl/graphics.h"
#include "platform/vcl/place.h"
#include "platform/win/errorfile.h"

namespace common {

TFormSERR::TFormSERR(vcl::TComponent* owner) : vcl::TForm(owner) {
    SetName("FormSERR");
    SetCaption("系统错误");
    SetBorderStyle(vcl::bsDialog);
    SetPosition(vcl::poScreenCenter);
    SetClientWidth(420);
    SetClientHeight(FoldedHeight);

    Image1 = new vcl::TImage(this);
    Image1->SetName("Image1");
    Image1->SetParent(this);
    Image1->SetBounds(16, 16, 32, 32);
    vcl::TIcon icon;
    icon.LoadStock(vcl::IDI_HAND);
    Image1->Picture().Assign(icon);

    Label1 = vcl::PlaceFixedLabel(this, this, "Label1", 64, 18, 340, 16,
                                  "程序运行过程中，发现意外错误。");
    Label2 = vcl::PlaceFixedLabel(this, this, "Label2", 64, 42, 340, 16,
                                  "按下确定后，错误信息将自动记入文档c:\\tavoerr.txt");

    ButtonOK = vcl::Place<vcl::TButton>(this, this, "ButtonOK", 64, 80, 96, 25, "确定(&O)");
    ButtonOK->SetDefault(true);
    ButtonOK->OnClick = [this](vcl::TObject*) { ButtonOKClick(); };
    ButtonTerminate =
        vcl::Place<vcl::TButton>(this, this, "ButtonTerminate", 172, 80, 96, 25, "结束程序(&F)");
    ButtonTerminate->OnClick = [this](vcl::TObject*) { ButtonTerminateClick(); };
    ButtonDetail =
        vcl::Place<vcl::TButton>(this, this, "ButtonDetail", 280, 80, 96, 25, "查看信息>>");
    ButtonDetail->OnClick = [this](vcl::TObject*) { ButtonDetailClick(); };

    // Sits just below the folded client area: top 118, height 170 - 8 = 162, so it ends at 280 and
    // leaves 8 of the unfolded 288 as a margin.
    GroupBoxDetail = vcl::Place<vcl::TGroupBox>(this, this, "GroupBoxDetail", 8, FoldedHeight,
                                                404, DetailHeight - 8, " 详细信息(&D) ");
    GroupBoxDetail->SetVisible(false);
    MemoDetail = vcl::Place<vcl::TMemo>(this, GroupBoxDetail, "MemoDetail", 8, 20, 388, 100);
    MemoDetail->SetReadOnly(true);
    MemoDetail->SetScrollBars(vcl::ssBoth);
    // Long lines stay whole and are reached with the horizontal scroll bar.
    MemoDetail->SetWordWrap(false);
    LabelRemark = vcl::PlaceFixedLabel(this, GroupBoxDetail, "LabelRemark", 8, 132, 36, 16, "备注");
    EditRemark = vcl::Place<vcl::TEdit>(this, GroupBoxDetail, "EditRemark", 48, 128, 348, 21);

    DoCreate();
}

void TFormSERR::SetErrorText(const std::string& text) {
    errorText_ = text;
    MemoDetail->SetText(text);
}

void TFormSERR::ButtonOKClick() {
    // Trim serves the test alone: a remark that is not blank is passed on as typed, with its outer
    // blanks.
    const bool withRemark = GroupBoxDetail->Visible() && !base::Trim(EditRemark->Text()).empty();
    // A file that cannot be written loses the record; the dialog closes all the same.
    win::AppendErrorFile(errorText_, withRemark ? EditRemark->Text() : std::string());
    SetModalResult(vcl::mrOk);
}

void TFormSERR::ButtonTerminateClick() {
    // No second error dialog while the program ends.
    vcl::Application->OnException = nullptr;
    // Calling an empty std::function would throw, so the application's own Terminate stands in
    // when no action was given.
    if (Terminate)
        Terminate();
    else
        vcl::Application->Terminate();
    SetModalResult(vcl::mrAbort);
}

void TFormSERR::ButtonDetailClick() {
    SetClientHeight(FoldedHeight + DetailHeight);
    GroupBoxDetail->SetVisible(true);
    // The box cannot be folded again, so the button has nothing more to do.
    ButtonDetail->SetEnabled(false);
}

int ShowSystemError(const std::string& text, std::function<void()> terminate) {
    auto form = std::make_unique<TFormSERR>(nullptr);
    form->SetErrorText(text);
    form->Terminate = std::move(terminate);
    // The form lives until this function returns, so the result is read while it still exists.
    return form->ShowModal();
}

}  // namespace common
