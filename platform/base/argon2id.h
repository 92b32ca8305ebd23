#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace base {

// Argon2id, version 1.3, with one lane, computed in memory that the caller holds, so that a
// server checking many passwords reuses its blocks instead of asking the system for fresh
// pages each time. The result is the standard one, byte for byte, of any implementation.

// The parameters and the stored hash of a text "$argon2id$v=19$m=<KiB>,t=<passes>,p=<lanes>$
// <salt>$<hash>" (salt and hash in base64 without padding).
struct TArgon2idString {
    std::uint32_t MemoryKiB = 0;
    std::uint32_t Passes = 0;
    std::uint32_t Lanes = 0;
    std::string Salt;
    std::string Hash;
};

// False when the text is not of that form or its values are out of the hash's range.
bool ParseArgon2idString(std::string_view text, TArgon2idString& parsed);

// The bytes of working memory that a hash of `memoryKiB` with one lane takes.
std::size_t Argon2idMemoryBytes(std::uint32_t memoryKiB);

// The hash of `password` with the salt and parameters of `parameters` (Lanes must be 1), its
// length that of parameters.Hash, written to `out`. `memory` holds Argon2idMemoryBytes bytes,
// 64-byte aligned; what it held before does not matter, and it is left holding the hash's
// working state, which the caller clears. `portable` takes the plain code even where the
// processor has vector instructions.
void Argon2idHash(std::string_view password, const TArgon2idString& parameters, void* memory,
                  unsigned char* out, bool portable = false);

}  // namespace base
