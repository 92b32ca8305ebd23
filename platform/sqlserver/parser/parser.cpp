/*
 * Turns the tokens of a SQL Server batch into a list of statement nodes by recursive descent. The
 * parse methods share one cursor, pos_, into toks_: a method starts at the first token of its
 * construct and leaves pos_ just past the last one it used, so callers simply carry on from there.
 * ParseStatement picks a method from the leading word, and that method may call it again for
 * nested bodies. On the way the parser clears cacheable_ for statements that must not be reused
 * and collects in structural_ the literal slots whose values shape the tree; ParseAll copies both
 * into the Batch. Syntax errors leave by exception, and ParseRun uses that to tell a statement cut
 * off at the end of its tokens from a wrong one.
 */
#include "platform/sqlserver/parser/parser.h"

#include "platform/sqlserver/parser/batchparser.h"

#include "platform/sqlserver/ast/routines.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>

#include "platform/sqlserver/errors.h"
#include "platform/sqlserver/parser/adminstatement.h"

namespace sqlserver {

// A batch may begin with a procedure's name, called without EXEC.
bool BatchParser::StartsBareCall() const {
    // A quoted name qualifies even when it spells a reserved word, while an unquoted one must not
    // be reserved. A name followed by ':' is a label, and words that open an administrative
    // statement go to that parser instead.
    return Cur().kind == TokenKind::Identifier && (Cur().quoted || !IsReservedWord(Cur().text)) &&
           !IsOpAt(1, ":") && !StartsAdminStatement(toks_, pos_);
}

// Loops until the tokens run out. A call without EXEC is looked for while the statement list is
// still empty, so leading semicolons do not use up the chance; after the first statement, a bare
// name goes to ParseStatement and is an error there.
Batch BatchParser::ParseAll() {
    Batch batch;
    while (!AtEnd()) {
        // Stray semicolons separate statements and add nothing to the tree.
        if (IsOp(";")) {
            ++pos_;
            continue;
        }
        if (batch.statements.empty() && StartsBareCall()) {
            batch.statements.push_back(ParseExecute(false));
            continue;
        }
        batch.statements.push_back(ParseStatement());
    }
    // Copied after the loop because any statement, the last one included, may clear the flag or
    // add slots.
    batch.cacheable = cacheable_;
    batch.structuralSlots = structural_;
    return batch;
}

// Parses one stretch of a longer token stream and returns how many tokens are finished with; the
// caller has to offer the rest again with more tokens behind it. The argument first says that the
// stretch opens the batch, so a bare call is possible, and last says that nothing follows, so no
// statement is held back.
std::size_t BatchParser::ParseRun(bool first, bool last, std::vector<StmtPtr>& statements) {
    // A statement that ends this close to the run's end may go on after it. The parser looks
    // ahead a token or two only, so one that ends before has ended as it would in the batch.
    constexpr std::size_t kNearEnd = 8;
    // Index of the final token. The vector must not be empty, or the unsigned subtraction wraps.
    const std::size_t end = toks_.size() - 1;
    std::size_t taken = 0;
    while (!AtEnd()) {
        if (AcceptOp(";")) {
            // A semicolon is finished with as soon as it is read, whereas a statement counts only
            // after the check against the run's end below.
            taken = pos_;
            continue;
        }
        StmtPtr statement;
        try {
            statement = first && StartsBareCall() ? ParseExecute(false) : ParseStatement();
        } catch (const SqlException&) {
            // Stuck at the run's end: the statement is cut off there, not wrong.
            if (last || pos_ + kNearEnd < end) throw;
            // With end at 100, an error at token 91 is thrown on, since 91 + 8 is below 100, while
            // one at token 92 returns here. The count taken still points before the failed
            // statement, so it will be parsed afresh.
            return taken;
        }
        // The statement just parsed is dropped, not stored, when it ends within the last eight
        // tokens. With end at 100, one ending at 91 is kept and one ending at 92 is left for the
        // next run.
        if (!last && pos_ + kNearEnd >= end) return taken;
        statements.push_back(std::move(statement));
        taken = pos_;
        // Cleared after a stored statement, not after a semicolon, which matches the empty-list
        // test in ParseAll.
        first = false;
    }
    return taken;
}

// Limits the length of a chain together with the nesting it sits in: at depth 5 a chain may have
// 10 * kMaxDepth - 5 terms before error 191 is raised, with the line of the current token.
void BatchParser::CheckChain(int terms) const {
    if (terms + depth_ > 10 * kMaxDepth)
        throw SqlException(191, 15,
                           "Some part of your SQL statement is nested too deeply. Rewrite the "
                           "query or break it "
                           "up into smaller queries.",
                           ErrorScope::Batch, Cur().line);
}

// Reads an optional minus and an integer token, as the sign is a token of its own.
long long BatchParser::ExpectInteger() {
    bool negative = AcceptOp("-");
    if (Cur().kind != TokenKind::Integer) Fail();
    // The value goes into the tree as a plain number and not as a literal node, so its slot is
    // marked as part of the statement's shape.
    MarkStructural(Cur());
    // strtoll stops at the largest long long on overflow, so the negation below cannot overflow.
    long long v = std::strtoll(Cur().text.c_str(), nullptr, 10);
    ++pos_;
    return negative ? -v : v;
}

// Reads a dotted name and assigns its parts from the right, since the leading ones are optional.
// For a..t the parts are "a", "" and "t", giving name t, an empty owner and database a.
ObjectName BatchParser::ParseObjectName() {
    std::vector<std::string> parts;
    parts.push_back(ExpectName());
    while (IsOp(".")) {
        ++pos_;
        if (IsOp(".")) {
            // The second dot stays unread, so the next turn of the loop consumes it and then
            // expects the name after it.
            parts.push_back("");
            continue;
        }
        parts.push_back(ExpectName());
    }
    // Up to four parts are accepted, but the first of four is not stored in the result.
    if (parts.size() > 4) Fail();
    ObjectName n;
    n.name = parts.back();
    if (parts.size() >= 2) n.owner = parts[parts.size() - 2];
    if (parts.size() >= 3) n.database = parts[parts.size() - 3];
    return n;
}

// Parses one statement, compound ones through recursion. The guard counts the nesting of IF, WHILE
// and BEGIN bodies so that deep input ends in an error and not in an exhausted stack.
StmtPtr BatchParser::ParseStatement() {
    DepthGuard guard(*this);
    const Token& t = Cur();
    int line = t.line;
    // An opening parenthesis can begin a statement just when a query is inside it.
    if (t.kind == TokenKind::Operator && t.text == "(") {
        if (StartsSelect()) return ParseSelectStatement();
        Fail();
    }
    if (t.kind != TokenKind::Identifier) Fail();
    // Tested before the keywords. A quoted name or a reserved word before ':' is not taken as a
    // label.
    if (!t.quoted && IsOpAt(1, ":") && !IsReservedWord(t.text)) {
        auto s = std::make_unique<SimpleStmt>(StmtKind::Label, line);
        // Stored in lower case, as GOTO stores its target, so the two match whatever case they
        // were written in.
        s->name = Lower(t.text);
        pos_ += 2;
        return s;
    }
    // A quoted name becomes an empty word that equals none of the keywords below, so [select] does
    // not start a query.
    std::string w = t.quoted ? "" : Lower(t.text);
    // Tried ahead of the keyword tests, so a form that shares its first word with an ordinary
    // statement is still recognised as administrative.
    if (StartsAdminStatement(toks_, pos_)) {
        cacheable_ = false;
        return ParseAdminStatement(text_, toks_, pos_);
    }
    if (w == "select") return ParseSelectStatement();
    if (w == "insert") return ParseInsert();
    if (w == "update") return ParseUpdate();
    if (w == "delete") return ParseDelete();
    if (w == "truncate") {
        ++pos_;
        ExpectWord("table");
        auto s = std::make_unique<TruncateStmt>(line);
        s->table = ParseObjectName();
        return s;
    }
    if (w == "create") return ParseCreate();
    if (w == "alter") return ParseAlter();
    if (w == "drop") return ParseDrop();
    if (w == "declare") return ParseDeclare();
    if (w == "set") return ParseSet();
    if (w == "if") {
        ++pos_;
        auto s = std::make_unique<IfStmt>(line);
        s->condition = ParseCondition();
        s->then = ParseStatement();
        // The inner ParseStatement has already taken an ELSE that follows a nested IF, so an ELSE
        // belongs to the nearest IF without one.
        if (AcceptWord("else")) s->otherwise = ParseStatement();
        return s;
    }
    if (w == "while") {
        ++pos_;
        auto s = std::make_unique<WhileStmt>(line);
        s->condition = ParseCondition();
        s->body = ParseStatement();
        return s;
    }
    if (w == "begin") {
        // BEGIN opens either a transaction or a block, and one token of lookahead decides. This
        // has to come before the block branch, which would read TRAN as a statement.
        if (IsWordAt(1, "tran") || IsWordAt(1, "transaction")) {
            pos_ += 2;
            auto s = std::make_unique<SimpleStmt>(StmtKind::Begin, line);
            // The transaction name is optional and may come from a variable, in which case the
            // variable's own name is stored.
            if (IsName(Cur()) || Cur().kind == TokenKind::Variable) s->name = toks_[pos_++].text;
            return s;
        }
        if (IsWordAt(1, "distributed")) {
            pos_ += 2;
            if (!AcceptWord("tran")) ExpectWord("transaction");
            auto s = std::make_unique<SimpleStmt>(StmtKind::Begin, line);
            if (IsName(Cur())) s->name = toks_[pos_++].text;
            return s;
        }
        ++pos_;
        auto s = std::make_unique<BlockStmt>(line);
        // END closes the block, and running out of tokens first is an error. BEGIN directly
        // followed by END is accepted as an empty body.
        while (!IsWord("end")) {
            if (AtEnd()) Fail();
            if (AcceptOp(";")) continue;
            s->body.push_back(ParseStatement());
        }
        ++pos_;
        return s;
    }
    if (w == "break" || w == "continue") {
        ++pos_;
        return std::make_unique<SimpleStmt>(w == "break" ? StmtKind::Break : StmtKind::Continue,
                                            line);
    }
    if (w == "return") {
        ++pos_;
        auto s = std::make_unique<SimpleStmt>(StmtKind::Return, line);
        // The value is optional and no separator is needed before the next statement, so
        // StartsExpression has to judge from the next token or two whether a value is there.
        if (StartsExpression()) s->expr = ParseExpr();
        return s;
    }
    if (w == "goto") {
        ++pos_;
        auto s = std::make_unique<SimpleStmt>(StmtKind::Goto, line);
        s->name = Lower(ExpectName());
        return s;
    }
    if (w == "print") {
        ++pos_;
        auto s = std::make_unique<SimpleStmt>(StmtKind::Print, line);
        s->expr = ParseExpr();
        return s;
    }
    if (w == "raiserror") return ParseRaiserror();
    if (w == "commit" || w == "rollback") {
        ++pos_;
        auto s = std::make_unique<SimpleStmt>(w == "commit" ? StmtKind::Commit : StmtKind::Rollback,
                                              line);
        if (AcceptWord("tran") || AcceptWord("transaction")) {
            if (IsName(Cur()) || Cur().kind == TokenKind::Variable) s->name = toks_[pos_++].text;
        } else {
            // Also reached by a plain COMMIT or ROLLBACK, as WORK is optional. No transaction name
            // is read in this branch.
            AcceptWord("work");
        }
        return s;
    }
    if (w == "save") {
        ++pos_;
        if (!AcceptWord("tran")) ExpectWord("transaction");
        auto s = std::make_unique<SimpleStmt>(StmtKind::Save, line);
        s->name = ExpectName();
        return s;
    }
    if (w == "use") {
        ++pos_;
        auto s = std::make_unique<DatabaseStmt>(StmtKind::Use, line);
        s->name = ExpectName();
        cacheable_ = false;
        return s;
    }
    if (w == "waitfor") {
        ++pos_;
        auto s = std::make_unique<SimpleStmt>(StmtKind::Waitfor, line);
        if (AcceptWord("delay"))
            s->name = "delay";
        else if (AcceptWord("time"))
            s->name = "time";
        else
            Fail();
        s->expr = ParseExpr();
        return s;
    }
    if (w == "exec" || w == "execute") return ParseExecute();
    // The four cursor words share one method, which takes the word again to choose the node's
    // kind.
    if (w == "open" || w == "fetch" || w == "close" || w == "deallocate")
        return ParseCursorStatement(w);
    // Reached by a word that opens no statement and by a quoted name. Fail has to throw, as there
    // is nothing to return here.
    Fail();
}

// Tells whether a value follows RETURN without consuming a token. RETURN (1), RETURN -1 and RETURN
// f(1) have one; in RETURN SELECT 1 the reserved word starts the next statement.
bool BatchParser::StartsExpression() const {
    const Token& t = Cur();
    if (t.kind == TokenKind::End) return false;
    if (t.kind == TokenKind::Operator)
        return t.text == "(" || t.text == "-" || t.text == "+" || t.text == "~";
    // NULL and CASE open expressions, and LEFT and RIGHT are also string functions. Other reserved
    // words belong to the next statement.
    if (t.kind == TokenKind::Identifier && !t.quoted && IsReservedWord(t.text))
        return EqualsNoCase(t.text, "null") || EqualsNoCase(t.text, "case") ||
               EqualsNoCase(t.text, "left") || EqualsNoCase(t.text, "right");
    if (t.kind == TokenKind::Identifier && !t.quoted && !IsOpAt(1, "(") && !IsOpAt(1, "."))
        return false;  // a bare name after RETURN starts the next statement
    // What remains is literals, variables, quoted names and names followed by '(' or '.'.
    return true;
}

// Parses query terms joined by UNION, with an optional ORDER BY at the end. The first term is the
// head: later terms go into its unions list in written order, with ALL noted per term, and the
// ORDER BY of the whole union is stored on it too.
std::unique_ptr<Select> BatchParser::ParseQuery() {
    DepthGuard guard(*this);
    std::unique_ptr<Select> head = ParseQueryTerm();
    while (IsWord("union")) {
        ++pos_;
        Select::UnionPart part;
        part.all = AcceptWord("all");
        // ParseSelectCore reads this flag and clears it as it starts, so it marks the member
        // itself and not the subqueries inside it. The head is parsed without it, which is why
        // INTO can stand in the first query.
        unionMember_ = true;
        part.select = ParseQueryTerm();
        unionMember_ = false;
        head->unions.push_back(std::move(part));
    }
    if (IsWord("order") && IsWordAt(1, "by")) {
        pos_ += 2;
        do {
            OrderItem item;
            // A position in the select list is part of the statement's shape.
            if (Cur().kind == TokenKind::Integer) MarkStructural(Cur());
            item.expr = ParseExpr();
            if (AcceptWord("desc"))
                item.descending = true;
            else
                AcceptWord("asc");
            head->orderBy.push_back(std::move(item));
        } while (AcceptOp(","));
        // With DISTINCT or GROUP BY, a sort expression such as a + 1 has to correspond to the same
        // expression elsewhere in the query, so the literals inside it must keep their values.
        if (!head->groupBy.empty() || head->distinct)
            for (const OrderItem& item : head->orderBy) MarkStructural(*item.expr);
        // With a GROUP BY the select items were already marked by ParseSelectCore, so this covers
        // the plain DISTINCT case.
        if (head->distinct && head->groupBy.empty())
            for (const SelectItem& item : head->items) MarkStructural(*item.expr);
    }
    // Refused here by name. Other FOR clauses are left unread, because ParseDeclareCursor expects
    // FOR READ ONLY or FOR UPDATE after its query.
    if (IsWord("compute") || (IsWord("for") && IsWordAt(1, "browse"))) Fail();
    return head;
}

// Reads one member of a union: a SELECT, or a whole query in parentheses that may hold unions of
// its own.
std::unique_ptr<Select> BatchParser::ParseQueryTerm() {
    if (IsOp("(")) {
        DepthGuard guard(*this);
        ++pos_;
        std::unique_ptr<Select> inner = ParseQuery();
        ExpectOp(")");
        // Parentheses around a simple query are dropped. A query with unions or an ORDER BY cannot
        // be returned as it is: as the head, it would have the outer query's UNION parts and sort
        // items added to its own lists.
        if (inner->unions.empty() && inner->orderBy.empty()) return inner;
        // A parenthesized union inside a union: kept as one member.
        auto wrapper = std::make_unique<Select>();
        wrapper->line = inner->line;
        SelectItem star;
        // Builds SELECT * over the inner query as a derived table, which keeps its unions and
        // ordering to itself.
        star.expr = std::make_unique<Expr>(ExprKind::Star, inner->line);
        wrapper->items.push_back(std::move(star));
        TableSource src;
        src.derived = std::move(inner);
        src.alias = "_u";
        wrapper->from.push_back(std::move(src));
        return wrapper;
    }
    return ParseSelectCore();
}

// Parses a single SELECT with its clauses in their fixed order; UNION and ORDER BY are left for
// ParseQuery.
std::unique_ptr<Select> BatchParser::ParseSelectCore() {
    auto s = std::make_unique<Select>();
    s->line = Cur().line;
    // Both flags are copied and then cleared before anything else is parsed, so that a subquery in
    // the select list or the FROM list does not inherit the permission to use INTO.
    const bool intoAllowed = intoAllowed_, unionMember = unionMember_;
    intoAllowed_ = unionMember_ = false;
    ExpectWord("select");
    if (AcceptWord("distinct"))
        s->distinct = true;
    else
        AcceptWord("all");
    if (AcceptWord("top")) {
        if (Cur().kind != TokenKind::Integer) Fail();
        // Just the number is read here, not a full expression: in SELECT TOP 5 * FROM t the star
        // is the select list and not a multiplication.
        s->top = ParsePrimary();
        if (AcceptWord("percent")) s->topPercent = true;
    }
    do {
        s->items.push_back(ParseSelectItem());
    } while (AcceptOp(","));
    if (IsWord("into")) {
        // Tested before the general check so that a later member of a union gets this specific
        // error and not a plain syntax error.
        if (unionMember)
            throw SqlException(196, 16,
                               "SELECT INTO must be the first query in a statement containing a "
                               "UNION, INTERSECT or EXCEPT operator.",
                               ErrorScope::Batch, Cur().line);
        if (!intoAllowed) Fail();
        ++pos_;
        s->into = ParseObjectName();
        cacheable_ = false;
    }
    if (AcceptWord("from")) s->from = ParseFromList();
    if (AcceptWord("where")) s->where = ParseCondition();
    if (IsWord("group") && IsWordAt(1, "by")) {
        pos_ += 2;
        s->groupByAll = AcceptWord("all");
        do {
            s->groupBy.push_back(ParseExpr());
        } while (AcceptOp(","));
    }
    if (AcceptWord("having")) s->having = ParseCondition();
    // Comes last because it walks the select list, GROUP BY and HAVING, which must all be parsed
    // by then.
    MarkMatchedLiterals(*s);
    return s;
}

// Walks an expression through its args and records the slot of each literal found there. Literals
// with a negative slot are passed over, and the list is not checked for duplicates.
void BatchParser::MarkStructural(const Expr& e) {
    if (e.kind == ExprKind::Literal && e.slot >= 0) structural_.push_back(e.slot);
    for (const auto& a : e.args) MarkStructural(*a);
}

// In SELECT a + 1 FROM t GROUP BY a + 1, the item matches the group just as long as both literals
// are equal. If the values could vary separately, the tree would no longer describe the same
// query, so the slots in all three places are recorded.
void BatchParser::MarkMatchedLiterals(const Select& s) {
    if (s.groupBy.empty()) return;
    for (const SelectItem& item : s.items) MarkStructural(*item.expr);
    for (const auto& g : s.groupBy) MarkStructural(*g);
    if (s.having) MarkStructural(*s.having);
}

// Tries the forms with '=' first, because their left side would otherwise be read as the start of
// an ordinary expression.
SelectItem BatchParser::ParseSelectItem() {
    SelectItem item;
    const Token& t = Cur();
    // SELECT @v = expr assigns to a variable. Its name is folded to lower case, as DECLARE does.
    if (t.kind == TokenKind::Variable && IsOpAt(1, "=")) {
        item.variable = Lower(t.text);
        pos_ += 2;
        item.expr = ParseExpr();
        return item;
    }
    // Here '=' is not a comparison: in SELECT total = a + b, total is the alias and a + b the
    // expression. A string may serve as the alias as well.
    if (((t.kind == TokenKind::Identifier && IsName(t)) || t.kind == TokenKind::String) &&
        IsOpAt(1, "=")) {
        item.alias = t.text;
        pos_ += 2;
        item.expr = ParseExpr();
        return item;
    }
    // Covers the bare star; a star with a table name before it is left to ParseExpr.
    if (IsOp("*")) {
        item.expr = std::make_unique<Expr>(ExprKind::Star, t.line);
        ++pos_;
        return item;
    }
    item.expr = ParseExpr();
    if (AcceptWord("as")) {
        // After AS an alias must follow, whereas without AS its absence is fine.
        if (Cur().kind == TokenKind::String || IsName(Cur()))
            item.alias = toks_[pos_++].text;
        else
            Fail();
    } else if ((Cur().kind == TokenKind::String || IsName(Cur())) && !IsOpAt(1, ":")) {
        // A name followed by ':' is the label of the next statement, not an alias.
        item.alias = toks_[pos_++].text;
    }
    return item;
}

// Produces a flat list in written order, with the join kind kept on the right-hand source. FROM a,
// b JOIN c ON ... yields a and b with JoinKind::None, then c with JoinKind::Inner.
std::vector<TableSource> BatchParser::ParseFromList() {
    std::vector<TableSource> list;
    do {
        list.push_back(ParseTableSource(JoinKind::None));
        ParseJoins(list);
    } while (AcceptOp(","));
    return list;
}

// Appends joined sources to the list until the next word starts no join. Since sources are
// appended in order, a join applies to what stands before it in the list.
void BatchParser::ParseJoins(std::vector<TableSource>& list) {
    for (;;) {
        JoinKind kind;
        if (IsWord("join")) {
            kind = JoinKind::Inner;
            ++pos_;
        } else if (IsWord("inner") && IsWordAt(1, "join")) {
            kind = JoinKind::Inner;
            pos_ += 2;
        } else if (IsWord("cross") && IsWordAt(1, "join")) {
            kind = JoinKind::Cross;
            pos_ += 2;
        } else if (IsWord("left") || IsWord("right") || IsWord("full")) {
            // Taken without looking ahead, because an optional OUTER may come between. A missing
            // JOIN is therefore an error here, not the end of the list.
            kind = IsWord("left")    ? JoinKind::Left
                   : IsWord("right") ? JoinKind::Right
                                     : JoinKind::Full;
            ++pos_;
            AcceptWord("outer");
            ExpectWord("join");
        } else {
            return;
        }
        TableSource src = ParseTableSource(kind);
        // A cross join has no condition; the other kinds require ON, and the condition is stored
        // with the source on the right.
        if (kind != JoinKind::Cross) {
            ExpectWord("on");
            src.on = ParseCondition();
        }
        list.push_back(std::move(src));
    }
}

// A query in parentheses starts with SELECT after its opening parentheses, and each of them
// closes before another closes, a UNION or an ORDER BY; anything else after one (an alias, a
// join) makes the parentheses around it a joined table's. Parentheses deeper than the parser
// goes are not looked into: the statement fails on them anyway.
bool BatchParser::StartsJoinedTable() const {
    // Counts the opening parentheses in a row. If the word after them is not SELECT, the group can
    // only be a joined table.
    std::size_t opens = 0;
    while (IsOpAt(opens, "(")) ++opens;
    if (!IsWordAt(opens, "select")) return true;
    // Starts at the second parenthesis, since whatever follows the close of the first one, such as
    // an alias, lies outside the group. In ((SELECT 1) x JOIN t ON ...) the token after the inner
    // close is x, so the result is true; in ((SELECT 1) UNION SELECT 2) it is UNION, so it is
    // false.
    for (std::size_t j = 1; j < opens && j <= static_cast<std::size_t>(kMaxDepth); ++j) {
        std::size_t k = j;
        // Position j holds an opening parenthesis, so depth becomes 1 on the first turn and
        // returns to 0 at its partner. The short circuit matters: depth goes down on a closing
        // parenthesis alone.
        for (int depth = 0;; ++k) {
            // The parentheses do not balance. Answering false sends the text to the query branch,
            // which then reports the error.
            if (Peek(k).kind == TokenKind::End) return false;
            if (IsOpAt(k, "("))
                ++depth;
            else if (IsOpAt(k, ")") && --depth == 0)
                break;
        }
        if (!IsOpAt(k + 1, ")") && !IsWordAt(k + 1, "union") && !IsWordAt(k + 1, "order"))
            return true;
    }
    return false;
}

// Reads one source in one of three forms: joins in parentheses, a derived table, or a named table
// with optional alias and hints. The join kind passed in is stored on the result, also when that
// is a whole group.
TableSource BatchParser::ParseTableSource(JoinKind join) {
    TableSource src;
    src.join = join;
    if (IsOp("(") && StartsJoinedTable()) {
        // Joins in parentheses: two sources at least, or one such itself; no alias.
        DepthGuard guard(*this);
        ++pos_;
        src.joined.push_back(ParseTableSource(JoinKind::None));
        ParseJoins(src.joined);
        // (t) leaves one source whose own joined list is empty and fails, while ((a JOIN b ON
        // ...)) leaves one source that is itself a group and passes.
        if (src.joined.size() == 1 && src.joined.front().joined.empty()) Fail();
        ExpectOp(")");
        return src;
    }
    if (IsOp("(")) {
        ++pos_;
        src.derived = ParseQuery();
        ExpectOp(")");
        AcceptWord("as");
        // A derived table must have an alias; the AS before it may be left out.
        src.alias = ExpectName();
        return src;
    }
    src.table = ParseObjectName();
    if (AcceptWord("as"))
        src.alias = ExpectName();
    else if (IsName(Cur()) && !IsOpAt(1, ":"))
        src.alias = toks_[pos_++].text;
    // Read after the alias, so the hints in t AS a WITH (NOLOCK) end up on this source.
    ParseHints(src.hints);
    return src;
}

// Does nothing unless the next tokens clearly open a hint list, so callers may call it where hints
// are optional. Without WITH, the first word in the parentheses must be a known hint.
void BatchParser::ParseHints(std::vector<std::string>& hints) {
    bool with = IsWord("with") && IsOpAt(1, "(");
    if (!with && !(IsOp("(") && Peek().kind == TokenKind::Identifier && IsTableHint(Peek().text)))
        return;
    if (with) ++pos_;
    ExpectOp("(");
    while (!IsOp(")")) {
        if (AtEnd()) Fail();
        // Words are kept in lower case and other tokens are stepped over: INDEX = 1 leaves just
        // "index" in the list.
        if (Cur().kind == TokenKind::Identifier) hints.push_back(Lower(Cur().text));
        ++pos_;
    }
    ++pos_;
}

bool BatchParser::IsTableHint(std::string_view w) {
    // Consulted for lists without WITH. After WITH, words are collected without being compared to
    // these names.
    static const char* const hints[] = {
        "nolock",         "holdlock",     "updlock",  "tablock",         "tablockx",
        "paglock",        "rowlock",      "readpast", "readuncommitted", "readcommitted",
        "repeatableread", "serializable", "index",    "fastfirstrow",    "xlock"};
    for (const char* h : hints)
        if (EqualsNoCase(w, h)) return true;
    return false;
}

// Reads the target, the optional column list and then one of four sources: EXEC, VALUES, DEFAULT
// VALUES or a query. The number of values is not compared with the number of columns here.
StmtPtr BatchParser::ParseInsert() {
    auto s = std::make_unique<InsertStmt>(Cur().line);
    ++pos_;
    AcceptWord("into");
    s->table = ParseObjectName();
    std::vector<std::string> ignoredHints;
    // The word WITH is demanded because a bare parenthesis after the table opens a column list,
    // and a column may be named like a hint. The hints are read but not stored in the statement.
    if (IsWord("with")) ParseHints(ignoredHints);
    // A parenthesis may also open the source query, so StartsSelect is asked before the names are
    // read as columns.
    if (IsOp("(") && !StartsSelect()) {
        ++pos_;
        do {
            s->columns.push_back(ExpectName());
        } while (AcceptOp(","));
        ExpectOp(")");
    }
    if (IsWord("exec") || IsWord("execute")) {
        s->execute = ParseExecute();
        return s;
    }
    if (AcceptWord("values")) {
        do {
            ExpectOp("(");
            std::vector<ExprPtr> row;
            do {
                // DEFAULT is not an expression, so it gets a node of its own that holds the
                // value's place in the row.
                if (IsWord("default")) {
                    row.push_back(std::make_unique<Expr>(ExprKind::Default, Cur().line));
                    ++pos_;
                } else {
                    row.push_back(ParseExpr());
                }
            } while (AcceptOp(","));
            ExpectOp(")");
            s->values.push_back(std::move(row));
        } while (AcceptOp(","));
    } else if (IsWord("default") && IsWordAt(1, "values")) {
        pos_ += 2;
        s->defaultValues = true;
    } else if (IsWord("select") || StartsSelect()) {
        s->select = ParseQuery();
    } else {
        Fail();
    }
    return s;
}

// The hints after the target are read and not stored. A SET item may assign a column, a variable
// or both at once.
StmtPtr BatchParser::ParseUpdate() {
    auto s = std::make_unique<UpdateStmt>(Cur().line);
    ++pos_;
    s->table = ParseObjectName();
    std::vector<std::string> hints;
    ParseHints(hints);
    ExpectWord("set");
    do {
        SetClause c;
        if (Cur().kind == TokenKind::Variable) {
            c.variable = Lower(Cur().text);
            ++pos_;
            ExpectOp("=");
            // Recognises the double form. For @v = c = c + 1 the clause gets variable @v, column c
            // and value c + 1; for @v = c + 1 there is no second '=' and the column stays empty.
            if (IsName(Cur()) && IsOpAt(1, "=")) {
                c.column = Cur().text;
                pos_ += 2;
            }
        } else {
            std::string first = ExpectName();
            if (AcceptOp(".")) {
                std::string second = ExpectName();
                // Slides a window of two names along the dotted path, so that the last two remain.
                // For db.o.t.c the pairs are db and o, o and t, then t and c, giving table t and
                // column c.
                while (AcceptOp(".")) {
                    first = second;
                    second = ExpectName();
                }
                c.table = first;
                c.column = second;
            } else {
                c.column = first;
            }
            ExpectOp("=");
        }
        if (IsWord("default")) {
            c.value = std::make_unique<Expr>(ExprKind::Default, Cur().line);
            ++pos_;
        } else {
            c.value = ParseExpr();
        }
        s->sets.push_back(std::move(c));
    } while (AcceptOp(","));
    if (AcceptWord("from")) s->from = ParseFromList();
    if (AcceptWord("where")) {
        // CURRENT OF points to a cursor's row in place of a condition, so currentOf and where are
        // not both filled.
        if (IsWord("current") && IsWordAt(1, "of"))
            s->currentOf = ParseCurrentOf();
        else
            s->where = ParseCondition();
    }
    return s;
}

StmtPtr BatchParser::ParseDelete() {
    auto s = std::make_unique<DeleteStmt>(Cur().line);
    ++pos_;
    // This FROM is optional. A second FROM after the target opens the list of sources to join
    // with.
    AcceptWord("from");
    s->table = ParseObjectName();
    // DELETE t FROM t a, u b: the first name may be an alias of the FROM list.
    if (IsName(Cur()) && !IsWord("from") && !IsWord("where")) ++pos_;
    std::vector<std::string> hints;
    ParseHints(hints);
    if (AcceptWord("from")) s->from = ParseFromList();
    if (AcceptWord("where")) {
        if (IsWord("current") && IsWordAt(1, "of"))
            s->currentOf = ParseCurrentOf();
        else
            s->where = ParseCondition();
    }
    return s;
}

// Reads a type name with optional arguments in parentheses. A name that TypeFromName does not know
// is no error here: the name is kept and no type is completed for it.
TypeSpec BatchParser::ParseTypeSpec() {
    TypeSpec typeSpec;
    typeSpec.name = ExpectName();
    // Names of two words are folded into a single one, so the lookup below needs no special case
    // for them.
    if (EqualsNoCase(typeSpec.name, "double") && AcceptWord("precision")) typeSpec.name = "float";
    if (EqualsNoCase(typeSpec.name, "character") && AcceptWord("varying"))
        typeSpec.name = "varchar";
    int length = 0, precision = 0, scale = 0;
    bool lengthGiven = false, precisionGiven = false;
    // Tells the caller, beyond the returned type, whether this type was written with arguments. It
    // is reset on each call so that an earlier type does not show through.
    castLength_ = false;
    if (AcceptOp("(")) {
        castLength_ = true;
        long long a = ExpectInteger();
        long long b = 0;
        bool two = AcceptOp(",");
        if (two) b = ExpectInteger();
        ExpectOp(")");
        // A first argument is a length for some types and a precision for others, so it fills both
        // and CompleteType gets the two. varchar(30) gives length 30, precision 30 and scale 0;
        // decimal(10,2) gives 10, 10 and 2.
        length = static_cast<int>(a);
        precision = static_cast<int>(a);
        scale = static_cast<int>(b);
        lengthGiven = true;
        precisionGiven = true;
    }
    TypeKind kind;
    if (TypeFromName(typeSpec.name, kind)) {
        typeSpec.known = true;
        if (EqualsNoCase(typeSpec.name, "sysname")) {
            // This type has a fixed length, which replaces whatever was given in parentheses.
            length = 128;
            lengthGiven = true;
        }
        // float(24) and shorter turn into real; float(25), or float with no length, stays float.
        if (kind == TypeKind::Float && lengthGiven && length <= 24) kind = TypeKind::Real;
        typeSpec.type = CompleteType(kind, length, precision, scale, lengthGiven, precisionGiven);
    }
    return typeSpec;
}

// Reads past CREATE, then branches on the object's kind. The batch is barred from caching for all
// kinds.
StmtPtr BatchParser::ParseCreate() {
    int line = Cur().line;
    cacheable_ = false;
    ++pos_;
    if (AcceptWord("table")) return ParseCreateTable(line);
    bool unique = false, clustered = false;
    // The words that qualify an index are accepted in any order. If both CLUSTERED and
    // NONCLUSTERED appear, the later one wins.
    for (;;) {
        if (AcceptWord("unique"))
            unique = true;
        else if (AcceptWord("clustered"))
            clustered = true;
        else if (AcceptWord("nonclustered"))
            clustered = false;
        else
            break;
    }
    if (AcceptWord("index")) {
        auto s = std::make_unique<CreateIndexStmt>(line);
        s->unique = unique;
        s->clustered = clustered;
        s->name = ExpectName();
        ExpectWord("on");
        s->table = ParseObjectName();
        s->columns = ParseColumnList();
        SkipIndexOptions();
        return s;
    }
    // These words can describe nothing but an index, so a different kind of object after them is
    // an error.
    if (unique || clustered) Fail();
    if (AcceptWord("view")) {
        auto s = std::make_unique<CreateViewStmt>(line);
        // CREATE and VIEW are both consumed by now, so two tokens back is CREATE, where the stored
        // text has to start.
        std::size_t start = pos_ - 2;
        s->view = ParseObjectName();
        if (IsOp("(")) s->columns = ParseColumnList();
        if (IsWord("with")) {
            // Steps over WITH and the one option word after it.
            pos_ += 2;
        }
        ExpectWord("as");
        s->select = ParseQuery();
        if (IsWord("with") && IsWordAt(1, "check") && IsWordAt(2, "option")) {
            pos_ += 3;
            s->checkOption = true;
        }
        // Taken once the check option is read, so the stored text includes it.
        s->text = SourceText(start, pos_);
        return s;
    }
    if (IsWord("default") || IsWord("rule")) {
        // Just one token back here, as the word DEFAULT or RULE has been tested but not yet
        // consumed.
        std::size_t start = pos_ - 1;
        auto s = std::make_unique<CreateDefaultStmt>(line);
        // Defaults and rules have the same shape and share a node, and this flag tells them apart.
        s->rule = IsWord("rule");
        ++pos_;
        s->name = ParseObjectName();
        ExpectWord("as");
        s->expr = ParseExpr();
        s->text = SourceText(start, pos_);
        return s;
    }
    // The index passed on is that of CREATE itself, which the check for the first statement in the
    // batch needs.
    if (IsWord("procedure") || IsWord("proc")) return ParseCreateProcedure(line, pos_ - 1, false);
    if (IsWord("trigger")) return ParseCreateTrigger(line, pos_ - 1, false);
    if (AcceptWord("database")) {
        auto s = std::make_unique<DatabaseStmt>(StmtKind::CreateDatabase, line);
        s->name = ExpectName();
        SkipDatabaseOptions();
        return s;
    }
    Fail();
}

void BatchParser::SkipDatabaseOptions() {
    // ON device = size, ON (NAME = ..., FILENAME = ...) LOG ON (...), FOR LOAD: the storage
    // is one file per database, so the placement clauses are read and set aside.
    while (IsWord("on") || IsWord("log") || IsWord("for") || IsWord("with")) {
        ++pos_;
        AcceptWord("on");
        AcceptWord("primary");
        for (;;) {
            if (IsOp("(")) {
                // Skips one group with its nested parentheses. The first turn stands on the
                // opening one and raises level to 1, and the loop ends past the partner that
                // brings it back to 0.
                int level = 0;
                do {
                    if (AtEnd()) Fail();
                    if (IsOp("(")) ++level;
                    if (IsOp(")")) --level;
                    ++pos_;
                } while (level > 0);
            } else if (IsName(Cur()) || IsLiteral(Cur().kind)) {
                ++pos_;
                // Covers a plain pair such as device = 10; a name without '=' is also accepted, as
                // in FOR LOAD.
                if (AcceptOp("=")) {
                    if (!IsLiteral(Cur().kind) && !IsName(Cur())) Fail();
                    ++pos_;
                }
            } else {
                Fail();
            }
            if (!AcceptOp(",")) break;
        }
    }
}

// Reads and drops what may follow an index or key, as in WITH FILLFACTOR = 80 ON fg. Both clauses
// are optional, so it may be called where neither is present.
void BatchParser::SkipIndexOptions() {
    if (AcceptWord("with")) {
        do {
            ExpectName();
            if (AcceptOp("=")) ExpectInteger();
        } while (AcceptOp(","));
    }
    if (AcceptWord("on")) ExpectName();
}

// Reads a list of at least one name in parentheses. ASC and DESC are accepted after a name but
// leave no trace in the result.
std::vector<std::string> BatchParser::ParseColumnList() {
    std::vector<std::string> cols;
    ExpectOp("(");
    do {
        cols.push_back(ExpectName());
        if (!AcceptWord("asc")) AcceptWord("desc");
    } while (AcceptOp(","));
    ExpectOp(")");
    return cols;
}

// The first word of an entry decides whether it is a constraint or a column. The two kinds go into
// separate lists, so their order relative to each other is not kept.
StmtPtr BatchParser::ParseCreateTable(int line) {
    auto s = std::make_unique<CreateTableStmt>(line);
    s->table = ParseObjectName();
    ExpectOp("(");
    do {
        if (IsWord("constraint") || IsWord("primary") || IsWord("unique") || IsWord("check") ||
            IsWord("foreign"))
            s->constraints.push_back(ParseTableConstraint());
        else
            s->columns.push_back(ParseColumnSpec());
    } while (AcceptOp(","));
    ExpectOp(")");
    if (AcceptWord("on")) ExpectName();
    if (AcceptWord("textimage_on")) ExpectName();
    return s;
}

// Reads a name, a type and then any number of attributes in any order, stopping at the first word
// that is not one, which is normally the comma or parenthesis of the caller.
ColumnSpec BatchParser::ParseColumnSpec() {
    ColumnSpec c;
    c.name = ExpectName();
    c.type = ParseTypeSpec();
    for (;;) {
        // Declared inside the loop so that a name given by CONSTRAINT applies to the attribute
        // right after it and not to later ones.
        std::string constraintName;
        if (AcceptWord("constraint")) constraintName = ExpectName();
        if (IsWord("not") && IsWordAt(1, "null")) {
            pos_ += 2;
            // Records that nullability was written out, so a column declared NOT NULL can be told
            // from one that left the matter open.
            c.nullGiven = true;
            c.nullable = false;
        } else if (AcceptWord("null")) {
            c.nullGiven = true;
            c.nullable = true;
        } else if (AcceptWord("identity")) {
            c.identity = true;
            // Seed and increment are given together or not at all; without them the values
            // ColumnSpec starts with remain.
            if (AcceptOp("(")) {
                c.seed = ExpectInteger();
                ExpectOp(",");
                c.increment = ExpectInteger();
                ExpectOp(")");
            }
            if (IsWord("not") && IsWordAt(1, "for")) pos_ += 4;
        } else if (IsWord("default")) {
            ++pos_;
            ConstraintDef d;
            d.kind = ConstraintKind::Default;
            d.name = constraintName;
            // Noted after the word DEFAULT is consumed, so that the saved text holds the
            // expression alone.
            std::size_t start = pos_;
            d.expr = ParseExpr();
            d.exprText = SourceText(start, pos_);
            c.constraints.push_back(std::move(d));
        } else if (IsWord("primary") || IsWord("unique")) {
            ConstraintDef d;
            d.name = constraintName;
            d.kind = IsWord("primary") ? ConstraintKind::PrimaryKey : ConstraintKind::Unique;
            ++pos_;
            if (d.kind == ConstraintKind::PrimaryKey) ExpectWord("key");
            // A primary key is clustered unless told otherwise, a unique constraint is not. The
            // flag clusteredGiven keeps an explicit choice apart from this default.
            d.clustered = d.kind == ConstraintKind::PrimaryKey;
            if (AcceptWord("clustered"))
                d.clustered = d.clusteredGiven = true;
            else if (AcceptWord("nonclustered"))
                d.clustered = false, d.clusteredGiven = true;
            SkipIndexOptions();
            // A constraint written on a column has no column list of its own, so the column's name
            // is filled in as one.
            d.columns.push_back(c.name);
            c.constraints.push_back(std::move(d));
        } else if (IsWord("check")) {
            ++pos_;
            ConstraintDef d;
            d.kind = ConstraintKind::Check;
            d.name = constraintName;
            AcceptWord("not");
            AcceptWord("for");
            AcceptWord("replication");
            std::size_t start = pos_;
            d.expr = ParseCondition();
            d.exprText = SourceText(start, pos_);
            c.constraints.push_back(std::move(d));
        } else if (IsWord("references") || IsWord("foreign")) {
            if (AcceptWord("foreign")) ExpectWord("key");
            ExpectWord("references");
            ConstraintDef d;
            d.kind = ConstraintKind::ForeignKey;
            d.name = constraintName;
            d.columns.push_back(c.name);
            d.refTable = ParseObjectName();
            // Without a list refColumns stays empty, which tells later stages that no columns were
            // named.
            if (IsOp("(")) d.refColumns = ParseColumnList();
            c.constraints.push_back(std::move(d));
        } else if (IsWord("rowguidcol")) {
            ++pos_;
        } else {
            // CONSTRAINT and a name must be followed by something to attach them to, so ending the
            // column at this point is an error.
            if (!constraintName.empty()) Fail();
            break;
        }
    }
    return c;
}

// Reads a constraint written as an entry of its own. Unlike the column form it names its columns
// explicitly, and a default says with FOR which column it belongs to.
ConstraintDef BatchParser::ParseTableConstraint() {
    ConstraintDef d;
    if (AcceptWord("constraint")) d.name = ExpectName();
    if (IsWord("primary") || IsWord("unique")) {
        d.kind = IsWord("primary") ? ConstraintKind::PrimaryKey : ConstraintKind::Unique;
        ++pos_;
        if (d.kind == ConstraintKind::PrimaryKey) ExpectWord("key");
        d.clustered = d.kind == ConstraintKind::PrimaryKey;
        if (AcceptWord("clustered"))
            d.clustered = d.clusteredGiven = true;
        else if (AcceptWord("nonclustered"))
            d.clustered = false, d.clusteredGiven = true;
        d.columns = ParseColumnList();
        SkipIndexOptions();
    } else if (AcceptWord("check")) {
        d.kind = ConstraintKind::Check;
        // Steps over the three words NOT FOR REPLICATION, so that the saved text starts at the
        // condition.
        if (IsWord("not")) pos_ += 3;
        std::size_t start = pos_;
        d.expr = ParseCondition();
        d.exprText = SourceText(start, pos_);
    } else if (AcceptWord("foreign")) {
        ExpectWord("key");
        d.kind = ConstraintKind::ForeignKey;
        d.columns = ParseColumnList();
        ExpectWord("references");
        d.refTable = ParseObjectName();
        if (IsOp("(")) d.refColumns = ParseColumnList();
    } else if (AcceptWord("default")) {
        d.kind = ConstraintKind::Default;
        std::size_t start = pos_;
        d.expr = ParseExpr();
        // Saved before FOR is read, which keeps the column name out of the expression's text.
        d.exprText = SourceText(start, pos_);
        ExpectWord("for");
        d.forColumn = ExpectName();
    } else {
        Fail();
    }
    return d;
}

// Procedures and triggers reuse the CREATE methods with alter set to true; the rest handles ALTER
// TABLE.
StmtPtr BatchParser::ParseAlter() {
    int line = Cur().line;
    cacheable_ = false;
    ++pos_;
    if (IsWord("procedure") || IsWord("proc")) return ParseCreateProcedure(line, pos_ - 1, true);
    if (IsWord("trigger")) return ParseCreateTrigger(line, pos_ - 1, true);
    ExpectWord("table");
    auto s = std::make_unique<AlterTableStmt>(line);
    s->table = ParseObjectName();
    // The choice between checking and not checking existing rows is read but not stored.
    if (IsWord("with") && (IsWordAt(1, "nocheck") || IsWordAt(1, "check"))) pos_ += 2;
    if (AcceptWord("add")) {
        // DEFAULT counts as a constraint here, since it comes with a FOR clause, whereas inside a
        // column it is an attribute handled by ParseColumnSpec.
        if (IsWord("constraint") || IsWord("primary") || IsWord("unique") || IsWord("check") ||
            IsWord("foreign") || IsWord("default")) {
            s->action = AlterTableStmt::Action::AddConstraints;
            do {
                s->constraints.push_back(ParseTableConstraint());
            } while (AcceptOp(","));
        } else {
            s->action = AlterTableStmt::Action::AddColumns;
            do {
                // Constraints may be mixed in among new columns, so an AddColumns action can carry
                // entries in both lists.
                if (IsWord("constraint") || IsWord("primary") || IsWord("unique") ||
                    IsWord("check") || IsWord("foreign"))
                    s->constraints.push_back(ParseTableConstraint());
                else
                    s->columns.push_back(ParseColumnSpec());
            } while (AcceptOp(","));
        }
        return s;
    }
    if (AcceptWord("drop")) {
        if (AcceptWord("column")) {
            s->action = AlterTableStmt::Action::DropColumn;
        } else {
            // The word CONSTRAINT is optional, so DROP followed directly by a name drops a
            // constraint.
            AcceptWord("constraint");
            s->action = AlterTableStmt::Action::DropConstraint;
        }
        do {
            s->names.push_back(ExpectName());
        } while (AcceptOp(","));
        return s;
    }
    if (AcceptWord("alter")) {
        ExpectWord("column");
        s->action = AlterTableStmt::Action::AlterColumn;
        // The new definition is passed as the one entry of columns.
        s->columns.push_back(ParseColumnSpec());
        return s;
    }
    Fail();
}

StmtPtr BatchParser::ParseDrop() {
    int line = Cur().line;
    cacheable_ = false;
    ++pos_;
    if (AcceptWord("index")) {
        auto s = std::make_unique<DropIndexStmt>(line);
        do {
            // The index is read as if it were an object name, so its table lands in the owner
            // part. For t.ix, name is ix and owner is t, and the pair stored is table t with index
            // ix.
            ObjectName n = ParseObjectName();
            ObjectName table;
            table.name = n.owner;
            table.database = n.database;
            // An index name without its table is rejected.
            if (table.name.empty()) Fail();
            s->indexes.emplace_back(table, n.name);
        } while (AcceptOp(","));
        return s;
    }
    StmtKind kind;
    if (AcceptWord("table"))
        kind = StmtKind::DropTable;
    else if (AcceptWord("view"))
        kind = StmtKind::DropView;
    else if (AcceptWord("default"))
        kind = StmtKind::DropDefault;
    else if (AcceptWord("rule"))
        kind = StmtKind::DropRule;
    else if (AcceptWord("database"))
        kind = StmtKind::DropDatabase;
    else if (AcceptWord("procedure") || AcceptWord("proc"))
        kind = StmtKind::DropProcedure;
    else if (AcceptWord("trigger"))
        kind = StmtKind::DropTrigger;
    else
        Fail();
    auto s = std::make_unique<DropStmt>(kind, line);
    do {
        s->names.push_back(ParseObjectName());
    } while (AcceptOp(","));
    return s;
}

// A variable token after DECLARE starts a list of variables, while a plain name can only be a
// cursor.
StmtPtr BatchParser::ParseDeclare() {
    if (IsName(Peek())) return ParseDeclareCursor();
    auto s = std::make_unique<DeclareStmt>(Cur().line);
    ++pos_;
    do {
        if (Cur().kind != TokenKind::Variable) Fail();
        DeclareStmt::Var v;
        // Variable names are folded to lower case wherever this parser stores them from a token,
        // so they compare equal regardless of how they were written.
        v.name = Lower(Cur().text);
        ++pos_;
        AcceptWord("as");
        v.type = ParseTypeSpec();
        s->vars.push_back(std::move(v));
    } while (AcceptOp(","));
    return s;
}

// Separates assignment to a variable from session options, which come in several shapes: an
// isolation level, IDENTITY_INSERT with a table, options with a value, and lists switched
// together.
StmtPtr BatchParser::ParseSet() {
    int line = Cur().line;
    ++pos_;
    if (Cur().kind == TokenKind::Variable) {
        auto s = std::make_unique<SetStmt>(line);
        s->variable = Lower(Cur().text);
        ++pos_;
        ExpectOp("=");
        s->value = ParseExpr();
        return s;
    }
    auto s = std::make_unique<SetOptionStmt>(line);
    if (IsWord("transaction")) {
        s->options.push_back("transaction");
        // Skips ISOLATION LEVEL and stops at the first word of the level itself. The level is read
        // past but not stored.
        while (!AtEnd() && !IsWord("uncommitted") && !IsWord("committed") && !IsWord("read") &&
               !IsWord("serializable") && !IsWord("repeatable"))
            ++pos_;
        // Leaves one more word to step over in each case. For READ COMMITTED this takes READ and
        // the last step takes COMMITTED; for REPEATABLE READ the next line takes REPEATABLE and
        // the last step takes READ; SERIALIZABLE is taken by the last step alone.
        AcceptWord("read");
        AcceptWord("repeatable");
        if (!AtEnd()) ++pos_;
        return s;
    }
    if (AcceptWord("identity_insert")) {
        s->options.push_back("identity_insert");
        s->table = ParseObjectName();
        s->value = Lower(ExpectWordAny());
        return s;
    }
    // Several options can share one setting, as in SET ANSI_NULLS, QUOTED_IDENTIFIER ON.
    do {
        s->options.push_back(Lower(ExpectWordAny()));
    } while (AcceptOp(","));
    // These options take a value that may be a number or a variable, so it is parsed as an
    // expression unless it is a word, such as LOW for DEADLOCK_PRIORITY. The rule applies when the
    // option stands alone.
    if (s->options.size() == 1 &&
        (s->options[0] == "rowcount" || s->options[0] == "textsize" ||
         s->options[0] == "lock_timeout" || s->options[0] == "deadlock_priority")) {
        if (Cur().kind == TokenKind::Identifier)
            s->value = Lower(toks_[pos_++].text);
        else
            s->expr = ParseExpr();
        return s;
    }
    if (Cur().kind == TokenKind::Identifier || Cur().kind == TokenKind::String ||
        Cur().kind == TokenKind::Variable) {
        s->value = Lower(Cur().text);
        ++pos_;
    } else {
        Fail();
    }
    return s;
}

// Both forms end up in args with the message or its number first. The form in parentheses takes
// any number of arguments, the older one exactly two.
StmtPtr BatchParser::ParseRaiserror() {
    auto s = std::make_unique<RaiserrorStmt>(Cur().line);
    ++pos_;
    if (AcceptOp("(")) {
        do {
            s->args.push_back(ParseExpr());
        } while (AcceptOp(","));
        ExpectOp(")");
    } else {
        // The older form: RAISERROR number 'message'.
        s->args.push_back(ParseExpr());
        s->args.push_back(ParseExpr());
    }
    if (AcceptWord("with")) {
        do {
            s->options.push_back(Lower(ExpectWordAny()));
        } while (AcceptOp(","));
    }
    return s;
}

// Looks at all tokens before start and allows nothing but semicolons. This also refuses a CREATE
// PROCEDURE nested in an IF or a block, as the tokens of the outer statement come before it.
void BatchParser::ExpectFirstInBatch(std::size_t start, const char* what) const {
    for (std::size_t k = 0; k < start; ++k)
        if (!(toks_[k].kind == TokenKind::Operator && toks_[k].text == ";"))
            throw SqlException(
                111, 15,
                std::string("'") + what + "' must be the first statement in a query batch.",
                ErrorScope::Batch, toks_[start].line);
}

// A procedure or trigger body has no closing word, so everything up to the end of the tokens
// belongs to it. An empty body is accepted here.
std::vector<StmtPtr> BatchParser::ParseBodyToEnd() {
    std::vector<StmtPtr> body;
    while (!AtEnd()) {
        if (AcceptOp(";")) continue;
        body.push_back(ParseStatement());
    }
    return body;
}

// The caller stands on the word PROCEDURE, and start is the index of CREATE or ALTER before it.
StmtPtr BatchParser::ParseCreateProcedure(int line, std::size_t start, bool alter) {
    ++pos_;
    ExpectFirstInBatch(start, alter ? "ALTER PROCEDURE" : "CREATE PROCEDURE");
    auto s = std::make_unique<CreateProcedureStmt>(line);
    s->alter = alter;
    s->name = ParseObjectName();
    // A semicolon directly after the name introduces the number of a procedure in a group, as in
    // p;2, and does not end the statement.
    if (AcceptOp(";")) s->number = static_cast<int>(ExpectInteger());
    bool parenthesized = AcceptOp("(");
    if (Cur().kind == TokenKind::Variable) {
        do {
            // Always true on the first turn; it is there for the turns after a comma, where a
            // parameter must follow.
            if (Cur().kind != TokenKind::Variable) Fail();
            ProcedureParameter p;
            p.name = Lower(Cur().text);
            ++pos_;
            AcceptWord("as");
            p.type = ParseTypeSpec();
            AcceptWord("varying");
            if (AcceptOp("=")) p.defaultValue = ParseExpr();
            if (AcceptWord("output") || AcceptWord("out")) p.output = true;
            // Names are already in lower case, so @A and @a clash. The check runs before the
            // parameter is added, or it would find itself.
            for (const auto& other : s->parameters)
                if (other.name == p.name)
                    throw SqlException(134, 15,
                                       "The variable name '" + p.name +
                                           "' has already been declared. Variable names must "
                                           "be unique within a "
                                           "query batch or stored procedure.",
                                       ErrorScope::Batch, line);
            s->parameters.push_back(std::move(p));
        } while (AcceptOp(","));
    }
    if (parenthesized) ExpectOp(")");
    if (AcceptWord("with")) {
        do {
            if (AcceptWord("recompile"))
                s->recompile = true;
            else if (!AcceptWord("encryption"))
                Fail();
        } while (AcceptOp(","));
    }
    // FOR REPLICATION is read and not stored.
    if (AcceptWord("for")) ExpectWord("replication");
    ExpectWord("as");
    s->body = ParseBodyToEnd();
    s->text = BatchTextTo(pos_);
    cacheable_ = false;
    return s;
}

StmtPtr BatchParser::ParseCreateTrigger(int line, std::size_t start, bool alter) {
    ++pos_;
    ExpectFirstInBatch(start, alter ? "ALTER TRIGGER" : "CREATE TRIGGER");
    auto s = std::make_unique<CreateTriggerStmt>(line);
    s->alter = alter;
    s->name = ParseObjectName();
    ExpectWord("on");
    s->table = ParseObjectName();
    if (AcceptWord("with")) ExpectWord("encryption");
    // FOR and AFTER mean the same here and leave no difference in the node.
    if (!AcceptWord("for")) ExpectWord("after");
    // At least one event is required. The events are flags, so their order is lost and a repeated
    // one changes nothing.
    do {
        if (AcceptWord("insert"))
            s->onInsert = true;
        else if (AcceptWord("update"))
            s->onUpdate = true;
        else if (AcceptWord("delete"))
            s->onDelete = true;
        else
            Fail();
    } while (AcceptOp(","));
    if (AcceptWord("with")) ExpectWord("append");
    if (AcceptWord("not")) {
        ExpectWord("for");
        ExpectWord("replication");
    }
    ExpectWord("as");
    s->body = ParseBodyToEnd();
    s->text = BatchTextTo(pos_);
    cacheable_ = false;
    return s;
}

// Accepts the older syntax, with options before the word CURSOR, and the newer one, with options
// after it, into the same node.
StmtPtr BatchParser::ParseDeclareCursor() {
    auto s = std::make_unique<DeclareCursorStmt>(Cur().line);
    ++pos_;
    s->name = Lower(ExpectName());
    // DECLARE c [INSENSITIVE] [SCROLL] CURSOR, or DECLARE c CURSOR with the options after it.
    for (;;) {
        if (AcceptWord("insensitive"))
            s->readOnly = true;
        else if (AcceptWord("scroll"))
            s->scroll = true;
        else
            break;
    }
    ExpectWord("cursor");
    // STATIC, KEYSET and DYNAMIC are treated like SCROLL and not told apart afterwards.
    // FAST_FORWARD and the others in its group are accepted without effect on the node, and of
    // LOCAL and GLOBAL the later one wins.
    for (;;) {
        if (AcceptWord("local"))
            s->global = false;
        else if (AcceptWord("global"))
            s->global = true;
        else if (AcceptWord("scroll") || AcceptWord("static") || AcceptWord("keyset") ||
                 AcceptWord("dynamic"))
            s->scroll = true;
        else if (AcceptWord("read_only"))
            s->readOnly = true;
        else if (!(AcceptWord("forward_only") || AcceptWord("fast_forward") ||
                   AcceptWord("scroll_locks") || AcceptWord("optimistic") ||
                   AcceptWord("type_warning")))
            break;
    }
    ExpectWord("for");
    s->select = ParseQuery();
    // ParseQuery leaves this FOR unread. UPDATE without OF leaves updateColumns empty.
    if (AcceptWord("for")) {
        if (AcceptWord("read")) {
            ExpectWord("only");
            s->readOnly = true;
        } else {
            ExpectWord("update");
            s->forUpdate = true;
            if (AcceptWord("of")) {
                do {
                    s->updateColumns.push_back(ExpectName());
                } while (AcceptOp(","));
            }
        }
    }
    return s;
}

StmtPtr BatchParser::ParseCursorStatement(const std::string& word) {
    StmtKind kind = word == "open"    ? StmtKind::OpenCursor
                    : word == "fetch" ? StmtKind::FetchCursor
                    : word == "close" ? StmtKind::CloseCursor
                                      : StmtKind::DeallocateCursor;
    auto s = std::make_unique<CursorStmt>(kind, Cur().line);
    ++pos_;
    if (kind == StmtKind::FetchCursor) {
        using D = CursorStmt::Direction;
        // Remembers whether a direction was written, because FROM is then required: FETCH NEXT
        // FROM c, but also plain FETCH c or FETCH FROM c.
        bool given = true;
        if (AcceptWord("next"))
            s->direction = D::Next;
        else if (AcceptWord("prior"))
            s->direction = D::Prior;
        else if (AcceptWord("first"))
            s->direction = D::First;
        else if (AcceptWord("last"))
            s->direction = D::Last;
        else if (AcceptWord("absolute"))
            s->direction = D::Absolute;
        else if (AcceptWord("relative"))
            s->direction = D::Relative;
        else
            given = false;
        // The row number or distance comes before FROM, so it has to be parsed at this point.
        if (s->direction == D::Absolute || s->direction == D::Relative) s->offset = ParseExpr();
        if (given)
            ExpectWord("from");
        else
            AcceptWord("from");
    }
    if (AcceptWord("global")) s->global = true;
    s->name = Lower(ExpectName());
    if (kind == StmtKind::FetchCursor && AcceptWord("into")) {
        do {
            if (Cur().kind != TokenKind::Variable) Fail();
            s->into.push_back(Lower(toks_[pos_++].text));
        } while (AcceptOp(","));
    }
    return s;
}

// Represents the trigger test UPDATE(column) as a global variable whose name contains the column,
// so UPDATE(Price) becomes "update(price)". The caller must stand on UPDATE with the parenthesis
// after it, as both are skipped unchecked.
ExprPtr BatchParser::ParseColumnUpdated() {
    auto e = std::make_unique<Expr>(ExprKind::GlobalVariable, Cur().line);
    pos_ += 2;
    e->op = "update(" + Lower(ExpectName()) + ")";
    ExpectOp(")");
    return e;
}

// Reads a call, or text to run when a parenthesis follows. With keyword false the cursor already
// stands on the procedure's name, so there is no EXEC to skip.
StmtPtr BatchParser::ParseExecute(bool keyword) {
    auto s = std::make_unique<ExecuteStmt>(Cur().line);
    if (keyword) ++pos_;
    cacheable_ = false;
    if (AcceptOp("(")) {
        s->dynamicText = ParseExpr();
        ExpectOp(")");
        return s;
    }
    // In EXEC @rc = p the variable receives the return status. Without the '=' a variable holds
    // the name of the procedure to call, which is the case handled next.
    if (Cur().kind == TokenKind::Variable && IsOpAt(1, "=")) {
        s->statusVariable = Lower(Cur().text);
        pos_ += 2;
    }
    if (Cur().kind == TokenKind::Variable)
        s->procedureVariable = Lower(toks_[pos_++].text);
    else
        s->procedure = ParseObjectName();
    // A semicolon before an integer belongs to the procedure's number, since no statement starts
    // with an integer; any other semicolon is left as a separator.
    if (IsOp(";") && Peek().kind == TokenKind::Integer) {
        ++pos_;
        s->number = static_cast<int>(ExpectInteger());
    }
    if (!StartsArgument()) return SkipRecompile(std::move(s));
    do {
        ExecuteStmt::Argument a;
        // A named argument, as in @x = 5. Without '=' the variable itself is the value and goes to
        // ParseExpr.
        if (Cur().kind == TokenKind::Variable && IsOpAt(1, "=")) {
            a.name = Lower(Cur().text);
            pos_ += 2;
        }
        if (IsWord("default")) {
            a.value = std::make_unique<Expr>(ExprKind::Default, Cur().line);
            ++pos_;
        } else if (IsName(Cur()) && !IsOpAt(1, "(") && !IsOpAt(1, ".")) {
            // A bare word is a text argument, as SQL Server reads it.
            a.value = std::make_unique<Expr>(ExprKind::Literal, Cur().line);
            a.value->literalKind = static_cast<int>(TokenKind::String);
            a.value->text = Cur().text;
            ++pos_;
        } else {
            a.value = ParseExpr();
        }
        if (AcceptWord("output") || AcceptWord("out")) a.output = true;
        s->arguments.push_back(std::move(a));
    } while (AcceptOp(","));
    return SkipRecompile(std::move(s));
}

// Decides whether arguments follow the procedure's name, since a call may be followed directly by
// another statement. EXEC p SELECT 1 has none, EXEC p NULL has one.
bool BatchParser::StartsArgument() const {
    const Token& t = Cur();
    if (t.kind == TokenKind::End) return false;
    if (t.kind == TokenKind::Operator) return t.text == "-" || t.text == "(" || t.text == "+";
    if (t.kind == TokenKind::Identifier && !t.quoted && IsReservedWord(t.text))
        return EqualsNoCase(t.text, "null") || EqualsNoCase(t.text, "default");
    if (t.kind == TokenKind::Identifier && !t.quoted) {
        // A bare word followed by a comma is an argument; otherwise the next statement.
        return IsOpAt(1, ",") || Peek().kind == TokenKind::End;
    }
    // What is left is literals, variables and quoted names, none of which can be mistaken for the
    // keyword of a next statement.
    return true;
}

// Makes a new parser for the call, so no flags or slots carry over from another batch. The text
// and the tokens must belong together, as statement source is cut from the text by token position.
Batch ParseBatch(std::string_view text, const std::vector<Token>& tokens) {
    BatchParser p(text, tokens);
    return p.ParseAll();
}

// Hands back the statements and the token count alone; the caching flag and structural slots
// gathered on the way are dropped with the parser.
std::size_t ParseRun(std::string_view text, const std::vector<Token>& tokens, bool first, bool last,
                     std::vector<StmtPtr>& statements) {
    BatchParser p(text, tokens);
    return p.ParseRun(first, last, statements);
}

// For an expression that stands by itself, outside any statement.
ExprPtr ParseExpression(std::string_view text, const std::vector<Token>& tokens) {
    BatchParser p(text, tokens);
    return p.ParseLoneExpression();
}

}  // namespace sqlserver
