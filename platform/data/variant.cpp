/*
 * Holds one value of several types behind a type tag and converts it on request. Integer, Boolean
 * and Currency live in the integer member, Double and DateTime in the floating-point one, String
 * and Blob in a shared, counted block of bytes. The reading methods switch on the tag, and those
 * that can fail end in CannotConvert, which throws EVariantError. An empty text has no block at
 * all, so code here reads bytes through Text or tests the pointer first.
 */
#include "platform/data/variant.h"

#include <cmath>
#include <limits>

#include "platform/base/conversions.h"
#include "platform/base/datetime.h"
#include "platform/base/formatting.h"
#include "platform/base/strutils.h"
#include "platform/data/textconv.h"

namespace data {

// The days are stored just as a Double is; the tag alone makes them a date.
Variant Variant::FromDateTime(base::TDateTime value) {
    Variant v;
    v.type_ = VarType::DateTime;
    v.double_ = value;
    return v;
}

Variant Variant::FromBlob(std::string bytes) {
    Variant v;
    v.type_ = VarType::Blob;
    v.text_ = Share(std::move(bytes));
    return v;
}

// Empty bytes need no allocation and become a null pointer, which Text reads as empty. A new block
// starts with a count of one, for the variant that takes the pointer.
Variant::SharedText* Variant::Share(std::string bytes) {
    if (bytes.empty()) return nullptr;
    return new SharedText{{1}, std::move(bytes)};
}

void Variant::Release() noexcept {
    if (!HoldsText() || !text_) return;
    // fetch_sub returns the count before the subtraction, so 1 means this was the last holder. The
    // acquire-release order makes the other holders' use of the bytes finish before the delete.
    if (text_->holders.fetch_sub(1, std::memory_order_acq_rel) == 1) delete text_;
    // The tag stays, so the variant is now an empty text and a second Release does nothing.
    text_ = nullptr;
}

const std::string& Variant::Text() const {
    // A static, so that a reference can be returned even when there is no block.
    static const std::string empty;
    return HoldsText() && text_ ? text_->bytes : empty;
}

const char* Variant::TypeName(VarType type) {
    switch (type) {
        case VarType::Null:
            return "Null";
        case VarType::Integer:
            return "Integer";
        case VarType::Double:
            return "Double";
        case VarType::Currency:
            return "Currency";
        case VarType::String:
            return "String";
        case VarType::Boolean:
            return "Boolean";
        case VarType::DateTime:
            return "Date";
        case VarType::Blob:
            return "Array Byte";
    }
    // Reached only by a tag outside the enumeration.
    return "Unknown";
}

// Callers have no return after this call, so it must never come back.
void Variant::CannotConvert(VarType to) const {
    throw EVariantError(std::string("Could not convert variant of type (") + TypeName(type_) +
                        ") into type (" + TypeName(to) + ")");
}

namespace {

// Rounds half to even and checks the 64-bit range, as the class library's conversion of a
// floating-point variant to an integer.
bool RoundToInt64(double value, std::int64_t& result) {
    if (!std::isfinite(value)) return false;
    double r = std::nearbyint(value);  // the default rounding mode is to nearest, ties to even
    // The upper limit is 2^63 itself with >=, because the largest 64-bit integer has no exact
    // double and would round up to it. The lower limit is exact and allowed. Casting a value
    // outside this range is undefined behaviour.
    if (r < -9223372036854775808.0 || r >= 9223372036854775808.0) return false;
    result = static_cast<std::int64_t>(r);
    return true;
}

}  // namespace

std::string Variant::AsString() const {
    switch (type_) {
        case VarType::Null:
            return "";
        case VarType::Integer:
            return std::to_string(int_);
        case VarType::Double:
            return base::FloatToStr(double_);
        case VarType::Currency:
            // The integer member counts ten-thousandths: 1234.5 is held as 12345000.
            return base::CurrToStr(base::Currency::FromRaw(int_));
        case VarType::String:
        case VarType::Blob:
            return Text();
        case VarType::Boolean:
            return int_ ? "True" : "False";
        case VarType::DateTime:
            return base::DateTimeToStr(double_);
    }
    return "";
}

std::int64_t Variant::AsInt64() const {
    std::int64_t result = 0;
    switch (type_) {
        case VarType::Integer:
            return int_;
        case VarType::Boolean:
            // True is -1 as a number, here and in AsFloat and AsCurrency.
            return int_ ? -1 : 0;
        case VarType::Currency:
            if (RoundToInt64(static_cast<double>(int_) / 10000.0, result)) return result;
            break;
        case VarType::Double:
        case VarType::DateTime:
            if (RoundToInt64(double_, result)) return result;
            break;
        case VarType::String: {
            // Tried as an integer first, since a double is exact only up to 2^53 and would alter
            // longer numbers. A text such as "2.5" then goes through the double and rounds to 2.
            if (base::TryStrToInt64(Text(), result)) return result;
            double d = 0;
            if (base::TryStrToFloat(Text(), d) && RoundToInt64(d, result)) return result;
            break;
        }
        default:
            break;
    }
    CannotConvert(VarType::Integer);
}

int Variant::AsInteger() const {
    std::int64_t v = AsInt64();
    // The error names the type held, not the 64-bit value in between.
    if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max())
        CannotConvert(VarType::Integer);
    return static_cast<int>(v);
}

double Variant::AsFloat() const {
    switch (type_) {
        case VarType::Integer:
            return static_cast<double>(int_);
        case VarType::Boolean:
            return int_ ? -1.0 : 0.0;
        case VarType::Currency:
            return static_cast<double>(int_) / 10000.0;
        case VarType::Double:
        case VarType::DateTime:
            return double_;
        case VarType::String: {
            double d = 0;
            if (base::TryStrToFloat(Text(), d)) return d;
            break;
        }
        default:
            break;
    }
    CannotConvert(VarType::Double);
}

base::Currency Variant::AsCurrency() const {
    base::Currency value;
    switch (type_) {
        case VarType::Currency:
            return base::Currency::FromRaw(int_);
        case VarType::Integer:
            // Checked before multiplying, because signed overflow is undefined. The largest
            // integer that passes is 922337203685477.
            if (int_ > std::numeric_limits<std::int64_t>::max() / 10000 ||
                int_ < std::numeric_limits<std::int64_t>::min() / 10000)
                break;
            return base::Currency::FromRaw(int_ * 10000);
        case VarType::Boolean:
            return base::Currency(int_ ? -1 : 0);
        case VarType::String:
            if (base::TryStrToCurr(Text(), value)) return value;
            break;
        case VarType::Double:
        case VarType::DateTime:
            if (textconv::TryFloatToCurrency(double_, value)) return value;
            break;
        default:
            break;
    }
    CannotConvert(VarType::Currency);
}

bool Variant::AsBoolean() const {
    switch (type_) {
        case VarType::Boolean:
        case VarType::Integer:
        case VarType::Currency:
            // The raw number is enough for a Currency too: 0.0001 is held as 1 and so is true.
            return int_ != 0;
        case VarType::Double:
        case VarType::DateTime:
            return double_ != 0;
        case VarType::String: {
            // The words come first, then any number: "0" is false, "1.5" true, and "maybe" ends in
            // the error.
            if (base::SameText(Text(), "True")) return true;
            if (base::SameText(Text(), "False")) return false;
            double d = 0;
            if (base::TryStrToFloat(Text(), d)) return d != 0;
            break;
        }
        default:
            break;
    }
    CannotConvert(VarType::Boolean);
}

base::TDateTime Variant::AsDateTime() const {
    switch (type_) {
        case VarType::DateTime:
        case VarType::Double:
            return double_;
        case VarType::Integer:
            // An integer is taken as a number of whole days, so 37256 is 2001-12-31. A Boolean has
            // no case here and is refused, unlike in the numeric conversions.
            return static_cast<double>(int_);
        case VarType::Currency:
            return static_cast<double>(int_) / 10000.0;
        case VarType::String: {
            base::TDateTime d = 0;
            if (base::TryStrToDateTime(Text(), d)) return d;
            break;
        }
        default:
            break;
    }
    CannotConvert(VarType::DateTime);
}

// Overwrites the bytes only when this is their sole holder, and becomes Null either way. The
// acquire load pairs with the decrement in Release, so a holder that has just let go is done with
// the bytes.
void Variant::Wipe() {
    // Bytes another copy still holds stay as that copy has them.
    if (HoldsText() && text_ && text_->holders.load(std::memory_order_acquire) == 1)
        base::WipeText(text_->bytes);
    *this = Variant();
}

const std::string& Variant::AsBytes() const {
    // Null reads as empty bytes; numbers, Booleans and dates are refused. The reference points
    // into the shared block, so it must not outlive the variants that hold it.
    if (HoldsText() || type_ == VarType::Null) return Text();
    CannotConvert(VarType::Blob);
}

bool operator==(const Variant& a, const Variant& b) {
    if (a.type_ != b.type_) return false;
    switch (a.type_) {
        case VarType::Null:
            return true;
        case VarType::Integer:
        case VarType::Boolean:
        case VarType::Currency:
            return a.int_ == b.int_;
        case VarType::Double:
        case VarType::DateTime:
            // A plain floating-point comparison, so a NaN is not equal even to itself.
            return a.double_ == b.double_;
        case VarType::String:
        case VarType::Blob:
            // Copies that share a block, and two empty texts with null pointers, are equal without
            // comparing bytes.
            return a.text_ == b.text_ || a.Text() == b.Text();
    }
    return false;
}

}  // namespace data
