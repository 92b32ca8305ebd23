/*
 * Computes Argon2id hashes with libsodium's BLAKE2b and its own block compression, and parses the
 * encoded hash string that carries the parameters, salt and expected hash. Argon2idHash condenses
 * the inputs into a seed, expands it into the first two blocks, fills the caller's memory pass by
 * pass, each block from its predecessor and a reference block, and hashes the last block into the
 * output. The compression exists as plain code and as AVX2 code, which must give identical blocks.
 * A caller parses first, provides memory of the size Argon2idMemoryBytes gives, then hashes.
 */
#include "platform/base/argon2id.h"

#include <sodium.h>

#include <algorithm>
#include <cstring>

#if defined(__x86_64__)
#include <immintrin.h>
#endif

namespace base {

namespace {

constexpr std::uint32_t Version = 0x13;
constexpr std::uint32_t TypeId = 2;  // Argon2id
// A pass is cut into this many slices, and the way reference blocks are picked can change only
// from one slice to the next.
constexpr std::uint32_t SyncPoints = 4;
constexpr std::size_t BlockWords = 128;
// 128 words of 8 bytes make 1024 bytes, so one block is one KiB of the memory parameter.
constexpr std::size_t BlockBytes = BlockWords * 8;
constexpr std::size_t AddressesInBlock = 128;

// The aligned 32-byte loads and stores in FillBlockAvx2 rely on this alignment, so the memory
// passed to Argon2idHash must have it too.
struct alignas(64) TBlock {
    std::uint64_t v[BlockWords];
};

void Store32(unsigned char* to, std::uint32_t value) {
    // Shifting writes the low byte first on any host, so 0x13 becomes the bytes 13 00 00 00 and
    // the hash does not depend on the machine's byte order.
    for (int i = 0; i < 4; ++i) to[i] = static_cast<unsigned char>(value >> (8 * i));
}

void Update32(crypto_generichash_blake2b_state& state, std::uint32_t value) {
    unsigned char bytes[4];
    Store32(bytes, value);
    crypto_generichash_blake2b_update(&state, bytes, sizeof bytes);
}

// The variable-length hash H' of the input, `length` bytes (at least 16).
void LongHash(unsigned char* out, std::size_t length, const unsigned char* in,
              std::size_t inLength) {
    crypto_generichash_blake2b_state state;
    // The final hash, 16 to 64 bytes after parsing, takes this short way; the 1024-byte starting
    // blocks take the longer one below.
    if (length <= 64) {
        crypto_generichash_blake2b_init(&state, nullptr, 0, length);
        Update32(state, static_cast<std::uint32_t>(length));
        crypto_generichash_blake2b_update(&state, in, inLength);
        crypto_generichash_blake2b_final(&state, out, length);
        return;
    }
    unsigned char piece[64];
    crypto_generichash_blake2b_init(&state, nullptr, 0, 64);
    Update32(state, static_cast<std::uint32_t>(length));
    crypto_generichash_blake2b_update(&state, in, inLength);
    crypto_generichash_blake2b_final(&state, piece, 64);
    std::memcpy(out, piece, 32);
    out += 32;
    std::size_t left = length - 32;
    // Each 64-byte digest is the input of the next, but only its first half goes out. For 1024
    // bytes, 32 are written before the loop, 29 turns write 928 more, and the last digest supplies
    // the remaining 64 in full.
    while (left > 64) {
        unsigned char next[64];
        crypto_generichash_blake2b(next, 64, piece, 64, nullptr, 0);
        std::memcpy(piece, next, 64);
        std::memcpy(out, piece, 32);
        out += 32;
        left -= 32;
    }
    unsigned char last[64];
    crypto_generichash_blake2b(last, left, piece, 64, nullptr, 0);
    std::memcpy(out, last, left);
    sodium_memzero(piece, sizeof piece);
    sodium_memzero(last, sizeof last);
}

// The plain code of the compression: G over the rows, then over the columns, of the block
// taken as 8 by 8 pairs of words.
std::uint64_t BlaMka(std::uint64_t x, std::uint64_t y) {
    const std::uint64_t low = 0xFFFFFFFFu;
    // The sum wraps modulo 2^64 by design, and only the low 32 bits of each operand enter the
    // product. For x = 3 and y = 5 the result is 3 + 5 + 2 * 15 = 38.
    return x + y + 2 * ((x & low) * (y & low));
}

// n must lie between 1 and 63, as a shift by 64 is undefined.
std::uint64_t RotateRight(std::uint64_t x, int n) { return (x >> n) | (x << (64 - n)); }

void G(std::uint64_t& a, std::uint64_t& b, std::uint64_t& c, std::uint64_t& d) {
    a = BlaMka(a, b);
    d = RotateRight(d ^ a, 32);
    c = BlaMka(c, d);
    b = RotateRight(b ^ c, 24);
    a = BlaMka(a, b);
    d = RotateRight(d ^ a, 16);
    c = BlaMka(c, d);
    b = RotateRight(b ^ c, 63);
}

// The permutation over the sixteen words at the offsets `at` of the block.
void Round(std::uint64_t* v, const std::size_t (&at)[16]) {
    auto w = [&](int i) -> std::uint64_t& { return v[at[i]]; };
    // Taking the sixteen words as a 4 by 4 square, the first four calls mix its columns and the
    // next four its diagonals, so that changes spread across the whole square.
    G(w(0), w(4), w(8), w(12));
    G(w(1), w(5), w(9), w(13));
    G(w(2), w(6), w(10), w(14));
    G(w(3), w(7), w(11), w(15));
    G(w(0), w(5), w(10), w(15));
    G(w(1), w(6), w(11), w(12));
    G(w(2), w(7), w(8), w(13));
    G(w(3), w(4), w(9), w(14));
}

// next = G(prev, ref), XORed into what next held when `withXor` (the passes after the first).
void FillBlockPortable(const TBlock& prev, const TBlock& ref, TBlock& next, bool withXor) {
    // Everything is worked out in these copies and next is written only at the end, so next may be
    // the same block as ref, as it is when Argon2idHash makes addresses.
    TBlock r, keep;
    for (std::size_t i = 0; i < BlockWords; ++i) {
        r.v[i] = prev.v[i] ^ ref.v[i];
        keep.v[i] = withXor ? r.v[i] ^ next.v[i] : r.v[i];
    }
    for (std::size_t i = 0; i < 8; ++i) {
        std::size_t at[16];
        for (std::size_t k = 0; k < 16; ++k) at[k] = 16 * i + k;
        Round(r.v, at);
    }
    for (std::size_t i = 0; i < 8; ++i) {
        std::size_t at[16];
        for (std::size_t k = 0; k < 8; ++k) {
            // A column is a pair of neighbouring words taken from each of the eight rows: i = 1
            // gives words 2, 3, 18, 19 and so on up to 114, 115.
            at[2 * k] = 2 * i + 16 * k;
            at[2 * k + 1] = 2 * i + 16 * k + 1;
        }
        Round(r.v, at);
    }
    for (std::size_t i = 0; i < BlockWords; ++i) next.v[i] = keep.v[i] ^ r.v[i];
}

#if defined(__x86_64__)

// The same compression four words at a time: a row (or two half columns) is four vectors
// a, b, c, d, whose lanes are the four columns of G; the diagonal step turns b, c and d by one,
// two and three lanes and back.
#define TAVO_AVX2 __attribute__((target("avx2")))

TAVO_AVX2 inline __m256i BlaMka4(__m256i x, __m256i y) {
    // This instruction multiplies just the low 32 bits of each lane, which replaces the masking in
    // BlaMka; adding the product twice doubles it.
    const __m256i product = _mm256_mul_epu32(x, y);
    return _mm256_add_epi64(_mm256_add_epi64(x, y), _mm256_add_epi64(product, product));
}

TAVO_AVX2 inline __m256i Rotate32(__m256i x) {
    // Swapping the two 32-bit halves of each lane is the rotation by 32.
    return _mm256_shuffle_epi32(x, _MM_SHUFFLE(2, 3, 0, 1));
}

TAVO_AVX2 inline __m256i Rotate24(__m256i x) {
    // Each entry names the source byte for its position. Byte 0 comes from byte 3 and the three
    // lowest bytes wrap round to the top, which is a right rotation by 24 bits.
    const __m256i bytes = _mm256_setr_epi8(3, 4, 5, 6, 7, 0, 1, 2, 11, 12, 13, 14, 15, 8, 9, 10,
                                           3, 4, 5, 6, 7, 0, 1, 2, 11, 12, 13, 14, 15, 8, 9, 10);
    return _mm256_shuffle_epi8(x, bytes);
}

TAVO_AVX2 inline __m256i Rotate16(__m256i x) {
    const __m256i bytes = _mm256_setr_epi8(2, 3, 4, 5, 6, 7, 0, 1, 10, 11, 12, 13, 14, 15, 8, 9,
                                           2, 3, 4, 5, 6, 7, 0, 1, 10, 11, 12, 13, 14, 15, 8, 9);
    return _mm256_shuffle_epi8(x, bytes);
}

TAVO_AVX2 inline __m256i Rotate63(__m256i x) {
    // Right by 63 equals left by 1: x + x shifts left, and the shift by 63 brings the lost top bit
    // back at the bottom.
    return _mm256_xor_si256(_mm256_srli_epi64(x, 63), _mm256_add_epi64(x, x));
}

TAVO_AVX2 inline void G4(__m256i& a, __m256i& b, __m256i& c, __m256i& d) {
    a = BlaMka4(a, b);
    d = Rotate32(_mm256_xor_si256(d, a));
    c = BlaMka4(c, d);
    b = Rotate24(_mm256_xor_si256(b, c));
    a = BlaMka4(a, b);
    d = Rotate16(_mm256_xor_si256(d, a));
    c = BlaMka4(c, d);
    b = Rotate63(_mm256_xor_si256(b, c));
}

TAVO_AVX2 inline void Round4(__m256i& a, __m256i& b, __m256i& c, __m256i& d) {
    G4(a, b, c, d);
    // After these turns lane 0 holds words 0, 5, 10 and 15, the first diagonal in Round, so the
    // same G4 now mixes diagonals.
    b = _mm256_permute4x64_epi64(b, _MM_SHUFFLE(0, 3, 2, 1));
    c = _mm256_permute4x64_epi64(c, _MM_SHUFFLE(1, 0, 3, 2));
    d = _mm256_permute4x64_epi64(d, _MM_SHUFFLE(2, 1, 0, 3));
    G4(a, b, c, d);
    // The opposite turns put the words back in place; c moves by two lanes, so its turn is its own
    // inverse.
    b = _mm256_permute4x64_epi64(b, _MM_SHUFFLE(2, 1, 0, 3));
    c = _mm256_permute4x64_epi64(c, _MM_SHUFFLE(1, 0, 3, 2));
    d = _mm256_permute4x64_epi64(d, _MM_SHUFFLE(0, 3, 2, 1));
}

TAVO_AVX2 void FillBlockAvx2(const TBlock& prev, const TBlock& ref, TBlock& next, bool withXor) {
    __m256i r[32], keep[32];
    const auto* p = reinterpret_cast<const __m256i*>(prev.v);
    const auto* q = reinterpret_cast<const __m256i*>(ref.v);
    auto* n = reinterpret_cast<__m256i*>(next.v);
    for (int i = 0; i < 32; ++i) {
        r[i] = _mm256_xor_si256(_mm256_load_si256(p + i), _mm256_load_si256(q + i));
        keep[i] = withXor ? _mm256_xor_si256(r[i], _mm256_load_si256(n + i)) : r[i];
    }
    // Rows: words 16i..16i+15 are r[4i..4i+3].
    for (int i = 0; i < 8; ++i) Round4(r[4 * i], r[4 * i + 1], r[4 * i + 2], r[4 * i + 3]);
    // Columns 2j and 2j+1: the low and high halves of r[j], r[4+j], ..., r[28+j].
    for (int j = 0; j < 4; ++j) {
        __m256i low[4], high[4];
        for (int k = 0; k < 4; ++k) {
            // With j = 0 and k = 0, low[0] gets words 0, 1, 16, 17 and high[0] words 2, 3, 18, 19,
            // the first four offsets of two columns in FillBlockPortable.
            low[k] = _mm256_permute2x128_si256(r[8 * k + j], r[8 * k + 4 + j], 0x20);
            high[k] = _mm256_permute2x128_si256(r[8 * k + j], r[8 * k + 4 + j], 0x31);
        }
        Round4(low[0], low[1], low[2], low[3]);
        Round4(high[0], high[1], high[2], high[3]);
        for (int k = 0; k < 4; ++k) {
            // The same two selectors undo the regrouping, since they again pair low halves with
            // low and high with high.
            r[8 * k + j] = _mm256_permute2x128_si256(low[k], high[k], 0x20);
            r[8 * k + 4 + j] = _mm256_permute2x128_si256(low[k], high[k], 0x31);
        }
    }
    for (int i = 0; i < 32; ++i) _mm256_store_si256(n + i, _mm256_xor_si256(keep[i], r[i]));
}

#undef TAVO_AVX2

#endif

using FillBlock = void (*)(const TBlock&, const TBlock&, TBlock&, bool);

FillBlock ChosenFill(bool portable) {
#if defined(__x86_64__)
    // The processor is asked once, at the first call. The portable flag can only turn AVX2 off,
    // never force it on.
    static const bool avx2 = __builtin_cpu_supports("avx2");
    if (avx2 && !portable) return FillBlockAvx2;
#endif
    (void)portable;
    return FillBlockPortable;
}

std::uint32_t MemoryBlocks(std::uint32_t memoryKiB) {
    // At least 8 blocks, then rounded down to a multiple of 4 so that all slices are equally long:
    // 67 KiB gives 64 blocks in segments of 16. A segment thus has at least 2 blocks, which the
    // two seeded blocks at the start need.
    const std::uint32_t blocks = std::max<std::uint32_t>(memoryKiB, 2 * SyncPoints);
    return blocks / SyncPoints * SyncPoints;
}

// Reads the given name and a decimal number from the front of the text and removes both. After a
// failure the text may already have lost the name, so the caller has to give up.
bool ParseNumber(std::string_view& text, std::string_view name, std::uint32_t& value) {
    if (text.substr(0, name.size()) != name) return false;
    text.remove_prefix(name.size());
    std::size_t digits = 0;
    std::uint64_t number = 0;
    while (digits < text.size() && text[digits] >= '0' && text[digits] <= '9') {
        number = number * 10 + static_cast<std::uint64_t>(text[digits] - '0');
        // Checked after each digit, so the 64-bit number cannot overflow however long the digits
        // run.
        if (number > 0xFFFFFFFFu) return false;
        ++digits;
    }
    // Leading zeros are refused, which leaves one spelling per number: "0" passes, "03" does not.
    if (digits == 0 || (digits > 1 && text[0] == '0')) return false;
    value = static_cast<std::uint32_t>(number);
    text.remove_prefix(digits);
    return true;
}

bool ParseBase64(std::string_view text, std::string& bytes) {
    // Decoding yields fewer bytes than there are characters, so the text's length is room enough
    // until the resize below.
    bytes.assign(text.size(), '\0');
    std::size_t length = 0;
    const char* end = nullptr;
    // Given an end pointer, libsodium can stop at a foreign character and still report success;
    // comparing the end with the text's end refuses such input, for instance a further "$" after
    // the hash.
    if (sodium_base642bin(reinterpret_cast<unsigned char*>(bytes.data()), bytes.size(),
                          text.data(), text.size(), nullptr, &length, &end,
                          sodium_base64_VARIANT_ORIGINAL_NO_PADDING) != 0 ||
        end != text.data() + text.size())
        return false;
    bytes.resize(length);
    return true;
}

}  // namespace

// Accepts only the exact order m, t, p, salt, hash after the prefix. The result is built aside and
// moved out at the end, so a failed parse leaves parsed untouched.
bool ParseArgon2idString(std::string_view text, TArgon2idString& parsed) {
    constexpr std::string_view prefix = "$argon2id$v=19$";
    if (text.substr(0, prefix.size()) != prefix) return false;
    text.remove_prefix(prefix.size());
    TArgon2idString result;
    if (!ParseNumber(text, "m=", result.MemoryKiB) || !ParseNumber(text, ",t=", result.Passes) ||
        !ParseNumber(text, ",p=", result.Lanes) || text.substr(0, 1) != "$")
        return false;
    text.remove_prefix(1);
    const std::size_t dollar = text.find('$');
    if (dollar == std::string_view::npos || !ParseBase64(text.substr(0, dollar), result.Salt) ||
        !ParseBase64(text.substr(dollar + 1), result.Hash))
        return false;
    // The order matters: with Lanes capped first, 8 * Lanes fits in 32 bits. The hash limits keep
    // the final LongHash in its single-digest branch.
    if (result.Passes < 1 || result.Lanes < 1 || result.Lanes > 0xFFFFFF ||
        result.MemoryKiB < 8 * result.Lanes || result.Salt.size() < 8 ||
        result.Hash.size() < 16 || result.Hash.size() > 64)
        return false;
    parsed = std::move(result);
    return true;
}

std::size_t Argon2idMemoryBytes(std::uint32_t memoryKiB) {
    return std::size_t{MemoryBlocks(memoryKiB)} * BlockBytes;
}

// Only the size of parameters.Hash is used, as the output length, so out needs room for that many
// bytes and comparing with the expected hash is left to the caller. The memory need not be cleared
// beforehand.
void Argon2idHash(std::string_view password, const TArgon2idString& parameters, void* memory,
                  unsigned char* out, bool portable) {
    const FillBlock fill = ChosenFill(portable);
    const std::uint32_t blocks = MemoryBlocks(parameters.MemoryKiB);
    const std::uint32_t segment = blocks / SyncPoints;
    auto* b = static_cast<TBlock*>(memory);

    // H0 over the parameters, the password and the salt; no secret, no associated data.
    unsigned char seed[72];
    crypto_generichash_blake2b_state state;
    crypto_generichash_blake2b_init(&state, nullptr, 0, 64);
    Update32(state, parameters.Lanes);
    Update32(state, static_cast<std::uint32_t>(parameters.Hash.size()));
    // The memory goes in as given, not rounded, so 64 and 67 KiB fill equally many blocks but give
    // different hashes.
    Update32(state, parameters.MemoryKiB);
    Update32(state, parameters.Passes);
    Update32(state, Version);
    Update32(state, TypeId);
    // The length before each text marks where it ends, so moving a byte from the password to the
    // salt changes the seed.
    Update32(state, static_cast<std::uint32_t>(password.size()));
    crypto_generichash_blake2b_update(
        &state, reinterpret_cast<const unsigned char*>(password.data()), password.size());
    Update32(state, static_cast<std::uint32_t>(parameters.Salt.size()));
    crypto_generichash_blake2b_update(
        &state, reinterpret_cast<const unsigned char*>(parameters.Salt.data()),
        parameters.Salt.size());
    Update32(state, 0);
    Update32(state, 0);
    crypto_generichash_blake2b_final(&state, seed, 64);
    // Both starting blocks come from the 64-byte digest plus 8 bytes of block number and lane; the
    // number alone sets them apart.
    for (std::uint32_t i = 0; i < 2; ++i) {
        Store32(seed + 64, i);
        Store32(seed + 68, 0);  // the lane
        LongHash(reinterpret_cast<unsigned char*>(b[i].v), BlockBytes, seed, sizeof seed);
    }
    sodium_memzero(seed, sizeof seed);

    TBlock zero{}, input{}, address{};
    for (std::uint32_t pass = 0; pass < parameters.Passes; ++pass) {
        for (std::uint32_t slice = 0; slice < SyncPoints; ++slice) {
            // The first half of the first pass takes its reference blocks from a counter,
            // independent of the password; the rest from the previous block.
            const bool independent = pass == 0 && slice < SyncPoints / 2;
            auto nextAddresses = [&] {
                // The counter rises before use, so the first address block of a segment has
                // counter 1. Compressing twice against the zero block turns it into 128
                // pseudo-random words, enough for 128 blocks.
                ++input.v[6];
                fill(zero, input, address, false);
                fill(zero, address, address, false);
            };
            if (independent) {
                // Cleared for each independent segment, which also restarts the counter; the slice
                // number keeps the segments' addresses apart.
                input = TBlock{};
                input.v[0] = pass;
                input.v[1] = 0;
                input.v[2] = slice;
                input.v[3] = blocks;
                input.v[4] = parameters.Passes;
                input.v[5] = TypeId;
            }
            std::uint32_t start = 0;
            if (pass == 0 && slice == 0) {
                // Blocks 0 and 1 are already seeded. Starting at 2 skips the i = 0 turn that would
                // make the first addresses, so they are made here.
                start = 2;
                if (independent) nextAddresses();
            }
            for (std::uint32_t i = start; i < segment; ++i) {
                const std::uint32_t current = slice * segment + i;
                // In later passes block 0 follows the last block, which makes the memory a ring.
                const std::uint32_t previous = current == 0 ? blocks - 1 : current - 1;
                std::uint64_t random;
                if (independent) {
                    if (i % AddressesInBlock == 0) nextAddresses();
                    random = address.v[i % AddressesInBlock];
                } else {
                    random = b[previous].v[0];
                }
                // The reference among the blocks made so far, the nearer ones likelier.
                const std::uint64_t area =
                    pass == 0 ? std::uint64_t{slice} * segment + i - 1 : blocks - segment + i - 1;
                // The area leaves out the previous block, which is an input already. At the very
                // first computed block, i = 2, it is 1, so the reference is block 0 whatever the
                // random value.
                std::uint64_t relative = random & 0xFFFFFFFFu;
                // Squaring favours small values, and the subtraction turns these into recent
                // blocks. With an area of 100, a low half of 0 picks 99, 0x80000000 picks 74 and
                // 0xFFFFFFFF picks 0.
                relative = relative * relative >> 32;
                relative = area - 1 - (area * relative >> 32);
                // In later passes the oldest blocks begin just after the current slice, so
                // counting starts there and the modulo wraps it round; after the last slice that
                // point is block 0.
                const std::uint64_t first =
                    pass != 0 && slice != SyncPoints - 1 ? std::uint64_t{slice + 1} * segment : 0;
                const std::uint64_t reference = (first + relative) % blocks;
                // The first pass overwrites without reading the old content; later passes XOR the
                // new block into it, so the earlier pass still counts.
                fill(b[previous], b[reference], b[current], pass != 0);
            }
        }
    }
    LongHash(out, parameters.Hash.size(), reinterpret_cast<const unsigned char*>(b[blocks - 1].v),
             BlockBytes);
    sodium_memzero(&address, sizeof address);
}

}  // namespace base
