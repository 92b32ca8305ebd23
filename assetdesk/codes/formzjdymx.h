#pragma once

#include <string>
#include <vector>

#include "platform/data/clientdataset.h"
#include "platform/vcl/buttons.h"
#include "platform/vcl/forms.h"
#include "platform/vcl/listview.h"
#include "platform/vcl/stdctrls.h"

namespace assetdesk {

// The modal editor of a user-defined depreciation method: its name and its two formulas, built
// from calculator keys and the list of depreciation items. The operator sees the items by
// name; OK translates both formulas into item codes, checks them and writes the method's row
// of FA_ZJFF.
class TFormZJDYMX : public vcl::TForm {
public:
    static constexpr int AddMode = 0;
    static constexpr int ModifyMode = 1;

    // In modify mode the method's name and its formulas in words, as the method window shows
    // them; the row written is the one of that name.
    TFormZJDYMX(vcl::TComponent* owner, int mode, const std::string& name,
                const std::string& rateWords, const std::string& amountWords);
    ~TFormZJDYMX() override;

    vcl::TEdit* EditMC = nullptr;
    vcl::TRadioButton* RadioButtonYZJL = nullptr;
    vcl::TRadioButton* RadioButtonYZJE = nullptr;
    vcl::TEdit* MemoYZJL = nullptr;
    vcl::TEdit* MemoYZJR = nullptr;
    vcl::TListView* ListViewXM = nullptr;
    vcl::TButton* ButtonYes = nullptr;
    vcl::TButton* ButtonNo = nullptr;
    // The calculator keys by their texts: + - * / ( ) 0 to 9 and ".".
    std::vector<vcl::TSpeedButton*> Keys;

    // A calculator key's text or an item's name into the active box at its caret.
    void KeyClick(const std::string& text);
    // The item of a name chosen in the list.
    void ItemClick(const std::string& name);
    void OkClick();

private:
    vcl::TEdit* ActiveBox() const;
    void ChooseBox(bool rate);
    // Writes the checked formulas; false when the save failed.
    bool WriteMethod(const std::string& rate, const std::string& amount);

    int mode_;
    std::string originalName_;
    data::TClientDataSet methods_;
};

// Runs the editor modally; the caller reloads its methods afterwards.
void OpenDepreciationFormulaEditor(int mode, const std::string& name, const std::string& rateWords,
                                   const std::string& amountWords);

}  // namespace assetdesk
