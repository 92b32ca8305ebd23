#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "acctserver/query.h"
#include "platform/multitier/remotedatamodule.h"

namespace acctserver {

// A named input parameter of a provider's data set, with the '@', and its type: text or
// integer.
struct TProviderParam {
    std::string Name;
    data::TFieldType DataType = data::ftString;
};

// The value a client sent for a parameter: by its name, with or without the '@', without
// regard to case; nullptr when it sent none.
const data::TParam* FindClientParam(const data::TParams& params, const std::string& name);

// The statements a catalogue fixes for the updates of one provider: the table, the columns an
// insert writes, the columns a modify writes, and the key columns whose old values find the row
// of a modify or a delete. A column that a packet carries twice (the second time named with
// "_1" after it, as a select gives a shown form of a column before the column itself) is
// written from its second field, the table's own value.
struct TUpdateObject {
    std::string Table;
    std::vector<std::string> InsertColumns;
    std::vector<std::string> ModifyColumns;
    std::vector<std::string> KeyColumns;
};

// Where a provider's updates go when a catalogue names only the table and the columns that find
// a row: an insert writes the columns the row carries, a modify the columns it changed, and a
// row is found by the old values of the columns listed. A target without a table has no
// statements: every update through it is refused.
struct TUpdateTarget {
    std::string Table;
    std::vector<std::string> FindColumns;
};

// A provider over one query of its module instance; several providers may share a query. A
// records request opens the query with its present text (or with the command text, where the
// provider accepts one) and hands out its rows; applied updates are written to the table of
// the select that delivered the rows, unless the provider is pointed at another table; each
// row is found by the old values of all its columns (memo and blob columns excepted).
class TQueryProvider : public multitier::TCustomProvider {
public:
    TQueryProvider(TServerDatabase& database, TServerQuery& query)
        : database_(database), query_(query) {}

    void SetAllowCommandText(bool allow) { allowCommandText_ = allow; }
    // The table every update goes to, whatever table the rows came from (the name is read at
    // each update, so the owner may change it); nullptr to use the rows' own table.
    void SetUpdateTable(const std::string* tableName) { updateTable_ = tableName; }
    // Updates written by the catalogue's own statements in place of those the provider builds.
    void SetUpdateObject(const TUpdateObject* object) { updateObject_ = object; }
    // Updates written to the target's table, rows found by its columns.
    void SetUpdateTarget(TUpdateTarget target) { updateTarget_ = std::move(target); }
    // Rows found by the columns of the table's primary key alone (all columns when it has
    // none), in place of all their columns.
    void SetKeyOnlyWhere(bool on) { keyOnlyWhere_ = on; }
    // Told the text of each statement the provider has run for a client.
    void SetAfterStatement(std::function<void(const std::string&)> hook) {
        afterStatement_ = std::move(hook);
    }

    data::DataPacket GetRecords(int count, int& recordsOut, int options,
                                const std::string& commandText, data::TParams& params,
                                data::Variant& ownerData) override;
    std::vector<data::TUpdateError> ApplyUpdates(const data::DataPacket& delta, int maxErrors,
                                                 int& errorCount,
                                                 data::Variant& ownerData) override;
    void Execute(const std::string& commandText, data::TParams& params,
                 data::Variant& ownerData) override;

protected:
    void StatementRan(const std::string& text) const {
        if (afterStatement_) afterStatement_(text);
    }

    TServerDatabase& database_;
    TServerQuery& query_;

private:
    std::vector<std::string> PrimaryKey(const std::string& table);

    bool allowCommandText_ = false;
    const std::string* updateTable_ = nullptr;
    const TUpdateObject* updateObject_ = nullptr;
    std::optional<TUpdateTarget> updateTarget_;
    bool keyOnlyWhere_ = false;
    std::function<void(const std::string&)> afterStatement_;
};

// Select pass-through: the request text is run as a query and answered with all its rows.
class TSelectProvider : public TQueryProvider {
public:
    using TQueryProvider::TQueryProvider;
    data::Variant DataRequest(const data::Variant& input) override;
    std::optional<data::DataPacket> DataRequestPacket(const data::Variant& input) override;
};

// Statement pass-through: the request text is executed; the answer is empty.
class TStatementProvider : public TQueryProvider {
public:
    using TQueryProvider::TQueryProvider;
    data::Variant DataRequest(const data::Variant& input) override;
};

// Statement pass-through that leaves its work for the client's commit: it opens a transaction
// when none is open (not for the client's own commit or rollback), and a failed statement leaves
// the transaction to the client.
class TUncommittedStatementProvider : public TStatementProvider {
public:
    using TStatementProvider::TStatementProvider;
    data::Variant DataRequest(const data::Variant& input) override;
};

// Set-SQL: the request text becomes the query's text for the next records request.
class TSetSqlProvider : public TQueryProvider {
public:
    using TQueryProvider::TQueryProvider;
    data::Variant DataRequest(const data::Variant& input) override;
};

// Tree select: set-SQL, except that the users' sign-on and sign-off notices ("@", "#") are
// ignored.
class TTreeSelectProvider : public TSetSqlProvider {
public:
    using TSetSqlProvider::TSetSqlProvider;
    data::Variant DataRequest(const data::Variant& input) override;
};

// Transaction words: "SaveStart" begins a transaction when none is open, "SavePause" rolls it
// back, "SaveEnd" commits it; any other text (a second "SaveStart" too) runs as a statement.
class TTransactionProvider : public TQueryProvider {
public:
    using TQueryProvider::TQueryProvider;
    data::Variant DataRequest(const data::Variant& input) override;
};

// Committing statement: the text, which opens a transaction, is executed and the transaction
// committed. When the text fails, its transaction is rolled back and the request answers the
// failure; when no transaction is open after it, the commit fails the request.
class TCommittingStatementProvider : public TQueryProvider {
public:
    using TQueryProvider::TQueryProvider;
    data::Variant DataRequest(const data::Variant& input) override;
};

// Voucher batch: lines collected between "ClearSQL" and "ExecSQL", then run as one batch; the
// query is left holding the one-row answer of column RES.
class TVoucherBatchProvider : public TQueryProvider {
public:
    enum TBatchKind {
        bkPlain,          // the batch as sent
        bkTransaction,    // the batch inside a transaction that commits when it ends without error
        bkVoucherNumber,  // in a transaction as bkTransaction, words compared trimmed; the
                          // answer is the number left in ##TempPZH
    };
    TVoucherBatchProvider(TServerDatabase& database, TServerQuery& query, TBatchKind kind = bkPlain)
        : TQueryProvider(database, query), kind_(kind) {}
    data::Variant DataRequest(const data::Variant& input) override;

private:
    void SetLines(std::vector<std::string> lines);
    TBatchKind kind_;
    std::vector<std::string> lines_;
};

}  // namespace acctserver
