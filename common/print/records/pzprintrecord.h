#pragma once

// The 336-byte settings record of the voucher print component: fixed, little-endian, no
// header. The page set-up fills the first 96 bytes as in the list print component's record;
// the bytes the record does not name are written back as they were read.

#include <cstddef>
#include <optional>
#include <string>

#include "common/print/records/binaryrecord.h"
#include "common/print/records/sprintpage.h"

namespace common {

struct TPZPrintRecord {
    static constexpr std::size_t Size = 336;

    TSPrintPage Page;
    double WordOffsetX = 1;
    double WordOffsetY = 1;
    std::uint8_t Option = 0;
    std::string UserMarkDesc;
    std::string UserMarkPic;
    double DJOffSet = 130;
    double GridLineHeight = 0;
    int PrintRowCount = 7;
    int GridTitleColor = 0;
    int GridLineColor = 0;
    double FontSize = 9;
    bool Flag = false;
    std::string Text;

    static std::optional<TPZPrintRecord> FromBytes(const Bytes& bytes);
    Bytes ToBytes() const;

    Bytes Kept = Bytes(Size, 0);
};

}  // namespace common
