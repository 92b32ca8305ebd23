#include "platform/base/passwordhash.h"

#include <sodium.h>

#include "platform/base/exceptions.h"

namespace base {

namespace {

void InitSodium() {
    if (sodium_init() < 0) throw Exception("The cryptography library cannot start");
}

}  // namespace

std::string HashOperatorPassword(std::string_view password) {
    InitSodium();
    char hash[crypto_pwhash_STRBYTES];
    if (crypto_pwhash_str_alg(
            hash, password.data(), password.size(), crypto_pwhash_OPSLIMIT_INTERACTIVE,
            crypto_pwhash_MEMLIMIT_INTERACTIVE, crypto_pwhash_ALG_ARGON2ID13) != 0)
        throw Exception("Not enough memory to hash a password");
    return hash;
}

bool VerifyOperatorPassword(std::string_view password, std::string_view storedHash) {
    while (!storedHash.empty() && storedHash.back() == ' ') storedHash.remove_suffix(1);
    if (storedHash.empty() || storedHash.size() >= crypto_pwhash_STRBYTES) return false;
    InitSodium();
    std::string hash(storedHash);
    if (hash.rfind(crypto_pwhash_argon2id_STRPREFIX, 0) != 0) return false;
    return crypto_pwhash_str_verify(hash.c_str(), password.data(), password.size()) == 0;
}

}  // namespace base
