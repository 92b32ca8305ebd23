#pragma once

#include <string>
#include <vector>

#include "assetdesk/cards/assetchanges.h"
#include "assetdesk/register/selectionsource.h"
#include "assetdesk/session/sessioncards.h"
#include "platform/vcl/forms.h"

namespace vcl {
class TButton;
class TLabel;
class TMemo;
class TRadioGroup;
}  // namespace vcl

namespace assetdesk {

// The dialog that audits or un-audits the change records of the business month: all of
// them, those selected in the workbench's list, or every row of its current list. It turns
// into a progress view while it runs and into a result view with the lines of every record.
class TChangeAuditDialog : public vcl::TForm {
public:
    TChangeAuditDialog(vcl::TComponent* owner, bool audit, IChangeSelection* selection);

    vcl::TLabel* Label_BT;
    vcl::TRadioGroup* RadioGroup;  // RadioGroup_BDSH or RadioGroup_BDXS
    vcl::TLabel* Label_Num;
    vcl::TButton* Button_Star;
    vcl::TButton* Button_Exit;
    vcl::TLabel* LabelProgress = nullptr;
    vcl::TLabel* LabelResult = nullptr;
    vcl::TMemo* MemoResult = nullptr;
    vcl::TButton* ButtonBack = nullptr;

    // The opener's scope text: "2" the current list, "1" the selected rows.
    void SetScope(const std::string& scope);
    std::vector<std::string> ResultLines() const { return lines_; }

private:
    void CountScope();
    std::vector<TChangeRecord> ScopeRecords();
    void Run();
    void ShowResult();

    bool audit_;
    IChangeSelection* selection_;
    TSessionCards cards_;
    std::vector<TChangeRecord> month_;
    std::vector<std::string> lines_;
};

}  // namespace assetdesk
