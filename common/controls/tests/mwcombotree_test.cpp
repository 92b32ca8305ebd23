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

// A script's "set" step, and every routine that takes any control, set the text as the box's
// own SetText does.
TEST(ComboTree, TheTextSetAsAnyControlsIsTheBoxsText) {
    vcl::TForm form(nullptr);
    auto* box = new TmwComboTree(&form);
    box->SetParent(&form);
    box->Items().Add(nullptr, "01 行政部");
    int changes = 0;
    box->OnChange = [&](vcl::TObject*) { ++changes; };
    vcl::TControl& control = *box;
    control.SetText("01 行政部");
    EXPECT_EQ(box->Edit()->Text(), "01 行政部");
    EXPECT_EQ(control.Text(), "01 行政部");
    EXPECT_EQ(changes, 1);
    control.SetText("01 行政部");
    EXPECT_EQ(changes, 1);
}

}  // namespace
}  // namespace common
