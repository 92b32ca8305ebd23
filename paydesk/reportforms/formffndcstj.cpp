/*
 * Asks for a pay year and a span of runs, and closes with mrOk once both hold. The rules for the
 * three spin edits lie in a TPayRunBoxes helper, which fills them when the dialog is shown and
 * checks them on OK. The opener sets the caption and help topic beforehand, as they are read at
 * showing and on a click on Help.
 */
#include "paydesk/reportforms/formffndcstj.h"

#include "paydesk/session/payroutines.h"
#include "paydesk/session/paysession.h"
#include "platform/base/strutils.h"
#include "platform/vcl/application.h"
#include "platform/vcl/place.h"

namespace paydesk {

TFormFfndCSTj::TFormFfndCSTj(vcl::TComponent* owner) : vcl::TForm(owner) {
    SetName("FormFfndCSTj");
    SetCaption("条件");
    SetBorderStyle(vcl::bsDialog);
    SetPosition(vcl::poDesktopCenter);
    SetBounds(0, 0, 360, 130);
    SpinEdityear = vcl::Place<vcl::TSpinEdit>(this, this, "SpinEdityear", 24, 20, 70, 24);
    vcl::PlaceFixedLabel(this, this, "LabelYear", 98, 24, 32, 18, "年第");
    SpinEditStartCs = vcl::Place<vcl::TSpinEdit>(this, this, "SpinEditStartCs", 132, 20, 50, 24);
    vcl::PlaceFixedLabel(this, this, "LabelCi1", 186, 24, 16, 18, "次");
    vcl::PlaceFixedLabel(this, this, "LabelZhi", 206, 24, 16, 18, "至");
    SpinEditEndCs = vcl::Place<vcl::TSpinEdit>(this, this, "SpinEditEndCs", 226, 20, 50, 24);
    vcl::PlaceFixedLabel(this, this, "LabelCi2", 280, 24, 16, 18, "次");
    // The helper is given the three spin edits, so they must exist by now.
    runBoxes_ = std::make_unique<TPayRunBoxes>(SpinEdityear, SpinEditStartCs, SpinEditEndCs);
    // Cancel is created further down; the lambda reads the field when the helper calls it, by
    // which time it is set.
    runBoxes_->Quiet = [this] { return FocusTarget() == BitBtnCancel || BitBtnCancel->Focused(); };
    BitBtnOk = vcl::NewButton<vcl::TBitBtn>(this, this, "BitBtnOk", "确定(&O)", 30, 64, 88, 28,
                                            [this] { BitBtnOkClick(); });
    BitBtnOk->SetDefault(true);
    BitBtnCancel = vcl::NewButton<vcl::TBitBtn>(this, this, "BitBtnCancel", "取消(&C)", 128, 64, 88, 28,
                                                [this] { SetModalResult(vcl::mrCancel); });
    BitBtnCancel->SetCancel(true);
    BitBtnHelp = vcl::NewButton<vcl::TBitBtn>(this, this, "BitBtnHelp", "帮助(&H)", 226, 64, 88, 28, [this] {
        // A topic of 0 means that none was set, and the button then does nothing.
        if (HelpTopic) vcl::Application->HelpContext(HelpTopic);
    });
    OnShow = [this](vcl::TObject*) { FormShow(); };
    DoCreate();
}

// runBoxes_ is destroyed before the base form frees the spin edits it owns, so the helper does not
// outlive them.
TFormFfndCSTj::~TFormFfndCSTj() = default;

void TFormFfndCSTj::FormShow() {
    // Without a caption from the opener the constructor's 条件 stays.
    if (!KeyCaption.empty()) SetCaption(KeyCaption);
    runBoxes_->ShowLastRun(Session().gvYWRQ.substr(0, 4));
}

void TFormFfndCSTj::BitBtnOkClick() {
    // An end run of 0 is reported as no data before the general checks get to see it.
    if (std::string(base::Trim(SpinEditEndCs->Text())) == "0") {
        ShowMessageBox("当前工资类别无数据", pmInformation);
        return;
    }
    // The year is checked first because the runs belong to it; if it fails, the runs are not
    // checked.
    if (!runBoxes_->CheckYear() || !runBoxes_->CheckRuns()) return;
    SetModalResult(vcl::mrOk);
}

}  // namespace paydesk
