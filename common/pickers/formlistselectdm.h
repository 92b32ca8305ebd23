#pragma once

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "common/pickers/pickerscope.h"
#include "platform/vcl/buttons.h"
#include "platform/vcl/extctrls.h"
#include "platform/vcl/forms.h"
#include "platform/vcl/listview.h"
#include "platform/vcl/statusbar.h"
#include "platform/vcl/stdctrls.h"

namespace common {

struct TListKind;

// The list picker: one or several codes of a code table shown as a list of code, name and
// mnemonic, narrowed to first-level or detail codes, searched by the column last clicked and
// sorted by any column. Kinds are short names ("slKM" accounts, "slBM" departments, "slFX4"
// custom auxiliary kind 4 ...); the payroll client has its own set.
class TFormListSelectDM : public vcl::TForm {
public:
    // The chosen codes (the rates in the exchange-rate list) in list order, or nothing when
    // the dialog closed without OK or the kind is unknown. The extra condition is statement
    // text of the calling code, added in brackets.
    static std::optional<std::vector<std::string>> SelectFromCodeList(
        const TPickerScope& scope, const std::string& kind, const std::string& condition,
        bool multiSelect, const std::string& initialText, bool filterShown, int filterMode);

    TFormListSelectDM(vcl::TComponent* owner, const TPickerScope& scope, const TListKind& kind,
                      std::string condition, bool multiSelect);
    ~TFormListSelectDM() override;

    vcl::TListView* ListViewXZ = nullptr;
    vcl::TLabel* LabelInput = nullptr;
    vcl::TEdit* EditInput = nullptr;
    vcl::TRadioGroup* RadioGroupInput = nullptr;
    vcl::TStatusBar* StatusBarXZ = nullptr;
    vcl::TBitBtn* BitBtnOK = nullptr;
    vcl::TBitBtn* BitBtnCancel = nullptr;

    // Lists the rows of a level-filter mode: 0 first-level, 1 detail, 2 all codes.
    void Filter(int mode);
    void ColumnClick(int column);
    void OkClick();
    const std::optional<std::vector<std::string>>& Result() const { return result_; }

private:
    void Load();
    void Fill(const std::string& sql);
    std::string FilterStatement(int mode) const;
    void Search();
    void RowSelected(vcl::TListItem* item, bool selected);
    int SearchColumn() const;
    static std::string CellOf(vcl::TListItem* item, int column);

    TPickerScope scope_;
    const TListKind& kind_;
    std::string condition_;
    std::array<int, 3> sortState_{};
    bool searching_ = false;
    bool showing_ = false;
    std::optional<std::vector<std::string>> result_;
};

}  // namespace common
