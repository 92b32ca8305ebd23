#pragma once

#include <string>
#include <vector>

#include "paydesk/reports/reportroutines.h"
#include "platform/vcl/buttons.h"
#include "platform/vcl/forms.h"
#include "platform/vcl/stdctrls.h"
#include "platform/vcl/treeview.h"

namespace paydesk {

// "选择部门" or "选择职员类型": the permitted departments ("BM") or employee types ("LX") as a
// tree with a tick box on every node under its root ("部门目录", "职员类型目录"). Clearing a
// tick clears the one above; ticking a node ticks those directly below. OK hands the ticked
// nodes, root included, in the tree's order; with none ticked it does nothing.
class TFormSelect_BM : public vcl::TForm {
public:
    explicit TFormSelect_BM(vcl::TComponent* owner);
    ~TFormSelect_BM() override;

    std::string Kind;
    // Set when the opener found the dialog alive: the tree keeps its ticks.
    bool Loaded = false;
    std::vector<reports::TCodeName> ChosenCodes;

    vcl::TLabel* LabelTitle = nullptr;
    vcl::TTreeView* fcTreeViewDept = nullptr;
    vcl::TBitBtn* BitBtnOk = nullptr;
    vcl::TBitBtn* BitBtnExit = nullptr;
    vcl::TBitBtn* BitBtnHelp = nullptr;

    void FormShow();
    void BitBtnOkClick();

private:
    std::string filledKind_;
};

// Shows the chooser of the kind modally (the one still alive, with its ticks, when the kind is
// the same) and returns it: the caller reads its ModalResult and ChosenCodes and frees it.
TFormSelect_BM* OpenCodeTreeChooser(const std::string& kind);

}  // namespace paydesk
