#pragma once

#include <functional>
#include <string>

#include "platform/base/paths.h"
#include "platform/bde/session.h"
#include "setkeeper/legacyentry.h"
#include "setkeeper/legacyimport/tests/legacyfolder.h"
#include "setkeeper/loginvalues.h"
#include "testsupport/accountset/tempassetpayrollset.h"
#include "testsupport/vcl/scripteddialogs.h"

namespace setkeeper::legacyimport {

// The upgrade command of the main window on a legacy folder, into the set chosen: the folder's
// tables written under D:\OLD, the set and the login chosen as the main window leaves them
// (and given back at the end), and the product's window driven by the test's steps.
class UpgradeWindowTest : public testsupport::TempAssetPayrollSetTest {
protected:
    explicit UpgradeWindowTest(const std::vector<LegacyTable>& folder) {
        bde::TSession::SetLocalDataFolder(modules_.DataFolder().string());
        WriteLegacyTables(base::paths::DrivesFolder() + "d/OLD", folder);
        chosen_ = CurrentSet();
        saved_ = LoginValues();
        CurrentSet().database = testsupport::TempAccountSet::Database;
        LoginValues().server = ".";
        LoginValues().user = "sa";
        LoginValues().password = testsupport::TempAccountSet::SaPassword;
    }
    ~UpgradeWindowTest() override {
        CurrentSet() = chosen_;
        LoginValues() = saved_;
    }

    // The command on the folder: the product's window (of the form's name) is opened and
    // `steps` drive it.
    template <class TForm>
    void UpgradeThrough(const char* formName, TLegacyEntry::Product product, const std::string& folder,
                        std::function<void(TForm&)> steps) {
        bool shown = false;
        dialogs_.OnModal(formName, [&](vcl::TCustomForm& form) {
            shown = true;
            steps(static_cast<TForm&>(form));
        });
        EXPECT_TRUE(TLegacyEntry::Upgrade(TLegacyEntry::Version31, product, folder));
        EXPECT_TRUE(shown);
    }

    TCurrentSet chosen_;
    TLoginValues saved_;
    testsupport::ScriptedDialogs dialogs_;
};

}  // namespace setkeeper::legacyimport
