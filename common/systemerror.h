#pragma once

// The dialog that tells the user of an error no window handled, and keeps it in the error file.

#include <functional>
#include <string>

#include "platform/vcl/extctrls.h"
#include "platform/vcl/forms.h"
#include "platform/vcl/stdctrls.h"

namespace common {

// "系统错误": the error text is kept and shown on demand ("查看信息>>" folds out the details
// with the text and a remark). "确定(&O)" appends the error, and the remark when the details
// were shown and it is not blank, to the error file (win::AppendErrorFile) and closes;
// "结束程序(&F)" removes the application's exception handler and ends the program through
// Terminate, writing nothing; the title bar's close box writes nothing.
class TFormSERR : public vcl::TForm {
public:
    explicit TFormSERR(vcl::TComponent* owner);

    // The error text, also the content of the details box.
    void SetErrorText(const std::string& text);
    const std::string& ErrorText() const { return errorText_; }
    // How the program ends on "结束程序(&F)"; without one the application is terminated.
    std::function<void()> Terminate;

    vcl::TImage* Image1;
    vcl::TLabel* Label1;
    vcl::TLabel* Label2;
    vcl::TButton* ButtonOK;
    vcl::TButton* ButtonTerminate;
    vcl::TButton* ButtonDetail;
    vcl::TGroupBox* GroupBoxDetail;
    vcl::TMemo* MemoDetail;
    vcl::TLabel* LabelRemark;
    vcl::TEdit* EditRemark;

    // The height of the dialog before the details are shown.
    static constexpr int FoldedHeight = 118;
    static constexpr int DetailHeight = 170;

private:
    void ButtonOKClick();
    void ButtonTerminateClick();
    void ButtonDetailClick();

    std::string errorText_;
};

// Shows the dialog modally over the error text; returns its modal result. `terminate` ends the
// program on "结束程序(&F)" (the main window's terminate operation).
int ShowSystemError(const std::string& text, std::function<void()> terminate = {});

}  // namespace common
