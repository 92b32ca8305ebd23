#include "platform/base/hashmemory.h"

#include <gtest/gtest.h>

#include <cstring>

namespace base {
namespace {

constexpr std::size_t Bytes = 1 << 20;

bool AllZero(const void* data, std::size_t size) {
    const auto* bytes = static_cast<const unsigned char*>(data);
    for (std::size_t i = 0; i < size; ++i)
        if (bytes[i]) return false;
    return true;
}

TEST(HashMemory, ReusesWhatComesBackClearedAndGivesBackTheRestAfterTheLastCheck) {
    THashMemory pool;
    void* first = nullptr;
    {
        THashMemory::TLease a = pool.Acquire(Bytes);
        THashMemory::TLease b = pool.Acquire(Bytes);
        ASSERT_TRUE(a && b);
        EXPECT_NE(a.Data(), b.Data());
        EXPECT_EQ(2u, pool.Leased());
        first = a.Data();
        std::memset(a.Data(), 0x5A, Bytes);
        std::memset(b.Data(), 0xA5, Bytes);
        {
            THashMemory::TLease moved = std::move(a);
            EXPECT_FALSE(a);
        }  // back while b is held: kept
        EXPECT_EQ(1u, pool.Idle());
        THashMemory::TLease again = pool.Acquire(Bytes);
        EXPECT_EQ(first, again.Data());  // the same block, cleared
        EXPECT_TRUE(AllZero(again.Data(), Bytes));
    }
    // Both back and none held: one block is kept for the next check.
    EXPECT_EQ(0u, pool.Leased());
    EXPECT_EQ(1u, pool.Idle());
    THashMemory::TLease next = pool.Acquire(Bytes);
    EXPECT_TRUE(AllZero(next.Data(), Bytes));
    EXPECT_EQ(0u, pool.Idle());
    // A block of another size is a block of its own.
    THashMemory::TLease other = pool.Acquire(2 * Bytes);
    EXPECT_NE(next.Data(), other.Data());
}

TEST(HashMemory, MemoryTheSystemCannotGiveLeavesAnEmptyLease) {
    THashMemory pool;
    THashMemory::TLease lease = pool.Acquire(std::size_t{1} << 62);
    EXPECT_FALSE(lease);
    EXPECT_EQ(0u, pool.Leased());
}

}  // namespace
}  // namespace base
