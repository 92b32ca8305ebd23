#pragma once

// The class library's binary form format, for the print scheme files: "TPF0", the class name
// and the component's name as short strings, its properties as name and typed value, a 0 byte
// after the properties and another after the (empty) list of children. Text is GBK on file
// and UTF-8 here.

#include <cstdint>
#include <string>
#include <vector>

#include "common/print/records/binaryrecord.h"
#include "platform/base/exceptions.h"

namespace common {

// A stream that is not in the format, or whose lengths run past its end.
class EReadError : public base::Exception {
    using Exception::Exception;
};

struct TStreamProperty;

// One value; the kind is the type byte of the format.
struct TStreamValue {
    enum TKind : std::uint8_t {
        vaNull = 0,
        vaInt8 = 2,
        vaInt16 = 3,
        vaInt32 = 4,
        vaExtended = 5,
        vaString = 6,
        vaIdent = 7,
        vaFalse = 8,
        vaTrue = 9,
        vaSet = 11,
        vaLString = 12,
        vaNil = 13,
        vaCollection = 14
    };
    TKind Kind = vaNil;
    std::int32_t Int = 0;                             // the integer kinds
    double Real = 0;                                  // vaExtended
    std::string Text;                                 // strings and identifiers
    std::vector<std::string> Set;                     // the members of a set
    std::vector<std::vector<TStreamProperty>> Items;  // the items of a collection

    static TStreamValue Integer(std::int32_t value);
    static TStreamValue Extended(double value);
    // A short string up to 255 bytes of GBK, a long one beyond.
    static TStreamValue String(const std::string& utf8);
    static TStreamValue Ident(const std::string& name);
    static TStreamValue Boolean(bool value);
    static TStreamValue Members(std::vector<std::string> members);
    static TStreamValue Collection(std::vector<std::vector<TStreamProperty>> items);

    bool IsInteger() const { return Kind == vaInt8 || Kind == vaInt16 || Kind == vaInt32; }
    bool IsString() const { return Kind == vaString || Kind == vaLString; }
};

struct TStreamProperty {
    std::string Name;  // dotted for sub-objects: Font.Name, Page.LeftMargin
    TStreamValue Value;
};

struct TComponentImage {
    std::string ClassName;
    std::string Name;
    std::vector<TStreamProperty> Properties;

    // The property's value, or nullptr.
    const TStreamValue* Find(const std::string& name) const;
};

Bytes WriteComponentImage(const TComponentImage& image);
// Reads the image that starts at `offset`; EReadError for anything not in the format, a
// length that runs past the end included, or children (the engine has none).
TComponentImage ReadComponentImage(const Bytes& bytes, std::size_t offset = 0);

}  // namespace common
