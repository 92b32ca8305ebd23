#pragma once

#include <memory>
#include <string>

#include "paydesk/reportforms/payrunboxes.h"
#include "platform/vcl/buttons.h"
#include "platform/vcl/forms.h"
#include "platform/vcl/spin.h"

namespace paydesk {

// The pay-year and run-span dialog of the reports that choose their departments, categories
// or items in their own window ("条件--[<report>]"). The report reads the trimmed texts and
// the year box's bounds while it opens.
class TFormFfndCSTj : public vcl::TForm {
public:
    explicit TFormFfndCSTj(vcl::TComponent* owner);
    ~TFormFfndCSTj() override;

    std::string ReportKey;
    bool RangeValid() const { return runBoxes_->RangeValid; }

    vcl::TSpinEdit* SpinEdityear = nullptr;
    vcl::TSpinEdit* SpinEditStartCs = nullptr;
    vcl::TSpinEdit* SpinEditEndCs = nullptr;
    vcl::TBitBtn* BitBtnOk = nullptr;
    vcl::TBitBtn* BitBtnCancel = nullptr;
    vcl::TBitBtn* BitBtnHelp = nullptr;

    // The caption and help topic of the key, set by the opener before showing.
    std::string KeyCaption;
    int HelpTopic = 0;

    void FormShow();
    void BitBtnOkClick();

private:
    std::unique_ptr<TPayRunBoxes> runBoxes_;
};

}  // namespace paydesk
