#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "common/systemerror.h"
#include "paydesk/shell/mainform.h"
#include "paydesk/session/paysession.h"
#include "paydeskfixture.h"
#include "platform/base/exceptions.h"
#include "platform/base/gbk.h"
#include "platform/base/paths.h"
#include "platform/vcl/application.h"

namespace paydesk::testing {
namespace {

class ClientSystemError : public PayDeskFixture {};

// An error that no window handles reaches the main window's handler: the system-error dialog
// shows its text and "确定(&O)" keeps it in the error file; "结束程序(&F)" ends the program
// and leaves no handler behind.
TEST_F(ClientSystemError, AnUnhandledErrorShowsTheDialogAndKeepsTheError) {
    ResetSession();
    app_ = std::make_unique<TPayDeskApp>();
    ScriptLogin(Admin);
    ASSERT_TRUE(app_->Start());
    std::filesystem::remove(base::paths::ErrorFile());
    auto raise = [] {
        try {
            throw base::Exception("意外的错误 42");
        } catch (...) {
            vcl::Application->HandleException(nullptr);
        }
    };
    dialogs_.OnModal("FormSERR", [](vcl::TCustomForm& form) {
        auto& serr = dynamic_cast<common::TFormSERR&>(form);
        EXPECT_EQ(serr.ErrorText(), "意外的错误 42");
        serr.ButtonOK->Click();
    });
    raise();
    std::ifstream in(base::paths::ErrorFile(), std::ios::binary);
    const std::string bytes{std::istreambuf_iterator<char>(in), {}};
    EXPECT_EQ(bytes.rfind(base::Utf8ToGbk("意外的错误 42\r\n"), 0), 0u) << bytes;

    dialogs_.OnModal("FormSERR", [](vcl::TCustomForm& form) {
        dynamic_cast<common::TFormSERR&>(form).ButtonTerminate->Click();
    });
    raise();
    EXPECT_TRUE(vcl::Application->Terminated());
    EXPECT_FALSE(vcl::Application->OnException);
    EXPECT_EQ(dialogs_.ModalForms().back(), "FormSERR");
}

}  // namespace
}  // namespace paydesk::testing
