/*
 * Holds named, typed values in an ordered list that can be reached by position or by name. The
 * setters of a parameter change its value and its type together, while Value can also be assigned
 * directly.
 */
#pragma once

#include <string>
#include <vector>

#include "platform/data/fields.h"
#include "platform/data/variant.h"

namespace data {

// These numbers are written as bytes by EncodeParams, and DecodeParams refuses those above
// ptResult, so reordering them would change the meaning of stored parameters.
enum TParamType { ptUnknown, ptInput, ptOutput, ptInputOutput, ptResult };

// A named parameter of a provider's query or stored procedure.
struct TParam {
    std::string Name;
    TFieldType DataType = ftUnknown;
    TParamType ParamType = ptInput;
    Variant Value;

    bool IsNull() const { return Value.IsNull(); }
    // Only the value goes; DataType stays.
    void Clear() { Value = Variant(); }
    std::string AsString() const { return Value.AsString(); }
    void SetAsString(const std::string& text) {
        Value = Variant(text);
        DataType = ftString;
    }
    // Null reads as 0, so use IsNull to tell the two apart.
    int AsInteger() const { return Value.IsNull() ? 0 : Value.AsInteger(); }
    void SetAsInteger(int value) {
        Value = Variant(value);
        DataType = ftInteger;
    }
    double AsFloat() const { return Value.IsNull() ? 0 : Value.AsFloat(); }
    void SetAsFloat(double value) {
        Value = Variant(value);
        DataType = ftFloat;
    }
};

// Parameters in their order; names are found without regard to case.
class TParams {
public:
    TParam& CreateParam(TFieldType type, const std::string& name, TParamType paramType);
    void Clear() { params_.clear(); }
    int Count() const { return static_cast<int>(params_.size()); }
    // An index out of range raises std::out_of_range, a negative one included, since it converts
    // to a huge unsigned number.
    TParam& operator[](int index) { return params_.at(index); }
    const TParam& operator[](int index) const { return params_.at(index); }
    TParam* FindParam(const std::string& name);
    const TParam* FindParam(const std::string& name) const;
    // Raises EDatabaseError "Parameter '%s' not found".
    TParam& ParamByName(const std::string& name);
    auto begin() { return params_.begin(); }
    auto end() { return params_.end(); }
    auto begin() const { return params_.begin(); }
    auto end() const { return params_.end(); }
    friend bool operator==(const TParams&, const TParams&);

private:
    std::vector<TParam> params_;
};

bool operator==(const TParam& a, const TParam& b);

}  // namespace data
