/*
 * Holds the one login and the one chosen account set of the process, and turns them into
 * connection parameters.
 */
#include "setkeeper/loginvalues.h"

#include "platform/base/strutils.h"

namespace setkeeper {

std::string TCurrentSet::BareNo() const {
    // "*001" gives "001"; a number without the mark, or an empty one, comes back unchanged.
    return !no.empty() && no[0] == '*' ? no.substr(1) : no;
}

TLoginValues& LoginValues() {
    // Created on the first call and shared by reference, so a change made through one caller is
    // seen by all.
    static TLoginValues values;
    return values;
}

TCurrentSet& CurrentSet() {
    static TCurrentSet set;
    return set;
}

std::string ServerLoginName(const std::string& user) {
    std::string name(base::TrimBlanks(user));
    return name == "系统管理员" ? "sa" : name;
}

void PointDatabase(bde::TDatabase& connection, const std::string& database) {
    connection.Close();
    const TLoginValues& login = LoginValues();
    // Clearing first keeps parameters of an earlier login or database from staying beside the new
    // ones.
    connection.Params().Clear();
    connection.Params().Add("SERVER NAME=" + std::string(base::TrimBlanks(login.server)));
    connection.Params().Add("DATABASE NAME=" + database);
    connection.Params().Add("USER NAME=" + ServerLoginName(login.user));
    connection.Params().Add("PASSWORD=" + login.password);
}

}  // namespace setkeeper
