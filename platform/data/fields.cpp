/*
 * Implements the columns of a data set as converters that hold no value themselves: reading and
 * writing go through the owning data set to the record it currently shows. Incoming values pass
 * through Coerce, which leaves Null alone, sends text to FromText and other values to FromValue;
 * the descendants override these two to settle what is stored. Outgoing text takes the opposite
 * path, from TextFor to an OnGetText handler or to GetText, and for numbers without a format on to
 * PlainText. The typed readers such as AsInteger accept stored text as well and turn failures into
 * errors about the field. Column definitions and the factory that picks a field class for a type
 * complete the picture.
 */
#include "platform/data/fields.h"

#include <cmath>

#include "platform/base/conversions.h"
#include "platform/base/datetime.h"
#include "platform/base/formatting.h"
#include "platform/base/gbk.h"
#include "platform/base/strutils.h"
#include "platform/data/dataset.h"

namespace data {

bool IsNumericType(TFieldType type) {
    switch (type) {
        case ftSmallint:
        case ftInteger:
        case ftWord:
        case ftFloat:
        case ftCurrency:
        case ftBCD:
            return true;
        // Booleans, dates, texts and blobs end here; a numeric type added to the enum counts as
        // non-numeric until it gets a case above.
        default:
            return false;
    }
}

const char* FieldTypeName(TFieldType type) {
    switch (type) {
        case ftUnknown:
            return "ftUnknown";
        case ftString:
            return "ftString";
        case ftFixedChar:
            return "ftFixedChar";
        case ftSmallint:
            return "ftSmallint";
        case ftInteger:
            return "ftInteger";
        case ftWord:
            return "ftWord";
        case ftBoolean:
            return "ftBoolean";
        case ftFloat:
            return "ftFloat";
        case ftCurrency:
            return "ftCurrency";
        case ftBCD:
            return "ftBCD";
        case ftDate:
            return "ftDate";
        case ftDateTime:
            return "ftDateTime";
        case ftBlob:
            return "ftBlob";
        case ftMemo:
            return "ftMemo";
    }
    // Reached only by a value outside the enum, since the switch covers each enumerator and has no
    // default.
    return "ftUnknown";
}

// ---- field definitions ----

TFieldDef& TFieldDefs::Add(const std::string& name, TFieldType type, int size, bool required) {
    // The returned reference points into the vector, so a later Add may invalidate it: finish
    // setting up one definition before adding the next. Duplicate names are not refused.
    TFieldDef def;
    def.Name = name;
    def.DataType = type;
    def.Size = size;
    def.Required = required;
    // For a decimal the size means its number of decimals, so Add("PRICE", ftBCD, 2) gives both
    // Size and Scale 2. The overload that takes a whole TFieldDef does not derive Scale; there the
    // caller sets it.
    if (type == ftBCD) def.Scale = size;
    defs_.push_back(std::move(def));
    return defs_.back();
}

void TFieldDefs::Add(TFieldDef def) {
    defs_.push_back(std::move(def));
}

// A linear search that returns the first match, so a later definition whose name differs only in
// case is never found by name.
int TFieldDefs::IndexOf(const std::string& name) const {
    for (std::size_t i = 0; i < defs_.size(); ++i)
        if (base::SameText(defs_[i].Name, name)) return static_cast<int>(i);
    return -1;
}

const TFieldDef& TFieldDefs::Find(const std::string& name) const {
    int i = IndexOf(name);
    if (i < 0) throw base::EDatabaseError("Field '" + name + "' not found");
    return defs_[i];
}

// ---- TField ----

TField::TField(TFieldType type, int size) : dataType_(type), size_(size) {}

// Compares pointers rather than names, and searches anew on each call, so the result follows the
// present order of the fields.
int TField::Index() const {
    if (!dataSet_) return -1;
    const TFields& fields = dataSet_->Fields();
    for (int i = 0; i < fields.Count(); ++i)
        if (fields[i] == this) return i;
    return -1;
}

int TField::DisplayWidth() const {
    // A width of 0 or less means "not set", so SetDisplayWidth(0) goes back to the default of the
    // field's type.
    return displayWidth_ > 0 ? displayWidth_ : DefaultWidth();
}

// Does nothing while the field has no data set or the data set is closed, so fields can be set up
// before opening without events.
void TField::LayoutChanged() {
    if (dataSet_ && dataSet_->Active()) dataSet_->SendDataEvent(TDataSet::DataEvent::LayoutChange);
}

void TField::SetDisplayLabel(std::string label) {
    displayLabel_ = std::move(label);
    LayoutChanged();
}

void TField::SetDisplayWidth(int width) {
    displayWidth_ = width;
    LayoutChanged();
}

void TField::SetVisible(bool visible) {
    visible_ = visible;
    LayoutChanged();
}

Variant TField::Value() const {
    if (!dataSet_) throw base::EDatabaseError("Field '" + DisplayLabel() + "' has no dataset");
    return dataSet_->FieldValue(*this);
}

// The value is handed over unconverted; this method neither coerces nor checks it.
void TField::SetValue(const Variant& value) {
    if (!dataSet_) throw base::EDatabaseError("Field '" + DisplayLabel() + "' has no dataset");
    dataSet_->SetFieldValue(*this, value);
}

// TDataSet itself answers with the current value; a descendant that keeps earlier values overrides
// OldFieldValue. CurValue works the same way through CurFieldValue.
Variant TField::OldValue() const {
    if (!dataSet_) throw base::EDatabaseError("Field '" + DisplayLabel() + "' has no dataset");
    return dataSet_->OldFieldValue(*this);
}

Variant TField::CurValue() const {
    if (!dataSet_) throw base::EDatabaseError("Field '" + DisplayLabel() + "' has no dataset");
    return dataSet_->CurFieldValue(*this);
}

void TField::Invalid(const std::string& text, const char* what) const {
    throw base::EConvertError("'" + text + "' is not a valid " + what);
}

// Null passes for each field type, so the overrides of FromText and FromValue need not handle it.
// Only a String variant is parsed as text; a blob variant goes to FromValue.
Variant TField::Coerce(const Variant& value) const {
    if (value.IsNull()) return value;
    if (value.Type() == VarType::String) return FromText(value.AsBytes());
    return FromValue(value);
}

// The assignment happens after Coerce has returned, so a conversion that raises leaves the value
// as it was.
void TField::CoerceInPlace(Variant& value) const {
    if (!value.IsNull()) value = Coerce(value);
}

Variant TField::FromText(const std::string& text) const {
    return Variant(text);
}
Variant TField::FromValue(const Variant& value) const {
    return value;
}

std::string TField::AsString() const {
    Variant v = Value();
    // Needed because the variant knows only date and time; the field's type decides that just the
    // date is written.
    if (v.Type() == VarType::DateTime && dataType_ == ftDate)
        return base::DateToStr(v.AsDateTime());
    return v.AsString();
}

void TField::SetAsString(const std::string& text) {
    SetValue(Variant(text));
}

namespace {

// Runs one variant conversion and replaces its EVariantError, which cannot know the field, by an
// EDatabaseError with the field's label. Other exceptions pass through unchanged.
template <class T, class F>
T Read(const TField& field, const Variant& v, const char* typeName, F&& read) {
    try {
        return read(v);
    } catch (const EVariantError&) {
        throw base::EDatabaseError("Cannot access field '" + field.DisplayLabel() + "' as type " +
                                   typeName);
    }
}

}  // namespace

int TField::AsInteger() const {
    Variant v = Value();
    if (v.IsNull()) return 0;
    if (v.Type() == VarType::String) {
        std::int64_t i = 0;
        // Parsing in 64 bits and then checking the range keeps the cast below from truncating:
        // "3000000000" parses but is refused as an integer value.
        if (!base::TryStrToInt64(v.AsBytes(), i) || i < -2147483648LL || i > 2147483647LL)
            Invalid(v.AsBytes(), "integer value");
        return static_cast<int>(i);
    }
    return Read<int>(*this, v, "Integer", [](const Variant& x) { return x.AsInteger(); });
}

double TField::AsFloat() const {
    Variant v = Value();
    if (v.IsNull()) return 0;
    if (v.Type() == VarType::String) {
        double d = 0;
        if (!base::TryStrToFloat(v.AsBytes(), d)) Invalid(v.AsBytes(), "floating point value");
        return d;
    }
    return Read<double>(*this, v, "Float", [](const Variant& x) { return x.AsFloat(); });
}

base::Currency TField::AsCurrency() const {
    Variant v = Value();
    if (v.IsNull()) return base::Currency();
    if (v.Type() == VarType::String) {
        base::Currency c;
        if (!base::TryStrToCurr(v.AsBytes(), c)) Invalid(v.AsBytes(), "floating point value");
        return c;
    }
    return Read<base::Currency>(*this, v, "Currency",
                                [](const Variant& x) { return x.AsCurrency(); });
}

base::TDateTime TField::AsDateTime() const {
    Variant v = Value();
    if (v.IsNull()) return 0;
    if (v.Type() == VarType::String) {
        base::TDateTime d = 0;
        if (!base::TryStrToDateTime(v.AsBytes(), d)) Invalid(v.AsBytes(), "date and time");
        return d;
    }
    return Read<base::TDateTime>(*this, v, "DateTime",
                                 [](const Variant& x) { return x.AsDateTime(); });
}

bool TField::AsBoolean() const {
    Variant v = Value();
    if (v.IsNull()) return false;
    if (v.Type() == VarType::String) {
        const std::string& s = v.AsBytes();
        // Only the first character counts: "Yes", "t" and "1" are true, while "0", "No", an empty
        // text and a text with a leading blank are false. No text raises here, unlike in
        // TBooleanField::FromText.
        return !s.empty() && std::string("YyTt1").find(s[0]) != std::string::npos;
    }
    return Read<bool>(*this, v, "Boolean", [](const Variant& x) { return x.AsBoolean(); });
}

std::string TField::TextFor(bool displayText) const {
    // The handler is asked before the value is read, so it also runs for Null and can show a text
    // for it. It starts with an empty text and replaces the formatting entirely.
    if (OnGetText) {
        std::string text;
        OnGetText(const_cast<TField*>(this), text, displayText);
        return text;
    }
    Variant v = Value();
    if (v.IsNull()) return "";
    return GetText(v, displayText);
}

std::string TField::GetText(const Variant& value, bool) const {
    return value.AsString();
}

void TField::SetText(const std::string& text) {
    // With a handler set, the field stores nothing itself; the handler has to assign the value.
    if (OnSetText)
        OnSetText(this, text);
    else
        SetAsString(text);
}

// ---- texts ----

Variant TStringField::FromText(const std::string& text) const {
    // Blanks are kept and an empty text stays an empty text, whereas numeric and date fields turn
    // it into Null.
    return Variant(Size() > 0 ? base::GbkCut(text, static_cast<std::size_t>(Size())) : text);
}

void TStringField::CoerceInPlace(Variant& value) const {
    // A text no longer in UTF-8 bytes than the field's width is no wider in GBK: it stays.
    if (value.IsNull() || (value.Type() == VarType::String &&
                           (Size() <= 0 || value.AsBytes().size() <= static_cast<std::size_t>(Size()))))
        return;
    TField::CoerceInPlace(value);
}

Variant TStringField::FromValue(const Variant& value) const {
    // Goes through FromText so that a number or date turned into text is cut to Size as well.
    return FromText(value.AsString());
}

// ---- numbers ----

std::string TNumericField::GetText(const Variant& value, bool displayText) const {
    // Editing falls back to the display format when there is no edit format, but not the other way
    // round: with only an edit format set, the display text comes from PlainText.
    const std::string& format = (displayText || editFormat_.empty()) ? displayFormat_ : editFormat_;
    if (!format.empty()) return base::FormatFloat(format, value.AsFloat());
    return PlainText(value, displayText);
}

std::string TNumericField::PlainText(const Variant& value, bool) const {
    return base::FloatToStr(value.AsFloat());
}

Variant TIntegerField::FromText(const std::string& text) const {
    const std::string_view t = base::Trim(text);
    if (t.empty()) return Variant();
    std::int64_t i = 0;
    if (!base::TryStrToInt64(t, i)) Invalid(text, "integer value");
    // The range check is left to FromValue, so "70000" for a word field parses and then fails with
    // the message naming 0 to 65535, while "abc" fails above as no integer at all.
    return FromValue(Variant(i));
}

Variant TIntegerField::FromValue(const Variant& value) const {
    std::int64_t i = value.AsInt64();
    if (i < min_ || i > max_)
        throw base::EDatabaseError(std::to_string(i) + " is not a valid value for field '" +
                                   DisplayLabel() + "'. The allowed range is " +
                                   std::to_string(min_) + " to " + std::to_string(max_));
    return Variant(i);
}

std::string TIntegerField::PlainText(const Variant& value, bool) const {
    return std::to_string(value.AsInt64());
}

Variant TFloatField::FromText(const std::string& text) const {
    const std::string_view t = base::Trim(text);
    if (t.empty()) return Variant();
    double d = 0;
    if (!base::TryStrToFloat(t, d)) Invalid(text, "floating point value");
    // FromValue is virtual: TCurrencyField inherits this parsing and still stores a Currency
    // instead of a double.
    return FromValue(Variant(d));
}

Variant TFloatField::FromValue(const Variant& value) const {
    return Variant(value.AsFloat());
}

Variant TCurrencyField::FromValue(const Variant& value) const {
    return Variant(value.AsCurrency());
}

std::string TCurrencyField::PlainText(const Variant& value, bool displayText) const {
    // 1234.5 is shown as "1,234.50" but edited as "1234.50", without the separators.
    return base::FormatFloat(displayText ? "#,##0.00" : "0.00", value.AsFloat());
}

Variant TBCDField::FromText(const std::string& text) const {
    const std::string_view t = base::Trim(text);
    if (t.empty()) return Variant();
    base::Currency value;
    // Parses straight into a Currency, without the detour through a double that TFloatField takes.
    // Size is not applied here, so it does not round the value.
    if (!base::TryStrToCurr(t, value)) Invalid(text, "floating point value");
    return Variant(value);
}

Variant TBCDField::FromValue(const Variant& value) const {
    return Variant(value.AsCurrency());
}

std::string TBCDField::PlainText(const Variant& value, bool) const {
    return base::CurrToStr(value.AsCurrency());
}

// ---- dates ----

std::string TDateTimeField::GetText(const Variant& value, bool displayText) const {
    // The format applies to the display text only; editors get the standard form whatever
    // DisplayFormat says.
    if (displayText && !displayFormat_.empty())
        return base::FormatDateTime(displayFormat_, value.AsDateTime());
    return DataType() == ftDate ? base::DateToStr(value.AsDateTime())
                                : base::DateTimeToStr(value.AsDateTime());
}

Variant TDateTimeField::FromText(const std::string& text) const {
    const std::string_view t = base::Trim(text);
    if (t.empty()) return Variant();
    base::TDateTime d = 0;
    if (!base::TryStrToDateTime(t, d))
        Invalid(text, DataType() == ftDate ? "date" : "date and time");
    // Through the virtual FromValue a date field drops a time typed along with the date.
    return FromValue(Variant::FromDateTime(d));
}

Variant TDateTimeField::FromValue(const Variant& value) const {
    return Variant::FromDateTime(value.AsDateTime());
}

Variant TDateField::FromValue(const Variant& value) const {
    // Cuts the fraction, which is the time of day, towards zero: 45000.75 becomes 45000 and -1.25
    // becomes -1, where rounding down would give -2.
    return Variant::FromDateTime(std::trunc(value.AsDateTime()));
}

// ---- Booleans ----

Variant TBooleanField::FromText(const std::string& text) const {
    // Must come before the prefix tests, since an empty text is a leading part of both words and
    // would be taken as False.
    if (text.empty()) return Variant();
    // A leading part of the words is enough, as in the class library.
    auto starts = [&](const char* word) { return base::StartsText(text, word); };
    // The text has to be a prefix of the word, not the reverse: "Tr" gives true, but "Trues", "1"
    // and "Yes" raise the error below.
    if (starts("False")) return Variant(false);
    if (starts("True")) return Variant(true);
    throw base::EConvertError("'" + text + "' is not a valid boolean value for field '" +
                              DisplayLabel() + "'");
}

Variant TBooleanField::FromValue(const Variant& value) const {
    return Variant(value.AsBoolean());
}

// ---- blobs ----

Variant TBlobField::FromText(const std::string& text) const {
    return Variant::FromBlob(text);
}

Variant TBlobField::FromValue(const Variant& value) const {
    return Variant::FromBlob(value.AsBytes());
}

std::string TBlobField::GetText(const Variant&, bool) const {
    return "(BLOB)";
}

Variant TMemoField::FromValue(const Variant& value) const {
    return Variant(value.AsString());
}

std::string TMemoField::GetText(const Variant& value, bool displayText) const {
    // The text handed to editors has to be the real content, because SetText would otherwise write
    // the placeholder back into the record.
    return displayText ? "(MEMO)" : value.AsString();
}

// The size matters only to the two text types and to BCD; the other types ignore it.
std::unique_ptr<TField> CreateField(TFieldType type, int size) {
    switch (type) {
        case ftString:
            return std::make_unique<TStringField>(size);
        case ftFixedChar:
            return std::make_unique<TFixedCharField>(size);
        case ftSmallint:
            return std::make_unique<TSmallintField>();
        case ftInteger:
            return std::make_unique<TIntegerField>();
        case ftWord:
            return std::make_unique<TWordField>();
        case ftBoolean:
            return std::make_unique<TBooleanField>();
        case ftFloat:
            return std::make_unique<TFloatField>();
        case ftCurrency:
            return std::make_unique<TCurrencyField>();
        case ftBCD: {
            auto f = std::make_unique<TBCDField>();
            // The constructor presets 4 decimals and takes no size, so it is set afterwards.
            // Leaving out the argument therefore gives a BCD field of Size 0, not 4.
            f->SetSize(size);
            return f;
        }
        case ftDate:
            return std::make_unique<TDateField>();
        case ftDateTime:
            return std::make_unique<TDateTimeField>();
        case ftBlob:
            return std::make_unique<TBlobField>();
        case ftMemo:
            return std::make_unique<TMemoField>();
        case ftUnknown:
            break;
    }
    throw base::EDatabaseError(std::string("Field type ") + FieldTypeName(type) +
                               " is not supported");
}

}  // namespace data
