#include "platform/base/passwordhash.h"

#include <sodium.h>

#include <atomic>

#include "platform/base/argon2id.h"
#include "platform/base/exceptions.h"
#include "platform/base/hashmemory.h"

namespace base {

namespace {

// Stored hashes of up to this much memory are checked in the memory kept for the checks.
constexpr std::uint32_t MaxKeptMemoryKiB = 256 * 1024;

std::atomic<std::uint64_t> checks{0};

void InitSodium() {
    if (sodium_init() < 0) throw Exception("The cryptography library cannot start");
}

// Whether the password matches a stored text of the Argon2id form, at the stored hash's cost.
bool VerifyArgon2id(std::string_view password, const std::string& hash) {
    checks.fetch_add(1, std::memory_order_relaxed);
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

// What a password is checked against where there is no stored hash: a hash with the stored
// hashes' parameters of a random password that is forgotten once hashed.
const std::string& StandInHash() {
    static const std::string hash = [] {
        unsigned char secret[32];
        randombytes_buf(secret, sizeof secret);
        std::string made =
            HashOperatorPassword(std::string_view(reinterpret_cast<char*>(secret), sizeof secret));
        sodium_memzero(secret, sizeof secret);
        return made;
    }();
    return hash;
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
    InitSodium();
    // Made by the first check of any kind, so that it is not the first unknown name alone that
    // waits for it.
    const std::string& standIn = StandInHash();
    while (!storedHash.empty() && storedHash.back() == ' ') storedHash.remove_suffix(1);
    // The stored text decides no cost beyond this routine's own: a row of the operator table
    // whose hash asks for more memory, passes or lanes is a failed login at the usual cost.
    TArgon2idString parameters;
    const bool isHash = !storedHash.empty() && storedHash.size() < crypto_pwhash_STRBYTES &&
                        storedHash.rfind(crypto_pwhash_argon2id_STRPREFIX, 0) == 0 &&
                        ParseArgon2idString(storedHash, parameters) && parameters.Lanes == 1 &&
                        parameters.MemoryKiB <= crypto_pwhash_MEMLIMIT_INTERACTIVE / 1024 &&
                        parameters.Passes <= crypto_pwhash_OPSLIMIT_INTERACTIVE;
    if (!isHash) {
        VerifyArgon2id(password, standIn);
        return false;
    }
    return VerifyArgon2id(password, std::string(storedHash));
}

std::size_t OperatorPasswordMemory() { return crypto_pwhash_MEMLIMIT_INTERACTIVE; }

std::uint64_t OperatorPasswordChecks() { return checks.load(std::memory_order_relaxed); }

}  // namespace base
