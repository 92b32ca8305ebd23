/*
 * Runs the voucher checks over a list without a modal window. Run walks the caller's list, loads
 * each voucher into one hidden editor and adds a line to the result text. It lets messages through
 * between vouchers, so the stop button can set a flag that the loop reads. Closing is refused
 * until the loop has ended, because the form must outlive its own Run.
 */
#include "common/vouchers/formcheckpz.h"

#include "common/messagebox.h"
#include "common/session/datamodulepubvexo.h"
#include "common/vouchers/formpz.h"
#include "common/vouchers/vouchernumbers.h"
#include "common/vouchers/voucherrights.h"
#include "common/vouchers/vouchertext.h"
#include "platform/vcl/place.h"

namespace common {

// The list is held by reference and must outlive the window. The stop and close buttons share one
// place, and only one of them is visible at a time.
TFormCheckPZ::TFormCheckPZ(vcl::TComponent* owner, data::TClientDataSet& list)
    : vcl::TForm(owner), list_(list) {
    SetName("FormCheckPZ");
    SetCaption("正在试审核凭证");
    SetClientWidth(460);
    SetClientHeight(320);
    RichEditMess = vcl::Place<vcl::TRichEdit>(this, this, "RichEditMess", 8, 8, 444, 260);
    RichEditMess->SetReadOnly(true);
    BitBtnStop = vcl::Place<vcl::TBitBtn>(this, this, "BitBtnStop", 368, 280, 84, 28, "终止(&C)");
    BitBtnStop->OnClick = [this](vcl::TObject*) { StopClick(); };
    BitBtnPrint =
        vcl::Place<vcl::TBitBtn>(this, this, "BitBtnPrint", 276, 280, 84, 28, "打印(&P)");
    BitBtnPrint->SetVisible(false);
    BitBtnPrint->OnClick = [this](vcl::TObject*) { RichEditMess->Print("打印试审结果。"); };
    BitBtnClose =
        vcl::Place<vcl::TBitBtn>(this, this, "BitBtnClose", 368, 280, 84, 28, "关闭(&C)");
    BitBtnClose->SetVisible(false);
    BitBtnClose->OnClick = [this](vcl::TObject*) { Close(); };
    OnCloseQuery = [this](vcl::TObject*, bool& canClose) {
        // The visible stop button marks a run not yet finished. Closing then only asks about
        // stopping and is refused even after a yes, since freeing the form would pull it from
        // under Run.
        if (BitBtnStop->Visible()) {
            StopClick();
            canClose = false;
        }
    };
}

// Defined here, where TFormPZ is a complete type, as the unique_ptr to it needs.
TFormCheckPZ::~TFormCheckPZ() = default;

void TFormCheckPZ::StopClick() {
    if (SysMessageBox("确定终止试审核过程吗？", QuestionMessage, SysButtons({smYes, smNo})) ==
        vcl::mrYes)
        stop_ = true;
}

// The returned count includes vouchers reported as not checked. The list is left on the row where
// the walk ended.
int TFormCheckPZ::Run() {
    editor_.reset(TFormPZ::OpenVoucher(TFormPZ::ModeHidden, list_));
    RichEditMess->Clear();
    stop_ = false;
    running_ = true;
    int n = 0;
    while (list_.Active() && !list_.IsEmpty()) {
        const std::string number = FieldText(list_, "Pzh");
        const std::string shown = ShownVoucherNumber(number);
        ++n;
        const data::TField* preparer = list_.FindField("srID");
        // A missing or null preparer becomes -1 for the rights check.
        const int preparerID =
            preparer && !preparer->IsNull() ? preparer->AsInteger() : -1;
        std::string entry;
        // The right is tested before loading, so a refused voucher never reaches the editor.
        if (!VoucherRightGranted(TVoucherRight::Audit, preparerID)) {
            entry = "(" + std::to_string(n) + ") " + shown + " 没有试审核权限，未审核。";
        } else if (!editor_->LoadVoucher(FieldText(list_, "Gsdm"), FieldText(list_, "Kjqj"),
                                         number, FieldText(list_, "Pzly"))) {
            // A voucher that cannot be loaded is told, never checked on the last one's lines.
            entry = "(" + std::to_string(n) + ") " + shown + " 不能读取，未审核。";
        } else {
            const std::string findings = editor_->CheckVoucher();
            entry = findings.empty()
                        ? "(" + std::to_string(n) + ") " + shown + " 通过试审核。"
                        : "(" + std::to_string(n) + ") " + shown + "有错：\n\r" + findings;
        }
        RichEditMess->Lines().Add(entry);
        // Handles the clicks and repaints that piled up during the check; without it the stop
        // button would be dead.
        vcl::Application->ProcessMessages();
        if (stop_) break;
        list_.Next();
        // Eof has to be tested here, as the loop condition doesn't look at it. A list of one row
        // ends after one pass.
        if (list_.Eof()) break;
    }
    running_ = false;
    BitBtnStop->SetVisible(false);
    BitBtnPrint->SetVisible(true);
    BitBtnClose->SetVisible(true);
    return n;
}

// The returned form frees itself on closing, so the caller must not delete it or use it after
// that.
TFormCheckPZ* RunVoucherTrialAudit(data::TClientDataSet& list) {
    auto* form = new TFormCheckPZ(nullptr, list);
    form->OnClose = [](vcl::TObject*, vcl::TCloseAction& action) { action = vcl::caFree; };
    form->Show();
    form->Run();
    return form;
}

}  // namespace common
