#pragma once

#include <string>
#include <vector>

#include "common/controls/wstringgrid.h"
#include "paydesk/wages/rulestatements.h"
#include "platform/vcl/forms.h"
#include "platform/vcl/stdctrls.h"

namespace paydesk {

// "计算规则 - <item>": one statement of an item built from a grid of conditions (item,
// relation, value, link) and an action: the item equals an expression, or its own value plus,
// minus or times an operand. The statement is generated whenever the rows or the action change;
// the final expression box holds what the dialog returns, blanks removed.
class TFormAddRule : public vcl::TForm {
public:
    enum { ColItem, ColRelation, ColValue, ColLink };

    // `items` are the rules window's item names; `display` the rule's display text (empty for
    // a new rule).
    TFormAddRule(vcl::TComponent* owner, const std::string& itemName,
                 std::vector<std::string> items, const std::string& display);
    ~TFormAddRule() override;

    common::TWStringgrid* WStringgridCon = nullptr;
    vcl::TRadioButton* RadioEqual = nullptr;
    vcl::TRadioButton* RadioBase = nullptr;
    vcl::TComboBox* ComboBoxBase = nullptr;  // 增加, 减少, 乘系数
    vcl::TEdit* EditAdd = nullptr;
    vcl::TMemo* MemoResult = nullptr;
    vcl::TEdit* EditResult = nullptr;
    vcl::TComboBox* ComboBoxFunc = nullptr;
    vcl::TListBox* ListBoxGZXInfo = nullptr;
    vcl::TButton* ButtonGuide = nullptr;
    vcl::TButton* ButtonFinal = nullptr;
    vcl::TButton* ButtonOK = nullptr;
    vcl::TButton* ButtonCancel = nullptr;

    // The statement of the rows and the action; a message of the check is shown, and the
    // statement is then empty (but for the warning on a nested if).
    std::string Generate();
    // Generates into the final expression box.
    void Regenerate();
    // The entries the cell's drop-down offers: the items, the relations, the values of the
    // row's item (read from the account set, when the list opens), the links.
    std::vector<std::string> Choices(int col, int row);
    // An operator button ("+", "-", "*", "/", "<", ">", "(", ")", "=") at MemoResult's caret.
    void OperatorClick(const std::string& op);
    // A text inserted at the caret of the box of the chosen action.
    void InsertText(const std::string& text);
    void OKClick();
    // The final expression without blanks, after OK.
    const std::string& Result() const { return result_; }

private:
    void LoadDisplay(const std::string& display);
    std::vector<wages::TRuleCondition> Rows() const;
    wages::TRuleAction Action() const;

    std::string itemName_;
    std::vector<std::string> items_;
    std::string result_;
    bool loading_ = false;
    int logNumber_ = -1;
};

}  // namespace paydesk
