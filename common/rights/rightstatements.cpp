/*
 * Builds, without running anything, the SQL texts that copy or remove a user's rows in the rights
 * tables. Each statement ends with a carriage return, at which the store cuts the text.
 */
#include "common/rights/rightstatements.h"

namespace common {

namespace {

// Replaces the rows of one rights table of `to` by copies of the rows of `from`.
std::string CopyRows(const char* table, const char* columns, int from, int to) {
    // The delete comes first, so the two users must differ, or nothing would be left to copy. The
    // insert names no columns, so UserID and the given columns must follow the table's own order.
    return "delete from " + std::string(table) + " where UserID=" + std::to_string(to) + "\r" +
           " insert into " + table + "  " + " select " + std::to_string(to) + " UserID," + columns +
           " from " + table + " " + " where  UserID=" + std::to_string(from) + "\r";
}

}  // namespace

std::string InheritRightsStatements(int fromUser, int toUser, TRightsClient client) {
    if (client == TRightsClient::Payroll) return CopyRows("gl_gnqx", "gnid", fromUser, toUser);
    return CopyRows("gl_qxkz", "kzlx,kzdm", fromUser, toUser) +
           CopyRows("gl_pzqx", "qxlx,pzsr", fromUser, toUser) +
           CopyRows("gl_gnqx", "gnid", fromUser, toUser);
}

std::string InheritFunctionRightsStatements(int fromUser, int toUser) {
    return CopyRows("gl_pzqx", "qxlx,pzsr", fromUser, toUser) +
           CopyRows("gl_gnqx", "gnid", fromUser, toUser);
}

std::string DeleteUserRightsStatements(int user) {
    const std::string id = std::to_string(user);
    return "delete from gl_gnqx where UserID=" + id + "\r delete from gl_qxkz where UserID=" + id +
           "\r delete from gl_pzqx where UserID=" + id + "\r";
}

}  // namespace common
