#pragma once

#include <string>

#include "platform/bde/database.h"

// What setkeeper keeps while it runs: the server login of its login dialog and the account set
// chosen in its main window. Every connection of the program is built from these.
namespace setkeeper {

struct TLoginValues {
    std::string server;      // LoginServer, as typed
    std::string user;        // LoginUser; "系统管理员" stands for sa
    std::string password;    // LoginPassword, as typed; never written anywhere in clear
    std::string version;     // ServerVersion: four characters of @@version ("7.00", "6.50")
    bool succeeded = false;  // LoginSucceeded
};

struct TCurrentSet {
    std::string no;        // CurrentSetNo: the number as listed, "*" before it when syzt is 1
    std::string name;      // CurrentSetName
    std::string database;  // CurrentSetDatabase; empty: no set is chosen

    // The number without its "*" mark.
    std::string BareNo() const;
};

TLoginValues& LoginValues();
TCurrentSet& CurrentSet();

// The login name as the server knows it: "系统管理员" is sa.
std::string ServerLoginName(const std::string& user);

// Closes the connection and rebuilds its parameters from the login values for the database.
void PointDatabase(bde::TDatabase& connection, const std::string& database);

}  // namespace setkeeper
