/*
 * Checks the Argon2id code against libsodium's own hash and pins the stored text form that its
 * parser takes. Each case is hashed by the library, written as a stored string, parsed back and
 * computed anew from the parsed salt and costs, so that parser and hash are tested as one path.
 * The working memory is one lease of a THashMemory pool per case, shared by its four computations.
 * The rounding of the memory size and the refused texts have tests of their own.
 */
#include "platform/base/argon2id.h"

#include <gtest/gtest.h>
#include <sodium.h>

#include <string>

#include "platform/base/hashmemory.h"

namespace base {
namespace {

std::string Base64(const unsigned char* bytes, std::size_t size) {
    // The macro counts the closing zero too: 16 bytes give 22 characters and a length of 23.
    std::string text(sodium_base64_ENCODED_LEN(size, sodium_base64_VARIANT_ORIGINAL_NO_PADDING),
                     '\0');
    sodium_bin2base64(text.data(), text.size(), bytes, size,
                      sodium_base64_VARIANT_ORIGINAL_NO_PADDING);
    // Drops the closing zero, which would otherwise stand inside the joined string, before the
    // next "$".
    text.resize(text.find('\0'));
    return text;
}

struct HashCase {
    unsigned passes;
    unsigned memoryKiB;
    const char* password;
    std::size_t hashBytes;
};

// The library's own hash of the case, in the stored text form.
std::string LibraryString(const HashCase& c) {
    unsigned char salt[crypto_pwhash_SALTBYTES];
    // A fixed salt of 1, 8, 15 up to 106, so that a failing case fails the same way on each run.
    for (std::size_t i = 0; i < sizeof salt; ++i) salt[i] = static_cast<unsigned char>(7 * i + 1);
    unsigned char hash[64];
    const std::string password = c.password;
    // EXPECT and not ASSERT, because ASSERT returns without a value and this function has to
    // return a string. The library takes the memory in bytes, the stored text in KiB.
    EXPECT_EQ(0, crypto_pwhash(hash, c.hashBytes, password.data(), password.size(), salt,
                               c.passes, std::size_t{c.memoryKiB} * 1024,
                               crypto_pwhash_ALG_ARGON2ID13));
    // The library hashes with a single lane, hence the fixed p=1.
    return "$argon2id$v=19$m=" + std::to_string(c.memoryKiB) + ",t=" + std::to_string(c.passes) +
           ",p=1$" + Base64(salt, sizeof salt) + "$" + Base64(hash, c.hashBytes);
}

TEST(Argon2id, ComputesTheLibrarysHashOnBothCodePaths) {
    // sodium_init gives 1 when it has already run, which is no failure.
    ASSERT_GE(sodium_init(), 0);
    const HashCase cases[] = {
        {1, 8, "", 16},                // the least memory, no password, the shortest tag
        {3, 1027, "口令1", 64},        // memory rounded down to whole slices, the longest tag
        {4, 2048, "x", 32},            // several address blocks in each slice
        {1, 4096, "a long password of the operator's own making, with 空格 and more", 48},
        {2, 65536, "zs-pass", 32},     // the cost of the operators' passwords
    };
    for (const HashCase& c : cases) {
        const std::string text = LibraryString(c);
        SCOPED_TRACE(text);
        TArgon2idString parsed;
        ASSERT_TRUE(ParseArgon2idString(text, parsed));
        EXPECT_EQ(c.passes, parsed.Passes);
        EXPECT_EQ(c.memoryKiB, parsed.MemoryKiB);
        EXPECT_EQ(1u, parsed.Lanes);
        ASSERT_EQ(c.hashBytes, parsed.Hash.size());
        THashMemory pool;
        THashMemory::TLease memory = pool.Acquire(Argon2idMemoryBytes(c.memoryKiB));
        ASSERT_TRUE(memory);
        // Both runs use the same lease without clearing it here, so a hash that depended on
        // leftovers in the memory would show.
        for (bool portable : {false, true}) {
            unsigned char out[64] = {};
            Argon2idHash(c.password, parsed, memory.Data(), out, portable);
            EXPECT_EQ(parsed.Hash, std::string(reinterpret_cast<char*>(out), c.hashBytes))
                << (portable ? "plain code" : "vector code");
            Argon2idHash(std::string(c.password) + "!", parsed, memory.Data(), out, portable);
            EXPECT_NE(parsed.Hash, std::string(reinterpret_cast<char*>(out), c.hashBytes));
        }
    }
}

TEST(Argon2id, MemoryOfWholeSlicesOfBlocks) {
    EXPECT_EQ(8u * 1024, Argon2idMemoryBytes(1));  // never fewer than two blocks a slice
    // 1027 KiB in four slices is 256 whole blocks each, so 1024 KiB are used.
    EXPECT_EQ(1024u * 1024, Argon2idMemoryBytes(1027));
    EXPECT_EQ(std::size_t{64} << 20, Argon2idMemoryBytes(65536));
}

TEST(Argon2id, ParsesOnlyTheStandardTextOfItsRange) {
    const std::string salt = "$c2FsdHNhbHRzYWx0", hash = "$aGFzaGhhc2hoYXNoaGFzaA";
    TArgon2idString parsed;
    ASSERT_TRUE(ParseArgon2idString("$argon2id$v=19$m=65536,t=2,p=1" + salt + hash, parsed));
    EXPECT_EQ("saltsaltsalt", parsed.Salt);
    EXPECT_EQ("hashhashhashhash", parsed.Hash);
    // Apart from the empty text, each one departs from the accepted string above in a single
    // place.
    const std::string refused[] = {
        "$argon2i$v=19$m=65536,t=2,p=1" + salt + hash,       // another variant
        "$argon2id$v=16$m=65536,t=2,p=1" + salt + hash,      // another version
        "$argon2id$v=19$m=065536,t=2,p=1" + salt + hash,     // a leading zero
        "$argon2id$v=19$m=65536,t=2" + salt + hash,          // no lanes
        "$argon2id$v=19$m=65536,t=0,p=1" + salt + hash,      // no pass
        "$argon2id$v=19$m=7,t=2,p=1" + salt + hash,          // less memory than the least
        "$argon2id$v=19$m=4294967296,t=2,p=1" + salt + hash,  // beyond 32 bits
        "$argon2id$v=19$m=65536,t=2,p=1$c2FsdA" + hash,      // a salt of four bytes
        "$argon2id$v=19$m=65536,t=2,p=1" + salt + "$aGFzaA",  // a hash of four bytes
        "$argon2id$v=19$m=65536,t=2,p=1" + salt + hash + "=",  // padding
        "$argon2id$v=19$m=65536,t=2,p=1" + salt + hash + "$",  // something after the hash
        "$argon2id$v=19$m=65536,t=2,p=1" + salt + "$a*GFzaGhhc2hoYXNoaGFzaA",
        "",
    };
    for (const std::string& text : refused) EXPECT_FALSE(ParseArgon2idString(text, parsed)) << text;
}

}  // namespace
}  // namespace base
