#pragma once

#include <string>

#include "platform/vcl/forms.h"
#include "platform/vcl/progressbar.h"
#include "platform/vcl/stdctrls.h"

namespace setkeeper {

// "自动脚本更新": the modeless window the automatic update shows while it runs its scripts over
// the sets, with the script and set being updated and a bar of the runs done.
class TFormAutoUpdate : public vcl::TForm {
public:
    // runs: the number of sets times the number of scripts found.
    TFormAutoUpdate(vcl::TComponent* owner, int runs);

    vcl::TLabel* LabelStatus;
    vcl::TProgressBar* ProgressBar;

    // Names the script and the database being updated.
    void ShowRun(const std::string& script, const std::string& database);
    // One run more is done.
    void StepRun();
};

}  // namespace setkeeper
