#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/data/appserver.h"
#include "platform/data/dataset.h"
#include "platform/data/packet.h"
#include "platform/data/params.h"

namespace data {

enum TIndexOption : unsigned {
    ixPrimary = 1,
    ixUnique = 2,
    ixDescending = 4,
    ixCaseInsensitive = 8
};
using TIndexOptions = unsigned;

// A named order of the records: Fields, separated by ';'; ixDescending and ixCaseInsensitive
// apply to all of them, DescFields and CaseInsFields name the ones that sort that way.
struct TIndexDef {
    std::string Name;
    std::string Fields;
    TIndexOptions Options = 0;
    std::string DescFields;
    std::string CaseInsFields;
};

class TIndexDefs {
public:
    TIndexDef& Add(const std::string& name, const std::string& fields, TIndexOptions options);
    void Clear() { defs_.clear(); }
    int Count() const { return static_cast<int>(defs_.size()); }
    const TIndexDef& operator[](int index) const { return defs_.at(index); }
    TIndexDef& operator[](int index) { return defs_.at(index); }
    int IndexOf(const std::string& name) const;  // -1 when there is none
    void Delete(int index) { defs_.erase(defs_.begin() + index); }

private:
    std::vector<TIndexDef> defs_;
};

enum TUpdateKind { ukModify, ukInsert, ukDelete };
enum TReconcileAction { raSkip, raAbort, raMerge, raCorrect, raCancel, raRefresh };

// A change that the provider refused.
class EReconcileError : public base::EDatabaseError {
public:
    EReconcileError(std::string message, int errorCode)
        : EDatabaseError(std::move(message)), errorCode_(errorCode) {}
    int ErrorCode() const { return errorCode_; }

private:
    int errorCode_;
};

// How ApplyUpdates sends a change log larger than one request should carry: in requests of at
// most RowsPerRequest rows, Begin called before the first and End after the last, which
// together hold the requests in one transaction of the provider's session: End(true) commits,
// End(false) rolls back. A log that fits in one request goes as one, without either.
struct TApplyParts {
    int RowsPerRequest = 0;  // 0: the whole log in one request
    std::function<void()> Begin;
    std::function<void(bool commit)> End;
};

class TClientDataSet;
// The handler sees a data set of the one refused row, in edit mode: its fields read the values
// the client sent, OldValue the values the row had before, CurValue what the server holds now
// (when it told). Values the handler sets there replace the client's with raCorrect.
using TReconcileErrorEvent = std::function<void(TClientDataSet* dataSet, EReconcileError& error,
                                                TUpdateKind updateKind, TReconcileAction& action)>;

// A data set of records in memory, filled from a data packet, from its own field definitions,
// a file, or a provider of an application server; it logs the changes made to its records and
// can send them to the provider.
class TClientDataSet : public TDataSet {
public:
    TClientDataSet();
    ~TClientDataSet() override;

    // An empty data set of FieldDefs.
    void CreateDataSet();
    // Removes every record and the change log.
    void EmptyDataSet();

    // The records as a data packet, and a packet taken as the records (opening the data set).
    DataPacket Data() const;
    void SetData(const DataPacket& packet);
    void SetData(DataPacket&& packet);
    // A packet in its Variant form; Null closes the data set.
    void SetData(const Variant& packet);
    void SaveToFile(const std::string& fileName) const;
    void LoadFromFile(const std::string& fileName);

    // The change log.
    DataPacket Delta() const;
    int ChangeCount() const;  // records inserted, modified or deleted since the last merge
    bool LogChanges() const { return logChanges_; }
    void SetLogChanges(bool logChanges) { logChanges_ = logChanges; }
    void MergeChangeLog();
    void CancelUpdates();
    // Takes back the last change; with followChange the cursor goes to the record it touched.
    bool UndoLastChange(bool followChange);
    // A mark in the change log; setting an earlier mark takes back the changes after it.
    int SavePoint() const { return static_cast<int>(log_.size()); }
    void SetSavePoint(int savePoint);
    TUpdateStatus UpdateStatus() const;

    // Orders.
    const std::string& IndexFieldNames() const { return indexFieldNames_; }
    void SetIndexFieldNames(const std::string& names);
    const std::string& IndexName() const { return indexName_; }
    void SetIndexName(const std::string& name);
    TIndexDefs& IndexDefs() { return indexDefs_; }
    void AddIndex(const std::string& name, const std::string& fields, TIndexOptions options,
                  const std::string& descFields = "", const std::string& caseInsFields = "");
    void DeleteIndex(const std::string& name);

    // The provider.
    TCustomRemoteServer* RemoteServer() const { return remoteServer_; }
    void SetRemoteServer(TCustomRemoteServer* server) { remoteServer_ = server; }
    const std::string& ProviderName() const { return providerName_; }
    void SetProviderName(std::string name) { providerName_ = std::move(name); }
    const std::string& CommandText() const { return commandText_; }
    void SetCommandText(std::string text) { commandText_ = std::move(text); }
    TParams& Params() { return params_; }
    // Records per request; -1 asks for all at once.
    int PacketRecords() const { return packetRecords_; }
    void SetPacketRecords(int count) { packetRecords_ = count; }
    // Whether more records are fetched by themselves when the cursor or a search needs them.
    bool FetchOnDemand() const { return fetchOnDemand_; }
    void SetFetchOnDemand(bool fetch) { fetchOnDemand_ = fetch; }
    // Fetches the next packet of records; the number that came.
    int GetNextPacket();
    // Runs the provider's command with CommandText and Params.
    void Execute();
    // Sends the change log to the provider; the number of rows it refused. The rows it applied
    // leave the log; each refused row goes to OnReconcileError. Sent in parts, the log changes
    // only after End(true) returned: when a request or End(true) raises, End(false) follows
    // and the log stays whole; maxErrors counts the refusals of all the parts.
    int ApplyUpdates(int maxErrors);
    int ApplyUpdates(int maxErrors, const TApplyParts& parts);
    Variant DataRequest(const Variant& data);
    void FetchParams();

    TReconcileErrorEvent OnReconcileError;

    Variant OldFieldValue(const TField& field) const override;
    Variant CurFieldValue(const TField& field) const override;

protected:
    void InternalOpen() override;
    void InternalClose() override;
    void RecordPosted(const DataRecord& record, const std::vector<Variant>* before) override;
    void RecordDeleted(const DataRecord& record) override;
    RecordLess RecordOrder() const override;
    bool FetchMore(bool all) override;

private:
    enum class Change { Insert, Modify, Delete };
    struct LogEntry {
        std::uint64_t Id;
        Change Kind;
        std::vector<Variant> Before;          // Modify: the values before the change
        std::unique_ptr<DataRecord> Removed;  // Delete: the record, to put back
        std::size_t Position = 0;             // Delete: its place in the natural order
    };
    // A record of the change log as it goes into a delta: the first entry of its changes, and
    // the record as it is now (null when deleted).
    struct LoggedChange {
        const LogEntry* First;
        const DataRecord* Record;
    };
    struct SortKey {
        TField* Field;
        bool Descending;
        bool CaseInsensitive;
    };

    IAppServer& Server() const;
    // Takes the packet's rows over as the records.
    void LoadPacket(DataPacket& packet);
    int FetchPacket(int options);
    DataPacket EmptyPacket() const;
    // The changed records in the order they were first changed.
    std::vector<LoggedChange> LoggedChanges() const;
    // The row of the delta that sends a change.
    static PacketRow DeltaRow(const LoggedChange& change);
    const std::vector<Variant>* OriginalValues(std::uint64_t id, bool& inserted) const;
    void LogChanged() { firstEntriesValid_ = false; }
    void UndoEntry(LogEntry& entry);
    void UndoRecord(std::uint64_t id);
    void ForgetRecord(std::uint64_t id);
    std::vector<SortKey> SortKeys() const;
    void Reorder();
    // After an apply: ids are the records of the rows sent, refusedRows the rows the errors
    // name (by their place among all the rows sent).
    void Reconcile(const std::vector<std::uint64_t>& ids,
                   const std::unordered_map<int, PacketRow>& refusedRows,
                   const std::vector<TUpdateError>& errors, bool applied);

    std::optional<DataPacket> pending_;
    bool creating_ = false;
    std::string tableName_;
    std::vector<LogEntry> log_;
    // The place in the log of each record's first entry, built when asked after the log
    // changed, so that reading the status of every record does not scan the log for each.
    mutable std::unordered_map<std::uint64_t, std::size_t> firstEntries_;
    mutable bool firstEntriesValid_ = false;
    bool logChanges_ = true;

    std::string indexFieldNames_;
    std::string indexName_;
    TIndexDefs indexDefs_;

    TCustomRemoteServer* remoteServer_ = nullptr;
    std::string providerName_;
    std::string commandText_;
    TParams params_;
    int packetRecords_ = -1;
    bool fetchOnDemand_ = true;
    bool moreRecords_ = false;
    Variant ownerData_;

    // Only in the data set that OnReconcileError receives.
    std::vector<Variant> reconcileOld_;
    std::vector<Variant> reconcileCur_;
};

}  // namespace data
