#pragma once

#include <vector>

#include "paydesk/reports/wagepivot.h"
#include "platform/vcl/buttons.h"
#include "platform/vcl/forms.h"
#include "platform/vcl/menus.h"
#include "platform/vcl/stdctrls.h"

namespace paydesk {

// "统计分组", the choice of the wage pivot: the items still available ("F N" a line), the
// grouping items in order and the statistics ("SUM(F) N", "COUNT(F) N数量"). ">" moves the
// selected available items to the grouping (from the bottom up), "<" the grouping's current
// item back; "合计", "数量" and "平均" (both) under "Σ" make statistics of the current
// available item, "×" takes the current statistic back (its item returns once). The move
// buttons follow the selections; OK needs a grouping item and a statistic.
class TFormSQL : public vcl::TForm {
public:
    explicit TFormSQL(vcl::TComponent* owner);

    vcl::TListBox* ListBox1 = nullptr;  // 可用字段列表
    vcl::TListBox* ListBox2 = nullptr;  // 分组字段
    vcl::TListBox* ListBox3 = nullptr;  // 统计字段
    vcl::TButton* ButtonAdd = nullptr;
    vcl::TButton* ButtonRemove = nullptr;
    vcl::TButton* ButtonAddStatistic = nullptr;
    vcl::TButton* ButtonRemoveStatistic = nullptr;
    vcl::TPopupMenu* PopupMenuStatistic = nullptr;
    vcl::TBitBtn* BitBtnOk = nullptr;
    vcl::TBitBtn* BitBtnCancel = nullptr;

    void Offer(const std::vector<reports::TPivotItem>& items);
    std::vector<reports::TPivotItem> Grouping() const;
    std::vector<reports::TPivotStatistic> Statistics() const;

    void AddClick();
    void RemoveClick();
    // Appends the current available item's sum, count, or both, and takes it from the list.
    void AddStatistic(bool sum, bool count);
    void RemoveStatisticClick();
    void UpdateButtons();
};

}  // namespace paydesk
