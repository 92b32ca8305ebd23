// Runs one backup or restore of an account set through the library on a data folder, for the
// crash tests, which start it as a child process and kill it while it works:
//
//   setkeeper_crashrun <data folder> <sa password> <database> backup|restore|textbackup|textrestore
//   <file>
//
// It writes "ready <pid>" to standard error when it starts the work and "done" to standard
// output when the work is over.
#include <unistd.h>

#include <iostream>
#include <string>

#include "platform/bde/database.h"
#include "platform/bde/session.h"
#include "setkeeper/nativebackup.h"
#include "setkeeper/textbackuprestorer.h"
#include "setkeeper/textbackupwriter.h"

int main(int argc, char** argv) {
    if (argc != 6) {
        std::cerr << "usage: setkeeper_crashrun <data folder> <sa password> <database> "
                     "backup|restore|textbackup|textrestore <file>\n";
        return 2;
    }
    std::string password = argv[2], database = argv[3], action = argv[4], file = argv[5];
    bde::TSession::SetLocalDataFolder(argv[1]);
    try {
        bde::TDatabase connection;
        connection.SetDatabaseName("crashrun");
        connection.Params().Add("SERVER NAME=.");
        connection.Params().Add(std::string("DATABASE NAME=") +
                                (action == "restore" ? "master" : database));
        connection.Params().Add("USER NAME=sa");
        connection.Params().Add("PASSWORD=" + password);
        connection.Open();
        std::cerr << "ready " << getpid() << std::endl;
        setkeeper::NativeBackupPlace place{true, file};
        if (action == "backup") {
            connection.Execute(setkeeper::NativeBackupBatch("7.00", database, place));
        } else if (action == "restore") {
            connection.Execute(setkeeper::NativeRestoreBatch("7.00", database, place));
        } else if (action == "textbackup") {
            setkeeper::TTextBackupWriter writer(connection,
                                                {"2001", -1, false, "0001", "", database});
            writer.Write(file);
        } else if (action == "textrestore") {
            setkeeper::TextRestoreTarget target{"2001", "2001", "0001", database, false, false};
            setkeeper::TTextBackupRestorer restorer(connection, target);
            setkeeper::RestoreResult result = restorer.Restore(file);
            if (result.outcome != setkeeper::RestoreOutcome::Restored) {
                std::cerr << result.message << "\n";
                return 1;
            }
        } else {
            std::cerr << "unknown action " << action << "\n";
            return 2;
        }
        std::cout << "done" << std::endl;
    } catch (const std::exception& e) {
        std::cerr << e.what() << "\n";
        return 1;
    }
    return 0;
}
