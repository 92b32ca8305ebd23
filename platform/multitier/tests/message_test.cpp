/*
 * Pins down the wire format of the messages between client and server: the bytes of a frame, the
 * round trip of payloads, and the refusal of malformed input. A frame is a four-byte length
 * followed by a body of version, kind, request id and payload; the payload is encoded and decoded
 * separately, by its type. Round trips pass through both layers, while the rejection tests build
 * frames and payloads with wrong lengths, kinds or counts. Malformed input has to surface as
 * EProtocolError. The tests share no mutable state, so they can run in any order.
 */
#include "platform/multitier/message.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using data::Variant;
using multitier::DecodeMessage;
using multitier::DecodePayload;
using multitier::EncodeMessage;
using multitier::EncodePayload;
using multitier::EProtocolError;
using multitier::Message;
using multitier::MessageKind;

// A small packet that tests compare whole with operator==. It is built anew on each call, so a
// test may change its copy without affecting another.
data::DataPacket SamplePacket() {
    data::DataPacket p;
    p.TableName = "FA_KP";
    p.Fields = {{"gddm", data::ftString, 10, 0, 0, false, true},
                {"yz", data::ftCurrency, 0, 19, 4, true, false}};
    // Both shapes of row are here: an unmodified one with no old values, and a modified one that
    // carries old values beside the new, one of them a default Variant. Each list of values has
    // one entry per field.
    p.Rows = {{data::usUnmodified, {Variant("0001"), Variant(base::Currency::FromRaw(12345))}, {}},
              {data::usModified,
               {Variant("0002"), Variant(base::Currency::FromRaw(1))},
               {Variant("0002"), Variant()}}};
    return p;
}

data::TParams SampleParams() {
    data::TParams params;
    params.CreateParam(data::ftString, "kjnd", data::ptInput).Value = Variant("2001");
    params.CreateParam(data::ftInteger, "n", data::ptOutput).Value = Variant(7);
    return params;
}

// Sends the payload through a whole frame and reads it back.
template <class T>
T RoundTrip(const T& payload, MessageKind kind) {
    // The four bytes of the id all differ and its top bit is set, so swapped bytes or a lost high
    // bit would show in the comparison below.
    Message in{kind, 0xA1B2C3D4u, EncodePayload(payload)};
    Message out = DecodeMessage(EncodeMessage(in));
    EXPECT_EQ(out.Kind, kind);
    EXPECT_EQ(out.RequestId, 0xA1B2C3D4u);
    return DecodePayload<T>(out.Payload);
}

// Compares literal bytes, because a round trip would not notice encoder and decoder changing
// together. The length counts the body but not its own four bytes: 2 for the version, 1 for the
// kind, 4 for the id and 3 for "xyz" make 10, and the whole frame has 14. The expected string is
// given its size explicitly, since its zero bytes would otherwise end it early.
TEST(MessageFormat, FrameLayoutIsLengthVersionKindIdPayload) {
    std::string frame = EncodeMessage(Message{MessageKind::DataRequest, 0x01020304, "xyz"});
    EXPECT_EQ(frame, std::string("\x0a\x00\x00\x00"  // body length 10
                                 "\x02\x00"          // version 2
                                 "\x05"              // data request
                                 "\x04\x03\x02\x01"  // request id
                                 "xyz",
                                 14));
}

TEST(MessageFormat, RequestsAndResultsRoundTrip) {
    EXPECT_EQ(RoundTrip(multitier::OpenRequest{"Corvex.FAQuery"}, MessageKind::Open).ProgId,
              "Corvex.FAQuery");

    // An empty text, a text, a default Variant and a boolean stand side by side, so the order of
    // the arguments and the type of each have to survive.
    auto call = RoundTrip(
        multitier::CallRequest{"NewLogin",
                               {Variant(""), Variant("TavoSys"), Variant(), Variant(true)}},
        MessageKind::Call);
    EXPECT_EQ(call.Name, "NewLogin");
    EXPECT_EQ(call.Args,
              (std::vector<Variant>{Variant(""), Variant("TavoSys"), Variant(), Variant(true)}));

    auto callResult = RoundTrip(multitier::CallResult{Variant(false), 3, {{1, Variant("中文名")}}},
                                MessageKind::Result);
    EXPECT_EQ(callResult.Result, Variant(false));
    EXPECT_EQ(callResult.ArgCount, 3u);
    // An assertion that ends the test on failure, since the lines below index into the vector.
    ASSERT_EQ(callResult.Changed.size(), 1u);
    EXPECT_EQ(callResult.Changed[0].first, 1u);
    EXPECT_EQ(callResult.Changed[0].second, Variant("中文名"));

    auto apply = RoundTrip(
        multitier::ApplyUpdatesRequest{"ProviderSelect", SamplePacket(), 3, Variant(int64_t{-5})},
        MessageKind::ApplyUpdates);
    EXPECT_EQ(apply.ProviderName, "ProviderSelect");
    EXPECT_EQ(apply.Delta, SamplePacket());
    EXPECT_EQ(apply.MaxErrors, 3);
    EXPECT_EQ(apply.OwnerData, Variant(int64_t{-5}));

    // The errors are listed with row 1 before row 0 and must keep that order. One has a negative
    // code and no current values, so the sign and an empty list are covered too.
    multitier::ApplyUpdatesResult applied{
        2,
        {{1, "Record changed", 17, {Variant("x"), Variant(2.5)}}, {0, "Key violation", -3, {}}},
        Variant()};
    auto appliedBack = RoundTrip(applied, MessageKind::Result);
    EXPECT_EQ(appliedBack.ErrorCount, 2);
    ASSERT_EQ(appliedBack.Errors.size(), 2u);
    EXPECT_EQ(appliedBack.Errors[0].RowIndex, 1);
    EXPECT_EQ(appliedBack.Errors[0].Message, "Record changed");
    EXPECT_EQ(appliedBack.Errors[0].ErrorCode, 17);
    EXPECT_EQ(appliedBack.Errors[0].CurrentValues, applied.Errors[0].CurrentValues);
    EXPECT_EQ(appliedBack.Errors[1].ErrorCode, -3);

    auto records = RoundTrip(
        multitier::GetRecordsRequest{"P", -1, 3, "select 1", SampleParams(), Variant("od")},
        MessageKind::GetRecords);
    EXPECT_EQ(records.Count, -1);
    EXPECT_EQ(records.Options, 3);
    EXPECT_EQ(records.CommandText, "select 1");
    EXPECT_EQ(records.Params, SampleParams());
    EXPECT_EQ(records.OwnerData, Variant("od"));

    auto recordsBack =
        RoundTrip(multitier::GetRecordsResult{SamplePacket(), 2, SampleParams(), Variant()},
                  MessageKind::Result);
    EXPECT_EQ(recordsBack.Packet, SamplePacket());
    EXPECT_EQ(recordsBack.RecordsOut, 2);
    EXPECT_EQ(recordsBack.Params, SampleParams());

    // The blob starts with a zero byte and is built with an explicit size of 2; it must come back
    // whole rather than end at the zero.
    EXPECT_EQ(
        RoundTrip(multitier::DataRequestRequest{"P", Variant::FromBlob(std::string("\0\1", 2))},
                  MessageKind::DataRequest)
            .Data,
        Variant::FromBlob(std::string("\0\1", 2)));
    EXPECT_EQ(
        RoundTrip(multitier::GetProviderNamesResult{{"A", "b", ""}}, MessageKind::Result).Names,
        (std::vector<std::string>{"A", "b", ""}));
    EXPECT_EQ(RoundTrip(multitier::GetParamsResult{SampleParams(), Variant(1)}, MessageKind::Result)
                  .Params,
              SampleParams());
    auto row = RoundTrip(multitier::RowRequestRequest{"P", SamplePacket(), 9, Variant()},
                         MessageKind::RowRequest);
    EXPECT_EQ(row.Row, SamplePacket());
    EXPECT_EQ(row.RequestType, 9);
    auto exec = RoundTrip(multitier::ExecuteRequest{"P", "exec p", SampleParams(), Variant()},
                          MessageKind::Execute);
    EXPECT_EQ(exec.CommandText, "exec p");
    EXPECT_EQ(exec.Params, SampleParams());

    auto error =
        RoundTrip(multitier::ErrorReply{"对不起", "EDBEngineError", -2147}, MessageKind::Error);
    EXPECT_EQ(error.Message, "对不起");
    EXPECT_EQ(error.ClassName, "EDBEngineError");
    EXPECT_EQ(error.ErrorCode, -2147);
}

// An answer whose packet is given up as it is written takes the bytes of the answer written
// from a copy, in both packet forms, and the packet keeps no rows after it.
TEST(MessageFormat, AnswersWrittenRowByRowTakeTheBytesOfTheWhole) {
    data::DataPacket padded = SamplePacket();
    // Gives the text a run of 40 trailing blanks, so that the form with counted blanks has some to
    // write.
    padded.Rows[0].Values[0] = Variant("0001" + std::string(40, ' '));
    for (std::uint16_t form : {data::PacketVersion, data::CountedBlanksPacketVersion}) {
        SCOPED_TRACE(form);
        // Takes the payload by value, so the move below empties a copy. The caller's object keeps
        // its rows and can be encoded whole for the comparison.
        auto moved = [form](auto payload) {
            data::PacketWriter w(form);
            multitier::WritePayload(w, std::move(payload));
            return w.Take();
        };
        const multitier::GetRecordsResult records{padded, 2, SampleParams(), Variant("od")};
        EXPECT_EQ(moved(records), EncodePayload(records, form));
        const multitier::RowRequestResult row{padded, Variant(3)};
        EXPECT_EQ(moved(row), EncodePayload(row, form));
        // A packet written directly must match the bytes of the same packet first turned into a
        // Variant, because the receiver decodes both as a DataRequestResult.
        EXPECT_EQ(moved(multitier::DataRequestPacketResult{padded}),
                  EncodePayload(multitier::DataRequestResult{data::PacketToVariant(padded)}, form));

        data::PacketWriter w(form);
        data::DataPacket given = padded;
        data::AppendPacket(w, std::move(given));
        // Reads the packet after the move on purpose: writing gives up the rows but must leave the
        // field definitions in place.
        EXPECT_TRUE(given.Rows.empty());
        EXPECT_EQ(given.Fields, padded.Fields);
    }
}

// A data request's answer taken over from its payload is the answer decoded from it, and a
// payload that is not one whole value is refused all the same.
TEST(MessageFormat, ADataRequestsAnswerTakenOverIsTheAnswerDecoded) {
    const std::string blob =
        EncodePayload(multitier::DataRequestResult{data::PacketToVariant(SamplePacket())});
    // Covers a packet, a plain text and an empty blob. The payload is const, so taking it over
    // cannot disturb the bytes that the second call decodes.
    for (const std::string& payload :
         {blob, EncodePayload(multitier::DataRequestResult{Variant("text")}),
          EncodePayload(multitier::DataRequestResult{Variant::FromBlob("")})}) {
        EXPECT_EQ(multitier::TakePayload<multitier::DataRequestResult>(payload).Result,
                  DecodePayload<multitier::DataRequestResult>(payload).Result);
    }
    EXPECT_EQ(
        data::VariantToPacket(multitier::TakePayload<multitier::DataRequestResult>(blob).Result),
        SamplePacket());
    // One byte too many, then one too few.
    for (const std::string& broken : {blob + "!", blob.substr(0, blob.size() - 1)})
        EXPECT_THROW(multitier::TakePayload<multitier::DataRequestResult>(broken), EProtocolError);
}

// Passes only if decoding throws EProtocolError with the reason somewhere in its message. Any
// other exception leaves the helper and fails the calling test.
void ExpectRejected(const std::string& frame, const std::string& reason) {
    try {
        DecodeMessage(frame);
        ADD_FAILURE() << "accepted a frame that should fail with: " << reason;
    } catch (const EProtocolError& e) {
        EXPECT_NE(e.Message().find(reason), std::string::npos) << e.Message();
    }
}

// Writes the length as given instead of computing it, so a case can announce a length that its
// body does not have. With an empty payload the matching length is 7: version 2, kind 1, id 4.
std::string Frame(std::uint32_t length, std::uint16_t version, std::uint8_t kind,
                  const std::string& payload) {
    data::PacketWriter w;
    w.U32(length);
    w.U16(version);
    w.U8(kind);
    w.U32(1);
    return w.Take() + payload;
}

// Some frames break more than one rule, so the expected reason also fixes the order of the checks.
// The frame announcing 2147483648 bytes holds a body of only 7, yet must fail on the maximum and
// not as truncated: the length is judged before the body is looked for.
TEST(MessageFormat, MalformedFramesAreRejectedWithTheirReason) {
    struct Case {
        const char* name;
        std::string frame;
        const char* reason;
    } cases[] = {
        {"the first version", Frame(7, 1, 1, ""), "unsupported version 1"},
        {"version 0", Frame(7, 0, 1, ""), "unsupported version 0"},
        {"kind 0", Frame(7, 2, 0, ""), "unknown kind 0"},
        {"kind past part", Frame(7, 2, 14, ""), "unknown kind 14"},
        {"length 2 GiB", Frame(0x80000000u, 2, 1, ""), "length 2147483648 exceeds the maximum"},
        {"length 4 GiB - 1", Frame(0xFFFFFFFFu, 2, 1, ""), "exceeds the maximum"},
        {"length shorter than a header", Frame(3, 2, 1, ""), "too short"},
        {"trailing bytes", Frame(7, 2, 1, "x"), "bytes after the end"},
        {"body shorter than length", Frame(9, 2, 1, "x"), "truncated body"},
        {"no length", std::string("\x07\x00", 2), "truncated length"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ExpectRejected(c.frame, c.reason);
    }
}

TEST(MessageFormat, EveryTruncationOfAFrameIsRejected) {
    std::string frame = EncodeMessage(
        Message{MessageKind::Call, 5, EncodePayload(multitier::CallRequest{"Add", {Variant(1)}})});
    // Stops one short of the full size, as the whole frame is valid. Cuts below 4 bytes fall
    // inside the length, later ones inside the body.
    for (std::size_t n = 0; n < frame.size(); ++n) {
        SCOPED_TRACE(n);
        EXPECT_THROW(DecodeMessage(frame.substr(0, n)), EProtocolError);
    }
}

TEST(MessageFormat, TheMaximumSizeIsASetting) {
    std::string frame = EncodeMessage(Message{MessageKind::Open, 1, std::string(100, 'x')});
    // The limit applies to the body: 100 bytes of payload and 7 of header make 107, which is just
    // accepted, while 106 is one too few. Encoding keeps the same limit, so an oversized message
    // fails before it is sent.
    EXPECT_NO_THROW(DecodeMessage(frame, 107));
    EXPECT_THROW(DecodeMessage(frame, 106), EProtocolError);
    EXPECT_THROW(EncodeMessage(Message{MessageKind::Open, 1, std::string(100, 'x')}, 106),
                 EProtocolError);
}

// The counts and lengths announced here far exceed the bytes present. A decoder that reserved
// memory for them first could end in an allocation error, which the handler below does not catch,
// so the test would fail.
TEST(MessageFormat, MalformedPayloadsAreRejectedWithoutLargeAllocations) {
    auto call = EncodePayload(multitier::CallRequest{"Add", {Variant(1), Variant(2)}});
    struct Case {
        const char* name;
        std::string payload;
    } cases[] = {
        {"trailing byte", call + "x"},
        {"truncated", call.substr(0, call.size() - 1)},
        {"empty", ""},
        // A name of 4 GiB - 1 bytes in a payload of a few bytes.
        {"huge text length", std::string("\xff\xff\xff\xff"
                                         "Add",
                                         7)},
        // Four billion arguments announced, none sent.
        {"huge argument count", std::string("\x03\x00\x00\x00"
                                            "Add"
                                            "\xff\xff\xff\xff",
                                            11)},
        {"unknown value tag", std::string("\x03\x00\x00\x00"
                                          "Add"
                                          "\x01\x00\x00\x00\x63",
                                          12)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        try {
            DecodePayload<multitier::CallRequest>(c.payload);
            ADD_FAILURE() << "accepted";
        } catch (const EProtocolError& e) {
            // A result of 0 from rfind with position 0 means the message starts with this prefix;
            // the detail after it is free to vary.
            EXPECT_EQ(e.Message().rfind("Invalid message: bad payload", 0), 0u) << e.Message();
        }
    }
    // A packet inside a payload is checked as strictly as the payload around it.
    auto apply = EncodePayload(multitier::ApplyUpdatesRequest{"P", SamplePacket(), 0, Variant()});
    // The name "P" takes 4 bytes of length and 1 of text, and the packet length 4 more, so the
    // packet itself begins at index 9. A different provider name would move this offset.
    apply[9] = 'X';  // the packet's signature, after the provider name and the packet length
    EXPECT_THROW(DecodePayload<multitier::ApplyUpdatesRequest>(apply), EProtocolError);
}

}  // namespace
