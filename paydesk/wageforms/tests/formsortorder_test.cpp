// The multi-column sort dialog over a grid: at most ten columns, the options of each chosen
// one, the fields found by title (the first column of a shared title), the sort applied.

#include "paydesk/wageforms/formsortorder.h"

#include <gtest/gtest.h>

#include "common/controls/thdbgrid.h"
#include "platform/data/clientdataset.h"
#include "platform/data/fields.h"
#include "testsupport/vcl/press.h"
#include "testsupport/vcl/scripteddialogs.h"

namespace paydesk {
namespace {

class SortOrder : public ::testing::Test {
protected:
    SortOrder() {
        form_ = new vcl::TForm(nullptr);
        for (int i = 0; i < 12; ++i) rows_.FieldDefs().Add("f" + std::to_string(i), data::ftString, 10);
        rows_.CreateDataSet();
        for (const char* v : {"b", "a", "C"}) {
            rows_.Append();
            rows_.FieldByName("f0").SetAsString(v);
            rows_.FieldByName("f1").SetAsString("same");
            rows_.Post();
        }
        source_.SetDataSet(&rows_);
        grid_ = new common::TTHDBGrid(form_);
        grid_->SetParent(form_);
        grid_->SetDataSource(&source_);
        for (int i = 0; i < 12; ++i) {
            common::TColumn* column = grid_->Columns().Add();
            column->SetFieldName("f" + std::to_string(i));
            // f11 shares the title of f0: the first column's field counts.
            column->Title().SetCaption(i == 11 ? "列0" : "列" + std::to_string(i));
        }
        sort_ = new common::TWSort(form_);
        sort_->SetTHDBGrid(grid_);
    }
    ~SortOrder() override {
        grid_->SetDataSource(nullptr);
        delete form_;
    }

    testsupport::ScriptedDialogs dialogs_;
    vcl::TForm* form_;
    data::TClientDataSet rows_;
    data::TDataSource source_;
    common::TTHDBGrid* grid_;
    common::TWSort* sort_;
};

TEST_F(SortOrder, TenColumnsAtMostAndTheChosenOptions) {
    dialogs_.OnModal("FormOrder", [](vcl::TCustomForm& f) {
        auto& d = dynamic_cast<TFormOrder&>(f);
        EXPECT_FALSE(d.ButtonOK->Enabled());
        for (int i = 0; i < 11; ++i) d.ListBoxAvailable->SetSelected(i, true);
        d.SelectionChanged();
        EXPECT_FALSE(d.ButtonAdd->Enabled());  // eleven would be too many
        d.ListBoxAvailable->SetSelected(10, false);
        d.SelectionChanged();
        testsupport::Press(d.ButtonAdd);
        // From the last selected upwards.
        EXPECT_EQ(d.Entries().size(), 10u);
        EXPECT_EQ(d.Entries()[0].title, "列9");
        EXPECT_EQ(d.Entries()[9].title, "列0");
        EXPECT_TRUE(d.Entries()[9].caseInsensitive);
        d.ListBoxAvailable->SetSelected(0, true);
        d.SelectionChanged();
        EXPECT_FALSE(d.ButtonAdd->Enabled());
        // 列0 descending and case-sensitive.
        d.ListBoxChosen->SimulateSelect(9);
        EXPECT_EQ(d.GroupBoxOptions->Caption(), "列0");
        d.RadioDesc->Click();
        d.CheckBoxCase->Click();
        EXPECT_TRUE(d.Entries()[9].descending);
        EXPECT_FALSE(d.Entries()[9].caseInsensitive);
        d.ButtonOK->Click();
    });
    EXPECT_TRUE(ChooseSortOrder(*sort_));
    EXPECT_EQ(rows_.IndexName(), common::TWSort::IndexName);
    rows_.First();
    EXPECT_EQ(rows_.FieldByName("f0").AsString(), "b");  // descending, case-sensitive: b a C
    EXPECT_EQ(sort_->SortFields(), "");                   // cleared after the sort
    EXPECT_EQ(FieldNameOfTitle(*sort_, "列0"), "f0");
    EXPECT_EQ(FieldNameOfTitle(*sort_, "无"), "");
}

TEST_F(SortOrder, CancelSortsNothing) {
    dialogs_.OnModal("FormOrder", [](vcl::TCustomForm& f) {
        auto& d = dynamic_cast<TFormOrder&>(f);
        d.ListBoxAvailable->SetSelected(1, true);
        d.SelectionChanged();
        testsupport::Press(d.ButtonAdd);
        d.ButtonCancel->Click();
    });
    EXPECT_FALSE(ChooseSortOrder(*sort_));
    EXPECT_EQ(rows_.IndexName(), "");
}

}  // namespace
}  // namespace paydesk
