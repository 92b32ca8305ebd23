#pragma once

#include <string>
#include <vector>

#include "platform/data/clientdataset.h"
#include "platform/vcl/forms.h"
#include "platform/vcl/stdctrls.h"

namespace paydesk {

// "工资项计算规则": the category's items (from 12 on) in calculation order and the rules of the
// chosen item, one line "[公式n]" + display form per statement. Every change stays in the
// window's rows until OK, which gives each listed item its position as calculation order and
// writes every item's formula and order back, the formula a quoted literal. An MDI child.
class TfrmRules : public vcl::TForm {
public:
    explicit TfrmRules(vcl::TComponent* owner);

    vcl::TListBox* ListBoxItems = nullptr;
    vcl::TLabel* LabelHint = nullptr;
    vcl::TListBox* ListBoxRules = nullptr;
    vcl::TButton* ButtonAdd = nullptr;
    vcl::TButton* ButtonEdit = nullptr;
    vcl::TButton* ButtonRemove = nullptr;
    vcl::TButton* ButtonRuleUp = nullptr;
    vcl::TButton* ButtonRuleDown = nullptr;
    vcl::TButton* ButtonItemUp = nullptr;
    vcl::TButton* ButtonItemDown = nullptr;
    vcl::TButton* ButtonOK = nullptr;
    vcl::TButton* ButtonCancel = nullptr;
    data::TClientDataSet ClientDataSetGZX;

    void ItemChosen();
    void AddClick();
    void EditClick();
    void RemoveClick();
    void MoveRule(int distance);
    void MoveItem(int distance);
    void OKClick();
    // The formula the window holds for an item now.
    std::string Formula(const std::string& itemName);

private:
    void LocateItem(const std::string& name);
    // Every item's formula names only items and record fields; else the first item whose
    // formula does not is chosen, a message names it and the name, and false is returned.
    bool FormulasReadable();
    void RebuildFormula();
    std::vector<std::string> ItemNames() const;
    // Runs the rule dialog over a display text; false when it was cancelled.
    bool RunRuleDialog(const std::string& display, std::string& statement);

    std::vector<int> labels_;  // the number of each rule line
    int logNumber_ = -1;
};

// The rules window with the right to view the formulas: the open one brought forward, or a
// new one.
void OpenCalculationRules();

}  // namespace paydesk
