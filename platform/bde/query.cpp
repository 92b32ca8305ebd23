/*
 * Runs an SQL text with its parameters put in as literals, either for its effect or to load its
 * first result set. SyncParams compares the text with the one last parsed, so edits to sql_ are
 * noticed on the next use. Running binds the text before taking the database, so a value that
 * cannot be bound fails with no database in use.
 */
#include "platform/bde/query.h"

#include "platform/bde/sqltext.h"

namespace bde {

TQuery::~TQuery() {
    Close();
}

// Forgetting the parsed text makes a non-empty statement look changed, so its parameters are
// rebuilt under the new setting.
void TQuery::SetParamCheck(bool check) {
    paramCheck_ = check;
    parsedText_.clear();
    SyncParams();
}

data::TParams& TQuery::Params() {
    SyncParams();
    return params_;
}

bool TQuery::Prepared() {
    SyncParams();
    return prepared_;
}

void TQuery::SyncParams() {
    std::string text = sql_.Text();
    if (text == parsedText_) return;
    // A new text is a new statement: it has to be prepared again.
    prepared_ = false;
    parsedText_ = text;
    // Values carry over by name: going from ":a, :b" to ":b, :c" drops a, keeps b's type and
    // value, and adds c as ftUnknown.
    data::TParams old = params_;
    params_.Clear();
    if (!paramCheck_) return;
    for (const std::string& name : ParamNames(text)) {
        if (params_.FindParam(name)) continue;
        data::TParam& param = params_.CreateParam(data::ftUnknown, name, data::ptInput);
        if (const data::TParam* before = old.FindParam(name)) {
            param.DataType = before->DataType;
            param.ParamType = before->ParamType;
            param.Value = before->Value;
        }
    }
}

std::string TQuery::BoundText() {
    SyncParams();
    if (!paramCheck_) return parsedText_;
    return BindParams(parsedText_, [this](const std::string& name) {
        return SqlLiteral(params_.ParamByName(name));
    });
}

void TQuery::Prepare() {
    SyncParams();
    UseDatabase();
    prepared_ = true;
}

void TQuery::ExecSQL() {
    std::string batch = BoundText();
    TDatabase& database = UseDatabase();
    try {
        rowsAffected_ = TDatabase::RowsAffected(database.ExecuteBatch(batch));
    } catch (...) {
        // The database is released on failure as well as on success, so each UseDatabase here has
        // its counterpart.
        ReleaseDatabase();
        throw;
    }
    ReleaseDatabase();
}

void TQuery::InternalOpen() {
    std::string batch = BoundText();
    TDatabase& database = UseDatabase();
    sqlserver::BatchResult result;
    try {
        result = database.ExecuteBatch(batch);
    } catch (...) {
        ReleaseDatabase();
        throw;
    }
    rowsAffected_ = TDatabase::RowsAffected(result);
    if (const sqlserver::ResultSet* rows = result.FirstResultSet()) {
        LoadResultSet(database, *rows);
        return;
    }
    // The batch has already run by now and rowsAffected_ is set; only the cursor is refused.
    ReleaseDatabase();
    DatabaseError("Error creating cursor handle");
}

}  // namespace bde
