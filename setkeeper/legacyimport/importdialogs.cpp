/*
 * Turns the questions of an import run into message boxes and their results into the answers the
 * run expects. Each method offers its own set of buttons and compares the result with one button
 * or maps it to an enum value, so the fallback for any other result differs from question to
 * question.
 */
#include "setkeeper/legacyimport/importdialogs.h"

#include "common/messagebox.h"

namespace setkeeper::legacyimport {

using common::SysButtons;

// Anything but Yes counts as no; the flag only chooses between the warning and the error icon.
bool TImportDialogs::AskYes(const std::string& question, bool warning) {
    return common::SysMessageBox(question, warning ? vcl::mtWarning : vcl::mtError,
                                 SysButtons({common::smYes, common::smNo})) == vcl::mrYes;
}

void TImportDialogs::Inform(const std::string& text) {
    common::SysMessageBox(text, vcl::mtInformation, SysButtons({common::smOK}));
}

bool TImportDialogs::AskContinue(const std::string& question) { return AskYes(question, false); }

TImportPrompts::Existing TImportDialogs::AskExisting(const std::string& question) {
    switch (common::SysMessageBox(question, vcl::mtInformation,
                                  SysButtons({common::smYes, common::smNo, common::smNoToAll,
                                              common::smYesToAll}))) {
    case vcl::mrYes: return Existing::Yes;
    case vcl::mrYesToAll: return Existing::YesToAll;
    case vcl::mrNoToAll: return Existing::NoToAll;
    // A result without a case of its own counts as No for this one question, never as an answer
    // for all.
    default: return Existing::No;
    }
}

// Only an explicit Ignore goes on, so any other result is taken as Abort.
bool TImportDialogs::AskIgnore(const std::string& failure) {
    return common::SysMessageBox(failure, vcl::mtError,
                                 SysButtons({common::smAbort, common::smIgnore})) == vcl::mrIgnore;
}

void TImportDialogs::ShowFailure(const std::string& text) {
    common::SysMessageBox(text, vcl::mtError, SysButtons({common::smOK}));
}

// The test is the reverse of AskIgnore's: only Abort stops, and any other result goes on.
bool TImportDialogs::AskNoOrAbort(const std::string& warning) {
    return common::SysMessageBox(warning, vcl::mtWarning,
                                 SysButtons({common::smNo, common::smAbort})) != vcl::mrAbort;
}

void TImportDialogs::ShowWarning(const std::string& text) {
    common::SysMessageBox(text, vcl::mtWarning, SysButtons({common::smOK}));
}

}  // namespace setkeeper::legacyimport
