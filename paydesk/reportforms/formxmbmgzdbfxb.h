#pragma once

#include <string>
#include <vector>

#include "paydesk/reportforms/formstatisticsframe.h"

namespace paydesk {

// "项目部门工资构成分析表": per chosen item its total over the chosen departments and, per
// department, the amount and its share of the total in percent. The items and departments
// are chosen in the window (执行 > 范围选择); "项目"/"部门" switches the orientation, and only
// departments across ("BM") has a layout: the other leaves the grid as it was. Opened through
// the pay-run range dialog (key "XmBmGzDbFxb"); a single MDI child.
class TFormXmBmgzdbfxb : public TFormStatisticsFrame {
public:
    explicit TFormXmBmgzdbfxb(vcl::TComponent* owner);

    std::string Orientation = "BM";
    std::vector<reports::TGZFields> Items;
    std::vector<reports::TCodeName> Departments;

    void ShowStep(const TFormFfndCSTj& conditions);
    void SpeedItemLBClick();
    void Selectscope_XMClick();
    void Selectscope_bmClick();

protected:
    void BuildReport() override;
};

void OpenItemDeptCompositionAnalysis(const TFormFfndCSTj& conditions);

}  // namespace paydesk
