/*
 * Translates a component image to bytes and back with two matching helpers. Writer appends to Out,
 * while Reader moves one offset, at_, through the input and checks the remaining length before it
 * takes bytes. In both, the kind byte decides what follows, and Properties and Value call each
 * other for the items of a collection. Lists carry no count: a 0 byte ends them, so the order of
 * writes and reads must stay the same on both sides.
 */
#include "common/print/records/componentstream.h"

#include <cstring>

#include "platform/base/gbk.h"

namespace common {

namespace {

// Bounds the reader's recursion. The component's own properties are depth 0 and each collection
// level adds one, so depth 8 is read and depth 9 is refused.
constexpr int MaxNesting = 8;

class Writer {
public:
    Bytes Out;

    void Byte(std::uint8_t b) { Out.push_back(b); }
    void Raw(const std::string& s) { Out.insert(Out.end(), s.begin(), s.end()); }
    // The limit applies to the GBK bytes, since the length must fit one byte. Empty text becomes a
    // single 0 byte, the same byte that ends a list.
    void ShortString(const std::string& utf8) {
        std::string gbk = base::Utf8ToGbk(utf8);
        if (gbk.size() > 255) throw EReadError("Name too long for the stream: " + utf8);
        Byte(static_cast<std::uint8_t>(gbk.size()));
        Raw(gbk);
    }
    // Writes the low `size` bytes, lowest first, so the kind must be wide enough for the value: -2
    // in two bytes is FE FF.
    void Int(std::int32_t v, int size) {
        for (int i = 0; i < size; ++i)
            Byte(static_cast<std::uint8_t>(static_cast<std::uint32_t>(v) >> (8 * i)));
    }
    // A property name must not be empty, because its 0 length byte would read as the end of the
    // list.
    void Properties(const std::vector<TStreamProperty>& properties) {
        for (const TStreamProperty& p : properties) {
            ShortString(p.Name);
            Value(p.Value);
        }
        Byte(0);
    }
    void Value(const TStreamValue& v) {
        Byte(v.Kind);
        switch (v.Kind) {
            case TStreamValue::vaInt8:
                return Int(v.Int, 1);
            case TStreamValue::vaInt16:
                return Int(v.Int, 2);
            case TStreamValue::vaInt32:
                return Int(v.Int, 4);
            case TStreamValue::vaExtended: {
                // WriteExtended only fills existing bytes, so the ten are prepared here and then
                // appended.
                Bytes ten(10);
                WriteExtended(ten, 0, v.Real);
                Out.insert(Out.end(), ten.begin(), ten.end());
                return;
            }
            case TStreamValue::vaString:
            case TStreamValue::vaIdent:
                return ShortString(v.Text);
            case TStreamValue::vaLString: {
                std::string gbk = base::Utf8ToGbk(v.Text);
                // The length counts bytes after conversion to GBK, not those of the UTF-8 text.
                Int(static_cast<std::int32_t>(gbk.size()), 4);
                return Raw(gbk);
            }
            case TStreamValue::vaSet:
                // An empty name ends the set, so the members themselves must not be empty.
                for (const std::string& member : v.Set) ShortString(member);
                return Byte(0);
            case TStreamValue::vaCollection:
                for (const auto& item : v.Items) {
                    Byte(1);  // the list that holds one item's properties
                    Properties(item);
                }
                return Byte(0);
            // For vaFalse, vaTrue and vaNil the kind byte is the whole value.
            default:
                return;
        }
    }
};

class Reader {
public:
    // Keeps a reference to the bytes, which must outlive the reader.
    Reader(const Bytes& bytes, std::size_t offset) : in_(bytes), at_(offset) {}

    std::uint8_t Byte() {
        Need(1);
        return in_[at_++];
    }
    std::string Gbk(std::size_t length) {
        Need(length);
        std::string gbk(reinterpret_cast<const char*>(in_.data()) + at_, length);
        at_ += length;
        try {
            return base::GbkToUtf8(gbk);
        } catch (const base::EConvertError&) {
            // Rethrown as EReadError so that bad text reaches the caller like other format errors.
            throw EReadError("Stream read error: text is not GBK");
        }
    }
    std::string ShortString() { return Gbk(Byte()); }
    // Joins the bytes from the highest down, then extends the sign. One byte FE gives 254; bit 7
    // is set, so the upper 24 bits are filled and the result is -2. Four bytes need no extension,
    // and shifting by 32 would be undefined.
    std::int32_t Int(int size) {
        Need(static_cast<std::size_t>(size));
        std::uint32_t v = 0;
        for (int i = size - 1; i >= 0; --i) v = v << 8 | in_[at_ + static_cast<std::size_t>(i)];
        at_ += static_cast<std::size_t>(size);
        // Sign-extend the short kinds.
        if (size < 4 && (v & (1u << (8 * size - 1)))) v |= ~0u << (8 * size);
        return static_cast<std::int32_t>(v);
    }
    std::vector<TStreamProperty> Properties(int depth) {
        if (depth > MaxNesting) throw EReadError("Stream read error: nested too deeply");
        std::vector<TStreamProperty> properties;
        // Peek leaves the byte in place, because a nonzero one is the length byte of the next
        // name. The closing 0 is stepped over after the loop.
        while (Peek() != 0) {
            TStreamProperty p;
            p.Name = ShortString();
            // The depth is passed on unchanged; only the items of a collection raise it.
            p.Value = Value(depth);
            properties.push_back(std::move(p));
        }
        ++at_;
        return properties;
    }
    TStreamValue Value(int depth) {
        TStreamValue v;
        v.Kind = static_cast<TStreamValue::TKind>(Byte());
        switch (v.Kind) {
            case TStreamValue::vaInt8:
                v.Int = Int(1);
                break;
            case TStreamValue::vaInt16:
                v.Int = Int(2);
                break;
            case TStreamValue::vaInt32:
                v.Int = Int(4);
                break;
            case TStreamValue::vaExtended: {
                // Must come before the iterators are formed, as the range copy has no bounds check
                // of its own.
                Need(10);
                Bytes ten(in_.begin() + static_cast<std::ptrdiff_t>(at_),
                          in_.begin() + static_cast<std::ptrdiff_t>(at_ + 10));
                at_ += 10;
                v.Real = ReadExtended(ten, 0);
                break;
            }
            case TStreamValue::vaString:
            case TStreamValue::vaIdent:
                v.Text = ShortString();
                break;
            case TStreamValue::vaLString: {
                const std::int32_t length = Int(4);
                // A negative length would turn into a huge size_t in the cast below.
                if (length < 0) throw EReadError("Stream read error: negative length");
                v.Text = Gbk(static_cast<std::size_t>(length));
                break;
            }
            case TStreamValue::vaFalse:
            case TStreamValue::vaTrue:
            case TStreamValue::vaNil:
                break;
            case TStreamValue::vaSet:
                for (std::string member; !(member = ShortString()).empty();)
                    v.Set.push_back(member);
                break;
            case TStreamValue::vaCollection:
                // A 1 opens each item and a 0 ends the collection. The bytes 1 0 0 are therefore
                // one item without properties.
                for (std::uint8_t b; (b = Byte()) != 0;) {
                    if (b != 1) throw EReadError("Stream read error: collection item expected");
                    v.Items.push_back(Properties(depth + 1));
                }
                break;
            default:
                // The size of an unknown kind's data is not known, so it cannot be skipped.
                throw EReadError("Stream read error: unknown value kind " + std::to_string(v.Kind));
        }
        return v;
    }

private:
    std::uint8_t Peek() {
        Need(1);
        return in_[at_];
    }
    void Need(std::size_t count) {
        // Compares by subtraction because at_ + count could overflow; the first test keeps the
        // subtraction itself from wrapping. With 10 bytes and at_ at 8, a count of 3 fails because
        // 8 > 7.
        if (count > in_.size() || at_ > in_.size() - count)
            throw EReadError("Stream read error: beyond the end of the stream");
    }

    const Bytes& in_;
    std::size_t at_;
};

}  // namespace

// Picks the narrowest kind that holds the value: 127 is vaInt8, 128 is vaInt16 and 40000 is
// vaInt32. Code that reads a number back should test IsInteger, not one kind.
TStreamValue TStreamValue::Integer(std::int32_t value) {
    TStreamValue v;
    v.Int = value;
    v.Kind = value >= -128 && value <= 127       ? vaInt8
             : value >= -32768 && value <= 32767 ? vaInt16
                                                 : vaInt32;
    return v;
}

TStreamValue TStreamValue::Extended(double value) {
    TStreamValue v;
    v.Kind = vaExtended;
    v.Real = value;
    return v;
}

TStreamValue TStreamValue::String(const std::string& utf8) {
    TStreamValue v;
    // Measured in GBK bytes to match the writer's limit: 200 double-byte characters are 400 bytes
    // and make a long string.
    v.Kind = base::GbkLength(utf8) <= 255 ? vaString : vaLString;
    v.Text = utf8;
    return v;
}

// The length is not checked here; a name over 255 GBK bytes makes the writer throw.
TStreamValue TStreamValue::Ident(const std::string& name) {
    TStreamValue v;
    v.Kind = vaIdent;
    v.Text = name;
    return v;
}

TStreamValue TStreamValue::Boolean(bool value) {
    TStreamValue v;
    v.Kind = value ? vaTrue : vaFalse;
    return v;
}

TStreamValue TStreamValue::Members(std::vector<std::string> members) {
    TStreamValue v;
    v.Kind = vaSet;
    v.Set = std::move(members);
    return v;
}

TStreamValue TStreamValue::Collection(std::vector<std::vector<TStreamProperty>> items) {
    TStreamValue v;
    v.Kind = vaCollection;
    v.Items = std::move(items);
    return v;
}

// Compares names exactly, case included, and returns the first match if a name occurs twice. The
// pointer refers into Properties and is valid only while that vector is unchanged.
const TStreamValue* TComponentImage::Find(const std::string& name) const {
    for (const TStreamProperty& p : Properties)
        if (p.Name == name) return &p.Value;
    return nullptr;
}

Bytes WriteComponentImage(const TComponentImage& image) {
    Writer w;
    w.Out = {'T', 'P', 'F', '0'};  // the stream's signature
    w.ShortString(image.ClassName);
    w.ShortString(image.Name);
    // Writes its own closing 0, so the byte for the children is a second one and both are
    // required.
    w.Properties(image.Properties);
    w.Byte(0);  // no children
    return w.Out;
}

TComponentImage ReadComponentImage(const Bytes& bytes, std::size_t offset) {
    Reader r(bytes, offset);
    // The || operators read the four bytes in order and stop at the first mismatch; input that
    // ends early throws from Byte.
    if (r.Byte() != 'T' || r.Byte() != 'P' || r.Byte() != 'F' || r.Byte() != '0')
        throw EReadError("Invalid stream format");
    TComponentImage image;
    image.ClassName = r.ShortString();
    image.Name = r.ShortString();
    image.Properties = r.Properties(0);
    // Bytes after this one are not looked at, so data may follow the image.
    if (r.Byte() != 0) throw EReadError("Stream read error: children are not expected");
    return image;
}

}  // namespace common
