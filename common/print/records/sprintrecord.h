#pragma once

// The 392-byte settings record of the list print component: fixed, little-endian, no header.
// The page set-up fills the first 96 bytes; the bytes the record does not name are written
// back as they were read.

#include <cstddef>
#include <optional>
#include <string>

#include "common/print/records/binaryrecord.h"
#include "common/print/records/sprintpage.h"

namespace common {

struct TSPrintRecord {
    static constexpr std::size_t Size = 392;

    TSPrintPage Page;
    int WordOffsetX = 3;
    int WordOffsetY = 3;
    std::uint16_t Option = 0;
    std::string UserMarkDesc;  // at most 40 bytes
    std::string UserMarkPic;
    int FontSize = 9;
    bool Flag = false;
    std::string Text;

    // nullopt when the bytes are fewer than a record.
    static std::optional<TSPrintRecord> FromBytes(const Bytes& bytes);
    Bytes ToBytes() const;

    Bytes Kept = Bytes(Size, 0);  // the bytes as read, under the named fields
};

}  // namespace common
