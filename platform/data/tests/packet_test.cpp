/*
 * Checks the byte form of data packets and parameter lists from both sides. The writing tests
 * encode a packet, compare the bytes or their count, and decode them back to an equal value. The
 * refusal tests build bytes by hand with PacketWriter, or damage good bytes, and mostly go through
 * ExpectMalformed, which pins the exact reason and not just the exception. Bytes built by hand
 * must follow the reader's field order exactly, since a slip there would produce a different
 * reason from the one under test.
 */
#include "platform/data/packet.h"

#include <gtest/gtest.h>

#include "platform/data/tests/fixtures.h"

namespace {

using namespace data;

// A packet with one field of each of eight types and three rows of differing status. The modified
// row carries a list of old values as long as the fields, which EncodePacket demands of that
// status. The deleted row puts a text in every column, so a value's own tag, not the field's type,
// has to decide how it is read back.
DataPacket EveryKind() {
    DataPacket p;
    p.TableName = "FA_KP";
    p.Fields = {
        {"gddm", ftFixedChar, 20, 0, 0, true, true}, {"sl", ftInteger, 0, 10, 0, false, false},
        {"zjl", ftFloat, 0, 15, 0, false, false},    {"yz", ftCurrency, 0, 19, 4, false, false},
        {"sy", ftBoolean, 0, 0, 0, false, false},    {"rq", ftDateTime, 0, 0, 0, false, false},
        {"tp", ftBlob, 0, 0, 0, false, false},       {"bz", ftMemo, 0, 0, 0, false, false}};
    // The values sit at awkward spots: an integer too wide for 32 bits, a Currency of raw -12345,
    // which is -1.2345, and a date with a half day. The blob is given its length because its first
    // byte is zero, which would end a plain literal.
    p.Rows.push_back(PacketRow{
        usUnmodified,
        {Variant("资产01"), Variant(std::int64_t{-9000000000}), Variant(0.1),
         Variant(base::Currency::FromRaw(-12345)), Variant(true), Variant::FromDateTime(37256.5),
         Variant::FromBlob(std::string("\0\xFF", 2)), Variant("")},
        {}});
    p.Rows.push_back(PacketRow{usModified,
                               std::vector<Variant>(8),
                               {Variant("a"), Variant(1), Variant(), Variant(), Variant(false),
                                Variant(), Variant(), Variant()}});
    p.Rows.push_back(PacketRow{usDeleted, std::vector<Variant>(8, Variant("x")), {}});
    return p;
}

// The default-constructed packet covers the case of no name, no fields and no rows.
TEST(DataPacket, RoundTripsEveryKindOfValue) {
    for (const DataPacket& p : {EveryKind(), datatest::Departments(), DataPacket{}}) {
        std::string bytes = EncodePacket(p);
        EXPECT_EQ(DecodePacket(bytes), p);
        // The wire announces a packet's length before it writes it.
        EXPECT_EQ(EncodedPacketSize(p), bytes.size());
        EXPECT_EQ(VariantToPacket(PacketToVariant(p)), p);
    }
}

// Pins the layout byte by byte, so that a change which writer and reader share, and which a round
// trip would miss, still shows.
TEST(DataPacket, HasTheDocumentedLayout) {
    DataPacket p;
    p.TableName = "T";
    p.Fields = {{"a", ftInteger, 0, 0, 0, true, false}};
    p.Rows = {PacketRow{usUnmodified, {Variant(7)}, {}}};
    // Numbers go low byte first and a text is a 4-byte length followed by its bytes. The field's
    // ten bytes are type, 4-byte size, two 2-byte numbers and flags; the row's ten are status,
    // value tag and the 8-byte integer 7. Lengths are given because of the zero bytes, and "a" is
    // a literal of its own because it would otherwise be taken as another hex digit of the escape
    // before it.
    const std::string expected = std::string("TDPK\x01\x00", 6) +       // signature, version 1
                                 std::string("\x01\x00\x00\x00T", 5) +  // table name
                                 std::string("\x01\x00\x00\x00", 4) +   // one field
                                 std::string(
                                     "\x01\x00\x00\x00"
                                     "a",
                                     5) +  // its name
                                 std::string("\x04\x00\x00\x00\x00\x00\x00\x00\x00\x01", 10) +
                                 std::string("\x01\x00\x00\x00", 4) +  // one row
                                 std::string("\x00\x01\x07\x00\x00\x00\x00\x00\x00\x00", 10);
    EXPECT_EQ(EncodePacket(p), expected);
}

// Passes only on EDataPacketError with exactly this reason. ADD_FAILURE records the failure
// without throwing, so the handler below does not catch it, and an exception of another type
// escapes and fails the test.
void ExpectMalformed(const std::string& bytes, const std::string& reason) {
    try {
        DecodePacket(bytes);
        ADD_FAILURE() << "accepted: " << reason;
    } catch (const EDataPacketError& e) {
        EXPECT_EQ(e.Message(), "Invalid data packet: " + reason);
    }
}

// The loop stops one byte short of the whole, so it tries each proper prefix, the empty one
// included, and checks the exception's type alone. The two calls after it pin the reasons one byte
// either side of the right length.
TEST(DataPacket, EveryTruncationIsRefused) {
    const std::string bytes = EncodePacket(EveryKind());
    for (std::size_t n = 0; n < bytes.size(); ++n) {
        EXPECT_THROW(DecodePacket(bytes.substr(0, n)), EDataPacketError) << n;
    }
    ExpectMalformed(bytes.substr(0, bytes.size() - 1), "truncated");
    ExpectMalformed(bytes + "x", "unexpected bytes after the end");
}

TEST(DataPacket, MalformedHeadersAndValuesAreRefused) {
    const std::string good = EncodePacket(EveryKind());
    // Overwrites bytes in a fresh copy without changing the length, so the offsets below hold and
    // each case has a single fault. The signature is at 0, the version at 4, the table name's
    // length at 6.
    auto patched = [&](std::size_t at, const std::string& with) {
        std::string b = good;
        b.replace(at, with.size(), with);
        return b;
    };
    ExpectMalformed("", "truncated");
    ExpectMalformed(patched(0, "XDPK"), "wrong signature");
    // The length is passed because the version's high byte is zero and a bare literal would lose
    // it.
    ExpectMalformed(patched(4, std::string("\x03\x00", 2)), "unsupported version 3");
    ExpectMalformed(patched(4, std::string("\x00\x00", 2)), "unsupported version 0");
    // A table name that claims more bytes than there are.
    ExpectMalformed(patched(6, "\xFF\xFF\xFF\xFF"), "truncated");
    // The field type of the first field ("gddm" after the 6 + 4 + 5 bytes of the header and
    // table name, and 4 + 4 + 4 of count and name).
    ExpectMalformed(patched(6 + 4 + 5 + 4 + 4 + 4, "\x63"), "unknown field type 99");
}

TEST(DataPacket, HugeCountsAreRefusedBeforeAnythingIsAllocated) {
    // Writes a valid start up to and including an empty table name; the caller goes on with the
    // field count.
    auto header = [] {
        PacketWriter w;
        for (char c : std::string("TDPK")) w.U8(static_cast<std::uint8_t>(c));
        w.U16(1);
        w.Text("");
        return w;
    };
    {
        PacketWriter w = header();
        w.U32(0xFFFFFFFFu);  // fields
        ExpectMalformed(w.Take(), "count exceeds the data");
    }
    {
        PacketWriter w = header();
        w.U32(1);
        w.Text("a");
        w.U8(ftString);
        w.U32(0xFFFFFFFFu);  // a size is only a number: it allocates nothing
        w.U16(0);
        w.U16(0);
        w.U8(0);
        // The one field is complete, so the row count is the first thing wrong: 2147483647 rows
        // with no byte behind them.
        w.U32(0x7FFFFFFFu);  // rows
        ExpectMalformed(w.Take(), "count exceeds the data");
    }
    {
        PacketWriter w = header();
        w.U32(0);
        w.U32(1000000);  // rows of no fields still need their status bytes
        w.U8(0);
        ExpectMalformed(w.Take(), "count exceeds the data");
    }
    {
        PacketWriter w = header();
        w.U32(1);
        w.Text("a");
        w.U8(ftString);
        w.U32(0);
        w.U16(0);
        w.U16(0);
        w.U8(0);
        w.U32(1);
        w.U8(usUnmodified);
        w.U8(static_cast<std::uint8_t>(VarType::String));
        // The reader stands 39 bytes in here with one byte left. In 32-bit arithmetic 39 plus this
        // length would wrap round to 23 and seem to fit, so the length has to be compared without
        // such wrapping.
        w.U32(0xFFFFFFF0u);  // a text longer than the packet
        w.U8('x');
        ExpectMalformed(w.Take(), "truncated");
    }
}

TEST(DataPacket, BadTagsStatusesAndFlagsAreRefused) {
    // Builds a packet of one field and one row in which just the flags, the row status and the
    // value tag vary, so each call can spoil one of them.
    auto oneRow = [](std::uint8_t flags, std::uint8_t status, std::uint8_t tag) {
        PacketWriter w;
        for (char c : std::string("TDPK")) w.U8(static_cast<std::uint8_t>(c));
        w.U16(1);
        w.Text("");
        w.U32(1);
        w.Text("a");
        w.U8(ftBoolean);
        w.U32(0);
        w.U16(0);
        w.U16(0);
        w.U8(flags);
        w.U32(1);
        w.U8(status);
        w.U8(tag);
        // A Null tag has nothing after it, while a Boolean has one byte; 2 is neither false nor
        // true.
        if (tag == static_cast<std::uint8_t>(VarType::Boolean)) w.U8(2);
        return w.Take();
    };
    ExpectMalformed(oneRow(4, usUnmodified, 0), "bad field flags");
    ExpectMalformed(oneRow(0, 9, 0), "bad row status 9");
    ExpectMalformed(oneRow(0, usUnmodified, 42), "unknown value tag 42");
    ExpectMalformed(oneRow(0, usUnmodified, static_cast<std::uint8_t>(VarType::Boolean)),
                    "bad Boolean value");
    // The same builder with good bytes must pass, which ties the refusals above to the changed
    // byte. Flags of 3 set the two low bits, where 4 set the next one.
    EXPECT_NO_THROW(DecodePacket(oneRow(3, usInserted, 0)));
}

// The writer carries the version, and AppendPacket takes the form of the texts from it.
std::string CountedBlanksBytes(const DataPacket& p) {
    PacketWriter w(CountedBlanksPacketVersion);
    AppendPacket(w, p);
    return w.Take();
}

// In version 2 a text's trailing blanks travel as a count where that is shorter and within the
// reader's bound (32 blanks a byte of the counted form's 9 + kept bytes); every value reads
// back as it was, and version 1, the form of files, is as it always was.
TEST(DataPacket, CountedBlanksCrossInFewBytesAndReadBackPadded) {
    // A counted text is tag, length, kept bytes and count, so it costs 4 bytes more than the plain
    // form and saves its blanks less 4. "0101" with 16 blanks saves 12. With one byte kept the
    // bound is 32 * (9 + 1) = 320 blanks, so 320 are counted and 321 are written out.
    struct Case {
        const char* name;
        Variant value;
        std::size_t saved;  // bytes fewer than in version 1
    } cases[] = {
        {"a code padded to char(20)", Variant("0101" + std::string(16, ' ')), 16 - 4},
        {"an empty char(254)", Variant(std::string(254, ' ')), 254 - 4},
        {"four blanks are not worth a count", Variant("ab    "), 0},
        {"beyond the bound", Variant("x" + std::string(321, ' ')), 0},
        {"at the bound", Variant("x" + std::string(320, ' ')), 320 - 4},
        {"no blanks", Variant("资产"), 0},
        {"a blob", Variant::FromBlob("ab" + std::string(30, ' ')), 0},
        {"Null", Variant(), 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DataPacket p;
        p.Fields = {{"v", ftFixedChar, 400, 0, 0, false, false}};
        // The value stands once as a current value and once as an old value, hence twice the
        // saving below.
        p.Rows = {PacketRow{usUnmodified, {c.value}, {}},
                  PacketRow{usModified, {Variant("y")}, {c.value}}};
        const std::string plain = EncodePacket(p);
        const std::string counted = CountedBlanksBytes(p);
        EXPECT_EQ(plain.substr(4, 2), std::string("\x01\x00", 2));
        EXPECT_EQ(counted.substr(4, 2), std::string("\x02\x00", 2));
        EXPECT_EQ(plain.size() - counted.size(), 2 * c.saved);
        EXPECT_EQ(EncodedPacketSize(p, CountedBlanksPacketVersion), counted.size());
        EXPECT_EQ(EncodedPacketSize(p), plain.size());
        EXPECT_EQ(DecodePacket(counted), p);
        EXPECT_EQ(DecodePacket(plain), p);
    }
    EXPECT_EQ(DecodePacket(CountedBlanksBytes(EveryKind())), EveryKind());
    // The bytes of version 1 take the form of version 2 as the packet itself would.
    EXPECT_EQ(CountBlanksOf(PacketToVariant(EveryKind())), CountedBlanksBytes(EveryKind()));
    // Anything else is no packet to count in.
    for (const Variant& other :
         {Variant::FromBlob(CountedBlanksBytes(EveryKind())), Variant::FromBlob("TDPK\x01\x00"),
          Variant(EncodePacket(EveryKind())), Variant::FromBlob("")})
        EXPECT_FALSE(CountBlanksOf(other));
}

// A packet read a piece at a time is the packet, wherever its bytes are cut and however
// small the pieces; a packet that its pieces leave short, or that they run past, is refused,
// and bytes that are no packet's with the reason a whole reading gives.
TEST(DataPacket, ReadAPieceAtATimeIsThePacket) {
    DataPacket many = datatest::Departments();
    // Appends the first two rows in turn, giving 305 rows; push_back copes with an element of its
    // own vector even when it reallocates.
    for (int i = 0; i < 300; ++i) many.Rows.push_back(many.Rows[i % 2]);
    for (const std::string& bytes : {EncodePacket(EveryKind()), CountedBlanksBytes(EveryKind()),
                                     EncodePacket(many), EncodePacket(DataPacket{})}) {
        const DataPacket whole = DecodePacket(bytes);
        // Feeds the first cut bytes, then the rest in steps of size; the decoder is told the full
        // length beforehand. A cut of 0 feeds an empty piece first, and a cut at the end leaves
        // the loop nothing to do.
        auto pieces = [&bytes](std::size_t cut, std::size_t size) {
            PacketDecoder decoder(bytes.size());
            decoder.Feed(std::string_view(bytes).substr(0, cut));
            for (std::size_t at = cut; at < bytes.size(); at += size)
                decoder.Feed(std::string_view(bytes).substr(at, size));
            return decoder.Take();
        };
        for (std::size_t cut = 0; cut <= bytes.size(); ++cut)
            ASSERT_EQ(pieces(cut, bytes.size()), whole) << "cut at " << cut;
        for (std::size_t size : {1, 7, 100})
            ASSERT_EQ(pieces(0, size), whole) << "pieces of " << size;

        // One byte more is announced than arrives, so feeding succeeds and it is Take that throws.
        // Running past the announced length throws from Feed already.
        PacketDecoder shortOne(bytes.size() + 1);
        shortOne.Feed(bytes);
        EXPECT_THROW(shortOne.Take(), EDataPacketError);
        PacketDecoder longOne(bytes.size());
        EXPECT_THROW(longOne.Feed(bytes + "x"), EDataPacketError);
    }
    std::string wrong = EncodePacket(EveryKind());
    wrong[0] = 'X';
    PacketDecoder decoder(wrong.size());
    // The bad signature is in this first piece, yet this call stands outside the try and must not
    // throw: the error is expected from the feed that completes the bytes.
    decoder.Feed(std::string_view(wrong).substr(0, 10));
    try {
        decoder.Feed(std::string_view(wrong).substr(10));
        ADD_FAILURE() << "accepted a wrong signature";
    } catch (const EDataPacketError& e) {
        EXPECT_EQ(e.Message(), "Invalid data packet: wrong signature");
    }
}

TEST(DataPacket, CountedBlanksBeyondTheBoundOrInVersionOneAreRefused) {
    // Writes a packet whose single value has tag 0x80, the counted form: the kept text, then the
    // number of blanks.
    auto oneValue = [](std::uint16_t version, std::size_t kept, std::uint32_t blanks) {
        PacketWriter w;
        for (char c : std::string("TDPK")) w.U8(static_cast<std::uint8_t>(c));
        w.U16(version);
        w.Text("");
        w.U32(1);
        w.Text("v");
        w.U8(ftFixedChar);
        w.U32(0);
        w.U16(0);
        w.U16(0);
        w.U8(0);
        w.U32(1);
        w.U8(usUnmodified);
        w.U8(0x80);
        w.Text(std::string(kept, 'k'));
        w.U32(blanks);
        return w.Take();
    };
    EXPECT_EQ(DecodePacket(oneValue(2, 1, 320)).Rows[0].Values[0],
              Variant("k" + std::string(320, ' ')));
    ExpectMalformed(oneValue(2, 1, 321), "too many blanks for a value");
    // Without the bound, nine bytes of input would ask for a text of about 4 GiB.
    ExpectMalformed(oneValue(2, 0, 0xFFFFFFFFu), "too many blanks for a value");
    // Eight blanks are well within the bound, so the version alone decides: version 1 has no tag
    // 128.
    ExpectMalformed(oneValue(1, 1, 8), "unknown value tag 128");
}

TEST(DataPacket, WritingRefusesRowsThatDoNotMatchTheFields) {
    DataPacket p = datatest::Departments();
    p.Rows[1].Values.pop_back();
    EXPECT_THROW(EncodePacket(p), EDataPacketError);
    // Starts again from a sound packet, so that missing old values are the only fault left.
    p = datatest::Departments();
    p.Rows[1].Status = usModified;  // without old values
    EXPECT_THROW(EncodePacket(p), EDataPacketError);
    EXPECT_THROW(VariantToPacket(Variant("TDPK")), EDataPacketError);
}

TEST(Params, RoundTripAndRefuseMalformedInput) {
    TParams params;
    params.CreateParam(ftString, "@gsdm", ptInput).SetAsString(" ");
    params.CreateParam(ftInteger, "@count", ptOutput);
    params.CreateParam(ftCurrency, "Result", ptResult).Value = Variant(base::Currency(3));
    std::string bytes = EncodeParams(params);
    EXPECT_EQ(DecodeParams(bytes), params);
    for (std::size_t n = 0; n < bytes.size(); ++n)
        EXPECT_THROW(DecodeParams(bytes.substr(0, n)), EDataPacketError) << n;
    // Keeps the first six bytes and puts a count of 0x7FFFFFFF, low byte first, after them.
    std::string huge = bytes.substr(0, 6) + "\xFF\xFF\xFF\x7F";
    EXPECT_THROW(DecodeParams(huge), EDataPacketError);
    EXPECT_THROW(DecodePacket(bytes), EDataPacketError);  // not a packet
}

}  // namespace
