#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/data/variant.h"

namespace data {

class TDataSet;

enum TFieldType {
    ftUnknown,
    ftString,
    ftFixedChar,
    ftSmallint,
    ftInteger,
    ftWord,
    ftBoolean,
    ftFloat,
    ftCurrency,
    ftBCD,
    ftDate,
    ftDateTime,
    ftBlob,
    ftMemo,
};

// The type's name as the class library spells it ("ftString"), for messages.
const char* FieldTypeName(TFieldType type);
// Whether the type holds numbers: the whole numbers, float, currency and BCD.
bool IsNumericType(TFieldType type);

enum TFieldKind { fkData, fkCalculated, fkLookup };

class TField;
using TFieldNotifyEvent = std::function<void(TField* sender)>;
using TFieldGetTextEvent = std::function<void(TField* sender, std::string& text, bool displayText)>;
using TFieldSetTextEvent = std::function<void(TField* sender, const std::string& text)>;

// The description of one column of a data set's records.
struct TFieldDef {
    std::string Name;
    TFieldType DataType = ftUnknown;
    int Size = 0;       // characters (GBK bytes) of a text, 0 for no limit
    int Precision = 0;  // digits of a decimal
    int Scale = 0;      // decimals of a decimal
    bool Required = false;
    bool ReadOnly = false;
};

class TFieldDefs {
public:
    TFieldDef& Add(const std::string& name, TFieldType type, int size = 0, bool required = false);
    void Add(TFieldDef def);
    void Clear() { defs_.clear(); }
    int Count() const { return static_cast<int>(defs_.size()); }
    const TFieldDef& operator[](int index) const { return defs_.at(index); }
    TFieldDef& operator[](int index) { return defs_.at(index); }
    // Names are compared without regard to case; -1 when there is none.
    int IndexOf(const std::string& name) const;
    const TFieldDef& Find(const std::string& name) const;  // raises when missing
    auto begin() const { return defs_.begin(); }
    auto end() const { return defs_.end(); }

private:
    std::vector<TFieldDef> defs_;
};

// One column of the current record of a data set. Fields belong to their data set; they read
// and write the record the data set shows.
class TField {
public:
    virtual ~TField() = default;
    TField(const TField&) = delete;
    TField& operator=(const TField&) = delete;

    TDataSet* DataSet() const { return dataSet_; }
    const std::string& FieldName() const { return fieldName_; }
    void SetFieldName(std::string name) { fieldName_ = std::move(name); }
    TFieldKind FieldKind() const { return fieldKind_; }
    void SetFieldKind(TFieldKind kind) { fieldKind_ = kind; }
    bool Calculated() const { return fieldKind_ == fkCalculated; }
    bool Lookup() const { return fieldKind_ == fkLookup; }
    TFieldType DataType() const { return dataType_; }
    int Index() const;  // position among the data set's fields, -1 when it has none
    int Size() const { return size_; }
    void SetSize(int size) { size_ = size; }

    // The label of grid headers and messages: the field name unless one was set.
    std::string DisplayLabel() const { return displayLabel_.empty() ? fieldName_ : displayLabel_; }
    // Changing how a field shows tells the controls of its data set.
    void SetDisplayLabel(std::string label);
    int DisplayWidth() const;
    void SetDisplayWidth(int width);
    bool Visible() const { return visible_; }
    void SetVisible(bool visible);
    bool ReadOnly() const { return readOnly_; }
    void SetReadOnly(bool readOnly) { readOnly_ = readOnly; }
    bool Required() const { return required_; }
    void SetRequired(bool required) { required_ = required; }

    // A lookup field shows LookupResultField of the LookupDataSet record whose
    // LookupKeyFields equal this data set's KeyFields (several names separated by ';').
    TDataSet* LookupDataSet() const { return lookupDataSet_; }
    void SetLookupDataSet(TDataSet* dataSet) { lookupDataSet_ = dataSet; }
    const std::string& LookupKeyFields() const { return lookupKeyFields_; }
    void SetLookupKeyFields(std::string names) { lookupKeyFields_ = std::move(names); }
    const std::string& LookupResultField() const { return lookupResultField_; }
    void SetLookupResultField(std::string name) { lookupResultField_ = std::move(name); }
    const std::string& KeyFields() const { return keyFields_; }
    void SetKeyFields(std::string names) { keyFields_ = std::move(names); }

    Variant Value() const;
    void SetValue(const Variant& value);
    // The value the record had when it was read or last merged, and, while a conflict is
    // reconciled, the value the server holds now.
    Variant OldValue() const;
    Variant CurValue() const;
    bool IsNull() const { return Value().IsNull(); }
    void Clear() { SetValue(Variant()); }

    std::string AsString() const;
    void SetAsString(const std::string& text);
    int AsInteger() const;
    void SetAsInteger(int value) { SetValue(Variant(value)); }
    double AsFloat() const;
    void SetAsFloat(double value) { SetValue(Variant(value)); }
    base::Currency AsCurrency() const;
    void SetAsCurrency(base::Currency value) { SetValue(Variant(value)); }
    base::TDateTime AsDateTime() const;
    void SetAsDateTime(base::TDateTime value) { SetValue(Variant::FromDateTime(value)); }
    bool AsBoolean() const;
    void SetAsBoolean(bool value) { SetValue(Variant(value)); }

    // The text grids show, the text editors edit, and the way an edited text is taken back;
    // OnGetText and OnSetText replace them.
    std::string DisplayText() const { return TextFor(true); }
    std::string Text() const { return TextFor(false); }
    void SetText(const std::string& text);

    TFieldNotifyEvent OnChange;
    TFieldNotifyEvent OnValidate;  // raise to refuse the value; it is then taken back
    TFieldGetTextEvent OnGetText;
    TFieldSetTextEvent OnSetText;

    // The value converted to what the field stores; raises EConvertError with the field's
    // message when it does not convert.
    Variant Coerce(const Variant& value) const;
    // The same in place, leaving a value that already is what the field stores untouched
    // (no copy of its text).
    virtual void CoerceInPlace(Variant& value) const;

protected:
    TField(TFieldType type, int size);
    // The field's text of a non-null value.
    virtual std::string GetText(const Variant& value, bool displayText) const;
    virtual Variant FromText(const std::string& text) const;
    virtual Variant FromValue(const Variant& value) const;
    virtual int DefaultWidth() const { return 10; }
    [[noreturn]] void Invalid(const std::string& text, const char* what) const;

private:
    friend class TDataSet;
    std::string TextFor(bool displayText) const;
    void LayoutChanged();

    TDataSet* dataSet_ = nullptr;
    int slot_ = -1;  // index in the record's data or calculated values
    bool defaultField_ = false;
    std::string fieldName_;
    TFieldKind fieldKind_ = fkData;
    TFieldType dataType_;
    int size_;
    std::string displayLabel_;
    int displayWidth_ = 0;
    bool visible_ = true;
    bool readOnly_ = false;
    bool required_ = false;
    TDataSet* lookupDataSet_ = nullptr;
    std::string lookupKeyFields_;
    std::string lookupResultField_;
    std::string keyFields_;
};

// Texts of at most Size characters, counted in GBK bytes; longer texts are cut.
class TStringField : public TField {
public:
    explicit TStringField(int size = 20) : TField(ftString, size) {}
    bool FixedChar() const { return DataType() == ftFixedChar; }

protected:
    TStringField(TFieldType type, int size) : TField(type, size) {}
    void CoerceInPlace(Variant& value) const override;
    Variant FromText(const std::string& text) const override;
    Variant FromValue(const Variant& value) const override;
    int DefaultWidth() const override { return Size() > 0 ? Size() : 20; }
};

// A char(n) column.
class TFixedCharField : public TStringField {
public:
    explicit TFixedCharField(int size = 20) : TStringField(ftFixedChar, size) {}
};

// Numbers, shown with DisplayFormat and edited with EditFormat (FormatFloat patterns).
class TNumericField : public TField {
public:
    const std::string& DisplayFormat() const { return displayFormat_; }
    void SetDisplayFormat(std::string format) { displayFormat_ = std::move(format); }
    const std::string& EditFormat() const { return editFormat_; }
    void SetEditFormat(std::string format) { editFormat_ = std::move(format); }

protected:
    using TField::TField;
    std::string GetText(const Variant& value, bool displayText) const override;
    // The text without a format: FloatToStr unless a kind says otherwise.
    virtual std::string PlainText(const Variant& value, bool displayText) const;

private:
    std::string displayFormat_;
    std::string editFormat_;
};

class TIntegerField : public TNumericField {
public:
    TIntegerField() : TIntegerField(ftInteger, -2147483647 - 1, 2147483647) {}

protected:
    TIntegerField(TFieldType type, std::int64_t minValue, std::int64_t maxValue)
        : TNumericField(type, 0), min_(minValue), max_(maxValue) {}
    Variant FromText(const std::string& text) const override;
    Variant FromValue(const Variant& value) const override;
    std::string PlainText(const Variant& value, bool displayText) const override;

private:
    std::int64_t min_, max_;
};

class TSmallintField : public TIntegerField {
public:
    TSmallintField() : TIntegerField(ftSmallint, -32768, 32767) {}
};

class TWordField : public TIntegerField {
public:
    TWordField() : TIntegerField(ftWord, 0, 65535) {}
};

class TFloatField : public TNumericField {
public:
    TFloatField() : TNumericField(ftFloat, 0) {}

protected:
    TFloatField(TFieldType type) : TNumericField(type, 0) {}
    Variant FromText(const std::string& text) const override;
    Variant FromValue(const Variant& value) const override;
};

// Money: kept exactly, as a Currency, and shown with two decimals and thousands separators
// unless a DisplayFormat says otherwise.
class TCurrencyField : public TFloatField {
public:
    TCurrencyField() : TFloatField(ftCurrency) {}

protected:
    Variant FromValue(const Variant& value) const override;
    std::string PlainText(const Variant& value, bool displayText) const override;
};

// Decimals of up to four places, kept as a Currency; Size is the number of decimals.
class TBCDField : public TNumericField {
public:
    TBCDField() : TNumericField(ftBCD, 4) {}
    int Precision() const { return precision_; }
    void SetPrecision(int precision) { precision_ = precision; }

protected:
    Variant FromText(const std::string& text) const override;
    Variant FromValue(const Variant& value) const override;
    std::string PlainText(const Variant& value, bool displayText) const override;

private:
    int precision_ = 0;
};

class TDateTimeField : public TField {
public:
    TDateTimeField() : TField(ftDateTime, 0) {}
    // A FormatDateTime pattern.
    const std::string& DisplayFormat() const { return displayFormat_; }
    void SetDisplayFormat(std::string format) { displayFormat_ = std::move(format); }

protected:
    explicit TDateTimeField(TFieldType type) : TField(type, 0) {}
    std::string GetText(const Variant& value, bool displayText) const override;
    Variant FromText(const std::string& text) const override;
    Variant FromValue(const Variant& value) const override;
    int DefaultWidth() const override { return 18; }

private:
    std::string displayFormat_;
};

// A date without a time of day.
class TDateField : public TDateTimeField {
public:
    TDateField() : TDateTimeField(ftDate) {}

protected:
    Variant FromValue(const Variant& value) const override;
};

class TBooleanField : public TField {
public:
    TBooleanField() : TField(ftBoolean, 0) {}

protected:
    Variant FromText(const std::string& text) const override;
    Variant FromValue(const Variant& value) const override;
    int DefaultWidth() const override { return 5; }
};

class TBlobField : public TField {
public:
    TBlobField() : TField(ftBlob, 0) {}

protected:
    explicit TBlobField(TFieldType type) : TField(type, 0) {}
    Variant FromText(const std::string& text) const override;
    Variant FromValue(const Variant& value) const override;
    std::string GetText(const Variant& value, bool displayText) const override;
};

// Long texts; grids show "(MEMO)", editors the text itself.
class TMemoField : public TBlobField {
public:
    TMemoField() : TBlobField(ftMemo) {}

protected:
    Variant FromValue(const Variant& value) const override;
    std::string GetText(const Variant& value, bool displayText) const override;
};

// A field of the class that stores values of the given type.
std::unique_ptr<TField> CreateField(TFieldType type, int size = 0);

}  // namespace data
