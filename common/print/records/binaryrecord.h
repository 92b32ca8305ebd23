#pragma once

// Little-endian fields of the print settings records and report files: integers, the 10-byte
// extended-precision real, and short strings (a length byte and GBK bytes). Every read is
// bounded by the record it reads from.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace common {

using Bytes = std::vector<std::uint8_t>;

std::int32_t ReadInt32(const Bytes& bytes, std::size_t offset);
void WriteInt32(Bytes& bytes, std::size_t offset, std::int32_t value);
std::int16_t ReadInt16(const Bytes& bytes, std::size_t offset);
void WriteInt16(Bytes& bytes, std::size_t offset, std::int16_t value);

// The 80-bit real of the x87: sign and 15-bit exponent, then a 64-bit mantissa with its
// integer bit. Finite values only; what a double cannot hold reads as 0.
double ReadExtended(const Bytes& bytes, std::size_t offset);
void WriteExtended(Bytes& bytes, std::size_t offset, double value);

// The 8-byte IEEE real.
double ReadDouble(const Bytes& bytes, std::size_t offset);
void WriteDouble(Bytes& bytes, std::size_t offset, double value);

// A short string of `capacity` bytes behind its length byte, as UTF-8. A length byte beyond
// the capacity is taken as the capacity. Writing cuts the text to the capacity without
// splitting a double-byte character and leaves the bytes behind the text as they were.
std::string ReadShortString(const Bytes& bytes, std::size_t offset, std::size_t capacity);
void WriteShortString(Bytes& bytes, std::size_t offset, std::size_t capacity,
                      std::string_view utf8);

// A whole file's bytes; empty when it cannot be read.
Bytes ReadFileBytes(const std::string& fileName);
// Writes the bytes over the file; false when that fails.
bool WriteFileBytes(const std::string& fileName, const Bytes& bytes);

}  // namespace common
