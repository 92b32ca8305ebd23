#include "platform/sqlserver/admin/passwords.h"

#include <sodium.h>

#include "platform/sqlserver/result.h"

namespace sqlserver {

std::string HashPassword(const std::string& password) {
    if (sodium_init() < 0)
        throw SqlError(Message{17000, 16, 1, 1, "The password hashing library cannot start."});
    char hash[crypto_pwhash_STRBYTES];
    if (crypto_pwhash_str(hash, password.data(), password.size(),
                          crypto_pwhash_OPSLIMIT_INTERACTIVE,
                          crypto_pwhash_MEMLIMIT_INTERACTIVE) != 0)
        throw SqlError(Message{17000, 16, 1, 1, "Out of memory while hashing a password."});
    return hash;
}

bool VerifyPassword(const std::string& hash, const std::string& password) {
    if (sodium_init() < 0) return false;
    return crypto_pwhash_str_verify(hash.c_str(), password.data(), password.size()) == 0;
}

}  // namespace sqlserver
