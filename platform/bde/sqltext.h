#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/base/strutils.h"
#include "platform/data/params.h"

namespace bde {

// A text as a T-SQL string literal: in single quotes, each quote inside doubled.
using base::QuotedStr;

// The T-SQL literal of a parameter's value, chosen by its DataType (or, for ftUnknown, by the
// type of its value): a quoted text, a number, 1/0 for a Boolean, a quoted
// 'yyyymmdd hh:mi:ss.mmm' for a date, 0x... for bytes, NULL for Null. A parameter that was never
// given a type or a value raises EDatabaseError "No value for parameter '<name>'"; a value that
// does not convert to the type raises the conversion error.
std::string SqlLiteral(const data::TParam& param);
// The T-SQL literal of a value by its own type, as for a parameter of type ftUnknown, with Null
// as NULL: the SQL-literal rule of every value the suite writes into a statement.
std::string SqlLiteral(const data::Variant& value);

// The ":name" placeholders of a statement. A name is made of letters, digits, '_' and the
// bytes of non-ASCII characters; placeholders inside string literals ('...' and "..."),
// [bracketed] names and comments are none, and "::" stands for one ':'.
std::vector<std::string> ParamNames(std::string_view sql);
// The statement with every placeholder replaced by what `literal` gives for its name and each
// "::" by ':'.
std::string BindParams(std::string_view sql,
                       const std::function<std::string(const std::string& name)>& literal);

}  // namespace bde
