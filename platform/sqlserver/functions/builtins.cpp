/*
 * Bodies of the SQL functions that the storage calls while it runs a translated statement, with
 * the tables that describe them. Each body reads its arguments from a FunctionCall, then either
 * sets one result or throws an SqlException carrying a server error number. Text arguments that
 * should be numbers pass through Int and Real, and dates through DateArg, so conversion errors are
 * alike everywhere. One static table ties a SQL name, a storage name, argument counts, typing
 * rules and a body together; FindBuiltin searches it by SQL name, and RegisterBuiltins gives its
 * bodies to a connection along with a FunctionHost, through which they reach session settings,
 * variables and the catalog.
 */
#include "platform/sqlserver/functions/builtins.h"

#include <unistd.h>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <random>
#include <unordered_map>

#include "platform/base/gbk.h"
#include "platform/sqlserver/collation/collation.h"
#include "platform/sqlserver/errors.h"
#include "platform/sqlserver/storage/connection.h"

namespace sqlserver {
namespace {

// Reads an argument as an integer. A text goes through ParseNumberText, and a fraction is cut
// toward zero, so '12.7' gives 12; a text that is no number raises error 245, which ends the
// batch. Other storage classes use the storage's own conversion. Callers test for NULL first,
// since this function has no way to report one.
std::int64_t Int(FunctionArgument v) {
    if (v.Class() == StorageClass::Text) {
        double d;
        std::int64_t i;
        bool isInt;
        std::string t = v.Text();
        if (!ParseNumberText(t, false, true, d, i, isInt))
            throw SqlException(245, 16,
                               "Syntax error converting the varchar value '" + t +
                                   "' to a column of data type int.",
                               ErrorScope::Batch);
        return isInt ? i : static_cast<std::int64_t>(d);
    }
    return v.Integer();
}

// The float counterpart of Int. It takes `d` even when the text held an integer, so it relies on
// ParseNumberText filling `d` in both cases. As with Int, callers must deal with NULL before the
// call.
double Real(FunctionArgument v) {
    if (v.Class() == StorageClass::Text) {
        double d;
        std::int64_t i;
        bool isInt;
        std::string t = v.Text();
        if (!ParseNumberText(t, false, true, d, i, isInt))
            throw SqlException(8114, 16, "Error converting data type varchar to float.",
                               ErrorScope::Batch);
        return d;
    }
    return v.Real();
}

// The pointer is the one RegisterBuiltins attached to the function. The cast is unchecked, so a
// body that uses it must be registered with a FunctionHost and nothing else.
FunctionHost* Host(const FunctionCall& call) {
    return static_cast<FunctionHost*>(call.Host());
}

// ---- conversion and operators ----

[[noreturn]] void ThrowIntOverflow() {
    throw SqlException(8115, 16,
                       "Arithmetic overflow error converting expression to data type int.");
}

// Arguments: the value, the target type and the source type as PackType packs them, the Fit as an
// integer, and optionally a style. A missing style is passed on as -1. The session's date format
// goes along because the reading of a date text may depend on it.
void Convert(FunctionCall& call) {
    if (call[0].IsNull()) return call.SetNull();
    SqlType to = UnpackType(call[1].Integer());
    SqlType from = UnpackType(call[2].Integer());
    auto fit = static_cast<Fit>(static_cast<int>(call[3].Integer()));
    int style = call.Count() > 4 ? static_cast<int>(call[4].Integer()) : -1;
    Value v = call[0].ToValue();
    // A source type of kind Null says nothing about the value at hand, so the kind is taken from
    // the value itself. NULL values have already left above.
    if (from.kind == TypeKind::Null) from.kind = KindOfValue(v);
    call.Set(ConvertValue(v, from, to, fit, style, Host(call)->DateFormat()));
}

// ss_cat(a, b, ...): the texts in order; NULL when all are, or when any is and NULL yields
// NULL; else a NULL counts as empty.
void Concat(FunctionCall& call) {
    // The first pass only looks for NULLs, so the outcome is settled before any text is built. For
    // ('a', NULL, 'b') the result is NULL when the session lets NULL win, else 'ab'.
    bool anyNull = false, allNull = true;
    for (int i = 0; i < call.Count(); ++i) {
        const bool null = call[i].IsNull();
        anyNull = anyNull || null;
        allNull = allNull && null;
    }
    if (allNull) return call.SetNull();
    if (anyNull && Host(call)->ConcatNullYieldsNull()) return call.SetNull();
    std::string text;
    for (int i = 0; i < call.Count(); ++i)
        if (!call[i].IsNull()) text += call[i].Text();
    call.SetText(text);
}

// Two integers divide as integers and are cut toward zero: 7 / 2 gives 3 and -7 / 2 gives -3. If
// either side is a real or a text, both go through Real, so 7 / 2.0 gives 3.5. NULL is tested
// before the divisor, so NULL / 0 is NULL and not an error.
void Divide(FunctionCall& call) {
    if (call[0].IsNull() || call[1].IsNull()) return call.SetNull();
    bool ints =
        call[0].Class() == StorageClass::Integer && call[1].Class() == StorageClass::Integer;
    if (ints) {
        std::int64_t b = call[1].Integer();
        if (b == 0) throw SqlException(8134, 16, "Divide by zero error encountered.");
        std::int64_t a = call[0].Integer();
        if (b == -1) return call.SetInteger(-a);
        return call.SetInteger(a / b);
    }
    double b = Real(call[1]);
    if (b == 0) throw SqlException(8134, 16, "Divide by zero error encountered.");
    const double r = Real(call[0]) / b;
    // A finite dividend over a small divisor can still leave the range of a double: 1e308 / 0.1
    // becomes infinite and is reported as an overflow.
    if (!std::isfinite(r)) ThrowFloatOverflow();
    call.SetReal(r);
}

void Modulo(FunctionCall& call) {
    if (call[0].IsNull() || call[1].IsNull()) return call.SetNull();
    bool ints =
        call[0].Class() == StorageClass::Integer && call[1].Class() == StorageClass::Integer;
    if (ints) {
        std::int64_t b = call[1].Integer();
        if (b == 0) throw SqlException(8134, 16, "Divide by zero error encountered.");
        // Any integer leaves remainder 0 here. It is answered without the `%` because INT64_MIN %
        // -1 is undefined in C++ and traps on common processors.
        if (b == -1) return call.SetInteger(0);
        return call.SetInteger(call[0].Integer() % b);
    }
    double b = Real(call[1]);
    if (b == 0) throw SqlException(8134, 16, "Divide by zero error encountered.");
    // Like the integer `%`, fmod gives the remainder the sign of the dividend: -7.5 modulo 2 is
    // -1.5.
    call.SetReal(std::fmod(Real(call[0]), b));
}

// The result of int arithmetic, which must fit an int.
void IntResult(FunctionCall& call) {
    // The storage computes in 64 bits, so a result past an int's range arrives here intact and can
    // be tested: 2147483647 passes and 2147483648 throws. A real, a text or a NULL is handed back
    // untested.
    if (call[0].Class() == StorageClass::Integer) {
        std::int64_t v = call[0].Integer();
        if (v < INT32_MIN || v > INT32_MAX) ThrowIntOverflow();
    }
    call.SetArgument(0);
}

// ss_isum(a, b, ...): a chain of int additions, left to right, each partial sum checked as
// ss_int checks one; NULL from the first NULL term on.
void IntSum(FunctionCall& call) {
    if (call[0].IsNull()) return call.SetNull();
    std::int64_t sum = call[0].Integer();
    for (int i = 1; i < call.Count(); ++i) {
        if (call[i].IsNull()) return call.SetNull();
        sum += call[i].Integer();
        // Testing after every step matters, not just at the end: 2147483647 + 1 + -1 must fail
        // although the total fits. It also means that a NULL further on does not hide an overflow
        // that came before it. With the sum held inside 32 bits, the next 64-bit addition has
        // ample room.
        if (sum < INT32_MIN || sum > INT32_MAX) ThrowIntOverflow();
    }
    call.SetInteger(sum);
}

// ss_fsum(a, b, ...): a chain of float additions, each partial sum checked as ss_float does.
void FloatSum(FunctionCall& call) {
    if (call[0].IsNull()) return call.SetNull();
    double sum = call[0].Real();
    for (int i = 1; i < call.Count(); ++i) {
        if (call[i].IsNull()) return call.SetNull();
        sum += call[i].Real();
        // As in IntSum, the order of terms decides: 1e308 + 1e308 + NULL throws, while 1e308 +
        // NULL + 1e308 returns NULL before the second large term is reached.
        if (!std::isfinite(sum)) ThrowFloatOverflow();
    }
    call.SetReal(sum);
}

// ss_rsum(a, b, ...): a chain of additions, left to right, as the storage adds: integers in 64
// bits until a real joins or the sum leaves them, reals from then on; NULL from a NULL term on.
void StorageSum(FunctionCall& call) {
    // `real` tells which accumulator counts: `whole` while it is false, `sum` once it is true. It
    // never turns back, so a single real term makes the result a real even if its value is whole.
    bool real = false;
    std::int64_t whole = 0;
    double sum = 0;
    for (int i = 0; i < call.Count(); ++i) {
        if (call[i].IsNull()) return call.SetNull();
        if (!real && call[i].Class() == StorageClass::Integer) {
            const std::int64_t v = call[i].Integer();
            if (!__builtin_add_overflow(whole, v, &whole)) continue;
            real = true;
            sum = static_cast<double>(whole) + static_cast<double>(v);
            continue;
        }
        // The first term that is not an integer carries the integer sum over: for 1, 2, 0.5
        // `whole` is 3, `sum` starts at 3.0 and ends at 3.5. A text term takes this path too, and
        // is read by the storage's own conversion rather than by the Real helper, so it raises no
        // conversion error here.
        if (!real) sum = static_cast<double>(whole);
        real = true;
        sum += call[i].Real();
    }
    if (real) return call.SetReal(sum);
    call.SetInteger(whole);
}

// ss_chain(kind, ops, a, b, ...): a chain of products, quotients, remainders and bitwise
// operators, left to right as the nested print would run it. `ops` holds the operator of each
// step ('*', '/', '%', '&', '|', '^'); `kind` says how a product is checked: 'i' as ss_int
// checks one, 'f' as ss_float does, 'r' not at all (the storage's own product). A quotient, a
// remainder and an exclusive or are ss_div's, ss_mod's and ss_xor's; NULL from the first NULL
// on, as every step gives NULL for one without any error.
void OperatorChain(FunctionCall& call) {
    // An empty kind means the same as 'r', a product without a check.
    const char kind = call[0].View().empty() ? 'r' : call[0].View()[0];
    const std::string ops(call[1].View());
    if (call.Count() != static_cast<int>(ops.size()) + 3 || call[2].IsNull()) return call.SetNull();
    // The running result lives in `whole` while `real` is false and in `value` while it is true.
    // Each step must leave the two in agreement with the flag, since the next step reads only the
    // one it names. A text as first operand starts the chain as a real.
    bool real = call[2].Class() != StorageClass::Integer;
    std::int64_t whole = real ? 0 : call[2].Integer();
    double value = real ? Real(call[2]) : 0;
    // A real as the storage takes one for an integer: cut toward zero, held in 64 bits.
    auto integer = [&]() -> std::int64_t {
        if (!real) return whole;
        if (std::isnan(value)) return 0;
        // The limits are tested before the cast because converting a double outside the 64-bit
        // range is undefined in C++. The constant is 2 to the 63rd, the first value too large; NaN
        // fails both comparisons and so has to be caught above.
        if (value <= -9.2233720368547758e18) return INT64_MIN;
        if (value >= 9.2233720368547758e18) return INT64_MAX;
        return static_cast<std::int64_t>(value);
    };
    for (std::size_t i = 0; i < ops.size(); ++i) {
        FunctionArgument term = call[static_cast<int>(i) + 3];
        if (term.IsNull()) return call.SetNull();
        // Integer arithmetic needs both sides to be integers at this point in the chain. An
        // earlier step may have turned the running result into a real, even if all operands are
        // integers.
        const bool ints = !real && term.Class() == StorageClass::Integer;
        switch (ops[i]) {
            case '*':
                if (ints) {
                    // The storage multiplies integers in 64 bits, and reals past them.
                    std::int64_t product;
                    // The product goes to a variable of its own so that `whole` still holds the
                    // left factor if it overflows. 4000000000 * 4000000000 is 1.6e19, past the
                    // limit of about 9.22e18, so both factors are multiplied again as doubles and
                    // the chain goes on as a real.
                    if (!__builtin_mul_overflow(whole, term.Integer(), &product)) {
                        whole = product;
                        // This leaves the switch only, so the check of an 'i' product after it
                        // still runs.
                        break;
                    }
                    value = static_cast<double>(whole) * static_cast<double>(term.Integer());
                } else {
                    value = (real ? value : static_cast<double>(whole)) * Real(term);
                }
                real = true;
                break;
            case '/':
            case '%': {
                if (ints) {
                    const std::int64_t b = term.Integer();
                    if (b == 0) throw SqlException(8134, 16, "Divide by zero error encountered.");
                    whole = b == -1 ? (ops[i] == '/' ? -whole : 0)
                                    : (ops[i] == '/' ? whole / b : whole % b);
                    break;
                }
                // Reached when either side is not an integer. Real raises an error for a text that
                // is no number, and the zero test follows it, so '0' as a text divisor counts as
                // zero as well.
                const double b = Real(term);
                if (b == 0) throw SqlException(8134, 16, "Divide by zero error encountered.");
                value = ops[i] == '/' ? (real ? value : static_cast<double>(whole)) / b
                                      : std::fmod(real ? value : static_cast<double>(whole), b);
                real = true;
                // Only a quotient can grow beyond its operands. The remainder of finite operands
                // is smaller in size than the divisor and needs no test.
                if (ops[i] == '/' && !std::isfinite(value)) ThrowFloatOverflow();
                break;
            }
            default: {
                // Bitwise steps work on 64-bit integers whatever came before: with a running value
                // of 7.9 and `& 3`, the left side is cut to 7 and the result is 3. The flag then
                // goes back to false, so later steps compute with integers again.
                const std::int64_t a = integer(), b = Int(term);
                whole = ops[i] == '&' ? (a & b) : ops[i] == '|' ? (a | b) : (a ^ b);
                real = false;
                break;
            }
        }
        // Quotients have thrown their own errors above, and remainders and bitwise results are not
        // limited by `kind`, so what follows concerns products alone.
        if (ops[i] != '*') continue;
        // Matches IntResult and FloatResult: 'i' tests an integer product, 'f' a real one, and a
        // product of the other sort passes. Under 'i', 50000 * 50000 gives 2500000000 and throws,
        // although it fits 64 bits.
        if (kind == 'i' && !real && (whole < INT32_MIN || whole > INT32_MAX)) ThrowIntOverflow();
        if (kind == 'f' && real && !std::isfinite(value)) ThrowFloatOverflow();
    }
    if (real) return call.SetReal(value);
    call.SetInteger(whole);
}

// The result of float arithmetic, which must not overflow a float.
void FloatResult(FunctionCall& call) {
    // An integer cannot be infinite, so only a real is tested. Any other class, NULL included, is
    // handed back unchanged.
    if (call[0].Class() == StorageClass::Real && !std::isfinite(call[0].Real()))
        ThrowFloatOverflow();
    call.SetArgument(0);
}

// ss_notnull(value, column, table, verb): the value, which must not be NULL.
void NotNull(FunctionCall& call) {
    // The column, table and verb come in as arguments because a body sees only values, never the
    // column they are meant for. A value that is not NULL passes through, so the call can stand
    // wherever the value itself would.
    if (call[0].IsNull())
        throw SqlException(515, 16,
                           "Cannot insert the value NULL into column '" + call[1].Text() +
                               "', table '" + call[2].Text() + "'; column does not allow nulls. " +
                               call[3].Text() + " fails.");
    call.SetArgument(0);
}

// Both sides go through Int, so a real is cut toward zero and a text must be a number: '5' ^ 3
// gives 6.
void Xor(FunctionCall& call) {
    if (call[0].IsNull() || call[1].IsNull()) return call.SetNull();
    call.SetInteger(Int(call[0]) ^ Int(call[1]));
}

void Like(FunctionCall& call) {
    if (call[0].IsNull() || call[1].IsNull()) return call.SetNull();
    // -1 lies outside the range of a byte and so means that there is no escape character. A NULL
    // or empty third argument leaves it so.
    int escape = -1;
    if (call.Count() > 2 && !call[2].IsNull()) {
        const std::string_view e = call[2].View();
        // Only the first byte counts. The cast to unsigned char keeps bytes of 0x80 and above
        // positive, so that none can turn into the -1 above.
        if (!e.empty()) escape = static_cast<unsigned char>(e[0]);
    }
    call.SetInteger(LikeMatch(call[0].View(), call[1].View(), escape) ? 1 : 0);
}

// The sort key of a text under the server's collation (SortKey): GROUP BY and ORDER BY sort
// by it in plain byte order, without calling the collation for every pair of rows. It is
// given as a text, which the storage sorts fastest by its bytes, and never shown.
void SortKeyFn(FunctionCall& call) {
    // One call yields both the NULL test and the bytes, which matters because this body runs for
    // each row to be sorted.
    const std::optional<std::string_view> text = call[0].ViewUnlessNull();
    if (!text) return call.SetNull();
    // Working room lent to SortKey and kept between calls, so its capacity is reused from row to
    // row. Being per thread it needs no lock, but a key that lies in it holds only until the next
    // call on the same thread.
    thread_local std::string buffer;
    call.SetText(SortKey(*text, buffer));
}

// ---- texts (positions and lengths in GBK bytes) ----

void Substring(FunctionCall& call) {
    if (call[0].IsNull() || call[1].IsNull() || call[2].IsNull()) return call.SetNull();
    std::int64_t start = Int(call[1]), len = Int(call[2]);
    // The sign is tested before any arithmetic on the length, so a negative length is an error
    // even when the start lies beyond the text.
    if (len < 0)
        throw SqlException(536, 16, "Invalid length parameter passed to the substring function.");
    // Positions begin at 1, and a start before that uses up part of the length. With start -1 and
    // length 4, `from` is 1 and `count` is -1 + 4 - 1 = 2, so the first two bytes come back. With
    // start 2 and length 3, `count` is simply 3.
    std::int64_t from = std::max<std::int64_t>(start, 1);
    std::int64_t count = start + len - from;
    if (count <= 0) return call.SetText("");
    call.SetText(base::GbkCopy(call[0].Text(), static_cast<std::size_t>(from),
                               static_cast<std::size_t>(count)));
}

void Left(FunctionCall& call) {
    if (call[0].IsNull() || call[1].IsNull()) return call.SetNull();
    std::int64_t n = Int(call[1]);
    // The test has to come before the cast below: a negative number cast to size_t would turn into
    // a huge length.
    if (n < 0) throw SqlException(536, 16, "Invalid length parameter passed to the left function.");
    call.SetText(base::GbkLeft(call[0].Text(), static_cast<std::size_t>(n)));
}

void Right(FunctionCall& call) {
    if (call[0].IsNull() || call[1].IsNull()) return call.SetNull();
    std::int64_t n = Int(call[1]);
    if (n < 0)
        throw SqlException(536, 16, "Invalid length parameter passed to the right function.");
    call.SetText(base::GbkRight(call[0].Text(), static_cast<std::size_t>(n)));
}

void Len(FunctionCall& call) {
    if (call[0].IsNull()) return call.SetNull();
    // Trailing blanks do not count, and a character that takes two bytes in GBK counts as two: 'ab
    // ' gives 2.
    call.SetInteger(static_cast<std::int64_t>(base::GbkLength(TrimTrailingBlanks(call[0].Text()))));
}

// Unlike Len, this counts trailing blanks, so 'ab ' gives 3. For numbers the answer depends on the
// storage class alone, 4 for an integer and 8 for a real, as the body does not see the declared
// type of a column.
void DataLength(FunctionCall& call) {
    switch (call[0].Class()) {
        case StorageClass::Null:
            return call.SetNull();
        case StorageClass::Text:
            return call.SetInteger(static_cast<std::int64_t>(base::GbkLength(call[0].Text())));
        case StorageClass::Blob:
            return call.SetInteger(call[0].Bytes());
        case StorageClass::Integer:
            return call.SetInteger(4);
        default:
            return call.SetInteger(8);
    }
}

void LTrim(FunctionCall& call) {
    if (call[0].IsNull()) return call.SetNull();
    std::string s = call[0].Text();
    std::size_t i = s.find_first_not_of(' ');
    // Only the blank is trimmed; tabs and line ends stay. A text of blanks alone must be caught
    // here, since substr throws when its start is npos.
    call.SetText(i == std::string::npos ? "" : s.substr(i));
}

void RTrim(FunctionCall& call) {
    if (call[0].IsNull()) return call.SetNull();
    call.SetText(TrimTrailingBlanks(call[0].View()));
}

// In ASCII a small letter lies 32 above its capital: 'b' is 98 and becomes 66. Unlike toupper this
// does not depend on the locale.
char FoldAsciiByte(char c) {
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 32) : c;
}

// Folding changes no length, so an offset found in the folded text is valid in the original too.
// Replace depends on this. In UTF-8 the bytes of characters beyond ASCII are 0x80 or above and are
// left as they are.
std::string FoldAscii(std::string s) {
    for (char& c : s) c = FoldAsciiByte(c);
    return s;
}

// A text that cannot be converted keeps its own bytes, so the caller still gets a result instead
// of a conversion error. Only base::Exception is caught; other exceptions pass through.
std::string ToGbkOrSelf(const std::string& s) {
    try {
        return base::Utf8ToGbk(s);
    } catch (const base::Exception&) {
        return s;
    }
}

// The text's GBK bytes: an ASCII text as it stands, any other converted into `room`.
std::string_view GbkOf(std::string_view text, std::string& room) {
    // ASCII characters have the same bytes in both encodings, so the common case costs no copy.
    // The view points into either `text` or `room`, and both must outlive it.
    if (base::IsAscii(text)) return text;
    room = ToGbkOrSelf(std::string(text));
    return room;
}

void CharIndex(FunctionCall& call) {
    if (call[0].IsNull() || call[1].IsNull()) return call.SetNull();
    // These rooms may hold the converted texts, so they stay in scope as long as the views made
    // from them.
    std::string needleRoom, hayRoom;
    const std::string_view needle = GbkOf(call[0].View(), needleRoom);
    const std::string_view hay = GbkOf(call[1].View(), hayRoom);
    std::int64_t start = call.Count() > 2 && !call[2].IsNull() ? Int(call[2]) : 1;
    if (start < 1) start = 1;
    // An empty needle is never found, and a start past the end leaves nothing to search. The cast
    // is sound because `start` was raised to at least 1 just above.
    if (needle.empty() || static_cast<std::size_t>(start) > hay.size()) return call.SetInteger(0);
    auto matchesAt = [&](std::size_t i) {
        // The subtraction cannot wrap around, since the loop below calls this only with `i` inside
        // the text. It keeps the comparison from reading past the end.
        if (hay.size() - i < needle.size()) return false;
        for (std::size_t k = 0; k < needle.size(); ++k)
            if (FoldAsciiByte(hay[i + k]) != FoldAsciiByte(needle[k])) return false;
        return true;
    };
    // Whole characters only: a match must start on a character boundary.
    std::size_t i = 0;
    // The scan begins at the front even when `start` is far in: whether a byte begins a character
    // or is the second half of one is known only by stepping from the beginning. `i` counts from 0
    // and `start` from 1. In a two-byte character followed by 'ab', `i` takes the values 0, 2 and
    // 3, so 'b' is reported at position 4.
    while (i < hay.size()) {
        if (i + 1 >= static_cast<std::size_t>(start) && matchesAt(i))
            return call.SetInteger(static_cast<std::int64_t>(i + 1));
        // A lead byte of 0x81 or more takes its second byte with it. If the text ends in a lone
        // lead byte, `i` passes the end by one, which the loop condition allows for.
        i += static_cast<unsigned char>(hay[i]) >= 0x81 ? 2 : 1;
    }
    call.SetInteger(0);
}

void PatIndex(FunctionCall& call) {
    if (call[0].IsNull() || call[1].IsNull()) return call.SetNull();
    std::string pattern = call[0].Text();
    std::string s = call[1].Text();
    // Without a leading '%' the pattern is tied to the start of the text, so it can match at
    // position 1 or not at all.
    if (pattern.empty() || pattern[0] != '%') return call.SetInteger(LikeMatch(s, pattern) ? 1 : 0);
    std::string rest = pattern.substr(1);
    std::string tail = rest;
    // PATINDEX('%x%', s): the first place where the rest of the pattern matches.
    std::size_t pos = 0, gbk = 1;
    // Two positions advance together: `pos` is an offset in the UTF-8 bytes and `gbk` the position
    // to report. The end of the text is tried as well, since the rest of a pattern may match an
    // empty text. With '%c' and 'abc', the rest 'c' must match everything up to the end, which it
    // first does at position 3.
    while (pos <= s.size()) {
        if (LikeMatch(s.substr(pos), rest)) return call.SetInteger(static_cast<std::int64_t>(gbk));
        if (pos == s.size()) break;
        std::size_t len = base::Utf8SequenceLength(static_cast<unsigned char>(s[pos]));
        // A character beyond ASCII counts as two positions, whatever number of UTF-8 bytes it
        // takes, in line with the other text functions.
        gbk += static_cast<unsigned char>(s[pos]) < 0x80 ? 1 : 2;
        pos += len;
    }
    call.SetInteger(0);
}

void Replace(FunctionCall& call) {
    if (call[0].IsNull() || call[1].IsNull() || call[2].IsNull()) return call.SetNull();
    std::string s = call[0].Text(), from = call[1].Text(), to = call[2].Text();
    // An empty search text would be found at the same place over and over, and the loop below
    // would never end.
    if (from.empty()) return call.SetText(s);
    // The search runs on folded copies and so ignores the case of ASCII letters, while the pieces
    // kept are taken from `s` and retain theirs: replacing 'x' by '-' in 'AxBX' gives 'A-B-'.
    std::string folded = FoldAscii(s), needle = FoldAscii(from), out;
    std::size_t pos = 0;
    for (;;) {
        std::size_t at = folded.find(needle, pos);
        if (at == std::string::npos) break;
        out.append(s, pos, at - pos);
        out += to;
        // The search resumes behind the piece that was replaced and never looks at the inserted
        // text, so replacing 'a' by 'aa' comes to an end.
        pos = at + from.size();
    }
    out.append(s, pos, std::string::npos);
    call.SetText(out);
}

void Stuff(FunctionCall& call) {
    if (call[0].IsNull() || call[1].IsNull() || call[2].IsNull()) return call.SetNull();
    std::string s = call[0].Text();
    std::int64_t start = Int(call[1]), len = Int(call[2]);
    std::size_t total = base::GbkLength(s);
    // A start outside the text gives NULL, not an unchanged text. Because `total` is 0 for an
    // empty text, that case always ends here.
    if (start < 1 || static_cast<std::size_t>(start) > total || len < 0) return call.SetNull();
    // The inserted text is the one argument whose NULL does not make the result NULL: it counts as
    // empty, so the call then only deletes.
    std::string ins = call[3].IsNull() ? "" : call[3].Text();
    std::string out = base::GbkLeft(s, static_cast<std::size_t>(start - 1)) + ins;
    // The first position behind the deleted piece. For 'abcdef' with start 2, length 3 and 'X',
    // the left part is 'a', `after` is 5 and two bytes are left to copy, which gives 'aXef'.
    std::size_t after = static_cast<std::size_t>(start + len);
    // Once the deletion reaches the end there is nothing to append, and without this test the
    // unsigned subtraction would wrap around.
    if (after <= total) out += base::GbkCopy(s, after, total - after + 1);
    call.SetText(out);
}

void Space(FunctionCall& call) {
    if (call[0].IsNull()) return call.SetNull();
    std::int64_t n = Int(call[0]);
    if (n < 0) return call.SetNull();
    // The count is cut to 8000 before any memory is taken, so a huge argument costs no more than
    // that.
    call.SetText(std::string(static_cast<std::size_t>(std::min<std::int64_t>(n, 8000)), ' '));
}

void Replicate(FunctionCall& call) {
    if (call[0].IsNull() || call[1].IsNull()) return call.SetNull();
    std::string s = call[0].Text(), out;
    std::int64_t n = Int(call[1]);
    if (n < 0) return call.SetNull();
    // Only whole copies are added, and the loop stops before one that would pass 8000 bytes: 'abc'
    // repeated 5000 times ends after 2666 copies, at 7998 bytes. The bytes counted here are those
    // of the text as held, not its GBK length.
    for (std::int64_t i = 0; i < n && out.size() + s.size() <= 8000; ++i) out += s;
    call.SetText(out);
}

void Str(FunctionCall& call) {
    if (call[0].IsNull()) return call.SetNull();
    double v = Real(call[0]);
    // A missing or NULL length means 10, and missing or NULL decimals mean none.
    std::int64_t length = call.Count() > 1 && !call[1].IsNull() ? Int(call[1]) : 10;
    std::int64_t decimals = call.Count() > 2 && !call[2].IsNull() ? Int(call[2]) : 0;
    if (length <= 0 || length > 8000) return call.SetNull();
    decimals = std::clamp<std::int64_t>(decimals, 0, 16);
    std::string s = FormatFixed(v, static_cast<int>(decimals));
    // What does not fit loses decimals first, then shows as stars.
    while (static_cast<std::int64_t>(s.size()) > length && decimals > 0)
        s = FormatFixed(v, static_cast<int>(--decimals));
    if (static_cast<std::int64_t>(s.size()) > length)
        s = std::string(static_cast<std::size_t>(length), '*');
    // The text is no longer than `length` by now, so the subtraction cannot wrap around. Shorter
    // texts are padded on the left, which aligns numbers to the right.
    call.SetText(std::string(static_cast<std::size_t>(length) - s.size(), ' ') + s);
}

void Reverse(FunctionCall& call) {
    if (call[0].IsNull()) return call.SetNull();
    std::string s = call[0].Text(), out;
    std::size_t i = 0;
    std::vector<std::string> chars;
    while (i < s.size()) {
        // The text is cut into UTF-8 characters first, since reversing single bytes would break
        // every character beyond ASCII. The minimum keeps a sequence that is cut short at the end
        // of the text within bounds.
        std::size_t len =
            std::min(base::Utf8SequenceLength(static_cast<unsigned char>(s[i])), s.size() - i);
        chars.push_back(s.substr(i, len));
        i += len;
    }
    for (auto it = chars.rbegin(); it != chars.rend(); ++it) out += *it;
    call.SetText(out);
}

std::uint32_t FirstCodePoint(const std::string& s) {
    if (s.empty()) return 0;
    unsigned char c = static_cast<unsigned char>(s[0]);
    std::size_t len = std::min(base::Utf8SequenceLength(c), s.size());
    // The lead byte of a longer sequence keeps only its low bits, and each following byte adds six
    // more. For E4 B8 AD: 0x04, then 0x138, then 0x4E2D.
    std::uint32_t cp = len == 1 ? c : len == 2 ? (c & 0x1F) : len == 3 ? (c & 0x0F) : (c & 0x07);
    for (std::size_t k = 1; k < len; ++k)
        cp = (cp << 6) | (static_cast<unsigned char>(s[k]) & 0x3F);
    return cp;
}

// The reverse of FirstCodePoint, giving one to four UTF-8 bytes by the size of the code point:
// 0x4E2D becomes E4 B8 AD. The thresholds are the first values that need one byte more.
std::string FromCodePoint(std::uint32_t cp) {
    std::string s;
    if (cp < 0x80)
        s += static_cast<char>(cp);
    else if (cp < 0x800) {
        s += static_cast<char>(0xC0 | (cp >> 6));
        s += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        s += static_cast<char>(0xE0 | (cp >> 12));
        s += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        s += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        s += static_cast<char>(0xF0 | (cp >> 18));
        s += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        s += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        s += static_cast<char>(0x80 | (cp & 0x3F));
    }
    return s;
}

void Ascii(FunctionCall& call) {
    if (call[0].IsNull()) return call.SetNull();
    // The number is that of the first GBK byte, so a two-byte character yields its lead byte
    // rather than a code point; Unicode gives the latter.
    std::string g = ToGbkOrSelf(call[0].Text());
    if (g.empty()) return call.SetNull();
    call.SetInteger(static_cast<unsigned char>(g[0]));
}

void Char(FunctionCall& call) {
    if (call[0].IsNull()) return call.SetNull();
    std::int64_t n = Int(call[0]);
    if (n < 0 || n > 255) return call.SetNull();
    // Texts are held in UTF-8, where a single byte of 128 or more would be malformed. Such a
    // number is therefore taken as a code point: 233 becomes the two bytes C3 A9.
    call.SetText(n < 128 ? std::string(1, static_cast<char>(n))
                         : FromCodePoint(static_cast<std::uint32_t>(n)));
}

void NChar(FunctionCall& call) {
    if (call[0].IsNull()) return call.SetNull();
    std::int64_t n = Int(call[0]);
    // The limit is one 16-bit unit; a number outside it gives NULL, not an error.
    if (n < 0 || n > 0xFFFF) return call.SetNull();
    call.SetText(FromCodePoint(static_cast<std::uint32_t>(n)));
}

void Unicode(FunctionCall& call) {
    if (call[0].IsNull()) return call.SetNull();
    std::string s = call[0].Text();
    if (s.empty()) return call.SetNull();
    call.SetInteger(FirstCodePoint(s));
}

void Soundex(FunctionCall& call) {
    if (call[0].IsNull()) return call.SetNull();
    // Indexed by the letter's distance from 'A'. The digit '0' marks a letter that adds nothing to
    // the result.
    static const char* codes = "01230120022455012623010202";
    std::string s = call[0].Text(), out;
    char last = 0;
    for (char ch : s) {
        char c = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
        // Characters before the first letter are skipped, while one that is not a letter after it
        // ends the code.
        if (c < 'A' || c > 'Z') {
            if (out.empty()) continue;
            break;
        }
        char code = codes[c - 'A'];
        // The first letter is kept as itself, but its digit is remembered, so that a neighbour
        // with the same digit is not added.
        if (out.empty()) {
            out += c;
            last = code;
        } else if (code != '0' && code != last) {
            out += code;
            // A letter without a digit separates equal digits, except H and W, which leave `last`
            // alone. In 'Tymczak' the A lets the K count after the Z, giving T522; in 'Ashcraft'
            // the H does not separate S and C, giving A261.
            last = code;
        } else if (code == '0' && c != 'H' && c != 'W') {
            last = code;
        }
        if (out.size() == 4) break;
    }
    if (out.empty()) out = "0000";
    // Short codes are filled up with zeros: 'Lee' gives L000.
    out.resize(4, '0');
    call.SetText(out);
}

// ---- numbers ----

void Round(FunctionCall& call) {
    if (call[0].IsNull() || call[1].IsNull()) return call.SetNull();
    std::int64_t n = Int(call[1]);
    bool truncate = call.Count() > 2 && !call[2].IsNull() && Int(call[2]) != 0;
    if (call[0].Class() == StorageClass::Integer) {
        std::int64_t v = call[0].Integer();
        // An integer has no decimals, so rounding at or behind the point leaves it alone.
        if (n >= 0) return call.SetInteger(v);
        std::int64_t p = 1;
        // 10 to the 18th is the largest power of ten that fits a signed 64-bit integer, so the
        // loop stops there.
        for (std::int64_t i = 0; i < -n && p < 1000000000000000000LL; ++i) p *= 10;
        std::int64_t q = v / p * p;
        std::int64_t r = v - q;
        // Halves go away from zero on both sides. For 1250 and -2, `p` is 100, `q` 1200 and `r`
        // 50, which reaches the half, so the result is 1300; -1250 gives -1300. Working in
        // integers keeps digits that a double would lose.
        if (!truncate && (r >= p / 2 + p % 2 || -r >= p / 2 + p % 2)) q += v < 0 ? -p : p;
        return call.SetInteger(q);
    }
    double v = Real(call[0]);
    if (truncate) {
        double p = std::pow(10.0, static_cast<double>(n));
        // Truncation shifts the wanted digits before the point and drops the rest: 2.789 with 2
        // places goes through 278.9 and 278 to 2.78. A negative `n` works by the same formula.
        return call.SetReal(std::trunc(v * p) / p);
    }
    if (n >= 0)
        return call.SetReal(RoundHalfAway(v, static_cast<int>(std::min<std::int64_t>(n, 20))));
    // For places before the point the value is scaled down, rounded to a whole number and scaled
    // up again: 1250.0 with -2 becomes 12.5, then 13, then 1300.
    double p = std::pow(10.0, static_cast<double>(-n));
    call.SetReal(RoundHalfAway(v / p, 0) * p);
}

void Floor(FunctionCall& call) {
    if (call[0].IsNull()) return call.SetNull();
    // An integer is already whole and is returned without passing through a double, which could
    // not hold every 64-bit value exactly. A real stays a real, and the floor of -2.5 is -3.
    if (call[0].Class() == StorageClass::Integer) return call.SetInteger(call[0].Integer());
    call.SetReal(std::floor(Real(call[0])));
}

void Ceiling(FunctionCall& call) {
    if (call[0].IsNull()) return call.SetNull();
    if (call[0].Class() == StorageClass::Integer) return call.SetInteger(call[0].Integer());
    call.SetReal(std::ceil(Real(call[0])));
}

void Sign(FunctionCall& call) {
    if (call[0].IsNull()) return call.SetNull();
    // The result keeps the class of the argument, an integer for an integer and a real for
    // anything else.
    if (call[0].Class() == StorageClass::Integer) {
        std::int64_t v = call[0].Integer();
        return call.SetInteger(v > 0 ? 1 : v < 0 ? -1 : 0);
    }
    double v = Real(call[0]);
    call.SetReal(v > 0 ? 1.0 : v < 0 ? -1.0 : 0.0);
}

void Abs(FunctionCall& call) {
    if (call[0].IsNull()) return call.SetNull();
    if (call[0].Class() == StorageClass::Integer) {
        std::int64_t v = call[0].Integer();
        return call.SetInteger(v < 0 ? -v : v);
    }
    call.SetReal(std::fabs(Real(call[0])));
}

void Power(FunctionCall& call) {
    if (call[0].IsNull() || call[1].IsNull()) return call.SetNull();
    double r = std::pow(Real(call[0]), Real(call[1]));
    // The result has the type of the base: an integer base gives an int.
    if (call[0].Class() == StorageClass::Integer) {
        if (r < INT32_MIN || r > INT32_MAX) ThrowIntOverflow();
        return call.SetInteger(static_cast<std::int64_t>(r));
    }
    if (std::isinf(r)) ThrowFloatOverflow();
    call.SetReal(r);
}

// The function is a template argument and not a runtime one, so each instance is a plain function
// that the table below can hold as a body. NULL handling, conversion and the error check are thus
// written once for all of them.
template <double (*F)(double)>
void Math1(FunctionCall& call) {
    if (call[0].IsNull()) return call.SetNull();
    double r = F(Real(call[0]));
    // One test covers arguments outside the domain and results too large: the square root of -1 is
    // NaN, the logarithm of 0 is infinite, and so is the exponential of 1000.
    if (std::isnan(r) || std::isinf(r)) throw SqlException(3623, 16, "A domain error occurred.");
    call.SetReal(r);
}

// This and the small functions after it have the exact signature that Math1 takes. They check
// nothing themselves and leave results that are not finite to Math1.
double Square(double x) {
    return x * x;
}
// For 0 the tangent is 0 and the division gives infinity, which Math1 turns into the domain error.
double Cot(double x) {
    return 1.0 / std::tan(x);
}
double Degrees(double x) {
    return x * 180.0 / M_PI;
}
double Radians(double x) {
    return x * M_PI / 180.0;
}
double Log(double x) {
    return std::log(x);
}
double Log10(double x) {
    return std::log10(x);
}
double Exp(double x) {
    return std::exp(x);
}
double Sqrt(double x) {
    return std::sqrt(x);
}
double Sin(double x) {
    return std::sin(x);
}
double Cos(double x) {
    return std::cos(x);
}
double Tan(double x) {
    return std::tan(x);
}
double Asin(double x) {
    return std::asin(x);
}
double Acos(double x) {
    return std::acos(x);
}
double Atan(double x) {
    return std::atan(x);
}

void Atn2(FunctionCall& call) {
    if (call[0].IsNull() || call[1].IsNull()) return call.SetNull();
    // The first argument is the y and the second the x. Math1's check is not needed, since atan2
    // is defined for all finite pairs, (0, 0) included.
    call.SetReal(std::atan2(Real(call[0]), Real(call[1])));
}

void Pi(FunctionCall& call) {
    call.SetReal(M_PI);
}

void Rand(FunctionCall& call) {
    // One generator per thread, seeded from the system at its first use. It outlives the call and
    // the statement, so calls without a seed continue its sequence.
    static thread_local std::mt19937 engine{std::random_device{}()};
    // A seed restarts the sequence, so the same seed gives the same number again, and later calls
    // without one on this thread follow on from it.
    if (call.Count() > 0 && !call[0].IsNull()) engine.seed(static_cast<unsigned>(Int(call[0])));
    call.SetReal(std::uniform_real_distribution<double>(0.0, 1.0)(engine));
}

void IsNumeric(FunctionCall& call) {
    // NULL is answered with 0 instead of NULL, so the result is always 0 or 1.
    if (call[0].IsNull()) return call.SetInteger(0);
    if (call[0].Class() != StorageClass::Text) return call.SetInteger(1);
    std::string s = call[0].Text();
    std::size_t i = s.find_first_not_of(' ');
    // One dollar sign in front, after any blanks, is accepted as money: ' $12' is tested as ' 12'.
    // A sign anywhere else stays in the text for ParseNumberText to judge.
    if (i != std::string::npos && (s[i] == '$')) s.erase(i, 1);
    double d;
    std::int64_t n;
    bool isInt;
    call.SetInteger(ParseNumberText(s, false, true, d, n, isInt) ? 1 : 0);
}

// ---- dates ----

enum class Part {
    Year,
    Quarter,
    Month,
    DayOfYear,
    Day,
    Week,
    Weekday,
    Hour,
    Minute,
    Second,
    Millisecond
};

// Names are compared exactly as written in the list, so the caller must pass them in lower case.
// Note the close pairs: 'm' is the month and 'mi' or 'n' the minute, 'y' is the day of the year
// and 'yy' the year. An unknown name ends the batch.
Part ParsePart(const std::string& p) {
    static const std::pair<const char*, Part> parts[] = {
        {"year", Part::Year},       {"yy", Part::Year},
        {"yyyy", Part::Year},       {"quarter", Part::Quarter},
        {"qq", Part::Quarter},      {"q", Part::Quarter},
        {"month", Part::Month},     {"mm", Part::Month},
        {"m", Part::Month},         {"dayofyear", Part::DayOfYear},
        {"dy", Part::DayOfYear},    {"y", Part::DayOfYear},
        {"day", Part::Day},         {"dd", Part::Day},
        {"d", Part::Day},           {"week", Part::Week},
        {"wk", Part::Week},         {"ww", Part::Week},
        {"weekday", Part::Weekday}, {"dw", Part::Weekday},
        {"w", Part::Weekday},       {"hour", Part::Hour},
        {"hh", Part::Hour},         {"minute", Part::Minute},
        {"mi", Part::Minute},       {"n", Part::Minute},
        {"second", Part::Second},   {"ss", Part::Second},
        {"s", Part::Second},        {"millisecond", Part::Millisecond},
        {"ms", Part::Millisecond},
    };
    for (const auto& [name, part] : parts)
        if (p == name) return part;
    throw SqlException(155, 15, "'" + p + "' is not a recognized datepart option.",
                       ErrorScope::Batch);
}

// Reads a date from either of its forms: a text, or a number taken as a serial date. Callers test
// for NULL first.
DateTime DateArg(const FunctionCall& call, FunctionArgument v) {
    DateTime dt;
    if (v.Class() == StorageClass::Text) {
        std::string s = v.Text();
        // The stored form is tried before the session's date format comes into play, so a value
        // read from a column does not change its meaning with that setting. Only a text in another
        // form is parsed as the user wrote it.
        if (ReadStoredDateTime(s, dt)) return dt;
        if (!ParseDateText(s, Host(call)->DateFormat(), dt))
            throw SqlException(241, 16, "Syntax error converting datetime from character string.",
                               ErrorScope::Batch);
        return dt;
    }
    return SerialToDateTime(Real(v));
}

long long DayNumber(const DateTime& d) {
    return DaysFromCivil(d.year, d.month, d.day);
}
// 1 is Sunday and 7 is Saturday. The formula needs day number 0 to be a Monday: it gives 2 for 0
// and 1 for -1. The remainder is brought back above zero by the added 7, because C++ gives a
// negative remainder for days before day 0.
int Weekday(const DateTime& d) {
    return static_cast<int>(((DayNumber(d) + 1) % 7 + 7) % 7) + 1;
}
int DayOfYear(const DateTime& d) {
    return static_cast<int>(DayNumber(d) - DaysFromCivil(d.year, 1, 1) + 1);
}
long long MsOfDay(const DateTime& d) {
    // The LL suffix makes the sum 64 bits wide from its first product on, so callers can add
    // further units to it.
    return ((d.hour * 60LL + d.minute) * 60 + d.second) * 1000 + d.millisecond;
}

std::int64_t PartValue(Part p, const DateTime& d) {
    switch (p) {
        case Part::Year:
            return d.year;
        case Part::Quarter:
            return (d.month - 1) / 3 + 1;
        case Part::Month:
            return d.month;
        case Part::DayOfYear:
            return DayOfYear(d);
        case Part::Day:
            return d.day;
        case Part::Week: {
            DateTime jan1{d.year, 1, 1};
            // Weeks begin on Sunday, and the first one holds January 1 however short it is. If
            // January 1 is a Saturday, weekday 7, it gives (1 + 7 - 2) / 7 + 1 = 1, and the Sunday
            // after it gives (2 + 7 - 2) / 7 + 1 = 2.
            return (DayOfYear(d) + Weekday(jan1) - 2) / 7 + 1;
        }
        case Part::Weekday:
            return Weekday(d);
        case Part::Hour:
            return d.hour;
        case Part::Minute:
            return d.minute;
        case Part::Second:
            return d.second;
        case Part::Millisecond:
            return d.millisecond;
    }
    return 0;
}

void DateAdd(FunctionCall& call) {
    if (call[1].IsNull() || call[2].IsNull()) return call.SetNull();
    Part p = ParsePart(call[0].Text());
    std::int64_t n = call[1].Class() == StorageClass::Real
                         ? static_cast<std::int64_t>(Real(call[1]))
                         : Int(call[1]);
    DateTime d = DateArg(call, call[2]);
    DateTime r;
    if (p == Part::Year || p == Part::Quarter || p == Part::Month) {
        // Years, quarters and months have no fixed length in days, so they are added on a count of
        // months. With the month counted from 0, division by 12 splits the total again: November
        // 2000 plus 3 months is 24000 + 10 + 3 = 24013, which is year 2001 and remainder 1,
        // February.
        long long months = d.year * 12LL + (d.month - 1) +
                           n * (p == Part::Year      ? 12
                                : p == Part::Quarter ? 3
                                                     : 1);
        r = d;
        r.year = static_cast<int>(months / 12);
        r.month = static_cast<int>(months % 12) + 1;
        static const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
        int dim = days[r.month - 1] +
                  (r.month == 2 && ((r.year % 4 == 0 && r.year % 100 != 0) || r.year % 400 == 0));
        // A day that the new month lacks becomes its last day: January 31 plus one month is
        // February 28, or 29 in a leap year. The time of day is kept from `d`.
        if (r.day > dim) r.day = dim;
    } else {
        // The other parts have a fixed length in milliseconds. Day, day of year and weekday share
        // the last case and all add whole days.
        long long unit = p == Part::Hour          ? 3600000LL
                         : p == Part::Minute      ? 60000LL
                         : p == Part::Second      ? 1000LL
                         : p == Part::Millisecond ? 1LL
                         : p == Part::Week        ? 7 * 86400000LL
                                                  : 86400000LL;
        // NormalizeDateTime gets a day number and milliseconds that may exceed a day. 23:30 plus
        // one hour is 88200000, which is 86400000 for the next day and 1800000 for 00:30.
        r = NormalizeDateTime(DayNumber(d), MsOfDay(d) + n * unit);
        // Every larger unit is a whole number of seconds and keeps the fraction of the date it was
        // added to. Only milliseconds can lead to a fraction that a datetime does not hold.
        if (p == Part::Millisecond) r = RoundToTicks(r);
    }
    // The years a datetime can hold. The result is tested whichever branch made it, and before it
    // is stored.
    if (r.year < 1753 || r.year > 9999)
        throw SqlException(517, 16, "Adding a value to a 'datetime' column caused overflow.");
    call.SetText(StoreDateTime(r));
}

void DateDiff(FunctionCall& call) {
    if (call[1].IsNull() || call[2].IsNull()) return call.SetNull();
    Part p = ParsePart(call[0].Text());
    DateTime a = DateArg(call, call[1]), b = DateArg(call, call[2]);
    std::int64_t r = 0;
    long long da = DayNumber(a), db = DayNumber(b);
    // The result counts the boundaries crossed, not the time elapsed: from December 31 to January
    // 1 is one year, and from 23:59 to 00:01 is one hour. Each case numbers the units of both
    // dates and subtracts, so the result is negative when the second date is the earlier one.
    switch (p) {
        case Part::Year:
            r = b.year - a.year;
            break;
        case Part::Quarter:
            r = (b.year * 4 + (b.month - 1) / 3) - (a.year * 4 + (a.month - 1) / 3);
            break;
        case Part::Month:
            r = (b.year * 12 + b.month) - (a.year * 12 + a.month);
            break;
        case Part::DayOfYear:
        case Part::Day:
        case Part::Weekday:
            r = db - da;
            break;
        case Part::Week:
            // Both dates are moved back to the Sunday of their week, so the difference is an exact
            // multiple of 7. Saturday to the next day therefore counts as one week, and Sunday to
            // the Saturday after it as none.
            r = ((db - (Weekday(b) - 1)) - (da - (Weekday(a) - 1))) / 7;
            break;
        case Part::Hour:
            r = (db * 24 + b.hour) - (da * 24 + a.hour);
            break;
        case Part::Minute:
            r = (db * 1440 + b.hour * 60 + b.minute) - (da * 1440 + a.hour * 60 + a.minute);
            break;
        case Part::Second:
            // The milliseconds are cut from each side before the subtraction, which is what makes
            // this a count of second boundaries.
            r = (db * 86400 + MsOfDay(b) / 1000) - (da * 86400 + MsOfDay(a) / 1000);
            break;
        case Part::Millisecond:
            r = (db * 86400000 + MsOfDay(b)) - (da * 86400000 + MsOfDay(a));
            break;
    }
    call.SetInteger(r);
}

void DatePart(FunctionCall& call) {
    if (call[1].IsNull()) return call.SetNull();
    call.SetInteger(PartValue(ParsePart(call[0].Text()), DateArg(call, call[1])));
}

void DateName(FunctionCall& call) {
    if (call[1].IsNull()) return call.SetNull();
    static const char* const months[] = {"January",   "February", "March",    "April",
                                         "May",       "June",     "July",     "August",
                                         "September", "October",  "November", "December"};
    static const char* const days[] = {"Sunday",   "Monday", "Tuesday", "Wednesday",
                                       "Thursday", "Friday", "Saturday"};
    Part p = ParsePart(call[0].Text());
    DateTime d = DateArg(call, call[1]);
    // Month and weekday are the two parts with names. Both count from 1, hence the -1 for the
    // arrays; the list of days starts with Sunday because Weekday does. The other parts become
    // their number as text.
    if (p == Part::Month) return call.SetText(months[d.month - 1]);
    if (p == Part::Weekday) return call.SetText(days[Weekday(d) - 1]);
    call.SetText(std::to_string(PartValue(p, d)));
}

void GetDate(FunctionCall& call) {
    // The time is given in the stored text form, which DateArg recognizes first when the result
    // goes into another date function.
    call.SetText(StoreDateTime(Now()));
}

void IsDateFn(FunctionCall& call) {
    if (call[0].IsNull()) return call.SetInteger(0);
    // Only texts are judged. A number gives 0 here although DateArg would accept it as a serial
    // date.
    if (call[0].Class() != StorageClass::Text) return call.SetInteger(0);
    DateTime dt;
    std::string s = call[0].Text();
    bool ok =
        ReadStoredDateTime(s, dt) || (!s.empty() && ParseDateText(s, Host(call)->DateFormat(), dt));
    call.SetInteger(ok ? 1 : 0);
}

// ---- the catalog ----

void ObjectIdFn(FunctionCall& call) {
    if (call[0].IsNull()) return call.SetNull();
    // The catalog functions hold no knowledge of their own: they test for NULL, convert the
    // arguments and return what the host answers for the session.
    call.Set(Host(call)->ObjectId(call[0].Text()));
}
void ObjectNameFn(FunctionCall& call) {
    if (call[0].IsNull()) return call.SetNull();
    call.Set(Host(call)->ObjectNameOf(Int(call[0])));
}
void ColNameFn(FunctionCall& call) {
    if (call[0].IsNull() || call[1].IsNull()) return call.SetNull();
    call.Set(Host(call)->ColumnName(Int(call[0]), Int(call[1])));
}
void ColLengthFn(FunctionCall& call) {
    if (call[0].IsNull() || call[1].IsNull()) return call.SetNull();
    call.Set(Host(call)->ColumnLength(call[0].Text(), call[1].Text()));
}
void IndexColFn(FunctionCall& call) {
    if (call[0].IsNull() || call[1].IsNull() || call[2].IsNull()) return call.SetNull();
    call.Set(Host(call)->IndexColumn(call[0].Text(), Int(call[1]), Int(call[2])));
}
void DbIdFn(FunctionCall& call) {
    // A missing argument and a NULL one are treated alike, both reaching the host as an empty
    // name; DbNameFn does the same with the number 0.
    call.Set(Host(call)->DatabaseId(call.Count() > 0 && !call[0].IsNull() ? call[0].Text() : ""));
}
void DbNameFn(FunctionCall& call) {
    call.Set(Host(call)->DatabaseName(call.Count() > 0 && !call[0].IsNull() ? Int(call[0]) : 0));
}
void UserNameFn(FunctionCall& call) {
    call.SetText(Host(call)->UserName());
}
void LoginNameFn(FunctionCall& call) {
    call.SetText(Host(call)->LoginName());
}
void ViewCheckFn(FunctionCall& call) {
    call.SetText(Host(call)->RunningViewCheck());
}
void CaptureFn(FunctionCall& call) {
    call.SetText(Host(call)->RunningCapture());
}
void HostNameFn(FunctionCall& call) {
    char name[256] = {};
    // One byte is held back and the array starts out zeroed, because gethostname need not
    // terminate a name that it had to cut. If the call fails, the result is an empty text.
    if (gethostname(name, sizeof name - 1) != 0) name[0] = 0;
    call.SetText(name);
}
void VariableFn(FunctionCall& call) {
    call.Set(Host(call)->VariableValue(call[0].Text()));
}
// Assigns a variable as a side effect of being evaluated and returns the same value, so an
// assignment can stand inside an expression. Its table entry is marked as not deterministic, like
// that of VariableFn, since what they do depends on when they run.
void AssignFn(FunctionCall& call) {
    Value v = call[1].ToValue();
    Host(call)->SetVariable(call[0].Text(), v);
    call.Set(v);
}
// The value of the last argument, after all of them were evaluated in order.
void LastFn(FunctionCall& call) {
    // At least one argument is required, as the index would otherwise be -1.
    call.SetArgument(call.Count() - 1);
}
// Throws whenever it is evaluated, so it belongs only where the evaluation itself proves that a
// subquery gave a second row.
void SubqueryRows(FunctionCall&) {
    throw SqlException(512, 16,
                       "Subquery returned more than 1 value. This is not permitted when the "
                       "subquery follows =, !=, "
                       "<, <= , >, >= or when the subquery is used as an expression.");
}
void AppNameFn(FunctionCall& call) {
    call.SetText("");
}
// A constraint the storage checks by a trigger of its own: its error (number, severity, text)
// leaves the statement as it was raised.
void RaiseFn(FunctionCall& call) {
    // The order of the arguments, number, severity and text, is the one RaiseSql writes; the two
    // must change together.
    throw SqlException(static_cast<int>(call[0].Integer()), static_cast<int>(call[1].Integer()),
                       call[2].Text());
}

}  // namespace

// Packs a type into one integer so that it can travel as a plain argument of ss_cv: the kind in
// bits 0 to 7, precision in 8 to 15, scale in 16 to 23 and the length from bit 24 up. Precision
// 10, scale 2 and length 5 add 2560, 131072 and 83886080 to the kind. The kind is not masked and
// must fit 8 bits.
std::int64_t PackType(const SqlType& t) {
    return static_cast<std::int64_t>(t.kind) |
           (static_cast<std::int64_t>(t.precision & 0xFF) << 8) |
           (static_cast<std::int64_t>(t.scale & 0xFF) << 16) |
           (static_cast<std::int64_t>(t.length) << 24);
}

SqlType UnpackType(std::int64_t p) {
    SqlType t;
    t.kind = static_cast<TypeKind>(p & 0xFF);
    t.precision = static_cast<int>((p >> 8) & 0xFF);
    t.scale = static_cast<int>((p >> 16) & 0xFF);
    // The length is not masked because it is the topmost field: the right shift carries the sign
    // along, so a negative length comes back negative.
    t.length = static_cast<int>(p >> 24);
    return t;
}

// Builds a statement that throws the given error again once it is run, by way of RaiseFn.
// QuoteText keeps a message that holds quotes within one literal. Number, severity and text are
// carried over, but not the error's scope.
std::string RaiseSql(const SqlException& e) {
    return "SELECT ss_raise(" + std::to_string(e.Number()) + ", " + std::to_string(e.Severity()) +
           ", " + QuoteText(e.Text()) + ")";
}

// Reads an error out of a message of the form \x01number|severity|scope|text; whatever stands
// before the \x01 is ignored. '\x018134|16|B|Divide' gives 8134, 16, true and 'Divide'. Without
// the mark or one of the three bars it returns false and leaves the outputs untouched.
bool DecodeError(const std::string& m, int& number, int& severity, bool& batch, std::string& text) {
    std::size_t start = m.find('\x01');
    if (start == std::string::npos) return false;
    // If a bar is missing, npos + 1 wraps to 0 and the next search starts at the front, so a later
    // position can look valid. All three must therefore be tested before any is used.
    std::size_t a = m.find('|', start), b = m.find('|', a + 1), c = m.find('|', b + 1);
    if (a == std::string::npos || b == std::string::npos || c == std::string::npos) return false;
    // atoi stops at the bar by itself, so the fields need not be cut out first.
    number = std::atoi(m.c_str() + start + 1);
    severity = std::atoi(m.c_str() + a + 1);
    batch = m[b + 1] == 'B';
    // Everything behind the third bar is the text, so bars within the message itself survive.
    text = m.substr(c + 1);
    return true;
}

// In the two masks bit 0 stands for the first argument: 0b1001 marks the first and fourth of
// stuff, 0b100 the third of dateadd. The length argument is an index from 0, or -1 for none, and a
// maximum of -1 sets no upper bound. An entry without a body has nothing to register, and one with
// an empty name is a helper that FindBuiltin does not find.
const std::vector<BuiltinFunction>& BuiltinFunctions() {
    using R = ResultRule;
    using F = CallForm;
    // name, storage name, arguments, result, text arguments, date arguments, length argument,
    // body, deterministic, form
    static const std::vector<BuiltinFunction> functions = {
        // aggregates and the forms of NULL
        {"count", "count", 1, 1, R::Int, 0, 0, -1, nullptr, true, F::Aggregate},
        {"sum", "sum", 1, 1, R::Sum, 0, 0, -1, nullptr, true, F::Aggregate},
        {"avg", "avg", 1, 1, R::Average, 0, 0, -1, nullptr, true, F::Aggregate},
        {"min", "min", 1, 1, R::SameAsFirst, 0, 0, -1, nullptr, true, F::Aggregate},
        {"max", "max", 1, 1, R::SameAsFirst, 0, 0, -1, nullptr, true, F::Aggregate},
        {"isnull", "coalesce", 2, 2, R::SameAsFirst, 0, 0, -1, nullptr, true, F::IsNull},
        {"coalesce", "coalesce", 0, -1, R::Common, 0, 0, -1, nullptr, true, F::Coalesce},
        {"nullif", "", 2, 2, R::SameAsFirst, 0, 0, -1, nullptr, true, F::NullIf},
        // texts (positions and lengths in GBK bytes)
        {"substring", "ss_substring", 3, 3, R::FirstArgumentText, 0b1, 0, 2, Substring, true},
        {"left", "ss_left", 2, 2, R::FirstArgumentText, 0b1, 0, 1, Left, true},
        {"right", "ss_right", 2, 2, R::FirstArgumentText, 0b1, 0, 1, Right, true},
        {"len", "ss_len", 1, 1, R::Int, 0b1, 0, -1, Len, true},
        {"datalength", "ss_datalength", 1, 1, R::Int, 0, 0, -1, DataLength, true},
        {"ltrim", "ss_ltrim", 1, 1, R::FirstArgumentText, 0b1, 0, -1, LTrim, true},
        {"rtrim", "ss_rtrim", 1, 1, R::FirstArgumentText, 0b1, 0, -1, RTrim, true},
        {"upper", "upper", 1, 1, R::FirstArgumentText, 0b1, 0, -1, nullptr, true},
        {"lower", "lower", 1, 1, R::FirstArgumentText, 0b1, 0, -1, nullptr, true},
        {"charindex", "ss_charindex", 2, 3, R::Int, 0b11, 0, -1, CharIndex, true},
        {"patindex", "ss_patindex", 2, 2, R::Int, 0b11, 0, -1, PatIndex, true},
        {"replace", "ss_replace", 3, 3, R::LongText, 0b111, 0, -1, Replace, true},
        {"stuff", "ss_stuff", 4, 4, R::LongText, 0b1001, 0, -1, Stuff, true},
        {"space", "ss_space", 1, 1, R::LongText, 0, 0, -1, Space, true},
        {"replicate", "ss_replicate", 2, 2, R::LongText, 0b1, 0, -1, Replicate, true},
        {"str", "ss_str", 1, 3, R::NumberText, 0, 0, -1, Str, true},
        {"reverse", "ss_reverse", 1, 1, R::FirstArgumentText, 0b1, 0, -1, Reverse, true},
        {"ascii", "ss_ascii", 1, 1, R::Int, 0b1, 0, -1, Ascii, true},
        {"char", "ss_char", 1, 1, R::OneCharacter, 0, 0, -1, Char, true},
        {"nchar", "ss_nchar", 1, 1, R::OneCharacter, 0, 0, -1, NChar, true},
        {"unicode", "ss_unicode", 1, 1, R::Int, 0b1, 0, -1, Unicode, true},
        {"soundex", "ss_soundex", 1, 1, R::SoundexCode, 0b1, 0, -1, Soundex, true},
        // numbers
        {"abs", "ss_abs", 1, 1, R::FirstArgument, 0, 0, -1, Abs, true},
        {"round", "ss_round", 2, 3, R::FirstArgument, 0, 0, -1, Round, true},
        {"floor", "ss_floor", 1, 1, R::WholeNumber, 0, 0, -1, Floor, true},
        {"ceiling", "ss_ceiling", 1, 1, R::WholeNumber, 0, 0, -1, Ceiling, true},
        {"sign", "ss_sign", 1, 1, R::FirstArgument, 0, 0, -1, Sign, true},
        {"power", "ss_power", 2, 2, R::FirstArgument, 0, 0, -1, Power, true},
        {"sqrt", "ss_sqrt", 1, 1, R::Float, 0, 0, -1, Math1<Sqrt>, true},
        {"square", "ss_square", 1, 1, R::Float, 0, 0, -1, Math1<Square>, true},
        {"exp", "ss_exp", 1, 1, R::Float, 0, 0, -1, Math1<Exp>, true},
        {"log", "ss_log", 1, 1, R::Float, 0, 0, -1, Math1<Log>, true},
        {"log10", "ss_log10", 1, 1, R::Float, 0, 0, -1, Math1<Log10>, true},
        {"pi", "ss_pi", 0, 0, R::Float, 0, 0, -1, Pi, true},
        {"sin", "ss_sin", 1, 1, R::Float, 0, 0, -1, Math1<Sin>, true},
        {"cos", "ss_cos", 1, 1, R::Float, 0, 0, -1, Math1<Cos>, true},
        {"tan", "ss_tan", 1, 1, R::Float, 0, 0, -1, Math1<Tan>, true},
        {"cot", "ss_cot", 1, 1, R::Float, 0, 0, -1, Math1<Cot>, true},
        {"asin", "ss_asin", 1, 1, R::Float, 0, 0, -1, Math1<Asin>, true},
        {"acos", "ss_acos", 1, 1, R::Float, 0, 0, -1, Math1<Acos>, true},
        {"atan", "ss_atan", 1, 1, R::Float, 0, 0, -1, Math1<Atan>, true},
        {"atn2", "ss_atn2", 2, 2, R::Float, 0, 0, -1, Atn2, true},
        {"degrees", "ss_degrees", 1, 1, R::FirstArgument, 0, 0, -1, Math1<Degrees>, true},
        {"radians", "ss_radians", 1, 1, R::FirstArgument, 0, 0, -1, Math1<Radians>, true},
        {"rand", "ss_rand", 0, 1, R::Float, 0, 0, -1, Rand, false},
        {"isnumeric", "ss_isnumeric", 1, 1, R::Int, 0, 0, -1, IsNumeric, true},
        // dates
        {"getdate", "ss_getdate", 0, 0, R::DateTime, 0, 0, -1, GetDate, false},
        {"isdate", "ss_isdate", 1, 1, R::Int, 0, 0, -1, IsDateFn, false},
        {"dateadd", "ss_dateadd", 3, 3, R::DateTime, 0, 0b100, -1, DateAdd, false},
        {"datediff", "ss_datediff", 3, 3, R::Int, 0, 0b110, -1, DateDiff, false},
        {"datepart", "ss_datepart", 2, 2, R::Int, 0, 0b10, -1, DatePart, false},
        {"datename", "ss_datename", 2, 2, R::DatePartName, 0, 0b10, -1, DateName, false},
        {"year", "ss_datepart", 1, 1, R::Int, 0, 0b1, -1, nullptr, false, F::DatePartOf},
        {"month", "ss_datepart", 1, 1, R::Int, 0, 0b1, -1, nullptr, false, F::DatePartOf},
        {"day", "ss_datepart", 1, 1, R::Int, 0, 0b1, -1, nullptr, false, F::DatePartOf},
        // the catalog and the session
        {"object_id", "ss_object_id", 1, 1, R::Int, 0, 0, -1, ObjectIdFn, false},
        {"object_name", "ss_object_name", 1, 1, R::Name, 0, 0, -1, ObjectNameFn, false},
        {"col_name", "ss_col_name", 2, 2, R::Name, 0, 0, -1, ColNameFn, false},
        {"col_length", "ss_col_length", 2, 2, R::Int, 0, 0, -1, ColLengthFn, false},
        {"index_col", "ss_index_col", 3, 3, R::Name, 0, 0, -1, IndexColFn, false},
        {"db_id", "ss_db_id", 0, 1, R::Int, 0, 0, -1, DbIdFn, false},
        {"db_name", "ss_db_name", 0, 1, R::Name, 0, 0, -1, DbNameFn, false},
        {"user_name", "ss_user_name", 0, 1, R::Name, 0, 0, -1, UserNameFn, false},
        {"user", "ss_user_name", 0, 0, R::Name, 0, 0, -1, UserNameFn, false},
        {"suser_name", "ss_suser_name", 0, 1, R::Name, 0, 0, -1, LoginNameFn, false},
        {"suser_sname", "ss_suser_name", 0, 1, R::Name, 0, 0, -1, LoginNameFn, false},
        {"host_name", "ss_host_name", 0, 0, R::Name, 0, 0, -1, HostNameFn, false},
        {"app_name", "ss_app_name", 0, 0, R::Name, 0, 0, -1, AppNameFn, false},
        // helpers of the translation: conversion, operators, variables, subqueries
        {"", "ss_cv", 4, 5, R::Helper, 0, 0, -1, Convert, true},
        {"", "ss_cat", 2, -1, R::Helper, 0, 0, -1, Concat, true},
        {"", "ss_div", 2, 2, R::Helper, 0, 0, -1, Divide, true},
        {"", "ss_mod", 2, 2, R::Helper, 0, 0, -1, Modulo, true},
        {"", "ss_xor", 2, 2, R::Helper, 0, 0, -1, Xor, true},
        {"", "ss_int", 1, 1, R::Helper, 0, 0, -1, IntResult, true},
        {"", "ss_float", 1, 1, R::Helper, 0, 0, -1, FloatResult, true},
        {"", "ss_isum", 2, -1, R::Helper, 0, 0, -1, IntSum, true},
        {"", "ss_fsum", 2, -1, R::Helper, 0, 0, -1, FloatSum, true},
        {"", "ss_rsum", 2, -1, R::Helper, 0, 0, -1, StorageSum, true},
        {"", "ss_chain", 4, -1, R::Helper, 0, 0, -1, OperatorChain, true},
        {"", "ss_notnull", 4, 4, R::Helper, 0, 0, -1, NotNull, true},
        {"", "ss_like", 2, 3, R::Helper, 0, 0, -1, Like, true},
        {"", "ss_sortkey", 1, 1, R::Helper, 0, 0, -1, SortKeyFn, true},
        {"", "ss_var", 1, 1, R::Helper, 0, 0, -1, VariableFn, false},
        {"", "ss_assign", 2, 2, R::Helper, 0, 0, -1, AssignFn, false},
        {"", "ss_last", 1, -1, R::Helper, 0, 0, -1, LastFn, false},
        {"", "ss_subquery_rows", 0, 0, R::Helper, 0, 0, -1, SubqueryRows, false},
        {"", "ss_raise", 3, 3, R::Helper, 0, 0, -1, RaiseFn, false},
        {"", "ss_viewcheck", 0, 0, R::Helper, 0, 0, -1, ViewCheckFn, false},
        {"", "ss_capturing", 0, 0, R::Helper, 0, 0, -1, CaptureFn, false},
    };
    // The table is built at the first call and never changes, so pointers to its entries stay
    // valid. FindBuiltin's map relies on that.
    return functions;
}

// Finds a function by its SQL name, or returns null. Names are compared exactly, so they must come
// in lower case as the table has them.
const BuiltinFunction* FindBuiltin(std::string_view name) {
    // Binding looks a name up for every call it meets: a map made once.
    static const std::unordered_map<std::string_view, const BuiltinFunction*> byName = [] {
        std::unordered_map<std::string_view, const BuiltinFunction*> m;
        // Helpers have an empty name and are left out, so a statement cannot reach them by one.
        // The keys are views of the names in the table and copy nothing.
        for (const BuiltinFunction& f : BuiltinFunctions())
            if (*f.name) m.emplace(f.name, &f);
        return m;
    }();
    auto it = byName.find(name);
    return it == byName.end() ? nullptr : it->second;
}

// An unknown name is no aggregate, so callers need not look it up first.
bool IsAggregateName(std::string_view name) {
    const BuiltinFunction* f = FindBuiltin(name);
    return f && f->form == CallForm::Aggregate;
}

// Makes the functions known to one connection, so it has to run for each connection that is to use
// them. `host` is kept with every function and read again at each call through Host, so it must
// live as long as the connection can run statements.
void RegisterBuiltins(Connection& connection, FunctionHost* host) {
    // Comparisons under this collation and sorts by SortKeyFn's keys must put texts in the same
    // order, or grouping and comparing would disagree.
    connection.RegisterCollation("SS", CompareText);
    for (const BuiltinFunction& f : BuiltinFunctions()) {
        // Entries without a body use a function the storage has already, are rewritten by their
        // form, or, like year, share ss_datepart, which the entry of datepart registers.
        if (!f.body) continue;
        if (f.maxArguments < 0) {
            connection.Register(f.storageName, -1, f.deterministic, f.body, host);
            continue;
        }
        // A function with optional arguments is registered once for each count it allows:
        // ss_charindex for 2 and for 3. Entries that share a storage name, such as suser_name and
        // suser_sname, register the same body again, which changes nothing.
        for (int n = f.minArguments; n <= f.maxArguments; ++n)
            connection.Register(f.storageName, n, f.deterministic, f.body, host);
    }
}

}  // namespace sqlserver
