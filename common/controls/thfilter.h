#pragma once

// The filter builder of a list or report form. Execute opens the filter dialog, in which the
// user gives each column a lower and an upper bound, a fuzzy flag and a joiner, and chooses
// the columns the attached grid shows and their order, optionally saved as a named column
// scheme. On OK the builder makes a condition in the filter language of the client data sets,
// hands it to the form through OnFilter, and lays the grid's columns out anew.
//
// Values enter the condition as quoted literals with every quote inside doubled.

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "common/controls/gridcol.h"
#include "platform/data/dataset.h"
#include "platform/vcl/classes.h"

namespace vcl {
class TStringList;
}

namespace common {

class TFormPFilter;
class TGridHeaderControl;
class TTHCustomGrid;
class TTHDBGrid;

using TFilterEvent = std::function<void(vcl::TObject* sender, const std::string& filter)>;

// What differs between the programs: paydesk writes equal bounds as a range and does not keep
// the hidden columns of the last OK.
enum TFilterRules { frAssetDesk, frPayDesk };

// One condition row of the dialog: item caption, lower bound, upper bound, fuzzy flag, joiner.
struct TFilterCondition {
    std::string Item, LowArea, UpArea, IsLike, AO = "AND";
};

class TTHFilter : public vcl::TComponent {
public:
    explicit TTHFilter(vcl::TComponent* owner);
    ~TTHFilter() override;

    // The filter's own columns: the ones that can carry a condition.
    TGridCols& GridCols() { return *gridCols_; }
    const TGridCols& GridCols() const { return *gridCols_; }
    // The working list of the attached grid's columns with their widths.
    TGridCols& GridItems() { return *gridItems_; }
    const TGridCols& GridItems() const { return *gridItems_; }

    // Record-filter mode: the data set whose records FilterRecord decides.
    data::TDataSet* DatasetFilter() const { return datasetFilter_; }
    void SetDatasetFilter(data::TDataSet* dataSet) { datasetFilter_ = dataSet; }
    bool UseOnFilterRecord() const { return useOnFilterRecord_; }
    void SetUseOnFilterRecord(bool on) { useOnFilterRecord_ = on; }
    // The scheme file is per form.
    bool UseFormName() const { return useFormName_; }
    void SetUseFormName(bool on) { useFormName_ = on; }
    const std::string& HelpContext() const { return helpContext_; }
    void SetHelpContext(const std::string& topic) { helpContext_ = topic; }
    const std::string& Style() const { return style_; }
    void SetStyle(const std::string& style) { style_ = style; }
    int LeftCols() const { return leftCols_; }
    void SetLeftCols(int count) { leftCols_ = count; }
    TFilterRules Rules() const { return rules_; }
    void SetRules(TFilterRules rules) { rules_ = rules; }

    // The grid served, set by the form: a data grid or a string grid, at most one.
    TTHDBGrid* DBGrid = nullptr;
    TTHCustomGrid* StringGrid = nullptr;

    TFilterEvent OnFilter;
    vcl::TNotifyEvent BeforeFilter;
    vcl::TNotifyEvent OnItemsChanged;

    // Runs the dialog; on OK delivers the condition and applies the column choice.
    void Execute();
    // The dialog without its condition group: only the column choice.
    void ExecuteColumnsOnly();
    // Makes the data grid's columns from GridCols and loads the grid's saved layout; nothing
    // without a data grid.
    void BuildGridColumns();

    // The last condition text; empty for no condition.
    const std::string& FilterText() const { return filterText_; }
    // The stored condition rows (the joiners are not kept).
    const std::vector<TFilterCondition>& ConditionRows() const { return conditionRows_; }
    const std::vector<std::string>& ShownList() const { return shown_; }
    const std::vector<std::string>& HiddenList() const { return hidden_; }

    // Index of the first column whose Caption equals the text exactly, in GridCols (inGridCols)
    // or GridItems; -1 for none.
    int IndexOfCaption(const std::string& caption, bool inGridCols) const;
    // Index of the first column whose ColName equals the name ignoring case; -1 for none.
    int IndexOfColName(const std::string& name) const;
    int IndexOfItemColName(const std::string& name) const;

    // The condition of the rows over the filter's columns; `yes` and `no` are the words of
    // the fuzzy flag.
    std::string ConditionText(const std::vector<TFilterCondition>& rows) const;
    // The yes and no words of the dialog, in the chosen language.
    static std::string YesWord();
    static std::string NoWord();

    // The record-filter handler of DatasetFilter.
    void FilterRecord(data::TDataSet* dataSet, bool& accept);
    // Whether a row passes the conditions of the last record filter; `valueOf` gives a field's
    // text, or nothing for a field the row lacks.
    using TRowValue = std::function<std::optional<std::string>(const std::string& field)>;
    bool AcceptsRow(const TRowValue& valueOf);
    // Forgets the condition rows, so that the next dialog offers the filter's columns anew.
    void ForgetConditions() { listsMade_ = false; }

    // Column schemes, on the open dialog.
    bool SaveDBGridScheme(const std::string& name);
    bool SaveStringGridScheme(const std::string& name);
    bool LoadDBGridScheme(const std::string& name);
    bool LoadStringGridScheme(const std::string& name);
    bool DeleteScheme(const std::string& name);
    void SyncColumnLists();
    // The scheme names saved for the grid's owner, in order.
    std::vector<std::string> SchemeNames() const;
    // The scheme file, as a path of this system.
    std::string SchemeFileName() const;

    TFormPFilter* Dialog() const { return dialog_; }

private:
    friend class TFormPFilter;
    // A condition row's field, how its bounds are written, and whether they are quoted.
    struct Normalized {
        std::string Field, Low, Up, Fuzzy;
        bool Quoted = true;
    };
    Normalized Normalize(const TFilterCondition& row) const;
    void PrepareLists();
    void PrepareItems();
    void ApplyToStringGrid();
    void ApplyToDBGrid();
    // New columns for the data grid, titled by `titles`, each taking the looks of its item
    // (none for nullptr).
    void ReplaceDBGridColumns(const std::vector<const TGridCol*>& items,
                              const std::vector<std::string>& titles);
    TTHCustomGrid* Grid() const;
    void DeliverText();
    void RunRecordFilter();
    vcl::TComponent* GridOwner() const;
    std::string OwnerSection() const;
    bool SaveScheme(const std::string& name);
    bool LoadScheme(const std::string& name);

    TGridHeaderControl* header_;
    std::unique_ptr<TGridCols> gridCols_;
    std::unique_ptr<TGridCols> gridItems_;
    data::TDataSet* datasetFilter_ = nullptr;
    bool useOnFilterRecord_ = false;
    bool useFormName_ = false;
    std::string helpContext_;
    std::string style_;
    int leftCols_ = 2;
    TFilterRules rules_ = frAssetDesk;

    bool listsMade_ = false;
    std::vector<TFilterCondition> conditionRows_;
    std::vector<std::string> shown_, hidden_;
    std::string filterText_;
    bool columnsOnly_ = false;
    bool mergeMode_ = false;
    TFormPFilter* dialog_ = nullptr;

    // Record-filter mode: the dialog's rows, the data set's own filter as found, and the first
    // item whose field could not be read.
    std::vector<TFilterCondition> recordRows_;
    std::string savedFilter_;
    bool savedFiltered_ = false;
    std::string failedField_;
};

}  // namespace common
