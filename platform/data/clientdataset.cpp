/*
 * Keeps records in memory and logs each posted insert, edit and delete, so that changes can be
 * undone or sent to a provider. Opening takes its rows from a waiting packet, from nothing but
 * field definitions, or from the provider; later packets append to the same records. The log holds
 * entries oldest first: undoing walks it backwards, while a delta reduces it to one row per
 * changed record. Applying updates sends that delta, drops the accepted records from the log and
 * lets a handler decide on each refused row. Indexes are sort keys compared at run time and leave
 * the stored order alone.
 */
#include "platform/data/clientdataset.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <set>
#include <unordered_map>
#include <unordered_set>

#include "platform/base/strutils.h"

namespace data {

// ---- index definitions ----

TIndexDef& TIndexDefs::Add(const std::string& name, const std::string& fields,
                           TIndexOptions options) {
    TIndexDef def;
    def.Name = name;
    def.Fields = fields;
    def.Options = options;
    defs_.push_back(std::move(def));
    // The reference points into the vector, so it holds only until the next Add or Delete;
    // AddIndex fills in the remaining members through it at once.
    return defs_.back();
}

int TIndexDefs::IndexOf(const std::string& name) const {
    for (std::size_t i = 0; i < defs_.size(); ++i)
        if (base::SameText(defs_[i].Name, name)) return static_cast<int>(i);
    return -1;
}

// ---- opening ----

TClientDataSet::TClientDataSet() = default;
TClientDataSet::~TClientDataSet() = default;

// Every call to the provider goes through here, so a missing server or provider name is reported
// before any request is built.
IAppServer& TClientDataSet::Server() const {
    if (!remoteServer_ || providerName_.empty())
        DatabaseError("Missing data provider or data packet");
    return remoteServer_->GetAppServer();
}

// Definitions that are already there win; otherwise they are derived from the data fields.
// Calculated and other non-data fields are left out, since they have no stored column.
void TClientDataSet::CreateDataSet() {
    CheckInactive();
    if (FieldDefs().Count() == 0) {
        for (TField* f : Fields())
            if (f->FieldKind() == fkData)
                FieldDefs().Add(f->FieldName(), f->DataType(), f->Size(), f->Required());
    }
    if (FieldDefs().Count() == 0) DatabaseError("No fields defined. Cannot create dataset");
    // Tells InternalOpen that this opening starts with no rows and must not ask a provider for
    // them.
    creating_ = true;
    Open();
}

// Chooses the source of the rows: a packet left by SetData comes first, then the empty start of
// CreateDataSet, and last the provider.
void TClientDataSet::InternalOpen() {
    if (pending_) {
        DataPacket packet = std::move(*pending_);
        // Cleared before loading, so that a packet that fails to load is not tried again by the
        // next opening.
        pending_.reset();
        LoadPacket(packet);
        return;
    }
    if (creating_) {
        creating_ = false;
        return;
    }
    IAppServer& server = Server();
    int recordsOut = 0;
    DataPacket packet =
        server.AS_GetRecords(providerName_, packetRecords_, recordsOut, grMetaData | grReset,
                             commandText_, params_, ownerData_);
    LoadPacket(packet);
    // A full packet is taken as a sign that more may follow. With 50 records per packet, 50
    // received sets the flag and 20 clears it; if exactly 50 exist, one further request brings
    // none and clears it. With -1 everything came at once, so the flag stays false.
    moreRecords_ = packetRecords_ > 0 && recordsOut >= packetRecords_;
}

// Changes not yet applied are lost here, because the log goes with the records it describes.
void TClientDataSet::InternalClose() {
    log_.clear();
    LogChanged();
    moreRecords_ = false;
    creating_ = false;
}

// Replaces the field definitions with those of the packet and moves the row values out of it, so
// the caller's packet is spent afterwards. The log starts empty: loaded rows count as unchanged.
void TClientDataSet::LoadPacket(DataPacket& packet) {
    FieldDefs().Clear();
    for (const PacketField& f : packet.Fields) {
        TFieldDef def;
        def.Name = f.Name;
        def.DataType = f.DataType;
        def.Size = static_cast<int>(f.Size);
        def.Precision = f.Precision;
        def.Scale = f.Scale;
        def.ReadOnly = f.ReadOnly;
        def.Required = f.Required;
        FieldDefs().Add(std::move(def));
    }
    for (PacketRow& row : packet.Rows) {
        // Values are matched to fields by position alone, so a row of another length could not be
        // assigned to its fields.
        if (row.Values.size() != packet.Fields.size())
            throw EDataPacketError("A row of the data packet does not match its fields");
        AddLoadedRecord(std::move(row.Values));
    }
    tableName_ = packet.TableName;
    log_.clear();
    LogChanged();
}

// Appends one more packet to the open data set without touching the change log. Returns the number
// of rows that came, and updates moreRecords_ by the same test as the opening.
int TClientDataSet::FetchPacket(int options) {
    int recordsOut = 0;
    DataPacket packet = Server().AS_GetRecords(providerName_, packetRecords_, recordsOut, options,
                                               commandText_, params_, ownerData_);
    // Later requests do not ask for metadata, so a packet without fields is accepted; if fields do
    // come, their number must agree with the open data set.
    if (!packet.Fields.empty() && static_cast<int>(packet.Fields.size()) != FieldDefs().Count())
        throw EDataPacketError("A packet of records does not match the data set's fields");
    for (PacketRow& row : packet.Rows) {
        if (static_cast<int>(row.Values.size()) != FieldDefs().Count())
            throw EDataPacketError("A row of the data packet does not match its fields");
        // Taken before the new record is added, since afterwards the last record would be the new
        // one itself. The pointer survives growth of the list because each record is held through
        // its own pointer.
        const DataRecord* previous = Records().empty() ? nullptr : Records().back().get();
        PrepareLoadedRecord(AddLoadedRecord(std::move(row.Values)), previous);
    }
    moreRecords_ = packetRecords_ > 0 && recordsOut >= packetRecords_;
    // Only the values were moved out of the rows, so the row count is still right.
    return static_cast<int>(packet.Rows.size());
}

// Returns whether any record came. With all set it goes on until a packet comes back short;
// otherwise it stops after one.
bool TClientDataSet::FetchMore(bool all) {
    if (!moreRecords_ || !fetchOnDemand_ || !Active()) return false;
    int added = 0;
    do {
        added += FetchPacket(0);
    } while (all && moreRecords_);
    return added > 0;
}

// Unlike FetchMore, this works with fetchOnDemand_ off, which lets a caller page through the
// records by hand.
int TClientDataSet::GetNextPacket() {
    CheckActive();
    if (!moreRecords_) return 0;
    CheckBrowseMode();
    int added = FetchPacket(0);
    Resync();
    return added;
}

// The removals are not logged, so they can't be undone and a later ApplyUpdates sends nothing for
// them.
void TClientDataSet::EmptyDataSet() {
    CheckActive();
    Cancel();
    Records().clear();
    log_.clear();
    LogChanged();
    Resync();
}

// ---- packets ----

DataPacket TClientDataSet::EmptyPacket() const {
    DataPacket packet;
    packet.TableName = tableName_;
    for (const TFieldDef& d : FieldDefs()) {
        PacketField f;
        f.Name = d.Name;
        f.DataType = d.DataType;
        // A negative value is raised to 0 before the unsigned cast; -1 would otherwise become
        // 4294967295 here, and 65535 in the 16-bit members below.
        f.Size = static_cast<std::uint32_t>(std::max(d.Size, 0));
        f.Precision = static_cast<std::uint16_t>(std::max(d.Precision, 0));
        f.Scale = static_cast<std::uint16_t>(std::max(d.Scale, 0));
        f.ReadOnly = d.ReadOnly;
        f.Required = d.Required;
        packet.Fields.push_back(std::move(f));
    }
    return packet;
}

// Holds the records as they are now, all marked unmodified. The log is not part of it, so a data
// set saved and loaded again starts with no changes to undo or send.
DataPacket TClientDataSet::Data() const {
    CheckActive();
    DataPacket packet = EmptyPacket();
    for (const auto& r : Records()) packet.Rows.push_back(PacketRow{usUnmodified, r->Values, {}});
    return packet;
}

void TClientDataSet::SetData(const DataPacket& packet) { SetData(DataPacket(packet)); }

void TClientDataSet::SetData(DataPacket&& packet) {
    // InternalOpen is what consumes the waiting packet, so a data set that is already open has to
    // be closed first.
    Close();
    pending_ = std::move(packet);
    Open();
}

void TClientDataSet::SetData(const Variant& packet) {
    if (packet.IsNull()) {
        Close();
        return;
    }
    SetData(VariantToPacket(packet));
}

void TClientDataSet::SaveToFile(const std::string& fileName) const {
    // Encoded before the file is opened, because opening truncates it: if the data set is closed
    // or encoding raises, an existing file keeps its content.
    std::string bytes = EncodePacket(Data());
    std::ofstream out(fileName, std::ios::binary | std::ios::trunc);
    if (!out) throw base::EInOutError("Cannot create file \"" + fileName + "\"");
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out) throw base::EInOutError("Cannot write file \"" + fileName + "\"");
}

void TClientDataSet::LoadFromFile(const std::string& fileName) {
    std::ifstream in(fileName, std::ios::binary);
    if (!in) throw base::EInOutError("Cannot open file \"" + fileName + "\"");
    // The extra parentheses around the first argument keep this from being parsed as a function
    // declaration.
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) throw base::EInOutError("Cannot read file \"" + fileName + "\"");
    // Decoding finishes before SetData closes the data set, so an unreadable file leaves the
    // present records in place.
    SetData(DecodePacket(bytes));
}

// ---- change log ----

void TClientDataSet::RecordPosted(const DataRecord& record, const std::vector<Variant>* before) {
    // With logging off the change stays in the records but can be neither undone nor sent.
    if (!logChanges_) return;
    // A null before marks a new record; an edit passes the values it replaced.
    LogEntry entry{record.Id, before ? Change::Modify : Change::Insert, {}, nullptr, 0};
    if (before) entry.Before = *before;
    log_.push_back(std::move(entry));
    LogChanged();
}

// Must run while the record is still in Records, as its position is looked up there. The entry
// owns a full copy, from which UndoEntry can restore the record.
void TClientDataSet::RecordDeleted(const DataRecord& record) {
    if (!logChanges_) return;
    const auto& records = Records();
    auto at = std::find_if(records.begin(), records.end(),
                           [&](const auto& r) { return r->Id == record.Id; });
    LogEntry entry{record.Id,
                   Change::Delete,
                   {},
                   std::make_unique<DataRecord>(record),
                   static_cast<std::size_t>(at - records.begin())};
    log_.push_back(std::move(entry));
    LogChanged();
}

// Finds what a record held before its first logged change. Null with inserted false means
// unchanged; null with inserted true means the record is new. The pointer leads into log_, so it
// is good only until the log changes.
const std::vector<Variant>* TClientDataSet::OriginalValues(std::uint64_t id, bool& inserted) const {
    inserted = false;
    if (!firstEntriesValid_) {
        firstEntries_ = {};
        firstEntries_.reserve(log_.size());
        // emplace keeps the first index for an id: entries for records 7, 9, 7 give 7 at 0 and 9
        // at 1. This is why every change to log_ must be followed by LogChanged.
        for (std::size_t i = 0; i < log_.size(); ++i) firstEntries_.emplace(log_[i].Id, i);
        firstEntriesValid_ = true;
    }
    if (auto at = firstEntries_.find(id); at != firstEntries_.end()) {
        const LogEntry& e = log_[at->second];
        switch (e.Kind) {
            case Change::Insert:
                inserted = true;
                return nullptr;
            case Change::Modify:
                return &e.Before;
            case Change::Delete:
                return &e.Removed->Values;
        }
    }
    return nullptr;
}

// The result points into log_ and Records, so it must not be used after either has changed.
std::vector<TClientDataSet::LoggedChange> TClientDataSet::LoggedChanges() const {
    // The first entry of each record in the log holds what the record was before any change;
    // the records are looked up once through a table from id to record, so that this grows
    // with the number of changes, not with their square.
    std::unordered_map<std::uint64_t, const DataRecord*> current;
    std::vector<const LogEntry*> firsts;
    for (const LogEntry& e : log_)
        if (current.emplace(e.Id, nullptr).second) firsts.push_back(&e);
    for (const auto& r : Records())
        if (auto at = current.find(r->Id); at != current.end()) at->second = r.get();
    std::vector<LoggedChange> changes;
    changes.reserve(firsts.size());
    for (const LogEntry* e : firsts) {
        const DataRecord* record = current[e->Id];
        // Inserted and deleted again: nothing to send.
        if (e->Kind == Change::Insert && !record) continue;
        changes.push_back({e, record});
    }
    return changes;
}

// Reduces all changes of one record to a single row. Inserted and then edited gives one insert
// with the latest values; edited twice and then deleted gives one delete with the values from
// before the first edit. An insert needs a live record, which LoggedChanges ensures.
PacketRow TClientDataSet::DeltaRow(const LoggedChange& change) {
    const LogEntry& e = *change.First;
    if (e.Kind == Change::Insert) return PacketRow{usInserted, change.Record->Values, {}};
    const std::vector<Variant>& original = e.Kind == Change::Modify ? e.Before : e.Removed->Values;
    if (change.Record) return PacketRow{usModified, change.Record->Values, original};
    return PacketRow{usDeleted, original, {}};
}

DataPacket TClientDataSet::Delta() const {
    DataPacket delta = EmptyPacket();
    std::vector<LoggedChange> changes = LoggedChanges();
    delta.Rows.reserve(changes.size());
    for (const LoggedChange& change : changes) delta.Rows.push_back(DeltaRow(change));
    return delta;
}

// Counts records, not log entries: one record edited three times counts 1 here but 3 in SavePoint.
int TClientDataSet::ChangeCount() const {
    return static_cast<int>(LoggedChanges().size());
}

TUpdateStatus TClientDataSet::UpdateStatus() const {
    const DataRecord* r = CurrentRecord();
    if (!r) return usUnmodified;
    // A record still being inserted has no log entry until it is posted, so the state has to
    // answer for it.
    if (State() == dsInsert) return usInserted;
    bool inserted = false;
    const std::vector<Variant>* original = OriginalValues(r->Id, inserted);
    if (inserted) return usInserted;
    return original ? usModified : usUnmodified;
}

// Reverses one entry in the records but leaves it in the log; the caller must remove it. After a
// delete is undone the entry no longer owns its record, so it can't be undone twice.
void TClientDataSet::UndoEntry(LogEntry& entry) {
    auto& records = Records();
    switch (entry.Kind) {
        case Change::Insert:
            std::erase_if(records, [&](const auto& r) { return r->Id == entry.Id; });
            break;
        case Change::Modify:
            if (DataRecord* r = FindRecord(entry.Id)) {
                r->Values = entry.Before;
                CalculateFields(*r);
            }
            break;
        case Change::Delete: {
            // The list may have become shorter since the delete, for instance when UndoRecord
            // takes back one record out of turn; the record then goes to the end.
            std::size_t at = std::min(entry.Position, records.size());
            DataRecord& r = **records.insert(records.begin() + static_cast<std::ptrdiff_t>(at),
                                             std::move(entry.Removed));
            CalculateFields(r);
            break;
        }
    }
}

void TClientDataSet::UndoRecord(std::uint64_t id) {
    // Newest first, so that the oldest values are written last: for edits 1 to 2 and 2 to 3 the
    // record goes back to 2 and then to 1.
    for (auto it = log_.rbegin(); it != log_.rend(); ++it)
        if (it->Id == id) UndoEntry(*it);
    ForgetRecord(id);
}

void TClientDataSet::ForgetRecord(std::uint64_t id) {
    std::erase_if(log_, [id](const LogEntry& e) { return e.Id == id; });
    LogChanged();
}

bool TClientDataSet::UndoLastChange(bool followChange) {
    CheckActive();
    Cancel();
    if (log_.empty()) return false;
    // Copied before the entry is popped, as it is needed for the cursor afterwards. If an insert
    // was undone the record is gone, hence the bookmark test.
    std::uint64_t id = log_.back().Id;
    UndoEntry(log_.back());
    log_.pop_back();
    LogChanged();
    Resync();
    if (followChange && BookmarkValid(TBookmark{id})) GotoBookmark(TBookmark{id});
    return true;
}

void TClientDataSet::SetSavePoint(int savePoint) {
    CheckActive();
    Cancel();
    if (savePoint < 0 || savePoint > SavePoint()) DatabaseError("Invalid save point");
    // With five entries and a save point of 2, the fifth, fourth and third are undone in that
    // order. Going backwards lets each delete's position fit the list as it was.
    while (SavePoint() > savePoint) {
        UndoEntry(log_.back());
        log_.pop_back();
    }
    LogChanged();
    Resync();
}

void TClientDataSet::CancelUpdates() {
    if (!Active()) return;
    SetSavePoint(0);
}

// Keeps the current values and makes them the new baseline, so earlier changes can no longer be
// undone or sent.
void TClientDataSet::MergeChangeLog() {
    log_.clear();
    LogChanged();
}

Variant TClientDataSet::OldFieldValue(const TField& field) const {
    if (field.FieldKind() != fkData) return FieldValue(field);
    int slot = FieldSlot(field);
    // Filled only in the data set handed to OnReconcileError, where it takes the place of the log.
    if (!reconcileOld_.empty()) return reconcileOld_.at(slot);
    const DataRecord* r = CurrentRecord();
    if (!r) return Variant();
    bool inserted = false;
    const std::vector<Variant>* original = OriginalValues(r->Id, inserted);
    if (inserted || State() == dsInsert) return Variant();
    // The log goes before the edit in progress: if 1 was posted as 2 and is now being edited to 3,
    // the old value is 1.
    if (original) return original->at(slot);
    if (const std::vector<Variant>* before = ValuesBeforeEdit()) return before->at(slot);
    return FieldValue(field);
}

Variant TClientDataSet::CurFieldValue(const TField& field) const {
    if (field.FieldKind() != fkData || reconcileCur_.empty()) return Variant();
    return reconcileCur_.at(FieldSlot(field));
}

// ---- applying updates ----

int TClientDataSet::ApplyUpdates(int maxErrors) { return ApplyUpdates(maxErrors, {}); }

// Sends the delta in one or more requests, gathers the refusals under row numbers that run through
// all of them, and then reconciles once. With no changes it returns 0 without a request.
int TClientDataSet::ApplyUpdates(int maxErrors, const TApplyParts& parts) {
    CheckActive();
    CheckBrowseMode();
    const std::vector<LoggedChange> changes = LoggedChanges();
    if (changes.empty()) return 0;
    // 250 changes with RowsPerRequest 100 go as 100, 100 and 50; with 0, or a limit of 250 or
    // more, they go as one request without Begin and End.
    const std::size_t perRequest =
        parts.RowsPerRequest > 0 ? static_cast<std::size_t>(parts.RowsPerRequest) : changes.size();
    const bool inParts = perRequest < changes.size();
    // Copied out because reconciling removes log entries, after which the pointers in changes are
    // no longer valid.
    std::vector<std::uint64_t> ids;
    ids.reserve(changes.size());
    for (const LoggedChange& change : changes) ids.push_back(change.First->Id);

    // Only one part's rows are held at a time; the rows refused are kept for the reconciling.
    std::vector<TUpdateError> errors;
    std::unordered_map<int, PacketRow> refusedRows;
    int errorCount = 0;
    bool stopped = false;
    // Outside the try block: if Begin itself raises, End is not called.
    if (inParts && parts.Begin) parts.Begin();
    try {
        for (std::size_t from = 0; from < changes.size() && !stopped; from += perRequest) {
            DataPacket delta = EmptyPacket();
            const std::size_t to = std::min(changes.size(), from + perRequest);
            delta.Rows.reserve(to - from);
            for (std::size_t i = from; i < to; ++i) delta.Rows.push_back(DeltaRow(changes[i]));
            // Each request gets what is left of the allowance: with maxErrors 5 and 2 errors so
            // far it may meet 3 more. Negative means no limit.
            const int allowed = maxErrors < 0 ? -1 : maxErrors - errorCount;
            int partErrors = 0;
            std::vector<TUpdateError> refused =
                Server().AS_ApplyUpdates(providerName_, delta, allowed, partErrors, ownerData_);
            errorCount += partErrors;
            for (TUpdateError& e : refused) {
                if (e.RowIndex >= 0 && e.RowIndex < static_cast<int>(delta.Rows.size())) {
                    // Turns the row's place in this request into its place among all rows: row 4
                    // of the request starting at 200 becomes 204, which also indexes ids.
                    refusedRows.emplace(static_cast<int>(from) + e.RowIndex,
                                        delta.Rows[static_cast<std::size_t>(e.RowIndex)]);
                    e.RowIndex += static_cast<int>(from);
                } else {
                    // The error names no row that was sent, so it stays in the count but Reconcile
                    // passes over it.
                    e.RowIndex = -1;
                }
                errors.push_back(std::move(e));
            }
            // A provider that met more errors than allowed applied nothing of its part.
            stopped = maxErrors >= 0 && errorCount > maxErrors;
        }
        if (inParts && parts.End) parts.End(!stopped);
    } catch (...) {
        if (inParts && parts.End) {
            // A failure of the rollback is swallowed so that the caller gets the error that caused
            // it.
            try {
                parts.End(false);
            } catch (...) {
            }
        }
        throw;
    }
    Reconcile(ids, refusedRows, errors, !stopped);
    return errorCount;
}

void TClientDataSet::Reconcile(const std::vector<std::uint64_t>& ids,
                               const std::unordered_map<int, PacketRow>& refusedRows,
                               const std::vector<TUpdateError>& errors, bool applied) {
    // Several errors may name the same row; the set holds it once.
    std::set<int> refused;
    for (const TUpdateError& e : errors)
        if (refusedRows.count(e.RowIndex)) refused.insert(e.RowIndex);
    // When the apply was stopped, the whole log stays, including rows no error names. The refused
    // rows are still offered to the handler below.
    if (applied) {
        std::unordered_set<std::uint64_t> done;
        for (std::size_t i = 0; i < ids.size(); ++i)
            if (!refused.count(static_cast<int>(i))) done.insert(ids[i]);
        std::erase_if(log_, [&](const LogEntry& e) { return done.count(e.Id) != 0; });
        LogChanged();
    }
    for (const TUpdateError& e : errors) {
        auto sent = refusedRows.find(e.RowIndex);
        if (sent == refusedRows.end()) continue;
        const PacketRow& row = sent->second;
        std::uint64_t id = ids[static_cast<std::size_t>(e.RowIndex)];
        TUpdateKind kind = row.Status == usInserted  ? ukInsert
                           : row.Status == usDeleted ? ukDelete
                                                     : ukModify;
        // Without a handler the refused change stays in the log and is sent again by the next
        // ApplyUpdates.
        TReconcileAction action = raSkip;
        TClientDataSet conflict;
        if (OnReconcileError) {
            conflict.SetName(Name());
            DataPacket one = EmptyPacket();
            one.Rows.push_back(PacketRow{usUnmodified, row.Values, {}});
            conflict.SetData(one);
            // The handler's edits belong to this temporary data set and need no log of their own.
            conflict.SetLogChanges(false);
            // For a delete the row's values are already the old ones. An insert gets one null per
            // field rather than an empty list, because OldFieldValue takes an empty list to mean
            // that no reconciling is going on.
            conflict.reconcileOld_ = kind == ukModify   ? row.OldValues
                                     : kind == ukDelete ? row.Values
                                                        : std::vector<Variant>(row.Values.size());
            if (e.CurrentValues.size() == row.Values.size())
                conflict.reconcileCur_ = e.CurrentValues;
            conflict.Edit();
            EReconcileError error(e.Message, e.ErrorCode);
            OnReconcileError(&conflict, error, kind, action);
        }
        // Tested before the switch, where break would leave only the switch. The remaining refused
        // rows stay in the log undecided.
        if (action == raAbort) break;
        switch (action) {
            case raSkip:
            case raAbort:
                break;
            case raMerge:
                // The client's values stay in the record, but the change counts as settled and is
                // not sent again.
                ForgetRecord(id);
                break;
            case raCancel:
                UndoRecord(id);
                break;
            case raRefresh:
                UndoRecord(id);
                // Undoing a refused insert removed the record, so there may be nothing to refresh.
                // If the server sent no fitting values, the record keeps those from before the
                // change.
                if (DataRecord* r = FindRecord(id);
                    r && e.CurrentValues.size() == r->Values.size()) {
                    r->Values = e.CurrentValues;
                    PrepareLoadedRecord(*r);
                }
                break;
            case raCorrect:
                // The log entries stay, so the corrected values go out with the next apply, still
                // paired with the original old values. A deleted record has nothing to correct.
                if (DataRecord* r = FindRecord(id); r && kind != ukDelete) {
                    r->Values = conflict.CurrentRecord()->Values;
                    PrepareLoadedRecord(*r);
                }
                break;
        }
    }
    Resync();
}

// ---- provider calls ----

void TClientDataSet::Execute() {
    Server().AS_Execute(providerName_, commandText_, params_, ownerData_);
}

Variant TClientDataSet::DataRequest(const Variant& data) {
    return Server().AS_DataRequest(providerName_, data);
}

void TClientDataSet::FetchParams() {
    params_ = Server().AS_GetParams(providerName_, ownerData_);
}

// ---- indexes ----

void TClientDataSet::SetIndexFieldNames(const std::string& names) {
    // Looked up before anything is assigned, so that an error here leaves the present order
    // unchanged. On a closed data set the names are stored as given and resolved when the order is
    // needed.
    if (Active()) GetFieldList(names);
    indexFieldNames_ = names;
    indexName_.clear();
    Reorder();
}

void TClientDataSet::SetIndexName(const std::string& name) {
    bool natural = name.empty() || base::SameText(name, "DEFAULT_ORDER");
    if (!natural) {
        int i = indexDefs_.IndexOf(name);
        if (i < 0) DatabaseError("Index '" + name + "' not found");
        if (Active()) GetFieldList(indexDefs_[i].Fields);
    }
    indexName_ = natural ? "" : name;
    // Field names and a named index exclude each other; each setter clears the other, and SortKeys
    // relies on that.
    indexFieldNames_.clear();
    Reorder();
}

void TClientDataSet::AddIndex(const std::string& name, const std::string& fields,
                              TIndexOptions options, const std::string& descFields,
                              const std::string& caseInsFields) {
    if (indexDefs_.IndexOf(name) >= 0) DatabaseError("Index '" + name + "' already exists");
    if (Active()) {
        GetFieldList(fields);
        GetFieldList(descFields);
        GetFieldList(caseInsFields);
    }
    TIndexDef& def = indexDefs_.Add(name, fields, options);
    def.DescFields = descFields;
    def.CaseInsFields = caseInsFields;
}

void TClientDataSet::DeleteIndex(const std::string& name) {
    int i = indexDefs_.IndexOf(name);
    if (i < 0) DatabaseError("Index '" + name + "' not found");
    // Determined before the definition is erased; if it was the active index, the data set falls
    // back to the natural order.
    bool current = base::SameText(indexName_, name);
    indexDefs_.Delete(i);
    if (current) SetIndexName("");
}

void TClientDataSet::Reorder() {
    if (!Active()) return;
    // Only for an open data set: a closed one takes the new order when it opens.
    CheckBrowseMode();
    Resync();
}

// An empty result means the natural order, which is also what a name no longer among the
// definitions gives.
std::vector<TClientDataSet::SortKey> TClientDataSet::SortKeys() const {
    std::vector<SortKey> keys;
    if (!indexFieldNames_.empty()) {
        for (TField* f : GetFieldList(indexFieldNames_)) keys.push_back({f, false, false});
        return keys;
    }
    if (indexName_.empty()) return keys;
    int i = indexDefs_.IndexOf(indexName_);
    if (i < 0) return keys;
    const TIndexDef& def = indexDefs_[i];
    std::vector<TField*> desc = GetFieldList(def.DescFields);
    std::vector<TField*> caseIns = GetFieldList(def.CaseInsFields);
    // The order of Fields sets the priority of the keys. With Fields "A;B" and DescFields "B", A
    // sorts ascending and B descending among equal A.
    for (TField* f : GetFieldList(def.Fields)) {
        bool d =
            (def.Options & ixDescending) || std::find(desc.begin(), desc.end(), f) != desc.end();
        bool c = (def.Options & ixCaseInsensitive) ||
                 std::find(caseIns.begin(), caseIns.end(), f) != caseIns.end();
        keys.push_back({f, d, c});
    }
    return keys;
}

namespace {

// Null sorts first; texts by their bytes (ASCII letters folded when the key says so), numbers
// and dates by value.
int CompareForSort(const Variant& a, const Variant& b, bool caseInsensitive) {
    if (a.IsNull() || b.IsNull()) return a.IsNull() == b.IsNull() ? 0 : (a.IsNull() ? -1 : 1);
    auto order = [](auto x, auto y) { return x < y ? -1 : (y < x ? 1 : 0); };
    switch (a.Type()) {
        case VarType::String:
        case VarType::Blob:
            if (caseInsensitive)
                return order(base::UpperCase(a.AsBytes()), base::UpperCase(b.AsString()));
            return order(a.AsBytes(), b.AsString());
        case VarType::Currency:
            if (b.Type() == VarType::Currency) return order(a.AsCurrency(), b.AsCurrency());
            return order(a.AsFloat(), b.AsFloat());
        case VarType::Integer:
            // Compared as integers because a double can't tell apart neighbours above 2^53, such
            // as 9007199254740992 and 9007199254740993.
            if (b.Type() == VarType::Integer) return order(a.AsInt64(), b.AsInt64());
            return order(a.AsFloat(), b.AsFloat());
        case VarType::Boolean:
            return order(a.AsBoolean(), b.AsBoolean());
        default:
            return order(a.AsFloat(), b.AsFloat());
    }
}

}  // namespace

TDataSet::RecordLess TClientDataSet::RecordOrder() const {
    std::vector<SortKey> keys = SortKeys();
    if (keys.empty()) return {};
    // The keys are captured by copy since the function outlives this call; the field pointers in
    // them must remain valid as long as it is used.
    return [keys](const DataRecord* x, const DataRecord* y) {
        for (const SortKey& k : keys) {
            int c = CompareForSort(RecordValue(*x, *k.Field), RecordValue(*y, *k.Field),
                                   k.CaseInsensitive);
            // The first key that differs decides. Descending reverses nulls as well, which puts
            // them last.
            if (c != 0) return k.Descending ? c > 0 : c < 0;
        }
        // Equal records must compare false both ways, as a sort requires of its less-than
        // function.
        return false;
    };
}

}  // namespace data
