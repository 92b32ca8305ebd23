/*
 * Acceptance check for unhandled errors, run twice against one started application. A lambda
 * throws and hands the live exception to the application, while scripted answers play the user in
 * the dialog.
 */
#include "common/tests/systemerrorcheck.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "common/systemerror.h"
#include "platform/base/exceptions.h"
#include "platform/base/gbk.h"
#include "platform/base/paths.h"
#include "platform/vcl/application.h"

namespace common::testing {

void CheckUnhandledErrorReachesTheDialog(testsupport::ScriptedDialogs& dialogs) {
    // A file left by an earlier run could satisfy the prefix check below.
    std::filesystem::remove(base::paths::ErrorFile());
    auto raise = [] {
        try {
            throw base::Exception("意外的错误 42");
        } catch (...) {
            // Called inside the catch block, where the exception is still the current one.
            vcl::Application->HandleException(nullptr);
        }
    };
    // The answer must be queued before raise(), because the dialog opens and closes within that
    // call.
    dialogs.OnModal("FormSERR", [](vcl::TCustomForm& form) {
        auto& serr = dynamic_cast<TFormSERR&>(form);
        EXPECT_EQ(serr.ErrorText(), "意外的错误 42");
        serr.ButtonOK->Click();
    });
    raise();
    std::ifstream in(base::paths::ErrorFile(), std::ios::binary);
    const std::string bytes{std::istreambuf_iterator<char>(in), {}};
    // rfind from position 0 tests for a prefix, so text after the GBK-encoded message line is
    // allowed.
    EXPECT_EQ(bytes.rfind(base::Utf8ToGbk("意外的错误 42\r\n"), 0), 0u) << bytes;

    dialogs.OnModal("FormSERR", [](vcl::TCustomForm& form) {
        dynamic_cast<TFormSERR&>(form).ButtonTerminate->Click();
    });
    raise();
    EXPECT_TRUE(vcl::Application->Terminated());
    EXPECT_FALSE(vcl::Application->OnException);
    EXPECT_EQ(dialogs.ModalForms().back(), "FormSERR");
}

}  // namespace common::testing
