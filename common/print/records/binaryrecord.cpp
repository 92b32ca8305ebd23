/*
 * Converts numbers and short strings to and from fixed offsets in a byte vector, and loads or
 * saves such a vector as a whole file. Numbers are split and joined with shifts, and their bytes
 * are reached through at(), so an offset past the end throws std::out_of_range. The writers change
 * bytes in place and never grow the vector, so it must have its full size beforehand.
 */
#include "common/print/records/binaryrecord.h"

#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>

#include "platform/base/exceptions.h"
#include "platform/base/gbk.h"

namespace common {

std::int32_t ReadInt32(const Bytes& bytes, std::size_t offset) {
    std::uint32_t v = 0;
    // Starts at the highest byte: 2C 01 00 00 becomes 0x12C, which is 300.
    for (int i = 3; i >= 0; --i) v = v << 8 | bytes.at(offset + static_cast<std::size_t>(i));
    return static_cast<std::int32_t>(v);
}

void WriteInt32(Bytes& bytes, std::size_t offset, std::int32_t value) {
    auto v = static_cast<std::uint32_t>(value);
    for (std::size_t i = 0; i < 4; ++i)
        bytes.at(offset + i) = static_cast<std::uint8_t>(v >> (8 * i));
}

std::int16_t ReadInt16(const Bytes& bytes, std::size_t offset) {
    // The cast restores the sign: FF FF joins to 65535 and becomes -1.
    return static_cast<std::int16_t>(bytes.at(offset) | bytes.at(offset + 1) << 8);
}

void WriteInt16(Bytes& bytes, std::size_t offset, std::int16_t value) {
    auto v = static_cast<std::uint16_t>(value);
    bytes.at(offset) = static_cast<std::uint8_t>(v);
    bytes.at(offset + 1) = static_cast<std::uint8_t>(v >> 8);
}

double ReadDouble(const Bytes& bytes, std::size_t offset) {
    std::uint64_t v = 0;
    for (int i = 7; i >= 0; --i) v = v << 8 | bytes.at(offset + static_cast<std::size_t>(i));
    double value;
    // memcpy carries the bit pattern over without breaking the aliasing rules.
    std::memcpy(&value, &v, sizeof value);
    return value;
}

void WriteDouble(Bytes& bytes, std::size_t offset, double value) {
    std::uint64_t v;
    std::memcpy(&v, &value, sizeof v);
    for (std::size_t i = 0; i < 8; ++i)
        bytes.at(offset + i) = static_cast<std::uint8_t>(v >> (8 * i));
}

double ReadExtended(const Bytes& bytes, std::size_t offset) {
    std::uint64_t mantissa = 0;
    for (int i = 7; i >= 0; --i)
        mantissa = mantissa << 8 | bytes.at(offset + static_cast<std::size_t>(i));
    const int signExponent = bytes.at(offset + 8) | bytes.at(offset + 9) << 8;
    const int exponent = signExponent & 0x7fff;
    // An exponent of all ones marks infinity or NaN, which reads as 0.
    if (exponent == 0x7fff || (exponent == 0 && mantissa == 0)) return 0;
    // The integer bit is bit 63, hence the extra 63 beside the bias 16383. For 1.0 the mantissa is
    // 2^63 and the exponent 16383, so the result is 2^63 scaled by 2^-63.
    double value = std::ldexp(static_cast<double>(mantissa), exponent - 16383 - 63);
    if (!std::isfinite(value)) return 0;
    return signExponent & 0x8000 ? -value : value;
}

void WriteExtended(Bytes& bytes, std::size_t offset, double value) {
    std::uint64_t mantissa = 0;
    int signExponent = 0;
    // Zero, infinity and NaN skip this and are stored as ten zero bytes.
    if (std::isfinite(value) && value != 0) {
        int exponent = 0;
        const double fraction = std::frexp(std::fabs(value), &exponent);  // [0.5, 1)
        // Scaling by 2^64 puts the leading bit at bit 63. For 10, frexp gives 0.625 and exponent
        // 4, so the mantissa is 0xA000000000000000 and the stored exponent 3 + 16383 = 16386.
        mantissa = static_cast<std::uint64_t>(std::ldexp(fraction, 64));
        signExponent = (exponent - 1 + 16383) | (value < 0 ? 0x8000 : 0);
    }
    for (std::size_t i = 0; i < 8; ++i)
        bytes.at(offset + i) = static_cast<std::uint8_t>(mantissa >> (8 * i));
    bytes.at(offset + 8) = static_cast<std::uint8_t>(signExponent);
    bytes.at(offset + 9) = static_cast<std::uint8_t>(signExponent >> 8);
}

std::string ReadShortString(const Bytes& bytes, std::size_t offset, std::size_t capacity) {
    const std::size_t length = std::min<std::size_t>(bytes.at(offset), capacity);
    // Text that would run past the end of the bytes reads as empty, as does text that is not GBK;
    // only a missing length byte throws.
    if (offset + 1 + length > bytes.size()) return {};
    try {
        return base::GbkToUtf8(
            std::string_view(reinterpret_cast<const char*>(bytes.data()) + offset + 1, length));
    } catch (const base::EConvertError&) {
        return {};
    }
}

void WriteShortString(Bytes& bytes, std::size_t offset, std::size_t capacity,
                      std::string_view utf8) {
    // The cut counts GBK bytes, not UTF-8 bytes, so the result fits the slot. The capacity must
    // not exceed 255, the most a length byte holds.
    const std::string gbk = base::Utf8ToGbk(base::GbkLeft(utf8, capacity));
    // A slot at 110 with capacity 40 ends at byte 150, so this one access covers the unchecked
    // writes below.
    bytes.at(offset + capacity);  // bounds check of the whole slot
    bytes[offset] = static_cast<std::uint8_t>(gbk.size());
    std::memcpy(bytes.data() + offset + 1, gbk.data(), gbk.size());
}

Bytes ReadFileBytes(const std::string& fileName) {
    std::ifstream in(fileName, std::ios::binary);
    // A missing file gives the same result as an empty one; callers tell a usable file by its
    // size.
    if (!in) return {};
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

bool WriteFileBytes(const std::string& fileName, const Bytes& bytes) {
    std::ofstream out(fileName, std::ios::binary | std::ios::trunc);
    if (!out) return false;
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(out);
}

}  // namespace common
