#pragma once

#include <string>

#include "common/controls/dbtree.h"
#include "common/pickers/pickerscope.h"
#include "platform/data/dataset.h"
#include "platform/vcl/forms.h"
#include "platform/vcl/stdctrls.h"

namespace common {

// The code picker of the fixed-asset forms: one code of a hierarchical table shown as a code
// tree. Kinds: B departments, S usage states, Z increase ways, J decrease ways, 2 all ways,
// F depreciation methods, G asset categories, X projects, M departments that carry a
// depreciation account.
class TFormSelectBM : public vcl::TForm {
public:
    // The chosen node's text (code, blank, name) after OK, else empty. The initial text's part
    // before its first blank is the code selected at opening (none: the first node); with
    // leafOnly a node with children cannot be chosen.
    static std::string SelectCode(const TPickerScope& scope, char kind, const std::string& text,
                                  bool leafOnly);

    TFormSelectBM(vcl::TComponent* owner, const TPickerScope& scope, char kind,
                  std::string initialCode, bool leafOnly);
    ~TFormSelectBM() override;

    TDBTree* DBTreeBM = nullptr;
    vcl::TEdit* EditBM = nullptr;
    vcl::TButton* ButtonOk = nullptr;
    vcl::TButton* ButtonCancel = nullptr;

    void TreeClick();
    void TreeDblClick();

private:
    void Open();
    std::string Statement() const;

    TPickerScope scope_;
    char kind_;
    std::string initialCode_;
    bool leafOnly_;
    data::TDataSource source_;
};

}  // namespace common
