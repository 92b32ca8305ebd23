#include "platform/base/passwordhash.h"

#include <sodium.h>

#include "platform/base/argon2id.h"
#include "platform/base/exceptions.h"
#include "platform/base/hashmemory.h"

namespace base {

namespace {

// Stored hashes of up to this much memory are checked in the memory kept for the checks.
constexpr std::uint32_t MaxKeptMemoryKiB = 256 * 1024;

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
    // One lane and memory of the usual size: computed in the memory kept for the checks.
    // Anything else is left to the library, which decides it the same way.
    TArgon2idString parameters;
    if (ParseArgon2idString(hash, parameters) && parameters.Lanes == 1 &&
        parameters.MemoryKiB <= MaxKeptMemoryKiB)
        if (THashMemory::TLease memory =
                PasswordHashMemory().Acquire(Argon2idMemoryBytes(parameters.MemoryKiB))) {
            unsigned char computed[64];
            Argon2idHash(password, parameters, memory.Data(), computed);
            const bool matches = sodium_memcmp(computed, parameters.Hash.data(),
                                               parameters.Hash.size()) == 0;
            sodium_memzero(computed, sizeof computed);
            return matches;
        }
    return crypto_pwhash_str_verify(hash.c_str(), password.data(), password.size()) == 0;
}

std::size_t OperatorPasswordMemory() { return crypto_pwhash_MEMLIMIT_INTERACTIVE; }

}  // namespace base
