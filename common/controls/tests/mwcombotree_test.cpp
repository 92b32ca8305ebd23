#include "common/controls/mwcombotree.h"

#include <gtest/gtest.h>

#include "platform/vcl/forms.h"
#include "platform/vcl/stdctrls.h"

namespace common {
namespace {

TEST(ComboTree, AChosenNodeBecomesTheTextAndClosesTheDropDown) {
    vcl::TForm form(nullptr);
    form.SetBounds(0, 0, 300, 300);
    auto* box = new TmwComboTree(&form);
    box->SetParent(&form);
    box->SetBounds(10, 10, 200, 22);
    vcl::TTreeNode* root = box->Items().Add(nullptr, "所有部门");
    vcl::TTreeNode* child = box->Items().AddChild(root, "01 行政部");
    box->SetText("所有部门");
    int changes = 0;
    box->OnChange = [&](vcl::TObject*) { ++changes; };
    form.Show();

    EXPECT_FALSE(box->DroppedDown());
    box->SetDroppedDown(true);
    EXPECT_TRUE(box->DroppedDown());
    EXPECT_EQ(box->Tree()->Parent(), &form);  // drops over the neighbours
    EXPECT_EQ(box->Tree()->Top(), 32);
    box->SimulateChoose(child);
    EXPECT_EQ(box->Text(), "01 行政部");
    EXPECT_FALSE(box->DroppedDown());
    EXPECT_EQ(changes, 1);
    box->SimulateChoose(child);  // the same node again changes nothing
    EXPECT_EQ(changes, 1);
    EXPECT_TRUE(box->ReadOnly());
}

}  // namespace
}  // namespace common
