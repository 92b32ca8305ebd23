#pragma once

// The trial audit: the voucher checks over a list of vouchers, from its current row to its
// end, with nothing changed; the findings of each voucher in a result text that can be
// printed.

#include <memory>

#include "platform/data/clientdataset.h"
#include "platform/vcl/buttons.h"
#include "platform/vcl/forms.h"
#include "platform/vcl/richedit.h"

namespace common {

class TFormPZ;

class TFormCheckPZ : public vcl::TForm {
public:
    TFormCheckPZ(vcl::TComponent* owner, data::TClientDataSet& list);
    ~TFormCheckPZ() override;

    // Checks the list's vouchers from its current row on; the window stays open with the
    // result. Returns the number of vouchers checked.
    int Run();

    bool Running() const { return running_; }

    vcl::TRichEdit* RichEditMess = nullptr;
    vcl::TBitBtn* BitBtnStop = nullptr;
    vcl::TBitBtn* BitBtnPrint = nullptr;
    vcl::TBitBtn* BitBtnClose = nullptr;

private:
    void StopClick();

    data::TClientDataSet& list_;
    std::unique_ptr<TFormPZ> editor_;
    bool stop_ = false;
    bool running_ = false;
};

// Creates the window, shows it (not modally) and runs the trial audit over the list; the
// window frees itself when it is closed. Without the audit right over a voucher's preparer
// the voucher is reported as not checked.
TFormCheckPZ* RunVoucherTrialAudit(data::TClientDataSet& list);

}  // namespace common
