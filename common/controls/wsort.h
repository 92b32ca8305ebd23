#pragma once

// Sorts a client data set, usually the one a data grid shows, by a temporary index named
// "MySortIndex" made from a list of sort fields, each ascending or descending and compared
// with or without regard to case. The index lasts until the next sort or until the data set
// closes, which drops it and brings the records back in their natural order.

#include <string>

#include "platform/data/clientdataset.h"
#include "platform/vcl/classes.h"

namespace common {

class TTHDBGrid;

class TWSort : public vcl::TComponent {
public:
    explicit TWSort(vcl::TComponent* owner);
    ~TWSort() override;

    data::TClientDataSet* DatasetSort() const { return dataSet_; }
    void SetDatasetSort(data::TClientDataSet* dataSet) { dataSet_ = dataSet; }
    TTHDBGrid* THDBGrid() const { return grid_; }
    // Takes the grid's data set too when it is a client data set.
    void SetTHDBGrid(TTHDBGrid* grid);
    // Fields that always lead the index.
    const std::string& PermenentIndex() const { return permenentIndex_; }
    void SetPermenentIndex(const std::string& fields) { permenentIndex_ = fields; }

    // The three lists, field names separated by ";".
    const std::string& SortFields() const { return sortFields_; }
    const std::string& DescFields() const { return descFields_; }
    const std::string& CaseInsFields() const { return caseInsFields_; }

    // Appends a field (moving it to the end when it is there already) with its direction.
    void AddSortField(const std::string& field, bool descending, bool caseInsensitive);
    void RemoveSortField(const std::string& field);
    void ClearSortFields();
    // Builds and selects the index; false, with nothing done, without an active data set.
    // A field the data set does not have raises its error (the previous index is gone by
    // then and the lists stay).
    bool ApplySort(bool clearAfterwards);

    static constexpr const char* IndexName = "MySortIndex";
    // Removes a whole entry from a list of names separated by ";".
    static void RemoveFromFieldList(std::string& list, const std::string& field);

protected:
    void Notification(vcl::TComponent* component, vcl::TOperation operation) override;

private:
    data::TClientDataSet* dataSet_ = nullptr;
    TTHDBGrid* grid_ = nullptr;
    std::string permenentIndex_;
    std::string sortFields_;
    std::string descFields_;
    std::string caseInsFields_;
};

}  // namespace common
