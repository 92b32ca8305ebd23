#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/base/exceptions.h"
#include "platform/data/fields.h"
#include "platform/data/variant.h"

namespace data {

class TDataSource;
class TDataLink;
class FilterExpression;

enum TDataSetState { dsInactive, dsBrowse, dsEdit, dsInsert, dsCalcFields, dsFilter };

// loIgnoreTrailingBlanks compares texts as the server does: trailing blanks of the field's
// value and of the key never count, so "0101" finds a char(12) code "0101        ".
enum TLocateOption : unsigned {
    loCaseInsensitive = 1,
    loPartialKey = 2,
    loIgnoreTrailingBlanks = 4
};
using TLocateOptions = unsigned;

enum TFilterOption : unsigned { foCaseInsensitive = 1, foNoPartialCompare = 2 };
using TFilterOptions = unsigned;

// What a handler of OnPostError or OnDeleteError decides: raise the error, end
// silently, or try the operation again.
enum TDataAction { daFail, daAbort, daRetry };

// Stands for one record while it exists; 0 marks no record.
struct TBookmark {
    std::uint64_t Id = 0;
    explicit operator bool() const { return Id != 0; }
    friend bool operator==(TBookmark, TBookmark) = default;
};

using TDataSetNotifyEvent = std::function<void(TDataSet* dataSet)>;
using TFilterRecordEvent = std::function<void(TDataSet* dataSet, bool& accept)>;
using TDataSetErrorEvent =
    std::function<void(TDataSet* dataSet, base::EDatabaseError& error, TDataAction& action)>;

// The fields of a data set in their order.
class TFields {
public:
    int Count() const { return static_cast<int>(fields_.size()); }
    TField* operator[](int index) const { return fields_.at(index); }
    auto begin() const { return fields_.begin(); }
    auto end() const { return fields_.end(); }

private:
    friend class TDataSet;
    std::vector<TField*> fields_;
};

// The records behind a data set: one value per data field and per calculated or lookup field.
struct DataRecord {
    std::uint64_t Id = 0;
    std::vector<Variant> Values;
    std::vector<Variant> CalcValues;
};

// A data set: records in memory seen through a cursor, with the class library's states, events,
// filters, bookmarks and links to data sources. Descendants fill the records when the data set
// opens (InternalOpen) and may keep track of what is posted and deleted.
class TDataSet {
public:
    TDataSet();
    virtual ~TDataSet();
    TDataSet(const TDataSet&) = delete;
    TDataSet& operator=(const TDataSet&) = delete;

    // The component name; errors of the data set begin with it.
    const std::string& Name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }

    void Open();
    void Close();
    bool Active() const { return state_ != dsInactive; }
    void SetActive(bool active) { active ? Open() : Close(); }
    TDataSetState State() const { return state_; }

    TFieldDefs& FieldDefs() { return fieldDefs_; }
    const TFieldDefs& FieldDefs() const { return fieldDefs_; }
    const TFields& Fields() const { return fields_; }
    int FieldCount() const { return fields_.Count(); }
    TField* FindField(const std::string& name) const;
    TField& FieldByName(const std::string& name) const;  // raises "Field '%s' not found"
    // The fields named in a list separated by ';'.
    std::vector<TField*> GetFieldList(const std::string& names) const;
    // Adds a persistent field: a data field bound by name to a field definition when the data
    // set opens, or a calculated or lookup field. Without persistent data fields the data set
    // makes one field for every definition.
    template <class F>
    F& AddField(const std::string& name, TFieldKind kind = fkData) {
        auto field = std::make_unique<F>();
        F& ref = *field;
        ref.SetFieldName(name);
        ref.SetFieldKind(kind);
        AdoptField(std::move(field));
        return ref;
    }
    TField& AddField(std::unique_ptr<TField> field) { return AdoptField(std::move(field)); }

    // Navigation.
    void First();
    void Last();
    void Next() { MoveBy(1); }
    void Prior() { MoveBy(-1); }
    int MoveBy(int distance);  // the number of records actually moved, signed
    bool Bof() const { return bof_; }
    bool Eof() const { return eof_; }
    bool IsEmpty() const;
    int RecordCount() const;
    // 1-based position in the records that pass the filter; 0 when there is none.
    int RecNo() const;
    void SetRecNo(int recNo);

    // Editing.
    void Append();
    void Insert();
    void Edit();
    void Post();
    void Cancel();
    void Delete();
    // Posts a pending edit when it changed something, cancels it otherwise.
    void CheckBrowseMode();
    bool Modified() const { return modified_; }
    virtual bool CanModify() const { return !readOnly_; }
    bool ReadOnly() const { return readOnly_; }
    void SetReadOnly(bool readOnly) { readOnly_ = readOnly; }

    // Search. Several key fields are separated by ';' and take one value each.
    bool Locate(const std::string& keyFields, const std::vector<Variant>& keyValues,
                TLocateOptions options = 0);
    bool Locate(const std::string& keyFields, const Variant& keyValue, TLocateOptions options = 0) {
        return Locate(keyFields, std::vector<Variant>{keyValue}, options);
    }
    // The value of resultField in the first record that matches, Null when there is none;
    // the cursor stays where it is.
    Variant Lookup(const std::string& keyFields, const std::vector<Variant>& keyValues,
                   const std::string& resultField);
    Variant Lookup(const std::string& keyFields, const Variant& keyValue,
                   const std::string& resultField) {
        return Lookup(keyFields, std::vector<Variant>{keyValue}, resultField);
    }

    // Bookmarks.
    TBookmark GetBookmark() const;
    void GotoBookmark(TBookmark bookmark);  // raises when the record is gone
    bool BookmarkValid(TBookmark bookmark) const;
    void FreeBookmark(TBookmark) {}
    TBookmark Bookmark() const { return GetBookmark(); }
    void SetBookmark(TBookmark bookmark) { GotoBookmark(bookmark); }

    // Filters: the expression of Filter and the OnFilterRecord handler both decide while
    // Filtered is set.
    const std::string& Filter() const { return filterText_; }
    void SetFilter(const std::string& text);
    bool Filtered() const { return filtered_; }
    void SetFiltered(bool filtered);
    TFilterOptions FilterOptions() const { return filterOptions_; }
    void SetFilterOptions(TFilterOptions options);

    // Data-aware controls.
    void DisableControls();
    void EnableControls();
    bool ControlsDisabled() const { return disableCount_ > 0; }

    TDataSetNotifyEvent BeforeOpen, AfterOpen, BeforeClose, AfterClose;
    TDataSetNotifyEvent BeforeInsert, AfterInsert, BeforeEdit, AfterEdit;
    TDataSetNotifyEvent BeforePost, AfterPost, BeforeCancel, AfterCancel;
    TDataSetNotifyEvent BeforeDelete, AfterDelete, BeforeScroll, AfterScroll;
    TDataSetNotifyEvent OnNewRecord, OnCalcFields;
    TDataSetErrorEvent OnPostError, OnDeleteError;
    // Changing the handler while Filtered is set filters again.
    void SetOnFilterRecord(TFilterRecordEvent handler);

    // What a field reads and writes; the fields call these.
    const Variant& FieldValue(const TField& field) const;
    void SetFieldValue(TField& field, const Variant& value);
    virtual Variant OldFieldValue(const TField& field) const { return FieldValue(field); }
    virtual Variant CurFieldValue(const TField& field) const { return FieldValue(field); }

    // Raises EDatabaseError with the data set's name before the message.
    [[noreturn]] void DatabaseError(const std::string& message) const;

protected:
    // Fills FieldDefs and the records (through AddLoadedRecord); called by Open.
    virtual void InternalOpen() = 0;
    virtual void InternalClose() {}
    // Called after a record was posted (before is empty for a new record) or deleted, so that
    // a descendant can log the change.
    virtual void RecordPosted(const DataRecord& record, const std::vector<Variant>* before);
    virtual void RecordDeleted(const DataRecord& record);
    // The order of the records seen through the cursor, as a "less" of two records; an empty
    // function keeps the natural order (the order they were read and inserted in).
    using RecordLess = std::function<bool(const DataRecord*, const DataRecord*)>;
    virtual RecordLess RecordOrder() const { return {}; }
    // Asked when the cursor reaches the last record, before Last and before a search: a
    // descendant that fetches records in packets reads more. True when records were added.
    virtual bool FetchMore(bool all);

    // For InternalOpen and descendants.
    DataRecord& AddLoadedRecord(std::vector<Variant> values);
    std::vector<std::unique_ptr<DataRecord>>& Records() { return records_; }
    const std::vector<std::unique_ptr<DataRecord>>& Records() const { return records_; }
    DataRecord* FindRecord(std::uint64_t id) const;
    DataRecord* CurrentRecord() const;
    // What a field of this data set holds in a record.
    static const Variant& RecordValue(const DataRecord& record, const TField& field);
    // The field's place in DataRecord::Values (a data field) or CalcValues.
    static int FieldSlot(const TField& field) { return field.slot_; }
    // Rebuilds what the cursor sees after records changed underneath it, keeping the current
    // record when it still shows, and tells the controls.
    void Resync();
    void ClearRecords();
    void CheckActive() const;
    void CheckInactive() const;
    // Computes calculated and lookup fields of a record.
    void CalculateFields(DataRecord& record);
    // Converts the values of a record added while open to the fields' types and computes its
    // calculated fields. A text equal to the one the previous record read holds in the same
    // field shares its bytes, so that the codes and names that repeat from row to row are
    // held once.
    void PrepareLoadedRecord(DataRecord& record, const DataRecord* previous = nullptr);
    // The values of the record being edited as they were before Edit; null unless in dsEdit.
    const std::vector<Variant>* ValuesBeforeEdit() const {
        return state_ == dsEdit ? &editBefore_ : nullptr;
    }

private:
    friend class TDataSource;
    friend class TDataLink;
    friend class TField;
    enum class DataEvent {
        FieldChange,
        RecordChange,
        DataSetChange,
        DataSetScroll,
        LayoutChange,
        UpdateRecord,
        UpdateState,
    };

    TField& AdoptField(std::unique_ptr<TField> field);
    void BindFields();
    void SetState(TDataSetState state);
    void SendDataEvent(DataEvent event, TField* field = nullptr);
    void Notify(const TDataSetNotifyEvent& handler) {
        if (handler) handler(this);
    }
    void RunGuarded(const std::function<void()>& operation, const TDataSetErrorEvent& handler);
    void BeginInsertAppend();
    void EndInsertAppend(std::size_t position);
    void InternalPost();
    void RebuildView(std::uint64_t keepId);
    void PlacePosted();
    bool Accepts(DataRecord& record);
    void MoveTo(int index);
    int FindInView(std::uint64_t id) const;
    bool MatchesKeys(const DataRecord& record, const std::vector<TField*>& fields,
                     const std::vector<Variant>& keys, TLocateOptions options) const;
    int FindMatch(const std::string& keyFields, const std::vector<Variant>& keyValues,
                  TLocateOptions options);
    void CheckCanModify() const;
    void ApplyFilterChange();

    std::string name_;
    TDataSetState state_ = dsInactive;
    TFieldDefs fieldDefs_;
    std::vector<std::unique_ptr<TField>> ownedFields_;
    TFields fields_;
    int calcSlots_ = 0;

    std::vector<std::unique_ptr<DataRecord>> records_;  // natural order
    std::vector<DataRecord*> view_;                     // filtered and sorted
    std::uint64_t nextId_ = 1;
    int current_ = -1;  // index in view_
    bool bof_ = true;
    bool eof_ = true;

    // Editing: the record being edited or inserted, and its values before.
    std::unique_ptr<DataRecord> insertRecord_;
    std::uint64_t insertBeforeId_ = 0;  // where it joins the natural order; 0 for the end
    std::vector<Variant> editBefore_;
    bool modified_ = false;
    bool readOnly_ = false;

    // A record read outside the cursor: during OnCalcFields, OnFilterRecord, a lookup, or a
    // link's ActiveRecord.
    DataRecord* readRecord_ = nullptr;
    friend class ReadingRecord;

    std::string filterText_;
    std::unique_ptr<FilterExpression> filterExpr_;
    bool filtered_ = false;
    TFilterOptions filterOptions_ = 0;
    TFilterRecordEvent onFilterRecord_;

    int disableCount_ = 0;
    TDataSetState disableState_ = dsInactive;
    std::vector<TDataSource*> sources_;
};

// Joins a data set to the controls that show it.
class TDataSource {
public:
    TDataSource() = default;
    ~TDataSource();
    TDataSource(const TDataSource&) = delete;
    TDataSource& operator=(const TDataSource&) = delete;

    TDataSet* DataSet() const { return dataSet_; }
    void SetDataSet(TDataSet* dataSet);
    bool Enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    // Whether a control may put the data set into edit mode when the user starts typing.
    bool AutoEdit() const { return autoEdit_; }
    void SetAutoEdit(bool autoEdit) { autoEdit_ = autoEdit; }
    TDataSetState State() const;
    // Puts the data set into edit mode when AutoEdit allows it.
    void Edit();

    std::function<void(TDataSource* sender, TField* field)> OnDataChange;
    std::function<void(TDataSource* sender)> OnStateChange;
    std::function<void(TDataSource* sender)> OnUpdateData;

private:
    friend class TDataSet;
    friend class TDataLink;
    void DataEvent(TDataSet::DataEvent event, TField* field);

    TDataSet* dataSet_ = nullptr;
    bool enabled_ = true;
    bool autoEdit_ = true;
    TDataSetState lastState_ = dsInactive;
    std::vector<TDataLink*> links_;
};

// The hook of a data-aware control: it learns of everything that changes in the data set of
// its data source and sees a window of BufferCount records around the current one.
class TDataLink {
public:
    TDataLink() = default;
    virtual ~TDataLink();
    TDataLink(const TDataLink&) = delete;
    TDataLink& operator=(const TDataLink&) = delete;

    TDataSource* DataSource() const { return dataSource_; }
    void SetDataSource(TDataSource* source);
    TDataSet* DataSet() const;
    bool Active() const { return active_; }
    bool Editing() const { return editing_; }
    bool ReadOnly() const { return readOnly_; }
    void SetReadOnly(bool readOnly) { readOnly_ = readOnly; }

    // The window: BufferCount records from the first one shown; ActiveRecord is the place of
    // the current record in it. Setting ActiveRecord lets the fields read another record of
    // the window until it is set back.
    int BufferCount() const { return bufferCount_; }
    void SetBufferCount(int count);
    int ActiveRecord() const;
    void SetActiveRecord(int index);
    int RecordCount() const;  // records in the window
    // The bookmark of a record of the window, without moving the cursor.
    TBookmark RecordBookmark(int index) const;

    // Puts the data set into edit mode (through the data source's AutoEdit); true when editing.
    bool Edit();
    // Asks the controls to write their pending values into the fields.
    void UpdateRecord();
    int MoveBy(int distance);

protected:
    virtual void ActiveChanged() {}
    virtual void DataSetChanged() {}
    virtual void DataSetScrolled(int /*distance*/) { DataSetChanged(); }
    virtual void RecordChanged(TField* /*field*/) {}
    virtual void EditingChanged() {}
    virtual void LayoutChanged() { DataSetChanged(); }
    virtual void UpdateData() {}

private:
    friend class TDataSource;
    void DataEvent(TDataSet::DataEvent event, TField* field);
    void UpdateState();
    int Reposition();  // scrolls the window to hold the current record; the distance

    TDataSource* dataSource_ = nullptr;
    bool active_ = false;
    bool editing_ = false;
    bool readOnly_ = false;
    bool updating_ = false;
    int bufferCount_ = 1;
    int first_ = 0;   // view index of the first record of the window
    int shown_ = -1;  // ActiveRecord override, -1 for none
};

}  // namespace data
