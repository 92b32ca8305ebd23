#pragma once

#include <string>
#include <vector>

#include "paydesk/reportforms/formstatisticsframe.h"

namespace paydesk {

// "项目部门工资统计表", the item cross table by pay run: one item by department, or one
// department's items (with its sub-departments); a total row "合计". Built alike for employee
// types ("项目类别工资统计表", TFormXmLbgyfxb), where a type's items have no total row. The speed item names the mode it switches to; every show of the
// range dialog flips the mode, the first entering item mode.
class TFormXmBmgyFxb : public TFormStatisticsFrame {
public:
    explicit TFormXmBmgyFxb(vcl::TComponent* owner);
    TFormXmBmgyFxb(vcl::TComponent* owner, const char* name, const char* caption, int helpContext,
                   const char* kind);

    std::string Mode;  // "XM" or the kind's mode ("BM", "LB")
    std::vector<reports::TGZFields> Items;
    std::vector<reports::TCodeName> Codes;
    vcl::TLabel* LabelBMXM = nullptr;
    vcl::TComboBox* ComboBoxxmmc = nullptr;
    common::TmwComboTree* mwComboTreeCode = nullptr;

    void ShowStep(const TFormFfndCSTj& conditions);
    void SpeedItemLBClick();
    void NpopXMClick();
    void NpopCodesClick();

protected:
    bool CheckConditions() override;
    void BuildReport() override;

private:
    bool types_;
    std::string field_;
    reports::TCodeName code_;
};

void OpenItemDepartmentStatistics(const TFormFfndCSTj& conditions);

}  // namespace paydesk
