/*
 * Turns clients' data requests and row changes into SQL statements on one database connection.
 * Rows leave through a query object that keeps its text between calls, so a request may set a text
 * that a later fetch or execution uses. Changes come back as a delta, from which one statement per
 * row is built, either from the packet's own fields or from an update object's column lists, and
 * run under a transaction or save point. The remaining handlers take a single text as input and
 * differ in whether they run it, only keep it, gather it into a batch, or open and end
 * transactions around it.
 */
#include "acctserver/providers.h"

#include "acctserver/sqltext.h"
#include "platform/base/strutils.h"
#include "platform/bde/database.h"
#include "platform/bde/errors.h"
#include "platform/bde/sqltext.h"

namespace acctserver {

namespace {

// SQL Server refuses = on text and image columns, so memo and blob fields stay out of the
// where-clauses built from ColumnsOf.
bool Comparable(const data::PacketField& field) {
    return field.DataType != data::ftMemo && field.DataType != data::ftBlob;
}

// Case is ignored because key names may come from the system tables while field names come from
// the client's packet.
bool Contains(const std::vector<std::string>& names, const std::string& name) {
    for (const std::string& each : names)
        if (base::SameText(each, name)) return true;
    return false;
}

// What every row of a delta shares: each field's quoted name, and whether the where-clause
// compares it (a key column, or any comparable column of a table without keys).
struct DeltaColumns {
    // Both vectors run parallel to the delta's fields: index i means the same column here, in
    // Fields and in a row's values.
    std::vector<std::string> names;
    std::vector<bool> compared;
};

// Built once per delta, before its rows are walked. With fields ID, Name and a memo Note, the key
// ID gives compared = true, false, false; no keys give true, true, false.
DeltaColumns ColumnsOf(const data::DataPacket& delta, const std::vector<std::string>& keys) {
    DeltaColumns columns;
    for (const data::PacketField& field : delta.Fields) {
        columns.names.push_back(QuotedName(field.Name));
        columns.compared.push_back(Comparable(field) &&
                                   (keys.empty() || Contains(keys, field.Name)));
    }
    return columns;
}

// The row's old values in a where-clause: of the key columns, or of all columns without keys.
std::string WhereClause(const DeltaColumns& columns, const std::vector<data::Variant>& values) {
    // A row with ID 7 and a null Name, both compared, gives "ID = 7 and Name is null"; "= NULL"
    // would match no row.
    std::string where;
    for (std::size_t i = 0; i < columns.names.size() && i < values.size(); ++i) {
        if (!columns.compared[i]) continue;
        if (!where.empty()) where += " and ";
        where += columns.names[i];
        where += values[i].IsNull() ? " is null" : " = " + SqlLiteral(values[i]);
    }
    return where.empty() ? std::string() : " where " + where;
}

// The statement that applies one row of a delta, or "" when the row changes nothing.
std::string UpdateStatement(const std::string& table, const DeltaColumns& columns,
                            const data::PacketRow& row) {
    const auto& fields = columns.names;
    switch (row.Status) {
        case data::usInserted: {
            std::string list, values;
            for (std::size_t i = 0; i < fields.size() && i < row.Values.size(); ++i) {
                // A null is left out of the column list, so that the column takes its default on
                // the server.
                if (row.Values[i].IsNull()) continue;
                if (!list.empty()) {
                    list += ", ";
                    values += ", ";
                }
                list += fields[i];
                values += SqlLiteral(row.Values[i]);
            }
            // A row of nulls only has no column to name, and SQL Server accepts no empty column
            // list.
            if (list.empty()) return "insert into " + table + " default values";
            return "insert into " + table + " (" + list + ") values (" + values + ")";
        }
        case data::usModified: {
            std::string set;
            for (std::size_t i = 0; i < fields.size() && i < row.Values.size(); ++i) {
                // Only changed fields are set: old (7, 'A', 3) and new (7, 'B', 3) set the second
                // column alone. A field for which the row has no old value counts as changed.
                if (i < row.OldValues.size() && row.Values[i] == row.OldValues[i]) continue;
                if (!set.empty()) set += ", ";
                set += fields[i];
                set += " = ";
                set += SqlLiteral(row.Values[i]);
            }
            // A row marked as modified whose values are all equal to the old ones gives no
            // statement; ApplyUpdates passes over it and counts no error.
            if (set.empty()) return {};
            return "update " + table + " set " + set + WhereClause(columns, row.OldValues);
        }
        case data::usDeleted:
            // For a deleted row the values to look for are in Values, not in OldValues as for a
            // modified one.
            return "delete from " + table + WhereClause(columns, row.Values);
        case data::usUnmodified:
            break;
    }
    return {};
}

// The field that carries a column for an update object: its second occurrence when the packet
// has it twice.
std::size_t UpdateField(const data::DataPacket& delta, const std::string& column) {
    // One past the last index stands for "not found yet".
    const std::size_t none = delta.Fields.size();
    std::size_t found = none;
    for (std::size_t i = 0; i < delta.Fields.size(); ++i) {
        // The "_1" field wins wherever it stands. With fields Code, Name, Code_1, the column Code
        // gives index 2 and Name gives 1.
        if (base::SameText(delta.Fields[i].Name, column + "_1")) return i;
        if (found == none && base::SameText(delta.Fields[i].Name, column)) found = i;
    }
    if (found == none) throw base::EDatabaseError("Field '" + column + "' not found");
    return found;
}

// A row with fewer values than the packet has fields gives NULL for the missing ones; a column the
// packet lacks altogether raises an error in UpdateField.
std::string ValueOf(const data::DataPacket& delta, const std::vector<data::Variant>& values,
                    const std::string& column) {
    const std::size_t i = UpdateField(delta, column);
    return i < values.size() ? SqlLiteral(values[i]) : std::string("NULL");
}

// Finds the row by the object's key columns alone, with the values it had before the change; a
// missing old value is matched as null. The object must name at least one key column, or nothing
// would follow "where".
std::string KeyClause(const TUpdateObject& object, const data::DataPacket& delta,
                      const std::vector<data::Variant>& old) {
    std::string where;
    for (const std::string& key : object.KeyColumns) {
        if (!where.empty()) where += " and ";
        const std::size_t i = UpdateField(delta, key);
        where += QuotedName(key);
        where += i >= old.size() || old[i].IsNull() ? " is null" : " = " + SqlLiteral(old[i]);
    }
    return " where " + where;
}

// The update object's statement for one row of a delta.
std::string UpdateObjectStatement(const TUpdateObject& object, const data::DataPacket& delta,
                                  const data::PacketRow& row) {
    const std::string table = QuotedName(object.Table);
    std::string list, values;
    switch (row.Status) {
        case data::usInserted:
            // Unlike UpdateStatement, this names every insert column, null ones too, so the
            // columns' defaults do not come in.
            for (const std::string& column : object.InsertColumns) {
                list += (list.empty() ? "" : ", ") + QuotedName(column);
                values += (values.empty() ? "" : ", ") + ValueOf(delta, row.Values, column);
            }
            return "insert into " + table + " (" + list + ") values (" + values + ")";
        case data::usModified:
            // Every modify column is written, changed or not, so a modified row always yields a
            // statement here.
            for (const std::string& column : object.ModifyColumns)
                list += (list.empty() ? "" : ", ") + QuotedName(column) + " = " +
                        ValueOf(delta, row.Values, column);
            return "update " + table + " set " + list + KeyClause(object, delta, row.OldValues);
        case data::usDeleted:
            return "delete from " + table + KeyClause(object, delta, row.Values);
        case data::usUnmodified:
            break;
    }
    return {};
}

// The number of the server's first message in an engine error.
int NativeError(const bde::EDBEngineError& error) {
    // Entries numbered 0 are passed over; 0 comes back only when no entry carries a server number.
    for (const bde::TDBError& entry : error.ErrorList())
        if (entry.NativeError != 0) return entry.NativeError;
    return 0;
}

// Whether a batch runs without error.
bool Succeeds(TServerDatabase& database, const std::string& batch) {
    // The error's text is dropped here: callers learn only that the batch failed. Exceptions of
    // other kinds pass through.
    try {
        database.Execute(batch);
        return true;
    } catch (const base::EDatabaseError&) {
        return false;
    }
}

// The line break goes in only once there is text, so leading empty lines vanish: "", "a" gives
// "a", while "a", "", "b" keeps its empty line.
std::string Joined(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines) {
        if (!text.empty()) text += "\r\n";
        text += line;
    }
    return text;
}

}  // namespace

// Tries the name as given, then with the other spelling of its "@": "@ID" also finds "ID", and
// "ID" also finds "@ID". The result is null when neither exists.
const data::TParam* FindClientParam(const data::TParams& params, const std::string& name) {
    if (const data::TParam* p = params.FindParam(name)) return p;
    if (!name.empty() && name[0] == '@') return params.FindParam(name.substr(1));
    return params.FindParam("@" + name);
}

// ---- TQueryProvider ----

data::DataPacket TQueryProvider::GetRecords(int count, int& recordsOut, int options,
                                            const std::string& commandText, data::TParams&,
                                            data::Variant&) {
    if (!commandText.empty()) {
        if (!allowCommandText_) throw base::EDatabaseError("CommandText changes are not allowed");
        // Only a request with grReset changes the text; a later portion of the same rows may send
        // the text again without disturbing the query being read.
        if (options & data::grReset) query_.SetSQL(commandText);
    }
    // A request from the first record runs the query again, so that a client that reopens
    // its data set sees the rows as they are now.
    if (options & data::grReset) query_.Close();
    return query_.Fetch(count, recordsOut);
}

// Without a command text this runs whatever text the query already holds.
void TQueryProvider::Execute(const std::string& commandText, data::TParams&, data::Variant&) {
    if (!commandText.empty()) {
        if (!allowCommandText_) throw base::EDatabaseError("CommandText changes are not allowed");
        query_.SetSQL(commandText);
    }
    query_.ExecSQL();
}

std::vector<data::TUpdateError> TQueryProvider::ApplyUpdates(const data::DataPacket& delta,
                                                             int maxErrors, int& errorCount,
                                                             data::Variant&) {
    // The table's name is taken from the update target first, then the update object, then
    // updateTable_, then the packet; a blank updateTable_ counts as unset. Every refusal over the
    // name comes before a transaction is begun.
    std::string table(base::Trim(
        updateTable_ && !base::Trim(*updateTable_).empty() ? *updateTable_ : delta.TableName));
    if (updateObject_) table = updateObject_->Table;
    if (updateTarget_) {
        if (updateTarget_->Table.empty())
            throw base::EDatabaseError("The data set has no statements for its updates");
        table = updateTarget_->Table;
    }
    if (table.empty())
        throw base::EDatabaseError("Unable to resolve records: table name not found");
    const std::string target = QuotedName(table);
    // An empty key list, also from a table without a primary key, makes WhereClause compare all
    // comparable columns. An update object builds its own KeyClause and needs no keys from here.
    const std::vector<std::string> keys = updateTarget_ ? updateTarget_->FindColumns
                                          : keyOnlyWhere_ && !updateObject_
                                              ? PrimaryKey(table)
                                              : std::vector<std::string>();

    // The changes go in all together or not at all; inside the client's own transaction a
    // save point takes that place where a limit of errors may take them back. Without a limit
    // the client's transaction is the whole of it: a save point never rolled back to would
    // stay open to its end and slow every later write of a client that applies in parts.
    const bool ownTransaction = !database_.InTransaction();
    // A negative maxErrors means no limit, while 0 stops at the first error.
    const bool limited = maxErrors >= 0;
    if (ownTransaction)
        database_.Execute("begin transaction");
    else if (limited)
        database_.Execute("save transaction ApplyUpdates");

    const DeltaColumns columns = ColumnsOf(delta, keys);
    std::vector<data::TUpdateError> errors;
    errorCount = 0;
    for (std::size_t i = 0; i < delta.Rows.size(); ++i) {
        const data::PacketRow& row = delta.Rows[i];
        const std::string sql = updateObject_ ? UpdateObjectStatement(*updateObject_, delta, row)
                                              : UpdateStatement(target, columns, row);
        if (sql.empty()) continue;
        data::TUpdateError error;
        // The row's place in the delta, counting rows that needed no statement, so the client can
        // match the error to its row.
        error.RowIndex = static_cast<int>(i);
        try {
            sqlserver::BatchResult result = database_.Execute(sql);
            // A failed insert raises an error, so its row count is not asked. An update or delete
            // that touches no row means that the where-clause no longer finds the old values.
            if (row.Status == data::usInserted || bde::TDatabase::RowsAffected(result) > 0)
                continue;
            error.Message = "Record not found or changed by another user";
        } catch (const bde::EDBEngineError& e) {
            error.Message = e.Message();
            error.ErrorCode = NativeError(e);
        }
        errors.push_back(std::move(error));
        ++errorCount;
        if (limited && errorCount > maxErrors) break;
    }

    // With maxErrors 2, two failed rows are reported and the other rows stay; a third failure ends
    // the loop and takes everything back. Without a limit the rows that succeeded are kept
    // whatever fails.
    const bool stopped = limited && errorCount > maxErrors;
    if (ownTransaction) {
        // Some server errors end the transaction themselves; a commit or rollback would then raise
        // an error of its own and hide the collected ones.
        if (database_.InTransaction())
            database_.Execute(stopped ? "rollback transaction" : "commit transaction");
    } else if (stopped) {
        // Goes back to the save point only: the client's transaction stays open with what it did
        // before this call.
        database_.Execute("rollback transaction ApplyUpdates");
    }
    return errors;
}

// Gives the key columns in key order, or none when the table is unknown or has no primary key. The
// name goes to object_id as a string, hence QuotedStr and not QuotedName.
std::vector<std::string> TQueryProvider::PrimaryKey(const std::string& table) {
    sqlserver::BatchResult result = database_.Execute(
        "select c.name from sysindexes i, sysindexkeys k, syscolumns c where i.id = object_id(" +
        bde::QuotedStr(table) +
        ") and (i.status & 2048) <> 0 and k.id = i.id and k.indid = i.indid and c.id = k.id "
        "and c.colid = k.colid order by k.keyno");
    std::vector<std::string> keys;
    if (const sqlserver::ResultSet* rows = result.FirstResultSet())
        for (const auto& row : rows->rows)
            if (const auto* name = std::get_if<std::string>(&row.at(0))) keys.push_back(*name);
    return keys;
}

// ---- handler kinds ----

data::Variant TSelectProvider::DataRequest(const data::Variant& input) {
    // The packet is always filled by this class's own method, so it is used without a check; the
    // qualified call keeps a derived class's override out.
    return data::PacketToVariant(*TSelectProvider::DataRequestPacket(input));
}

std::optional<data::DataPacket> TSelectProvider::DataRequestPacket(const data::Variant& input) {
    query_.SetSQL(input.AsString());
    query_.Open();
    int records = 0;
    return query_.Fetch(-1, records);
}

data::Variant TStatementProvider::DataRequest(const data::Variant& input) {
    query_.SetSQL(input.AsString());
    query_.ExecSQL();
    // Reached only when ExecSQL raised nothing, so StatementRan never hears of a failed statement.
    StatementRan(input.AsString());
    return {};
}

data::Variant TUncommittedStatementProvider::DataRequest(const data::Variant& input) {
    // The client's own commit or rollback ends the transaction; it must find it open, not a
    // new one begun for it.
    const std::string words = base::UpperCase(base::Trim(input.AsString()));
    // Only the start of the text counts, in any case: " commit tran" ends the transaction, whereas
    // a batch with a commit further on is treated like any other statement.
    const bool ends = words.starts_with("COMMIT") || words.starts_with("ROLLBACK");
    // The transaction stays open after this request, and later statements join it until the client
    // ends it.
    if (!ends && !database_.InTransaction()) database_.Execute("begin transaction");
    return TStatementProvider::DataRequest(input);
}

// Nothing runs here; the text waits in the query for a later fetch or execution.
data::Variant TSetSqlProvider::DataRequest(const data::Variant& input) {
    query_.SetSQL(input.AsString());
    return {};
}

data::Variant TTreeSelectProvider::DataRequest(const data::Variant& input) {
    std::string text = input.AsString();
    // A text starting with "@" or "#" leaves the query's present text in place, and the client
    // gets the same empty answer.
    if (!text.empty() && (text[0] == '@' || text[0] == '#')) return {};
    return TSetSqlProvider::DataRequest(input);
}

// The command words must match exactly, case included; any other text runs as a statement.
// StatementRan receives the words too.
data::Variant TTransactionProvider::DataRequest(const data::Variant& input) {
    const std::string text = input.AsString();
    query_.SetSQL(text);
    if (text == "SaveStart" && !database_.InTransaction())
        database_.Execute("begin transaction");
    else if (text == "SavePause")
        database_.Execute("rollback transaction");
    else if (text == "SaveEnd")
        database_.Execute("commit transaction");
    else
        query_.ExecSQL();
    StatementRan(text);
    return {};
}

data::Variant TCommittingStatementProvider::DataRequest(const data::Variant& input) {
    query_.SetSQL(input.AsString());
    try {
        query_.ExecSQL();
    } catch (const base::EDatabaseError&) {
        // The failed statement may already have ended the transaction; a rollback without one
        // would raise a new error in place of the one rethrown below.
        if (database_.InTransaction()) database_.Execute("RollBack");
        throw;
    }
    // SQL Server refuses a commit outside a transaction, so one must be open by now, begun by the
    // text itself or by an earlier request.
    database_.Execute("Commit");
    return {};
}

// The one place that changes lines_, so that the query's text always equals the joined lines and a
// later fetch reads the current batch or answer.
void TVoucherBatchProvider::SetLines(std::vector<std::string> lines) {
    lines_ = std::move(lines);
    query_.SetSQL(Joined(lines_));
}

// A client sends ClearSQL, then its statements one text at a time, then ExecSQL, and reads the
// outcome as column RES of the select left in the query. A failure is told by that answer, not by
// an exception.
data::Variant TVoucherBatchProvider::DataRequest(const data::Variant& input) {
    const std::string text = input.AsString();
    // Only the voucher-number kind forgives blanks around a command word; for the others " ExecSQL
    // " is one more line of the batch.
    const std::string word = kind_ == bkVoucherNumber ? std::string(base::Trim(text)) : text;
    if (word == "ClearSQL") {
        SetLines({});
    } else if (word == "ExecSQL") {
        query_.Close();
        // Stays false for an empty or blank batch, which is therefore answered with ERROR.
        bool ok = false;
        const std::string batch = Joined(lines_);
        if (!base::Trim(batch).empty()) {
            // A plain batch gets no transaction here, so nothing in this method takes back what
            // its earlier statements did when a later one fails.
            if (kind_ != bkPlain) {
                // The batch commits only when none of its statements failed; a failure
                // anywhere takes the whole batch back.
                // The transaction is begun on its own, so that the batch reads as it was sent
                // (its first word may name a procedure).
                ok = Succeeds(database_, "begin transaction") && Succeeds(database_, batch);
                try {
                    // A batch that ended the transaction itself leaves nothing to commit and keeps
                    // its result; a commit that fails turns the answer to ERROR.
                    if (database_.InTransaction())
                        database_.Execute(ok ? "commit transaction" : "rollback transaction");
                } catch (const base::EDatabaseError&) {
                    ok = false;
                }
            } else {
                ok = Succeeds(database_, batch);
            }
        }
        // The answer replaces the batch in lines_, so the next batch has to start with ClearSQL or
        // its lines would follow this select. For a voucher number the batch itself must leave
        // ##TempPZH behind, as the answer reads it when fetched.
        if (!ok)
            SetLines({"Select RES='ERROR'"});
        else if (kind_ == bkVoucherNumber)
            SetLines({"Select RES=TempPZH from ##TempPZH"});
        else
            SetLines({"Select RES='OK'"});
    } else {
        std::vector<std::string> lines = lines_;
        // The line is kept as sent, not as the trimmed word.
        lines.push_back(text);
        SetLines(std::move(lines));
    }
    return {};
}

}  // namespace acctserver
