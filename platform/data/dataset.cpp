/*
 * Keeps records in memory and reads and edits them through field objects and a current position.
 * records_ owns the stored records, while view_ holds plain pointers to those that pass the
 * filter, in the active order, and current_ is an index into view_; the three must be kept in
 * step. Field reads go to readRecord_ when it is set, otherwise to the current record. An edit
 * runs from Edit or Insert to Post or Cancel. Changes travel as events from the dataset to its
 * data sources and on to their links, which keep a window of rows over the view.
 */
#include "platform/data/dataset.h"

#include <algorithm>

#include "platform/base/strutils.h"
#include "platform/data/filter.h"

namespace data {

// Lets fields read (and, in OnCalcFields, write) a record other than the current one, in a
// transient state that no control hears of; both are restored however the scope ends.
class ReadingRecord {
public:
    ReadingRecord(TDataSet& dataSet, DataRecord* record, TDataSetState state)
        : ds_(dataSet), record_(ds_.readRecord_), state_(ds_.state_) {
        ds_.readRecord_ = record;
        // Set directly and not through SetState, which would send UpdateState and clear modified_
        // in the middle of an edit.
        ds_.state_ = state;
    }
    ~ReadingRecord() {
        ds_.readRecord_ = record_;
        ds_.state_ = state_;
    }
    ReadingRecord(const ReadingRecord&) = delete;
    ReadingRecord& operator=(const ReadingRecord&) = delete;

private:
    TDataSet& ds_;
    DataRecord* record_;
    TDataSetState state_;
};

namespace {

// Blank parts are dropped: " Id ;;Name" gives "Id" and "Name". For the last part semi is npos, so
// the length is larger than what is left and substr takes the rest.
std::vector<std::string> SplitNames(const std::string& names) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    for (;;) {
        std::size_t semi = names.find(';', start);
        std::string part(base::Trim(std::string_view(names).substr(start, semi - start)));
        if (!part.empty()) parts.push_back(part);
        if (semi == std::string::npos) break;
        start = semi + 1;
    }
    return parts;
}

bool IsEditing(TDataSetState state) {
    return state == dsEdit || state == dsInsert;
}

}  // namespace

TDataSet::TDataSet() = default;

TDataSet::~TDataSet() {
    // The sources are not owned and may outlive the dataset, so their plain pointers to it are
    // cleared.
    for (TDataSource* source : sources_) source->dataSet_ = nullptr;
}

void TDataSet::DatabaseError(const std::string& message) const {
    throw base::EDatabaseError(name_.empty() ? message : name_ + ": " + message);
}

void TDataSet::CheckActive() const {
    if (state_ == dsInactive) DatabaseError("Cannot perform this operation on a closed dataset");
}

void TDataSet::CheckInactive() const {
    if (state_ != dsInactive) DatabaseError("Cannot perform this operation on an open dataset");
}

void TDataSet::CheckCanModify() const {
    if (!CanModify()) DatabaseError("Cannot modify a read-only dataset");
}

// ---- fields ----

TField& TDataSet::AdoptField(std::unique_ptr<TField> field) {
    // Slots are given out by BindFields during Open, so a field may join only while the dataset is
    // closed.
    CheckInactive();
    if (FindField(field->FieldName()))
        DatabaseError("Duplicate field name '" + field->FieldName() + "'");
    field->dataSet_ = this;
    TField& ref = *field;
    // Moving the unique_ptr on the next line does not move the field itself, so this pointer and
    // ref stay good.
    fields_.fields_.push_back(field.get());
    ownedFields_.push_back(std::move(field));
    return ref;
}

TField* TDataSet::FindField(const std::string& name) const {
    for (TField* f : fields_)
        if (base::SameText(f->FieldName(), name)) return f;
    return nullptr;
}

TField& TDataSet::FieldByName(const std::string& name) const {
    TField* f = FindField(name);
    if (!f) DatabaseError("Field '" + name + "' not found");
    return *f;
}

// Keeps the order in which the names are given, and throws at the first unknown one, so the list
// holds no null pointers. Key values are matched to this list by position.
std::vector<TField*> TDataSet::GetFieldList(const std::string& names) const {
    std::vector<TField*> list;
    for (const std::string& name : SplitNames(names)) list.push_back(&FieldByName(name));
    return list;
}

// Binds the fields to the field definitions. Without persistent data fields, one default field
// is made for every definition; the default fields of an earlier opening are kept when the
// definitions did not change, so that pointers to them stay good.
void TDataSet::BindFields() {
    // Adopted calculated and lookup fields do not count here: a dataset that has only those still
    // gets default fields for its definitions.
    bool persistentData = false;
    for (auto& f : ownedFields_)
        if (!f->defaultField_ && f->FieldKind() == fkData) persistentData = true;
    if (!persistentData) {
        std::vector<TField*> defaults;
        for (auto& f : ownedFields_)
            if (f->defaultField_) defaults.push_back(f.get());
        bool same = static_cast<int>(defaults.size()) == fieldDefs_.Count();
        // Compared position by position, so the same definitions in another order also count as a
        // change and the default fields are made anew.
        for (std::size_t i = 0; same && i < defaults.size(); ++i) {
            const TFieldDef& d = fieldDefs_[static_cast<int>(i)];
            same = defaults[i]->FieldName() == d.Name && defaults[i]->DataType() == d.DataType;
        }
        if (!same) {
            std::erase_if(ownedFields_, [](const auto& f) { return f->defaultField_; });
            std::vector<std::unique_ptr<TField>> made;
            for (const TFieldDef& d : fieldDefs_) {
                // For ftBCD the second argument carries the scale of the definition, not its size.
                auto f = CreateField(d.DataType, d.DataType == ftBCD ? d.Scale : d.Size);
                f->SetFieldName(d.Name);
                f->SetRequired(d.Required);
                f->SetReadOnly(d.ReadOnly);
                f->dataSet_ = this;
                f->defaultField_ = true;
                made.push_back(std::move(f));
            }
            // Default fields go in front of the adopted ones, in definition order. The comparison
            // above relies on that order at the next opening.
            ownedFields_.insert(ownedFields_.begin(), std::make_move_iterator(made.begin()),
                                std::make_move_iterator(made.end()));
        }
    }
    fields_.fields_.clear();
    for (auto& f : ownedFields_) fields_.fields_.push_back(f.get());
    // Data fields use their definition's index as a slot in Values; the other kinds are numbered
    // separately from 0 as slots in CalcValues. With two columns and two calculated fields, both
    // pairs get slots 0 and 1, so a slot means nothing without the field's kind.
    calcSlots_ = 0;
    for (TField* f : fields_) {
        if (f->FieldKind() != fkData) {
            f->slot_ = calcSlots_++;
            continue;
        }
        int i = fieldDefs_.IndexOf(f->FieldName());
        if (i < 0) DatabaseError("Field '" + f->FieldName() + "' not found");
        const TFieldDef& d = fieldDefs_[i];
        // Default fields were made from the definitions, or compared with them, so only adopted
        // fields can differ in type.
        if (!f->defaultField_ && f->DataType() != d.DataType)
            DatabaseError("Type mismatch for field '" + f->FieldName() + "', expecting: " +
                          FieldTypeName(f->DataType()) + " actual: " + FieldTypeName(d.DataType));
        f->slot_ = i;
    }
}

// A field without a slot, or with one beyond the record's values, reads as null. The static null
// makes it possible to return a reference in that case too.
const Variant& TDataSet::RecordValue(const DataRecord& record, const TField& field) {
    static const Variant null;
    const auto& values = field.FieldKind() == fkData ? record.Values : record.CalcValues;
    if (field.slot_ < 0 || field.slot_ >= static_cast<int>(values.size())) return null;
    return values[field.slot_];
}

const Variant& TDataSet::FieldValue(const TField& field) const {
    static const Variant null;
    // readRecord_ comes first: this is how calculated fields, the filter and a link's
    // SetActiveRecord read another row without moving current_.
    const DataRecord* record = readRecord_ ? readRecord_ : CurrentRecord();
    if (!record) return null;
    return RecordValue(*record, field);
}

void TDataSet::SetFieldValue(TField& field, const Variant& value) {
    // While fields are being calculated, writes go to the record that ReadingRecord has set, and
    // only to its calculated values. They raise no events and do not mark the record as modified.
    if (state_ == dsCalcFields) {
        if (field.FieldKind() == fkData)
            throw base::EDatabaseError("Field '" + field.DisplayLabel() + "' cannot be modified");
        readRecord_->CalcValues[field.slot_] = field.Coerce(value);
        return;
    }
    if (!IsEditing(state_)) DatabaseError("Dataset not in edit or insert mode");
    if (field.ReadOnly() || field.FieldKind() != fkData)
        throw base::EDatabaseError("Field '" + field.DisplayLabel() + "' cannot be modified");
    DataRecord* record = CurrentRecord();
    // Converted before anything is stored, so a value the field refuses leaves the record as it
    // was.
    Variant converted = field.Coerce(value);
    Variant before = record->Values[field.slot_];
    // Stored before OnValidate runs, so that the handler reads the new value through the field. If
    // the handler throws, the old value is put back, and modified_ has not been touched.
    record->Values[field.slot_] = std::move(converted);
    if (field.OnValidate) {
        try {
            field.OnValidate(&field);
        } catch (...) {
            record->Values[field.slot_] = std::move(before);
            throw;
        }
    }
    modified_ = true;
    // Calculated fields are refreshed before OnChange and the FieldChange event, so both see
    // results that match the new value.
    CalculateFields(*record);
    if (field.OnChange) field.OnChange(&field);
    SendDataEvent(DataEvent::FieldChange, &field);
}

// Starts from nulls, then fills the lookup fields, then calls OnCalcFields, whose handler can
// therefore use the lookup results. A lookup field stays null while its lookup dataset is closed.
void TDataSet::CalculateFields(DataRecord& record) {
    if (calcSlots_ == 0) return;
    record.CalcValues.assign(calcSlots_, Variant());
    ReadingRecord reading(*this, &record, dsCalcFields);
    for (TField* f : fields_) {
        if (f->FieldKind() != fkLookup || !f->LookupDataSet()) continue;
        std::vector<Variant> keys;
        // Reads the keys from the record being calculated, not from the current one, because
        // readRecord_ points at it in this scope.
        for (TField* k : GetFieldList(f->KeyFields())) keys.push_back(k->Value());
        TDataSet* lookup = f->LookupDataSet();
        if (!lookup->Active()) continue;
        record.CalcValues[f->slot_] =
            f->Coerce(lookup->Lookup(f->LookupKeyFields(), keys, f->LookupResultField()));
    }
    Notify(OnCalcFields);
}

// ---- records and view ----

void TDataSet::PrepareLoadedRecord(DataRecord& record, const DataRecord* previous) {
    // Values are brought to the fields' types first, since the calculation at the end reads them
    // through the fields.
    for (TField* f : fields_)
        if (f->FieldKind() == fkData) f->CoerceInPlace(record.Values[f->slot_]);
    if (previous && previous->Values.size() == record.Values.size())
        for (std::size_t i = 0; i < record.Values.size(); ++i)
            if (Variant& value = record.Values[i];
                value.Type() == VarType::String && value == previous->Values[i])
                value = previous->Values[i];
    CalculateFields(record);
}

// Rows shorter than the definitions are filled up with empty values and longer ones are cut. The
// record goes into records_ only: it still needs PrepareLoadedRecord, and a rebuilt view before it
// can be seen.
DataRecord& TDataSet::AddLoadedRecord(std::vector<Variant> values) {
    auto record = std::make_unique<DataRecord>();
    record->Id = nextId_++;
    values.resize(fieldDefs_.Count());
    record->Values = std::move(values);
    records_.push_back(std::move(record));
    return *records_.back();
}

DataRecord* TDataSet::FindRecord(std::uint64_t id) const {
    for (const auto& r : records_)
        if (r->Id == id) return r.get();
    return nullptr;
}

// Returns null when the view is empty or current_ is -1, so a caller must check unless it knows
// that a row exists.
DataRecord* TDataSet::CurrentRecord() const {
    if (current_ < 0 || current_ >= static_cast<int>(view_.size())) return nullptr;
    return view_[current_];
}

void TDataSet::ClearRecords() {
    // readRecord_ and view_ point into the records freed here, so they are cleared along with
    // them.
    readRecord_ = nullptr;
    insertRecord_.reset();
    records_.clear();
    view_.clear();
    current_ = -1;
    bof_ = eof_ = true;
}

void TDataSet::RecordPosted(const DataRecord&, const std::vector<Variant>*) {}
void TDataSet::RecordDeleted(const DataRecord&) {}
// A true result means that records were added, and the callers then call Resync to bring them into
// the view. MoveBy repeats the call while it returns true, so an override has to return false once
// nothing is left.
bool TDataSet::FetchMore(bool) {
    return false;
}

bool TDataSet::Accepts(DataRecord& record) {
    if (!filtered_ || (!filterExpr_ && !onFilterRecord_)) return true;
    ReadingRecord reading(*this, &record, dsFilter);
    bool accept = !filterExpr_ || filterExpr_->Evaluate(filterOptions_);
    // The handler is asked only about records the expression has let through, and accept is
    // already true on entry. It can refuse a record, but not bring back one the expression
    // refused.
    if (accept && onFilterRecord_) onFilterRecord_(this, accept);
    return accept;
}

int TDataSet::FindInView(std::uint64_t id) const {
    for (std::size_t i = 0; i < view_.size(); ++i)
        if (view_[i]->Id == id) return static_cast<int>(i);
    return -1;
}

// keepId names the record that should stay current, 0 meaning none. If it is not in the new view,
// the old index is kept within bounds: index 7 with 5 rows left becomes 4, and an empty view gives
// -1.
void TDataSet::RebuildView(std::uint64_t keepId) {
    int oldIndex = current_;
    // Built aside, because filter handlers run during the loop: view_ stays whole for them, and
    // remains unchanged if one throws.
    std::vector<DataRecord*> view;
    for (auto& r : records_)
        if (Accepts(*r)) view.push_back(r.get());
    // A stable sort leaves records that compare equal in the order of records_.
    if (RecordLess order = RecordOrder()) std::stable_sort(view.begin(), view.end(), order);
    view_ = std::move(view);
    current_ = keepId ? FindInView(keepId) : -1;
    if (current_ < 0)
        current_ = std::min(std::max(oldIndex, 0), static_cast<int>(view_.size()) - 1);
}

// The record just posted stays in the view where it was unless the filter now refuses it or
// the order puts it elsewhere; the other records keep their places, so nothing else is
// filtered or sorted again.
void TDataSet::PlacePosted() {
    DataRecord* record = CurrentRecord();
    auto at = view_.begin() + current_;
    if (!Accepts(*record)) {
        view_.erase(at);
        // The index now falls on the row that followed the refused record, or on the new last row
        // if there was none.
        current_ = std::min(current_, static_cast<int>(view_.size()) - 1);
        return;
    }
    RecordLess order = RecordOrder();
    if (!order) return;
    // Taken out first, because the binary search needs the remaining rows to be in order. With
    // keys 10, 20, 30 and the 10 changed to 25, the rest is 20, 30 and the record goes back in at
    // index 1. Among equal keys it lands last.
    view_.erase(at);
    auto place = std::upper_bound(view_.begin(), view_.end(), record, order);
    current_ = static_cast<int>(place - view_.begin());
    view_.insert(place, record);
}

void TDataSet::Resync() {
    // Records may have gone: a link's ActiveRecord must not point at one.
    readRecord_ = nullptr;
    // The view may still hold records that are gone: look the current one up before reading it.
    DataRecord* r = CurrentRecord();
    bool kept = r && std::any_of(records_.begin(), records_.end(),
                                 [r](const auto& owned) { return owned.get() == r; });
    RebuildView(kept ? r->Id : 0);
    bof_ = eof_ = view_.empty();
    SendDataEvent(DataEvent::DataSetChange);
}

// ---- state and events ----

void TDataSet::SetState(TDataSetState state) {
    if (state_ == state) return;
    state_ = state;
    // Cleared on entry to a new state, so an edit starts out with no changes noted.
    modified_ = false;
    SendDataEvent(DataEvent::UpdateState);
}

void TDataSet::SendDataEvent(DataEvent event, TField* field) {
    // Events are dropped while controls are disabled, not queued; EnableControls sends a summary
    // afterwards.
    if (disableCount_ > 0) return;
    // Works on a copy, since a handler may attach or detach sources, which would upset a loop over
    // sources_ itself.
    std::vector<TDataSource*> sources = sources_;
    for (TDataSource* s : sources) s->DataEvent(event, field);
}

void TDataSet::DisableControls() {
    // Calls nest, and only the outermost one notes the state that EnableControls later compares
    // with.
    if (disableCount_++ == 0) disableState_ = state_;
}

void TDataSet::EnableControls() {
    // A call without a matching DisableControls does nothing, and inner calls only count down.
    if (disableCount_ == 0 || --disableCount_ > 0) return;
    if (disableState_ != state_) SendDataEvent(DataEvent::UpdateState);
    // Sent only if the dataset was open both before and after. An opening or closing in between is
    // already told by UpdateState, on which the links set up their windows anew.
    if (disableState_ != dsInactive && state_ != dsInactive)
        SendDataEvent(DataEvent::DataSetChange);
}

// Without a handler the action stays daFail and the error goes on to the caller. daAbort replaces
// it with EAbort, and any other action runs the operation again. Exceptions other than
// EDatabaseError pass straight through.
void TDataSet::RunGuarded(const std::function<void()>& operation,
                          const TDataSetErrorEvent& handler) {
    for (;;) {
        try {
            operation();
            return;
        } catch (base::EDatabaseError& e) {
            TDataAction action = daFail;
            if (handler) handler(this, e, action);
            if (action == daFail) throw;
            if (action == daAbort) throw base::EAbort("");
        }
    }
}

// ---- open and close ----

void TDataSet::Open() {
    if (Active()) return;
    Notify(BeforeOpen);
    try {
        ClearRecords();
        InternalOpen();
        BindFields();
        // Calculated fields and the filter read through the fields, which need a state.
        state_ = dsBrowse;
        const DataRecord* previous = nullptr;
        for (auto& r : records_) {
            PrepareLoadedRecord(*r, previous);
            previous = r.get();
        }
        // The expression refers to fields, so it can be bound only after BindFields, and must be
        // bound before RebuildView evaluates it.
        if (filtered_ && filterExpr_) filterExpr_->Bind(*this);
        RebuildView(0);
    } catch (...) {
        state_ = dsInactive;
        ClearRecords();
        InternalClose();
        throw;
    }
    // dsBrowse was set above without telling anyone. Going back to dsInactive lets SetState see a
    // change and send UpdateState, now that the view and the position are ready.
    state_ = dsInactive;
    current_ = view_.empty() ? -1 : 0;
    SetState(dsBrowse);
    bof_ = true;
    eof_ = view_.empty();
    Notify(AfterOpen);
    Notify(AfterScroll);
}

void TDataSet::Close() {
    if (!Active()) return;
    Notify(BeforeClose);
    // Links go inactive while the records still exist, and only then is the data freed. Close does
    // not post an edit in progress; its changes go with the records.
    SetState(dsInactive);
    InternalClose();
    ClearRecords();
    editBefore_.clear();
    Notify(AfterClose);
}

// ---- navigation ----

bool TDataSet::IsEmpty() const {
    return !Active() || view_.empty();
}

int TDataSet::RecordCount() const {
    if (!Active()) return 0;
    int count = static_cast<int>(view_.size());
    // The row being inserted already stands in view_ but does not count until it is posted.
    return state_ == dsInsert ? count - 1 : count;
}

int TDataSet::RecNo() const {
    return Active() && current_ >= 0 ? current_ + 1 : 0;
}

void TDataSet::SetRecNo(int recNo) {
    CheckActive();
    CheckBrowseMode();
    Notify(BeforeScroll);
    // Row numbers start at 1 and are forced into range: with 5 rows, 9 goes to the fifth and 0 to
    // the first.
    if (!view_.empty()) MoveTo(std::clamp(recNo, 1, static_cast<int>(view_.size())) - 1);
    Notify(AfterScroll);
}

void TDataSet::MoveTo(int index) {
    readRecord_ = nullptr;
    int before = current_;
    current_ = index;
    // Cleared here, so callers that want bof_ or eof_ set must do so after this call, as First and
    // Last do.
    bof_ = eof_ = false;
    if (before != current_) SendDataEvent(DataEvent::DataSetScroll);
}

void TDataSet::First() {
    CheckActive();
    CheckBrowseMode();
    Notify(BeforeScroll);
    if (!view_.empty()) MoveTo(0);
    bof_ = true;
    eof_ = view_.empty();
    Notify(AfterScroll);
}

void TDataSet::Last() {
    CheckActive();
    CheckBrowseMode();
    Notify(BeforeScroll);
    // The last row is known only once the remaining records have been fetched.
    if (FetchMore(true)) Resync();
    if (!view_.empty()) MoveTo(static_cast<int>(view_.size()) - 1);
    eof_ = true;
    bof_ = view_.empty();
    Notify(AfterScroll);
}

int TDataSet::MoveBy(int distance) {
    CheckActive();
    CheckBrowseMode();
    Notify(BeforeScroll);
    int moved = 0;
    // Records are fetched until the target row exists or no more come. Resync keeps the current
    // record, so distance still counts from the same row.
    if (distance > 0 && !view_.empty()) {
        while (current_ + distance >= static_cast<int>(view_.size()) && FetchMore(false)) Resync();
        int last = static_cast<int>(view_.size()) - 1;
        int target = std::min(current_ + distance, last);
        moved = target - current_;
        MoveTo(target);
        // Set only when the move fell short. From row 8 of 10, a distance of 5 moves 2 and sets
        // eof_, while a distance of 2 reaches the last row and leaves it false. bof_ works the
        // same way going back.
        eof_ = moved < distance;
    } else if (distance < 0 && !view_.empty()) {
        int target = std::max(current_ + distance, 0);
        moved = target - current_;
        MoveTo(target);
        bof_ = moved > distance;
    } else if (distance != 0) {
        bof_ = eof_ = true;
    }
    Notify(AfterScroll);
    return moved;
}

// ---- editing ----

void TDataSet::CheckBrowseMode() {
    CheckActive();
    if (!IsEditing(state_)) return;
    // Lets the links write pending input into the fields, which may set modified_, so this has to
    // come before the test. An edit or insert without changes is cancelled, not posted.
    SendDataEvent(DataEvent::UpdateRecord);
    if (modified_)
        Post();
    else
        Cancel();
}

void TDataSet::BeginInsertAppend() {
    CheckActive();
    CheckBrowseMode();
    CheckCanModify();
    Notify(BeforeInsert);
    Notify(BeforeScroll);
}

void TDataSet::EndInsertAppend(std::size_t position) {
    insertRecord_ = std::make_unique<DataRecord>();
    insertRecord_->Id = nextId_++;
    insertRecord_->Values.assign(fieldDefs_.Count(), Variant());
    insertRecord_->CalcValues.assign(calcSlots_, Variant());
    // Remembers the following record by Id and not by index, because positions in view_ and in
    // records_ differ under a filter or an order. 0 means that the new record goes to the end.
    insertBeforeId_ = position < view_.size() ? view_[position]->Id : 0;
    view_.insert(view_.begin() + static_cast<std::ptrdiff_t>(position), insertRecord_.get());
    current_ = static_cast<int>(position);
    bof_ = eof_ = false;
    SetState(dsInsert);
    try {
        // Runs in dsInsert, so the handler can fill in starting values through the fields. If it
        // throws, the new row is removed again.
        Notify(OnNewRecord);
    } catch (...) {
        view_.erase(view_.begin() + current_);
        insertRecord_.reset();
        SetState(dsBrowse);
        Resync();
        throw;
    }
    // Starting values set in OnNewRecord do not count as changes, so leaving the row untouched
    // cancels the insert.
    modified_ = false;
    CalculateFields(*insertRecord_);
    SendDataEvent(DataEvent::DataSetChange);
    Notify(AfterInsert);
    Notify(AfterScroll);
}

void TDataSet::Insert() {
    BeginInsertAppend();
    // current_ is read after BeginInsertAppend, which may have posted or cancelled an edit and so
    // changed the position.
    EndInsertAppend(current_ < 0 ? 0 : static_cast<std::size_t>(current_));
}

void TDataSet::Append() {
    BeginInsertAppend();
    EndInsertAppend(view_.size());
}

void TDataSet::Edit() {
    CheckActive();
    if (IsEditing(state_)) return;
    if (view_.empty()) {
        Insert();
        return;
    }
    CheckCanModify();
    Notify(BeforeEdit);
    // The copy serves Cancel, which restores it, and InternalPost, which passes it on as the old
    // values. Calculated values are not saved, as they can be worked out again.
    editBefore_ = CurrentRecord()->Values;
    SetState(dsEdit);
    SendDataEvent(DataEvent::RecordChange);
    Notify(AfterEdit);
}

void TDataSet::InternalPost() {
    DataRecord* record = CurrentRecord();
    // Checked for the whole record before anything is stored, so a missing value leaves the edit
    // open and the record out of records_.
    for (TField* f : fields_)
        if (f->FieldKind() == fkData && f->Required() && RecordValue(*record, *f).IsNull())
            throw base::EDatabaseError("Field '" + f->DisplayLabel() + "' must have a value");
    if (state_ == dsInsert) {
        auto at = records_.end();
        if (insertBeforeId_)
            at = std::find_if(records_.begin(), records_.end(),
                              [&](const auto& r) { return r->Id == insertBeforeId_; });
        // Only ownership moves: the record keeps its address, so the pointer in view_ and the
        // local one remain good. If the following record is gone, find_if gives the end and the
        // new record goes last.
        records_.insert(at, std::move(insertRecord_));
        RecordPosted(*record, nullptr);
    } else {
        RecordPosted(*record, &editBefore_);
    }
}

void TDataSet::Post() {
    CheckActive();
    // Sent before the state is tested and the record checked, so that text still held by controls
    // reaches the fields first.
    SendDataEvent(DataEvent::UpdateRecord);
    if (!IsEditing(state_)) return;
    Notify(BeforePost);
    RunGuarded([this] { InternalPost(); }, OnPostError);
    editBefore_.clear();
    SetState(dsBrowse);
    PlacePosted();
    bof_ = eof_ = view_.empty();
    SendDataEvent(DataEvent::DataSetChange);
    Notify(AfterPost);
}

void TDataSet::Cancel() {
    if (!IsEditing(state_)) return;
    Notify(BeforeCancel);
    if (state_ == dsInsert) {
        // The pointer leaves view_ before the record it points to is freed.
        view_.erase(view_.begin() + current_);
        insertRecord_.reset();
    } else if (DataRecord* record = CurrentRecord()) {
        record->Values = editBefore_;
        CalculateFields(*record);
    }
    editBefore_.clear();
    // Cancelling a row appended after 5 others leaves index 5, which becomes 4; with no rows left
    // it becomes -1.
    current_ = std::min(current_, static_cast<int>(view_.size()) - 1);
    SetState(dsBrowse);
    bof_ = eof_ = view_.empty();
    SendDataEvent(DataEvent::DataSetChange);
    Notify(AfterCancel);
}

void TDataSet::Delete() {
    CheckActive();
    if (state_ == dsInsert) {
        Cancel();
        return;
    }
    if (view_.empty()) DatabaseError("Cannot perform this operation on an empty dataset");
    CheckCanModify();
    Notify(BeforeDelete);
    Notify(BeforeScroll);
    RunGuarded(
        [this] {
            DataRecord* record = CurrentRecord();
            // Unsaved changes are undone first, so that RecordDeleted sees the values as they were
            // before the edit.
            if (state_ == dsEdit) record->Values = editBefore_;
            // Called before the record is removed, so an error thrown here leaves it in both view_
            // and records_.
            RecordDeleted(*record);
            // Copied because erase_if frees the record while its predicate is still being used.
            std::uint64_t id = record->Id;
            view_.erase(view_.begin() + current_);
            std::erase_if(records_, [id](const auto& r) { return r->Id == id; });
            readRecord_ = nullptr;
        },
        OnDeleteError);
    editBefore_.clear();
    current_ = std::min(current_, static_cast<int>(view_.size()) - 1);
    SetState(dsBrowse);
    bof_ = eof_ = view_.empty();
    SendDataEvent(DataEvent::DataSetChange);
    Notify(AfterDelete);
    Notify(AfterScroll);
}

// ---- search ----

// The keys are already in the fields' types: texts compare by the options, other values as
// they are.
bool TDataSet::MatchesKeys(const DataRecord& record, const std::vector<TField*>& fields,
                           const std::vector<Variant>& keys, TLocateOptions options) const {
    for (std::size_t i = 0; i < fields.size(); ++i) {
        const Variant& v = RecordValue(record, *fields[i]);
        const Variant& key = keys[i];
        if (v.Type() == VarType::String && key.Type() == VarType::String) {
            std::string a = v.AsBytes();
            std::string b = key.AsBytes();
            // For a text of blanks only, find_last_not_of returns npos, and npos + 1 wraps to 0,
            // so the whole text is erased.
            if (options & loIgnoreTrailingBlanks) {
                a.erase(a.find_last_not_of(' ') + 1);
                b.erase(b.find_last_not_of(' ') + 1);
            }
            if (options & loCaseInsensitive) {
                a = base::UpperCase(a);
                b = base::UpperCase(b);
            }
            // With loPartialKey only the start of the value has to match: key "Smi" finds "Smith",
            // but key "Smith" does not find "Smi".
            if ((options & loPartialKey) ? a.compare(0, b.size(), b) != 0 : a != b) return false;
        } else if (!(v == key)) {
            return false;
        }
    }
    return true;
}

// Returns an index into view_, or -1. Only the view is searched, so records hidden by the filter
// are not found, neither by Locate nor by Lookup.
int TDataSet::FindMatch(const std::string& keyFields, const std::vector<Variant>& keyValues,
                        TLocateOptions options) {
    CheckActive();
    std::vector<TField*> fields = GetFieldList(keyFields);
    if (fields.size() != keyValues.size())
        DatabaseError("Locate needs one value for each of the fields " + keyFields);
    // A key that the field could not hold matches no record.
    std::vector<Variant> keys;
    for (std::size_t i = 0; i < fields.size(); ++i) {
        try {
            keys.push_back(fields[i]->Coerce(keyValues[i]));
        } catch (const base::Exception&) {
            return -1;
        }
    }
    if (FetchMore(true)) Resync();
    for (std::size_t i = 0; i < view_.size(); ++i)
        if (MatchesKeys(*view_[i], fields, keys, options)) return static_cast<int>(i);
    return -1;
}

bool TDataSet::Locate(const std::string& keyFields, const std::vector<Variant>& keyValues,
                      TLocateOptions options) {
    CheckBrowseMode();
    Notify(BeforeScroll);
    int found = FindMatch(keyFields, keyValues, options);
    // The current record stays where it was, and AfterScroll is not called although BeforeScroll
    // was.
    if (found < 0) return false;
    MoveTo(found);
    Notify(AfterScroll);
    return true;
}

Variant TDataSet::Lookup(const std::string& keyFields, const std::vector<Variant>& keyValues,
                         const std::string& resultField) {
    // Options of 0 ask for an exact match. current_ is not moved to the record found, so the
    // lookup dataset keeps its place.
    int found = FindMatch(keyFields, keyValues, 0);
    if (found < 0) return Variant();
    TField& result = FieldByName(resultField);
    return RecordValue(*view_[found], result);
}

// ---- bookmarks ----

TBookmark TDataSet::GetBookmark() const {
    // A bookmark holds the record's Id, so it survives sorting and changes of position. Id 0
    // stands for no record, which is also the answer during an insert.
    DataRecord* r = Active() && state_ != dsInsert ? CurrentRecord() : nullptr;
    return TBookmark{r ? r->Id : 0};
}

bool TDataSet::BookmarkValid(TBookmark bookmark) const {
    return Active() && bookmark && FindInView(bookmark.Id) >= 0;
}

void TDataSet::GotoBookmark(TBookmark bookmark) {
    CheckBrowseMode();
    // Looked up after CheckBrowseMode, since posting may move rows or hide them. A bookmark whose
    // record the filter hides is treated as not found.
    int index = bookmark ? FindInView(bookmark.Id) : -1;
    if (index < 0) DatabaseError("Record not found");
    Notify(BeforeScroll);
    MoveTo(index);
    Notify(AfterScroll);
}

// ---- filter ----

void TDataSet::ApplyFilterChange() {
    if (!Active()) return;
    CheckBrowseMode();
    RebuildView(0);
    current_ = view_.empty() ? -1 : 0;
    bof_ = true;
    eof_ = view_.empty();
    SendDataEvent(DataEvent::DataSetChange);
    // current_ is already 0 or -1, so MoveTo sends no further event; what this adds is the pair of
    // scroll notifications.
    First();
}

void TDataSet::SetFilter(const std::string& text) {
    std::unique_ptr<FilterExpression> expr;
    if (!base::Trim(text).empty()) {
        // Parsed and bound before the members change, so a faulty text throws and leaves the old
        // filter in force. While the filter is off, binding waits for SetFiltered or Open.
        expr = FilterExpression::Parse(text);
        if (Active() && filtered_) expr->Bind(*this);
    }
    filterText_ = text;
    filterExpr_ = std::move(expr);
    if (filtered_) ApplyFilterChange();
}

void TDataSet::SetFiltered(bool filtered) {
    if (filtered == filtered_) return;
    if (filtered && Active() && filterExpr_) filterExpr_->Bind(*this);
    filtered_ = filtered;
    ApplyFilterChange();
}

void TDataSet::SetFilterOptions(TFilterOptions options) {
    filterOptions_ = options;
    if (filtered_) ApplyFilterChange();
}

void TDataSet::SetOnFilterRecord(TFilterRecordEvent handler) {
    onFilterRecord_ = std::move(handler);
    if (filtered_) ApplyFilterChange();
}

// ---- data sources ----

TDataSource::~TDataSource() {
    // Detaching first lets the links hear that the source has gone inactive while they are still
    // attached to it.
    SetDataSet(nullptr);
    for (TDataLink* link : links_) link->dataSource_ = nullptr;
}

void TDataSource::SetDataSet(TDataSet* dataSet) {
    if (dataSet == dataSet_) return;
    if (dataSet_) std::erase(dataSet_->sources_, this);
    dataSet_ = dataSet;
    if (dataSet_) dataSet_->sources_.push_back(this);
    DataEvent(TDataSet::DataEvent::UpdateState, nullptr);
}

void TDataSource::SetEnabled(bool enabled) {
    if (enabled == enabled_) return;
    enabled_ = enabled;
    DataEvent(TDataSet::DataEvent::UpdateState, nullptr);
}

TDataSetState TDataSource::State() const {
    // A disabled source reports dsInactive, so to its links disabling looks the same as closing
    // the dataset.
    return enabled_ && dataSet_ ? dataSet_->State() : dsInactive;
}

void TDataSource::Edit() {
    if (autoEdit_ && State() == dsBrowse) dataSet_->Edit();
}

void TDataSource::DataEvent(TDataSet::DataEvent event, TField* field) {
    using E = TDataSet::DataEvent;
    if (event == E::UpdateState) {
        TDataSetState state = State();
        if (state == lastState_) return;
        // Noted before anyone is told, so that an event raised from within a handler is compared
        // with the new state and not passed on twice.
        lastState_ = state;
        std::vector<TDataLink*> links = links_;
        for (TDataLink* link : links) link->DataEvent(event, field);
        if (OnStateChange) OnStateChange(this);
        return;
    }
    if (!enabled_) return;
    std::vector<TDataLink*> links = links_;
    for (TDataLink* link : links) link->DataEvent(event, field);
    switch (event) {
        case E::FieldChange:
        case E::RecordChange:
        case E::DataSetChange:
        case E::DataSetScroll:
        case E::LayoutChange:
            // Only FieldChange names a field; a null field tells the handler that more than one
            // value may have changed.
            if (OnDataChange) OnDataChange(this, event == E::FieldChange ? field : nullptr);
            break;
        case E::UpdateRecord:
            if (OnUpdateData) OnUpdateData(this);
            break;
        case E::UpdateState:
            break;
    }
}

// ---- data links ----

TDataLink::~TDataLink() {
    if (dataSource_) std::erase(dataSource_->links_, this);
}

void TDataLink::SetDataSource(TDataSource* source) {
    if (source == dataSource_) return;
    if (dataSource_) std::erase(dataSource_->links_, this);
    dataSource_ = source;
    if (dataSource_) dataSource_->links_.push_back(this);
    UpdateState();
}

TDataSet* TDataLink::DataSet() const {
    return dataSource_ ? dataSource_->DataSet() : nullptr;
}

void TDataLink::UpdateState() {
    bool active = dataSource_ && dataSource_->State() != dsInactive;
    if (active != active_) {
        active_ = active;
        // The window starts afresh on activation and is placed before ActiveChanged, so an
        // override can already use the row count and the active row.
        first_ = 0;
        shown_ = -1;
        if (active_) Reposition();
        ActiveChanged();
    }
    // A read-only link never counts as editing, and a link that has just gone inactive leaves
    // editing here too.
    bool editing = active_ && !readOnly_ && IsEditing(dataSource_->State());
    if (editing != editing_) {
        editing_ = editing;
        EditingChanged();
    }
}

// Moves the window just far enough to show the current row and returns the shift. With 5 visible
// rows from 0 and the current row at 7 of 10, first_ becomes 3 and the result is 3.
int TDataLink::Reposition() {
    TDataSet* ds = DataSet();
    if (!ds) return 0;
    int count = static_cast<int>(ds->view_.size());
    int current = ds->current_;
    int before = first_;
    shown_ = -1;
    if (current < 0) {
        first_ = 0;
    } else {
        if (current < first_) first_ = current;
        if (current >= first_ + bufferCount_) first_ = current - bufferCount_ + 1;
        // Keep the window full where the records allow it.
        if (first_ + bufferCount_ > count) first_ = std::max(0, count - bufferCount_);
    }
    return first_ - before;
}

void TDataLink::DataEvent(TDataSet::DataEvent event, TField* field) {
    using E = TDataSet::DataEvent;
    if (event == E::UpdateState) {
        UpdateState();
        return;
    }
    if (!active_) return;
    switch (event) {
        case E::FieldChange:
        case E::RecordChange:
            RecordChanged(field);
            break;
        case E::DataSetChange:
            Reposition();
            DataSetChanged();
            break;
        case E::LayoutChange:
            Reposition();
            LayoutChanged();
            break;
        case E::DataSetScroll:
            // The override receives the number of rows by which the window moved, 0 if only the
            // active row within it changed.
            DataSetScrolled(Reposition());
            break;
        case E::UpdateRecord:
            UpdateRecord();
            break;
        case E::UpdateState:
            break;
    }
}

void TDataLink::SetBufferCount(int count) {
    bufferCount_ = std::max(1, count);
    if (active_) Reposition();
}

int TDataLink::ActiveRecord() const {
    if (!active_) return 0;
    // A row chosen with SetActiveRecord takes precedence over the dataset's current row.
    if (shown_ >= 0) return shown_;
    return std::max(0, DataSet()->current_ - first_);
}

TBookmark TDataLink::RecordBookmark(int index) const {
    TDataSet* ds = DataSet();
    if (!active_ || !ds || ds->state_ == dsInsert) return {};
    int at = first_ + index;
    if (index < 0 || at >= static_cast<int>(ds->view_.size())) return {};
    return TBookmark{ds->view_[at]->Id};
}

// Points field reads at another row of the window without moving the dataset or sending events.
// The setting affects reads through the whole dataset, so a caller has to end it by choosing the
// current row again; an index out of range ends it as well.
void TDataLink::SetActiveRecord(int index) {
    TDataSet* ds = DataSet();
    if (!active_ || !ds) return;
    int at = first_ + index;
    if (index < 0 || at >= static_cast<int>(ds->view_.size()) || at == ds->current_) {
        shown_ = -1;
        ds->readRecord_ = nullptr;
        return;
    }
    shown_ = index;
    ds->readRecord_ = ds->view_[at];
}

int TDataLink::RecordCount() const {
    TDataSet* ds = DataSet();
    if (!active_ || !ds) return 0;
    // Counts the rows really in the window: with 12 records, first_ at 10 and room for 5, the
    // result is 2.
    return std::clamp(static_cast<int>(ds->view_.size()) - first_, 0, bufferCount_);
}

bool TDataLink::Edit() {
    if (!readOnly_ && dataSource_) dataSource_->Edit();
    // editing_ is brought up to date by the UpdateState event that the dataset sends while it
    // enters dsEdit, so it already reflects the call above.
    return editing_;
}

void TDataLink::UpdateRecord() {
    // UpdateData may itself cause another UpdateRecord, for instance by posting; the flag stops
    // that from running it again. It is cleared on an exception too, or the link would ignore
    // later requests.
    if (updating_) return;
    updating_ = true;
    try {
        UpdateData();
    } catch (...) {
        updating_ = false;
        throw;
    }
    updating_ = false;
}

int TDataLink::MoveBy(int distance) {
    TDataSet* ds = DataSet();
    return ds ? ds->MoveBy(distance) : 0;
}

}  // namespace data
