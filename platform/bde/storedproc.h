#pragma once

#include <string>

#include "platform/bde/dbdataset.h"
#include "platform/data/params.h"

namespace bde {

struct ProcedureName;

// A stored procedure of a database of the session, called with named parameters. Params are
// the procedure's parameters by their names (with or without the leading '@'): ptInput values
// go in, ptOutput values come back, ptInputOutput both, and the one ptResult parameter gets
// the procedure's return status. When Params is empty as the procedure is prepared or called,
// it is filled from the server's catalog: "Result" (ptResult), then each parameter with the
// field type of its declared type, ptInputOutput for an OUTPUT parameter, ptInput otherwise. An
// input parameter that was never given a type or a value is left out of the call, so that the
// procedure's default applies.
//
// Every value reaches the server as a literal of its parameter's type; the procedure's name is
// checked to be a name.
class TStoredProc : public TDBDataSet {
public:
    TStoredProc() = default;
    ~TStoredProc() override;

    // Only while closed; a new name clears Params.
    const std::string& StoredProcName() const { return procName_; }
    void SetStoredProcName(std::string name);

    data::TParams& Params() { return params_; }
    const data::TParams& Params() const { return params_; }
    int ParamCount() const { return params_.Count(); }
    data::TParam& ParamByName(const std::string& name);

    // Calls the procedure for its effect and its output parameters.
    void ExecProc();
    // Checks that the database can be reached and the call can be made, reading the
    // parameters from the server when there are none yet.
    void Prepare();
    void Unprepare() { prepared_ = false; }
    bool Prepared() const { return prepared_; }

    // The batch that calls the procedure: it declares a variable for the return status and
    // for each output parameter, runs the procedure and selects them at its end.
    std::string CallText() const;

protected:
    // The procedure's first result set; its output parameters are read as well.
    void InternalOpen() override;

private:
    // The name's parts; raises EDatabaseError when it is no procedure name.
    ProcedureName SplitName() const;
    void FetchParams(TDatabase& database);
    // Runs the call and takes the output values from the batch's last result set; answers the
    // rest of the batch's output.
    sqlserver::BatchResult Call(TDatabase& database);

    std::string procName_;
    data::TParams params_;
    bool prepared_ = false;
};

}  // namespace bde
