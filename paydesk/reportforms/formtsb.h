#pragma once

#include <vector>

#include "common/controls/decisioncube.h"
#include "common/controls/decisiongrid.h"
#include "common/controls/decisionpivot.h"
#include "common/print/engine/formprint.h"
#include "paydesk/reports/wagepivot.h"
#include "platform/vcl/forms.h"
#include "platform/vcl/menus.h"

namespace paydesk {

// "工资透视分析表": the grouped wage rows of the open pay run in a pivot; its buttons move the
// grouping items between the rows and the columns and choose the summary shown. 文件 prints
// or previews the grid after a confirmed page set-up; 编辑 > 图形 shows the chart. A normal
// window, at most one; closing it closes the chart.
class TFormTSB : public vcl::TForm {
public:
    explicit TFormTSB(vcl::TComponent* owner);

    common::TDecisionCube Cube;
    common::TDecisionPivot* DecisionPivot1 = nullptr;
    common::TDecisionGrid* DecisionGrid1 = nullptr;
    common::TFormPrint* FormPrint1 = nullptr;
    vcl::TMainMenu* MainMenu1 = nullptr;

    // The select's answer, with what was grouped and counted.
    void ShowData(const data::DataPacket& answer, const std::vector<reports::TPivotItem>& grouping,
                  const std::vector<reports::TPivotStatistic>& statistics);
    void Print(bool preview);
    // The pivot's arrangement changed: the grid and an open chart follow it.
    void Rearranged();
};

// Needs "(工资)工资数据_查阅" or "(工资)工资数据_编辑". The grouping dialog over the category's items; on OK the open pay
// run's rows grouped and summed through the application server, in the pivot window (one
// opened before shows the new choice). Cancelling reads nothing.
void OpenWagePivotTable();
// The chart of the open pivot window, shown or created.
void ShowWagePivotChart();

}  // namespace paydesk
