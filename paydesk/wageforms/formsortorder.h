#pragma once

#include <string>
#include <vector>

#include "common/controls/wsort.h"
#include "platform/vcl/forms.h"
#include "platform/vcl/stdctrls.h"

namespace paydesk {

// One chosen sort column of TFormOrder: its title and how it sorts.
struct TOrders {
    std::string title;
    bool descending = false;
    bool caseInsensitive = true;
};

// "排序": up to ten of the grid's columns, each ascending or descending, with or without regard
// to letter case, in the order chosen.
class TFormOrder : public vcl::TForm {
public:
    static constexpr int MaxFields = 10;

    TFormOrder(vcl::TComponent* owner, const std::vector<std::string>& titles);

    vcl::TListBox* ListBoxAvailable = nullptr;  // "可用字段："
    vcl::TListBox* ListBoxChosen = nullptr;     // "排序字段："
    vcl::TButton* ButtonAdd = nullptr;
    vcl::TButton* ButtonRemove = nullptr;
    vcl::TGroupBox* GroupBoxOptions = nullptr;  // "选项"
    vcl::TRadioButton* RadioAsc = nullptr;
    vcl::TRadioButton* RadioDesc = nullptr;
    vcl::TCheckBox* CheckBoxCase = nullptr;     // "区分大小写"
    vcl::TButton* ButtonOK = nullptr;
    vcl::TButton* ButtonCancel = nullptr;

    const std::vector<TOrders>& Entries() const { return entries_; }
    void SelectionChanged();
    void AddClick();
    void RemoveClick();
    // The chosen field's entry shown in the options.
    void ChosenClick();

private:
    void OptionsChanged();
    std::vector<TOrders> entries_;
    bool showing_ = false;
};

// The field of the first grid column titled so; empty without a grid or such a column.
std::string FieldNameOfTitle(const common::TWSort& sort, const std::string& title);

// The sort dialog over the sort component's grid; on OK the chosen columns are added and the
// sort applied (the lists cleared afterwards). True when a sort was confirmed.
bool ChooseSortOrder(common::TWSort& sort);

}  // namespace paydesk
