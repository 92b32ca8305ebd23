#pragma once

#include <memory>
#include <string>
#include <vector>

#include "assetdesk/register/selectionsource.h"
#include "assetdesk/session/sessioncards.h"
#include "platform/vcl/forms.h"

namespace vcl {
class TButton;
class TLabel;
class TMemo;
class TProgressBar;
class TRadioGroup;
}  // namespace vcl

namespace assetdesk {

// The dialog that audits or un-audits a scope of cards: those the register shows, those
// selected in it, or all of the company's; one card after the other, each with its result
// lines in the memo at the end.
class TCardAuditDialog : public vcl::TForm {
public:
    TCardAuditDialog(vcl::TComponent* owner, bool audit, ICardSelection* selection);
    ~TCardAuditDialog() override;

    vcl::TRadioGroup* RadioGroupFW;
    vcl::TLabel* LabelNum;
    vcl::TLabel* LabelKPnum;
    vcl::TButton* ButtonOK;
    vcl::TButton* Buttonexit;
    vcl::TProgressBar* ProgressBarKP;
    vcl::TLabel* LabelResult;
    vcl::TMemo* Memo;  // MemoSHJG or MemoXSJG

    // Preselects the scope by the opener's text: "1" the shown cards, "2" the selected ones.
    void SetScope(const std::string& scope);

private:
    void CountScope();
    std::vector<std::string> ScopeCards();
    void Run();

    bool audit_;
    ICardSelection* selection_;
    TSessionCards cards_;
    std::vector<std::string> all_;  // the whole company's cards of scope 2, as last read
};

}  // namespace assetdesk
