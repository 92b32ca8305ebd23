#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/sqlserver/value.h"

struct sqlite3_context;
struct sqlite3_value;

// The call of a function that the engine registers with the storage (Connection::Register):
// its arguments as the storage hands them over, and its result. A body raises its errors as
// exceptions; the storage ends the statement and the exception leaves Statement::Step whole.
namespace sqlserver {

enum class StorageClass { Null, Integer, Real, Text, Blob };

// One argument, read in place: valid during the call only.
class FunctionArgument {
public:
    explicit FunctionArgument(sqlite3_value* value) : value_(value) {}
    StorageClass Class() const;
    bool IsNull() const { return Class() == StorageClass::Null; }
    std::int64_t Integer() const;  // the storage's own reading (a text's leading digits)
    double Real() const;
    std::string Text() const;  // "" for NULL
    // The text in place, valid during the call only: "" for NULL.
    std::string_view View() const;
    // The text in place as View gives it, or nothing for NULL, in one look at the value.
    std::optional<std::string_view> ViewUnlessNull() const;
    int Bytes() const;
    Value ToValue() const;

private:
    sqlite3_value* value_;
};

class FunctionCall {
public:
    FunctionCall(sqlite3_context* context, int count, sqlite3_value** values, void* host)
        : context_(context), count_(count), values_(values), host_(host) {}
    int Count() const { return count_; }
    FunctionArgument operator[](int i) const { return FunctionArgument(values_[i]); }
    // What the function was registered with.
    void* Host() const { return host_; }

    void SetNull();
    void SetInteger(std::int64_t v);
    void SetReal(double v);
    void SetText(std::string_view v);
    void Set(const Value& v);
    void SetArgument(int i);  // the argument itself, unchanged

private:
    sqlite3_context* context_;
    int count_;
    sqlite3_value** values_;
    void* host_;
};

using FunctionBody = void (*)(FunctionCall& call);
// Compares two texts of a collation: negative, zero or positive.
using CollationCompare = int (*)(std::string_view a, std::string_view b);

}  // namespace sqlserver

// Only the stages that link this one may include its headers (see CMakeLists.txt).
#ifndef SQLSERVER_STAGE_STORAGE
#error "storage/ is not a stage this one may use (platform/sqlserver/README.md)"
#endif
