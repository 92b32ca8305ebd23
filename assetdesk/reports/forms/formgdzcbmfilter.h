#pragma once

#include <string>
#include <vector>

#include "assetdesk/reports/rows/reportroutines.h"
#include "platform/vcl/forms.h"

namespace vcl {
class TButton;
class TListView;
class TSpeedButton;
}  // namespace vcl

namespace assetdesk {

// "部门筛选": the departments a report shows (right) and hides (left), moved between the two
// lists; OK keeps the codes of the right list as the report's choice (none: all are shown).
class TFormGDZCBMFilter : public vcl::TForm {
public:
    // `chosen` is the report's choice, rewritten by OK.
    TFormGDZCBMFilter(vcl::TComponent* owner, std::vector<std::string>& chosen);

    vcl::TListView* ListViewUnSelected = nullptr;
    vcl::TListView* ListViewSelected = nullptr;
    // The moves take no focus from the lists they act on.
    vcl::TSpeedButton *ButtonAllRight = nullptr, *ButtonRight = nullptr, *ButtonLeft = nullptr,
                      *ButtonAllLeft = nullptr;
    vcl::TButton *BitBtnOk = nullptr, *BitBtnCancel = nullptr;

    // Both lists filled anew: the report's shown departments right, its hidden ones left.
    void Fill(const std::vector<TCodeName>& shown, const std::vector<TCodeName>& hidden);

private:
    void MoveAll(vcl::TListView& from, vcl::TListView& to);
    void MoveSelected(vcl::TListView& from, vcl::TListView& to);
    std::vector<std::string>& chosen_;
};

}  // namespace assetdesk
