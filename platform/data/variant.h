#pragma once

#include <atomic>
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
//
// A value takes 16 bytes: its type and a number, or the place of a text's bytes, which the
// copies of a value share (rows copied for a change log or a calculation hold their texts once).
// Nothing changes shared bytes where they stand: Wipe zeroes them only when no other copy
// holds them.
class Variant {
public:
    Variant() = default;  // Null
    Variant(int value) : type_(VarType::Integer), int_(value) {}
    Variant(std::int64_t value) : type_(VarType::Integer), int_(value) {}
    Variant(double value) : type_(VarType::Double), double_(value) {}
    Variant(bool value) : type_(VarType::Boolean), int_(value ? 1 : 0) {}
    Variant(base::Currency value) : type_(VarType::Currency), int_(value.Raw()) {}
    Variant(std::string value) : type_(VarType::String), text_(Share(std::move(value))) {}
    Variant(const char* value) : Variant(std::string(value)) {}

    Variant(const Variant& other) : type_(other.type_), int_(other.int_) { Hold(); }
    Variant(Variant&& other) noexcept : type_(other.type_), int_(other.int_) {
        if (other.HoldsText()) other.text_ = nullptr;
    }
    Variant& operator=(const Variant& other) {
        if (this != &other) {
            other.Hold();
            Release();
            type_ = other.type_;
            int_ = other.int_;
        }
        return *this;
    }
    Variant& operator=(Variant&& other) noexcept {
        if (this != &other) {
            Release();
            type_ = other.type_;
            int_ = other.int_;
            if (other.HoldsText()) other.text_ = nullptr;
        }
        return *this;
    }
    ~Variant() { Release(); }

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
    // A text's or blob's bytes and the number of values that hold them.
    struct SharedText {
        std::atomic<std::uint32_t> holders;
        std::string bytes;
    };

    [[noreturn]] void CannotConvert(VarType to) const;
    bool HoldsText() const { return type_ == VarType::String || type_ == VarType::Blob; }
    // The bytes of a text taken over; none for an empty text.
    static SharedText* Share(std::string bytes);
    void Hold() const {
        if (HoldsText() && text_) text_->holders.fetch_add(1, std::memory_order_relaxed);
    }
    void Release() noexcept;
    const std::string& Text() const;

    VarType type_ = VarType::Null;
    union {
        std::int64_t int_ = 0;  // Integer, Boolean, Currency units
        double double_;         // Double, DateTime
        SharedText* text_;      // String, Blob; null for no bytes
    };
};

static_assert(sizeof(Variant) == 16, "a value is its type and eight bytes");

}  // namespace data
