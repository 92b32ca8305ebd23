#pragma once

#include <memory>
#include <string>

#include "platform/sqlserver/server.h"
#include "platform/vcl/buttons.h"
#include "platform/vcl/extctrls.h"
#include "platform/vcl/forms.h"
#include "platform/vcl/spin.h"
#include "platform/vcl/stdctrls.h"
#include "setkeeper/accountsets/codelevels.h"
#include "setkeeper/accountsets/modulecreation.h"
#include "setkeeper/loginvalues.h"

namespace setkeeper {

// What the module wizards share: the two steps (the first "1. 编码分级" unless told otherwise,
// then "2. 建账") beside a notebook, the page of the second step, the button row, the eight
// level spin edits of a code scheme and the run of the creation on 完成, which shows the outcome
// and always closes with mrOk once it has run. A wizard builds its first page on CodesPage() and
// ends its constructor with ShowStep(0) and DoCreate(); a wizard of one page (no first step)
// builds on FinishPage() and ends with ShowStep(1).
class TModuleWizardForm : public vcl::TForm {
public:
    vcl::TLabel* LabelSteps[2];
    vcl::TNotebook* Notebook;
    // 1. 编码分级: the scheme's spin edits and its text, made by AddLevelSpinEdits.
    vcl::TSpinEdit* SpinEditLevels[8] = {};
    vcl::TLabel* LabelScheme = nullptr;
    // 2. 建账
    vcl::TLabel* LabelSummary;
    vcl::TLabel* LabelProgress;

    vcl::TBitBtn* BitBtnBack;
    vcl::TBitBtn* BitBtnNext;
    vcl::TBitBtn* BitBtnFinish;
    vcl::TBitBtn* BitBtnCancel;
    vcl::TBitBtn* BitBtnHelp;

    int Step() const { return step_; }

protected:
    TModuleWizardForm(vcl::TComponent* owner, const char* name, const char* caption,
                      std::string database, const char* firstStep = "1. 编码分级");

    vcl::TWinControl* CodesPage() const { return Notebook->Page(0); }
    vcl::TWinControl* FinishPage() const { return Notebook->Page(1); }
    // The eight spin edits (0 to 9, starting at `scheme`) in `group`, with the scheme's text
    // and its note under them; a change calls LevelChange.
    void AddLevelSpinEdits(vcl::TWinControl* group, const std::string& scheme);
    // The values of the eight spin edits, the first level first.
    CodeLevels Levels() const;
    void ShowStep(int step);

    // The module's creation on a session in the set's database, and the words that open a
    // failure's message.
    virtual ModuleCreationResult CreateModule(sqlserver::Session& session,
                                              const ModuleCreationOptions& options) = 0;
    virtual const char* FailureWords() const = 0;
    virtual void LevelChange() {}
    // Asked on 完成 before anything runs: false keeps the wizard open and creates nothing.
    virtual bool MayFinish() { return true; }
    // The database of the set the wizard works on, and a session there under setkeeper's login
    // (with its server, which goes after it).
    struct TSetConnection {
        std::unique_ptr<sqlserver::Server> server;
        std::unique_ptr<sqlserver::Session> session;
    };
    const std::string& Database() const { return database_; }
    TSetConnection ConnectToSet() const;

private:
    void FinishClick(vcl::TObject* sender);

    std::string database_;
    bool twoSteps_ = true;
    int step_ = 0;
};

}  // namespace setkeeper
