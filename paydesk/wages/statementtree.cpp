/*
 * Parses a compiled formula statement into expression trees that can be evaluated row after row
 * without writing the values into text. The constructor swaps each bracketed name for a numbered
 * placeholder backed by a slot; Bind fills the slots from the current row and picks the tree that
 * fits their kinds, parsing one when the combination is new. The trees refer to the slots and hold
 * no row values, so a tree shows what the latest Bind stored and has to be evaluated before the
 * next call.
 */
#include "paydesk/wages/statementtree.h"

#include <charconv>
#include <cmath>

#include "common/formula/parser.h"
#include "paydesk/wages/formulatokens.h"
#include "platform/base/exceptions.h"

namespace paydesk::wages {

namespace {

using common::formula::TExprValueType;
using Kind = TNameBinding::Kind;

constexpr const char* SlotPrefix = "WAGESLOT";

// A value of the current row, read as the evaluator reads the literal of its text.
class TSlotNode : public common::formula::TExpression {
public:
    // The slot is held by reference so that the node sees later rows, but its type is copied: the
    // tree was parsed for that kind, and slot.type may change with the next row.
    explicit TSlotNode(const TStatementTree::TSlot& slot) : slot_(slot), type_(slot.type) {}
    std::string AsString() const override {
        return type_ == TExprValueType::String ? slot_.text : TExpression::AsString();
    }
    double AsFloat() const override {
        if (type_ == TExprValueType::Float) return slot_.number;
        return TExpression::AsFloat();
    }
    std::int32_t AsInteger() const override {
        if (type_ == TExprValueType::Integer) return slot_.integer;
        return TExpression::AsInteger();
    }
    TExprValueType ValueType() const override { return type_; }

private:
    const TStatementTree::TSlot& slot_;
    TExprValueType type_;
};

// The literal a number's text reads back as; false for a whole number beyond the integers.
bool NumberSlot(double value, TStatementTree::TSlot& slot) {
    // The common cases without writing the text: a whole number within the integers is written
    // as its digits; another amount as its shortest form, which reads back as the value itself.
    if (std::isfinite(value) && std::trunc(value) == value && std::fabs(value) <= 2147483647.0) {
        slot.type = TExprValueType::Integer;
        slot.integer = static_cast<std::int32_t>(value);
        return true;
    }
    // 1234.5 is written with five digits and taken as it is; 0.1 + 0.2 needs seventeen and goes on
    // to the text below, as does a form with an exponent.
    if (std::isfinite(value) && std::fabs(value) >= 1e-5 && std::fabs(value) < 1e15) {
        char buffer[32];
        auto written = std::to_chars(buffer, buffer + sizeof buffer, value);
        int digits = 0;
        bool leading = true, plain = written.ec == std::errc();
        for (const char* c = buffer; plain && c < written.ptr; ++c) {
            if (*c == 'e') plain = false;
            if (*c < '0' || *c > '9') continue;
            // Zeros before the first other digit don't count towards the fifteen: 0.05 has one
            // digit.
            if (*c != '0') leading = false;
            if (!leading) ++digits;
        }
        if (plain && digits <= 15) {
            slot.type = TExprValueType::Float;
            slot.number = value;
            return true;
        }
    }
    // From here the slot gets what the written text reads back as, which may differ from the
    // argument. 3000000000.0 is written with its point, so it becomes a float and is not refused
    // as an oversized integer.
    const std::string text = FormatFormulaNumber(value);
    const bool negative = !text.empty() && text[0] == '-';
    const std::string magnitude = negative ? text.substr(1) : text;
    bool digits = !magnitude.empty();
    for (char c : magnitude) digits = digits && c >= '0' && c <= '9';
    if (digits) {
        long long whole = 0;
        auto [end, ec] = std::from_chars(magnitude.data(), magnitude.data() + magnitude.size(), whole);
        if (ec != std::errc() || end != magnitude.data() + magnitude.size() || whole > 2147483647)
            return false;
        slot.type = TExprValueType::Integer;
        slot.integer = static_cast<std::int32_t>(negative ? -whole : whole);
        return true;
    }
    double read = 0;
    auto [end, ec] = std::from_chars(magnitude.data(), magnitude.data() + magnitude.size(), read);
    if (ec != std::errc() || end != magnitude.data() + magnitude.size()) return false;
    slot.type = TExprValueType::Float;
    slot.number = negative ? -read : read;
    return true;
}

}  // namespace

TStatementTree::TStatementTree(const TCompiledStatement& compiled) {
    TFormulaTokens tokens;
    for (std::size_t i = 0; i < compiled.tokens.size(); ++i) {
        const TFormulaToken& token = compiled.tokens[i];
        // A payroll function call is the translation's to answer.
        if (token.kind == TTokenKind::Identifier && i + 1 < compiled.tokens.size() &&
            compiled.tokens[i + 1].kind == TTokenKind::Symbol &&
            compiled.tokens[i + 1].text == "(")
            for (const char* name :
                 {"ywdate", "date", "date1", "s2d", "sd", "d2s", "hl", "lbqs", "avgyear"})
                if (token.text == name) usable_ = false;
        if (token.kind != TTokenKind::Bracket) {
            tokens.push_back(token);
            continue;
        }
        // Bindings run parallel to the compiled tokens, so the index is the token's and not the
        // slot's. A name used twice gets two slots.
        const TNameBinding& b = compiled.bindings[i];
        if (b.kind == Kind::Unknown || (b.kind == Kind::RowColumn && b.column < 0)) usable_ = false;
        TSlot slot;
        slot.binding = b;
        // The placeholder's number is the index the slot is about to get, so it must be written
        // before the push. "[a]*2+[b]" becomes WAGESLOT0*2+WAGESLOT1.
        tokens.push_back({TTokenKind::Identifier, SlotPrefix + std::to_string(slots_.size())});
        slots_.push_back(slot);
    }
    if (tokens.empty()) usable_ = false;
    if (usable_) templateText_ = RenderFormula(tokens);
}

TStatementTree::~TStatementTree() = default;

const common::formula::TExpression* TStatementTree::Bind(const TFormulaContext& c) {
    if (!usable_) return nullptr;
    std::string signature(slots_.size(), ' ');
    for (std::size_t n = 0; n < slots_.size(); ++n) {
        TSlot& slot = slots_[n];
        const TNameBinding& b = slot.binding;
        if (b.kind == Kind::RowColumn) {
            const data::Variant& value = c.rows.Value(c.row, b.column);
            // Leaving halfway may keep earlier slots overwritten; that does no harm, because a
            // Bind that succeeds refills them all.
            if (value.IsNull()) return nullptr;
            bool number = false;
            // A quoted column stays a text even when it holds digits, as a date such as 20010102
            // does. Other columns are tried as a number first, and a failed conversion makes them
            // text.
            if (!b.quoted) {
                try {
                    const double v = value.AsFloat();
                    if (!NumberSlot(v, slot)) return nullptr;
                    number = true;
                } catch (const base::Exception&) {
                }
            }
            if (!number) {
                slot.type = TExprValueType::String;
                slot.text = TrimRight(value.AsString());
            }
        } else {
            if (!c.employee) return nullptr;
            if (b.kind == Kind::RecordText) {
                slot.type = TExprValueType::String;
                slot.text = c.employee->*b.text;
            } else if (!NumberSlot(c.employee->gl, slot)) {
                return nullptr;
            }
        }
        // Node types are fixed at parsing, so the kinds select the tree. Two slots holding 1234.5
        // and a text give "FS"; a row with 1200 in the first gives "IS" and gets a tree of its
        // own.
        signature[n] = slot.type == TExprValueType::String    ? 'S'
                       : slot.type == TExprValueType::Integer ? 'I'
                                                              : 'F';
    }
    auto found = trees_.find(signature);
    if (found == trees_.end()) {
        std::unique_ptr<common::formula::TExpression> tree;
        try {
            tree = common::formula::ParseExpression(
                templateText_, [this](const std::string& name,
                                      std::unique_ptr<common::formula::TParameterList>& arguments)
                    -> std::unique_ptr<common::formula::TExpression> {
                    const std::string prefix = SlotPrefix;
                    if (arguments || name.rfind(prefix, 0) != 0) return nullptr;
                    std::size_t n = 0;
                    auto [end, ec] =
                        std::from_chars(name.data() + prefix.size(), name.data() + name.size(), n);
                    // The number must use up the rest of the name and point at an existing slot,
                    // so WAGESLOT1x is not taken for slot 1.
                    if (ec != std::errc() || end != name.data() + name.size() || n >= slots_.size())
                        return nullptr;
                    return std::make_unique<TSlotNode>(slots_[n]);
                });
        } catch (const base::Exception&) {
            tree.reset();
        }
        // A refused parse is stored too, so later rows of the same kinds don't parse the statement
        // again.
        found = trees_.emplace(signature, std::move(tree)).first;
    }
    return found->second.get();
}

}  // namespace paydesk::wages
