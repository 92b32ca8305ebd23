#pragma once

#include <functional>
#include <string>

#include "platform/bde/database.h"

namespace setkeeper {

// What a text backup must be to restore into the current set.
struct TextRestoreTarget {
    std::string year;
    std::string periodKey;  // the year, or the year and the two-digit period
    std::string setNo;      // as listed
    std::string database;
    bool businessOnly = false;  // 仅含业务及汇总数据: code-table blocks are passed over
    bool includeOperators = false;  // the operator and rights tables are restored too
};

enum class RestoreOutcome { Restored, Refused, Stopped, Failed };

struct RestoreResult {
    RestoreOutcome outcome = RestoreOutcome::Failed;
    std::string message;  // why it was refused or failed
};

// Restores a text backup into the account set a connection reaches. The whole file is read and
// checked first (its checksum, its end, its header against the target); nothing is deleted
// before that. The restore then runs in one transaction: a failure, a stop or the end of the
// process leaves the set as it was.
//
// Code tables are replaced (unless businessOnly), the vouchers of the period key replaced, the
// balances of the year replaced by a year backup and merged by key by a period backup, whose
// period columns are first cleared in every row of the year. GL_Czy, GL_Gnqx, GL_Qxkz and
// GL_Pzqx (who may log in and do what) are replaced only with includeOperators.
class TTextBackupRestorer {
public:
    TTextBackupRestorer(bde::TDatabase& database, TextRestoreTarget target);

    // Asked when the backup's set number begins with "@" or its database with "*", which
    // match any set: true lets it restore into this one. Without it such a file is refused.
    std::function<bool(const std::string& setNo, const std::string& database)> ConfirmWildcard;
    // Asked for a table that cannot be opened: true passes its block over, false ends.
    std::function<bool(const std::string& table)> OnMissingTable;
    std::function<void(const std::string& table, int done, int total)> OnProgress;
    // Asked after each row: true stops, and the set stays as it was.
    std::function<bool()> StopRequested;

    RestoreResult Restore(const std::string& file);

private:
    bde::TDatabase& database_;
    TextRestoreTarget target_;
};

}  // namespace setkeeper
