#pragma once

#include <string>

#include "platform/base/stringlist.h"
#include "platform/bde/dbdataset.h"
#include "platform/data/params.h"

namespace bde {

// A statement, or a batch of statements, run on a database of the session. Open shows the
// first result set the batch produces; ExecSQL runs it for its effect.
//
// While ParamCheck is set (the default) every ":name" of the text is a parameter, one per
// name however often it appears, listed in Params in the order of first appearance; when the
// text changes the list follows it, and a parameter that stays keeps its value. Each parameter
// reaches the server as a literal of its type (texts quoted with quotes doubled), never as
// statement text. Without ParamCheck the text goes to the server as it stands.
class TQuery : public TDBDataSet {
public:
    TQuery() = default;
    ~TQuery() override;

    base::TStringList& SQL() { return sql_; }
    const base::TStringList& SQL() const { return sql_; }

    bool ParamCheck() const { return paramCheck_; }
    void SetParamCheck(bool check);
    data::TParams& Params();
    int ParamCount() { return Params().Count(); }
    // Raises EDatabaseError "Parameter '<name>' not found".
    data::TParam& ParamByName(const std::string& name) { return Params().ParamByName(name); }

    // Runs the statement; RowsAffected is then what its last INSERT, UPDATE or DELETE touched.
    void ExecSQL();
    int RowsAffected() const { return rowsAffected_; }

    // Checks that the database can be reached and the text's parameters are known, so that
    // the statement is ready to run.
    void Prepare();
    void Unprepare() { prepared_ = false; }
    bool Prepared();

    // The batch as it goes to the server, the parameters' values in place.
    std::string BoundText();

protected:
    // Raises EDatabaseError "Error creating cursor handle" when the batch produced no result set.
    void InternalOpen() override;

private:
    void SyncParams();

    base::TStringList sql_;
    std::string parsedText_;
    bool paramCheck_ = true;
    data::TParams params_;
    bool prepared_ = false;
    int rowsAffected_ = -1;
};

}  // namespace bde
