/*
 * Replaces the rights of users 0 and 1 over a range of functions with a single T-SQL batch that
 * carries its own transaction.
 */
#include "setkeeper/accountsets/grants.h"

#include <string>

#include "setkeeper/accountsets/sqlrun.h"

namespace setkeeper {

// Deleting first keeps a repeated grant from doubling rows. Every statement resets @@error, so it
// is added to @error right after each one; a sum other than 0 rolls back and the former rights
// stay.
void GrantFunctions(sqlserver::Session& session, FunctionRange range) {
    std::string within =
        "GnID BETWEEN " + std::to_string(range.first) + " AND " + std::to_string(range.last);
    RunBatch(session,
             "DECLARE @error int\n"
             "BEGIN TRANSACTION\n"
             "DELETE GL_GnQx WHERE UserID IN (0, 1) AND " +
                 within +
                 "\n"
                 "SELECT @error = @@error\n"
                 "INSERT INTO GL_GnQx (UserID, GnID) SELECT 0, GnID FROM GL_Gn WHERE " +
                 within +
                 "\n"
                 "SELECT @error = @error + @@error\n"
                 "INSERT INTO GL_GnQx (UserID, GnID) SELECT 1, GnID FROM GL_Gn WHERE " +
                 within +
                 "\n"
                 "SELECT @error = @error + @@error\n"
                 "IF @error <> 0 ROLLBACK TRANSACTION ELSE COMMIT TRANSACTION");
}

}  // namespace setkeeper
