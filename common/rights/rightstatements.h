#pragma once

#include <string>

namespace common {

// Which client's operator window: the two differ in their function catalogue, their
// providers and a few texts.
enum class TRightsClient { FixedAssets, Payroll };

// The statements that make `toUser` hold exactly the rights of `fromUser`, joined by carriage
// returns: the fixed-asset client copies data, voucher and function rights, the payroll client
// the function rights only.
std::string InheritRightsStatements(int fromUser, int toUser, TRightsClient client);

// The same for the function and voucher rights only: what agreeing a group's function rights
// hands to its members, whose data rights are their own and stay as they are.
std::string InheritFunctionRightsStatements(int fromUser, int toUser);

// The statements that remove every right of a user.
std::string DeleteUserRightsStatements(int user);

}  // namespace common
