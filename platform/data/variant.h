#pragma once

#include <cstdint>
#include <string>

#include "platform/base/clock.h"
#include "platform/base/currency.h"
#include "platform/base/exceptions.h"

namespace data {

// A variant that cannot be converted to the type asked of it.
class EVariantError : public base::Exception {
    using Exception::Exception;
};

enum class VarType : std::uint8_t {
    Null,
    Integer,
    Double,
    Currency,
    String,
    Boolean,
    DateTime,
    Blob
};

// The value of a field or a parameter, as the class library's Variant: Null or one typed value.
// Conversions follow the class library: Null reads as "" but as no number, date or Boolean;
// True is -1 as a number; a double becomes an integer by rounding half to even; texts are read
// with the suite's locale-independent number and date formats.
class Variant {
public:
    Variant() = default;  // Null
    Variant(int value) : type_(VarType::Integer), int_(value) {}
    Variant(std::int64_t value) : type_(VarType::Integer), int_(value) {}
    Variant(double value) : type_(VarType::Double), double_(value) {}
    Variant(bool value) : type_(VarType::Boolean), int_(value ? 1 : 0) {}
    Variant(base::Currency value) : type_(VarType::Currency), int_(value.Raw()) {}
    Variant(std::string value) : type_(VarType::String), text_(std::move(value)) {}
    Variant(const char* value) : type_(VarType::String), text_(value) {}

    static Variant Null() { return Variant(); }
    static Variant FromDateTime(base::TDateTime value);
    static Variant FromBlob(std::string bytes);

    VarType Type() const { return type_; }
    bool IsNull() const { return type_ == VarType::Null; }
    // The class library's name of the type, as its conversion messages show it.
    static const char* TypeName(VarType type);

    std::string AsString() const;
    std::int64_t AsInt64() const;
    int AsInteger() const;  // raises when the value is outside the 32-bit range
    double AsFloat() const;
    base::Currency AsCurrency() const;
    bool AsBoolean() const;
    base::TDateTime AsDateTime() const;
    // The bytes of a blob or a text; "" for Null.
    const std::string& AsBytes() const;

    // A text's or blob's bytes zeroed where they stand; the value becomes Null.
    void Wipe();

    // Same type and same value; Null equals Null.
    friend bool operator==(const Variant& a, const Variant& b);

private:
    [[noreturn]] void CannotConvert(VarType to) const;

    VarType type_ = VarType::Null;
    std::int64_t int_ = 0;  // Integer, Boolean, Currency units
    double double_ = 0;     // Double, DateTime
    std::string text_;      // String, Blob
};

}  // namespace data
