#include "platform/sqlserver/admin/passwords.h"

#include "platform/base/exceptions.h"
#include "platform/base/passwordhash.h"
#include "platform/sqlserver/result.h"

// The suite has one password hash (platform/base/passwordhash.h); the server keeps its logins'
// passwords in that form and only gives its failures the server's message.
namespace sqlserver {

std::string HashPassword(const std::string& password) {
    try {
        return base::HashOperatorPassword(password);
    } catch (const base::Exception& e) {
        throw SqlError(Message{17000, 16, 1, 1, e.Message() + "."});
    }
}

bool VerifyPassword(const std::string& hash, const std::string& password) {
    return base::VerifyOperatorPassword(password, hash);
}

}  // namespace sqlserver
