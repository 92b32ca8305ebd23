#include "platform/data/rowspool.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

namespace {

using namespace data;

// Cards of a code padded to its width, a name and an amount: rows whose blanks a packet of
// version 2 counts.
DataPacket Cards(int rows) {
    DataPacket p;
    p.TableName = "FA_KP";
    p.Fields = {{"gddm", ftFixedChar, 20, 0, 0, false, true},
                {"zcmc", ftString, 40, 0, 0, false, false},
                {"yz", ftCurrency, 0, 19, 4, false, false}};
    for (int i = 0; i < rows; ++i)
        p.Rows.push_back(PacketRow{
            usUnmodified,
            {Variant("0101" + std::to_string(i) + std::string(10, ' ')),
             i % 3 ? Variant("车床" + std::to_string(i)) : Variant(),
             Variant(base::Currency::FromRaw(i * 10000))},
            {}});
    return p;
}

std::string Bytes(const DataPacket& p, std::uint16_t version) {
    PacketWriter w(version);
    AppendPacket(w, p);
    return w.Take();
}

// The packet with its rows after the first `inRows` in a spool of that bound.
DataPacket Spooled(const DataPacket& whole, std::size_t inRows, std::size_t bound) {
    DataPacket p = whole;
    p.Rows.resize(inRows);
    p.Spooled = std::make_shared<RowSpool>(p.Fields.size(), bound);
    for (std::size_t i = inRows; i < whole.Rows.size(); ++i) p.Spooled->Add(whole.Rows[i]);
    return p;
}

// Rows spooled in memory, in blocks of a few rows in the file, or a block each, make the bytes
// of the packet that holds them all, in both versions, and its size; they are read as often as
// asked, and given back to the rows they were.
TEST(RowSpool, ASpooledPacketIsTheBytesOfThePacketWithAllItsRows) {
    const DataPacket whole = Cards(300);
    struct Case {
        const char* what;
        std::size_t bound;
        bool spilled;
    } cases[] = {{"in memory", 1 << 20, false}, {"blocks of rows", 200, true}, {"a row a block", 1, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (std::size_t inRows : {0, 7}) {
            const DataPacket p = Spooled(whole, inRows, c.bound);
            EXPECT_EQ(p.Spooled->Spilled(), c.spilled);
            for (std::uint16_t version : {PacketVersion, CountedBlanksPacketVersion}) {
                SCOPED_TRACE(version);
                const std::string expected = Bytes(whole, version);
                EXPECT_EQ(Bytes(p, version), expected);
                EXPECT_EQ(Bytes(p, version), expected);
                EXPECT_EQ(EncodedPacketSize(p, version), expected.size());
            }
            EXPECT_LE(p.Spooled->MostHeld(), std::max<std::size_t>(c.bound, 200) + 64);
            DataPacket moved = p;
            PacketWriter w(CountedBlanksPacketVersion);
            AppendPacket(w, std::move(moved));
            EXPECT_EQ(w.Take(), Bytes(whole, CountedBlanksPacketVersion));
            EXPECT_FALSE(moved.Spooled);
            DataPacket back = p;
            Unspool(back);
            EXPECT_EQ(back.Rows, whole.Rows);
            EXPECT_EQ(p.Spooled->Count(), 0u);
        }
    }
}

// Rows taken from the front go with their bytes: what is left is the packet of the rest, taken
// again or written, wherever a block begins or ends; rows added after a take follow the rest.
TEST(RowSpool, RowsTakenFromTheFrontLeaveThePacketOfTheRest) {
    const DataPacket whole = Cards(120);
    for (std::size_t bound : {std::size_t{1} << 20, std::size_t{150}, std::size_t{1}}) {
        SCOPED_TRACE(bound);
        for (std::size_t first : {1, 5, 119, 120, 500}) {
            SCOPED_TRACE(first);
            const DataPacket p = Spooled(whole, 0, bound);
            const std::vector<PacketRow> taken = p.Spooled->Take(first);
            const std::size_t n = std::min<std::size_t>(first, 120);
            ASSERT_EQ(taken.size(), n);
            EXPECT_TRUE(std::equal(taken.begin(), taken.end(), whole.Rows.begin()));
            DataPacket rest = whole;
            rest.Rows.erase(rest.Rows.begin(), rest.Rows.begin() + static_cast<std::ptrdiff_t>(n));
            EXPECT_EQ(p.Spooled->Count(), rest.Rows.size());
            for (std::uint16_t version : {PacketVersion, CountedBlanksPacketVersion}) {
                EXPECT_EQ(Bytes(p, version), Bytes(rest, version));
                EXPECT_EQ(EncodedPacketSize(p, version), Bytes(rest, version).size());
            }
            p.Spooled->Add(whole.Rows[3]);
            rest.Rows.push_back(whole.Rows[3]);
            EXPECT_EQ(p.Spooled->Take(1000), rest.Rows);
        }
    }
}

// A row that does not match the fields is refused as it comes, and the spool keeps the others.
TEST(RowSpool, ARowThatDoesNotMatchTheFieldsIsRefused) {
    DataPacket p = Spooled(Cards(3), 0, 1);
    EXPECT_THROW(p.Spooled->Add(PacketRow{usUnmodified, {Variant("x")}, {}}), EDataPacketError);
    EXPECT_THROW(p.Spooled->Add(PacketRow{usModified, std::vector<Variant>(3), {}}),
                 EDataPacketError);
    EXPECT_EQ(p.Spooled->Count(), 3u);
    EXPECT_EQ(DecodePacket(Bytes(p, PacketVersion)), Cards(3));
}

// A spool that cannot make its file says so and keeps its rows in memory.
TEST(RowSpool, AFileThatCannotBeMadeIsAnInOutErrorAndTheRowsStay) {
    const char* saved = std::getenv("TMPDIR");
    const std::string before = saved ? saved : "";
    ::setenv("TMPDIR", "/nonexistent/rows", 1);
    DataPacket p = Cards(0);
    p.Spooled = std::make_shared<RowSpool>(p.Fields.size(), 1);
    try {
        p.Spooled->Add(Cards(1).Rows[0]);
        ADD_FAILURE() << "a file was made";
    } catch (const base::EInOutError& e) {
        EXPECT_NE(std::string(e.what()).find("temporary file"), std::string::npos) << e.what();
    }
    saved ? ::setenv("TMPDIR", before.c_str(), 1) : ::unsetenv("TMPDIR");
    EXPECT_FALSE(p.Spooled->Spilled());
    EXPECT_EQ(DecodePacket(Bytes(p, PacketVersion)), Cards(1));
}

}  // namespace
