/*
 * Collects sort fields in three lists and turns them into one index on a client data set.
 * AddSortField and RemoveSortField keep the lists in step, so a name in descFields_ or
 * caseInsFields_ is also in sortFields_. ApplySort builds the index from them and leaves a
 * BeforeClose handler that removes it. The grid is watched through free notifications, so grid_
 * becomes null when the grid goes.
 */
#include "common/controls/wsort.h"

#include "common/controls/thdbgrid.h"

namespace common {

TWSort::TWSort(vcl::TComponent* owner) : vcl::TComponent(owner) {}

TWSort::~TWSort() {
    if (grid_) grid_->RemoveFreeNotification(this);
}

void TWSort::SetTHDBGrid(TTHDBGrid* grid) {
    if (grid_) grid_->RemoveFreeNotification(this);
    grid_ = grid;
    if (!grid_) return;
    grid_->FreeNotification(this);
    if (data::TDataSource* source = grid_->DataSource())
        if (auto* cds = dynamic_cast<data::TClientDataSet*>(source->DataSet())) dataSet_ = cds;
}

void TWSort::Notification(vcl::TComponent* component, vcl::TOperation operation) {
    vcl::TComponent::Notification(component, operation);
    if (operation == vcl::opRemove && component == grid_) grid_ = nullptr;
}

void TWSort::RemoveFromFieldList(std::string& list, const std::string& field) {
    if (field.empty()) return;
    std::size_t start = 0;
    while (start <= list.size()) {
        std::size_t end = list.find(';', start);
        if (end == std::string::npos) end = list.size();
        // Compares whole entries, so "ID" does not match "ID2". One separator goes with the entry:
        // taking "B" from "A;B;C" erases 2 characters from position 1 and leaves "A;C".
        if (list.compare(start, end - start, field) == 0) {
            if (start == 0 && end == list.size())
                list.clear();
            else if (start > 0)
                list.erase(start - 1, end - start + 1);
            else
                list.erase(0, end - start + 1);
            return;
        }
        start = end + 1;
    }
}

void TWSort::AddSortField(const std::string& field, bool descending, bool caseInsensitive) {
    if (field.empty()) return;
    // Removing the field from all three lists first also drops its earlier direction and case
    // setting.
    RemoveSortField(field);
    auto append = [&field](std::string& list) { list += (list.empty() ? "" : ";") + field; };
    append(sortFields_);
    if (descending) append(descFields_);
    if (caseInsensitive) append(caseInsFields_);
}

void TWSort::RemoveSortField(const std::string& field) {
    RemoveFromFieldList(sortFields_, field);
    RemoveFromFieldList(descFields_, field);
    RemoveFromFieldList(caseInsFields_, field);
}

void TWSort::ClearSortFields() {
    sortFields_.clear();
    descFields_.clear();
    caseInsFields_.clear();
}

bool TWSort::ApplySort(bool clearAfterwards) {
    if (!dataSet_ || !dataSet_->Active()) return false;
    data::TClientDataSet* dataSet = dataSet_;
    // The index name is fixed, so the index of an earlier sort has to go before a new one can take
    // the name.
    if (dataSet->IndexDefs().IndexOf(IndexName) >= 0) dataSet->DeleteIndex(IndexName);
    std::string fields = sortFields_;
    if (!permenentIndex_.empty()) fields = permenentIndex_ + ";" + fields;
    dataSet->AddIndex(IndexName, fields, 0, descFields_, caseInsFields_);
    if (clearAfterwards) ClearSortFields();
    dataSet->SetIndexName(IndexName);
    // The handler needs only the data set, so it works after the sorter is gone.
    dataSet->BeforeClose = [dataSet](data::TDataSet*) {
        if (dataSet->IndexDefs().IndexOf(IndexName) >= 0) dataSet->DeleteIndex(IndexName);
        dataSet->SetIndexName("");
    };
    return true;
}

}  // namespace common
