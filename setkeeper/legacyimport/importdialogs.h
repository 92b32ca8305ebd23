#pragma once

#include <string>

#include "setkeeper/legacyimport/importprompts.h"

namespace setkeeper::legacyimport {

// The questions and messages of an import run as the import windows ask them: the shared
// message box with the buttons each question offers. The windows show the log and progress.
class TImportDialogs : public TImportPrompts {
public:
    bool AskContinue(const std::string& question) override;
    Existing AskExisting(const std::string& question) override;
    bool AskIgnore(const std::string& failure) override;
    void ShowFailure(const std::string& text) override;
    bool AskNoOrAbort(const std::string& warning) override;
    void ShowWarning(const std::string& text) override;

    // A question of the windows themselves (Yes/No): true for Yes.
    static bool AskYes(const std::string& question, bool warning);
    // An information of the windows themselves, with OK.
    static void Inform(const std::string& text);
};

}  // namespace setkeeper::legacyimport
