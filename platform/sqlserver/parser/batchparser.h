#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/sqlserver/ast/ast.h"
#include "platform/sqlserver/errors.h"
#include "platform/sqlserver/lexer/lexer.h"
#include "platform/sqlserver/parser/reservedwords.h"
#include "platform/sqlserver/parser/tokencursor.h"

// The recursive-descent parser of a batch: the statements (parser.cpp) and the expressions
// (expressions.cpp) over the stage's token cursor.
namespace sqlserver {

// Deep enough for any query a program writes, shallow enough that the parser's own recursion
// never exhausts the stack.
constexpr int kMaxDepth = 200;

class BatchParser : private TokenCursor {
public:
    BatchParser(std::string_view text, const std::vector<Token>& tokens)
        : TokenCursor(text, tokens, 0, LiteralNear::Written) {}

    Batch ParseAll();
    // The statements of a run of the batch's tokens (ParseRun in parser.h).
    std::size_t ParseRun(bool first, bool last, std::vector<StmtPtr>& statements);

    ExprPtr ParseLoneExpression() {
        ExprPtr e = ParseExpr();
        if (!AtEnd()) Fail();
        return e;
    }

private:
    int depth_ = 0;
    bool cacheable_ = true;
    // The next SELECT parsed may have an INTO: only the first of a SELECT statement may, never
    // a subquery, a derived table or a later member of a UNION.
    bool intoAllowed_ = false;
    bool unionMember_ = false;  // the next SELECT parsed is a later member of a UNION
    bool castLength_ = false;   // whether the last type read had a length
    std::vector<int> structural_;

    struct DepthGuard {
        BatchParser& p;
        explicit DepthGuard(BatchParser& parser) : p(parser) {
            if (++p.depth_ > kMaxDepth)
                throw SqlException(
                    191, 15,
                    "Some part of your SQL statement is nested too deeply. Rewrite the query "
                    "or break it up into smaller queries.",
                    ErrorScope::Batch, p.Cur().line);
        }
        ~DepthGuard() { --p.depth_; }
    };

    // A chain of operators builds a tree as deep as it is long: bounded like nesting, at two
    // thousand terms (formulas and conditions of a thousand run).
    void CheckChain(int terms) const;

    void MarkStructural(const Token& t) {
        if (t.slot >= 0) structural_.push_back(t.slot);
    }
    // The literals of an expression, not of its subqueries: part of the statement's shape.
    void MarkStructural(const Expr& e);
    // A grouped query matches its select list, HAVING and ORDER BY to its GROUP BY terms (and
    // a DISTINCT one its ORDER BY to its select list) by their text, literals and all.
    void MarkMatchedLiterals(const Select& s);
    long long ExpectInteger();

    // A name of up to four parts.
    ObjectName ParseObjectName();

    std::string SourceText(std::size_t fromTok, std::size_t toTok) const {
        if (toTok <= fromTok) return "";
        std::size_t a = toks_[fromTok].offset;
        std::size_t b = toks_[toTok - 1].offset + toks_[toTok - 1].length;
        return std::string(text_.substr(a, b - a));
    }

    // ---- statements ----

    bool StartsBareCall() const;

    StmtPtr ParseStatement();

    bool StartsSelect() const {
        std::size_t k = 0;
        while (IsOpAt(k, "(")) ++k;
        return IsWordAt(k, "select");
    }

    bool StartsExpression() const;

    StmtPtr ParseSelectStatement() {
        auto s = std::make_unique<SelectStmt>(Cur().line);
        intoAllowed_ = true;
        s->select = ParseQuery();
        return s;
    }

    // SELECT with its UNION members and the ORDER BY that ends them.
    std::unique_ptr<Select> ParseQuery();

    std::unique_ptr<Select> ParseQueryTerm();

    std::unique_ptr<Select> ParseSelectCore();

    SelectItem ParseSelectItem();

    std::vector<TableSource> ParseFromList();
    // The joins that follow a source of a FROM list, each with its condition.
    void ParseJoins(std::vector<TableSource>& list);
    // At "(": whether a joined table stands in the parentheses rather than a query.
    bool StartsJoinedTable() const;

    TableSource ParseTableSource(JoinKind join);

    void ParseHints(std::vector<std::string>& hints);

    static bool IsTableHint(std::string_view w);

    StmtPtr ParseInsert();

    StmtPtr ParseUpdate();

    StmtPtr ParseDelete();

    TypeSpec ParseTypeSpec();

    StmtPtr ParseCreate();

    void SkipDatabaseOptions();

    void SkipIndexOptions();

    std::vector<std::string> ParseColumnList();

    StmtPtr ParseCreateTable(int line);

    ColumnSpec ParseColumnSpec();

    ConstraintDef ParseTableConstraint();

    StmtPtr ParseAlter();

    StmtPtr ParseDrop();

    StmtPtr ParseDeclare();

    StmtPtr ParseSet();

    StmtPtr ParseRaiserror();

    // ---- procedures, triggers and cursors ----

    // CREATE PROCEDURE and CREATE TRIGGER take the rest of the batch, and only a whole batch.
    void ExpectFirstInBatch(std::size_t start, const char* what) const;

    // The text a procedure or trigger keeps: the batch from its start, so that its lines count
    // as the batch's did.
    std::string BatchTextTo(std::size_t toTok) const {
        return std::string(text_.substr(0, toks_[toTok - 1].offset + toks_[toTok - 1].length));
    }

    // EXEC ... WITH RECOMPILE: every call is planned afresh here anyway.
    StmtPtr SkipRecompile(std::unique_ptr<ExecuteStmt> s) {
        if (IsWord("with") && IsWordAt(1, "recompile")) pos_ += 2;
        return s;
    }

    std::vector<StmtPtr> ParseBodyToEnd();

    StmtPtr ParseCreateProcedure(int line, std::size_t start, bool alter);

    StmtPtr ParseCreateTrigger(int line, std::size_t start, bool alter);

    StmtPtr ParseDeclareCursor();

    StmtPtr ParseCursorStatement(const std::string& word);

    std::string ParseCurrentOf() {
        pos_ += 2;
        AcceptWord("global");
        return Lower(ExpectName());
    }

    // UPDATE(column) in a trigger: whether the statement set the column.
    ExprPtr ParseColumnUpdated();

    // EXEC[UTE] and what follows; `keyword` false where the procedure's name comes first.
    StmtPtr ParseExecute(bool keyword = true);

    bool StartsArgument() const;

    // ---- expressions ----

    ExprPtr ParseCondition() { return ParseExpr(); }

    ExprPtr ParseExpr() { return ParseOr(); }

    ExprPtr ParseOr();

    ExprPtr ParseAnd();

    ExprPtr ParseNot();

    ExprPtr ParsePredicate();

    ExprPtr Binary(std::string op, ExprPtr a, ExprPtr b, int line);

    ExprPtr ParseBitOr();

    ExprPtr ParseAdditive();

    ExprPtr ParseMultiplicative();

    ExprPtr ParseUnary();

    ExprPtr ParsePrimary();

    ExprPtr ParseCase();

    ExprPtr ParseCast();

    ExprPtr ParseFunction();
};

}  // namespace sqlserver

// Only the stages that link this one may include its headers (see CMakeLists.txt).
#ifndef SQLSERVER_STAGE_PARSER
#error "parser/ is not a stage this one may use (platform/sqlserver/README.md)"
#endif
