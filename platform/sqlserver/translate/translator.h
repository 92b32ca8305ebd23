#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/sqlserver/ast/ast.h"
#include "platform/sqlserver/binder/binder.h"
#include "platform/sqlserver/binder/boundtree.h"
#include "platform/sqlserver/functions/convert.h"
#include "platform/sqlserver/value.h"

// Bound statements to the storage's SQL: one storage statement per statement wherever the
// dialect allows, with the server's functions and collation doing what SQLite lacks.
namespace sqlserver {

// Where a parameter of a translated statement takes its value from.
struct Param {
    // LiteralType: the type (PackType) of the literal `slot` in the running text.
    enum class Kind { Literal, LiteralType, Variable, Global } kind = Kind::Literal;
    int slot = -1;     // Literal, LiteralType: the batch's literal
    std::string name;  // Variable, Global: its name
    // Literal: its type in the text the statement was made for; `typed` when the statement
    // holds for that type only (BoundExpr::typed), so that a text of the shape whose digits
    // give another type makes the statement anew.
    SqlType type;
    bool typed = false;
    // Literal: converted when bound, from its type in the running text to `to` by `fit`.
    bool converts = false;
    SqlType to;
    Fit fit = Fit::Convert;
};

struct ExprSql {
    std::string sql;
    SqlType type;
    bool nullLiteral = false;
    // A literal passed as a parameter: its type is that of the text the statement was made
    // for, and another text of the shape may give a longer one.
    bool parameter = false;
    std::string name;                    // a column's name, for result columns
    const ColumnInfo* column = nullptr;  // when the expression is a table's column
};

struct QuerySql {
    std::string sql;
    std::vector<OutputColumn> columns;
    std::vector<std::string> assignments;  // SELECT @v = ...: the variable of each column
    // A whole table's rows given in its clustered key's order (no WHERE, no TOP): the same
    // select read in the order the storage keeps the rows ("" when the query is not such).
    // Each key column is read at its place (`storageOrderKeys`): the select list's column
    // that gives it as stored, or one put after the select list's; the collation the storage
    // orders it by ("" for its own order of the column's values).
    std::string storageOrderSql;
    std::vector<int> storageOrderKeys;
    std::vector<std::string> storageOrderCollations;
    std::shared_ptr<const TableInfo> storageOrderTable;  // the table so read
    // A GROUP BY that hands on every group and keys texts that are a table's columns: the
    // same select grouped by the texts' bytes as they stand ("" when the query is not such),
    // which gives the collation's groups where the texts prove it (ByteGroupProof). Each text
    // is read at its place (`byteGroupTexts`), after the select list's columns.
    std::string byteGroupSql;
    std::vector<int> byteGroupTexts;
};

struct DmlSql {
    std::string sql;
    std::shared_ptr<const TableInfo> table;
    // Through a view WITH CHECK OPTION: the storage's trigger that refuses a row the view
    // would not show (none: ""), and its name. The trigger acts only while the session runs a
    // statement of that check (ss_viewcheck() gives its name), so that it stays made from one
    // statement to the next and every other write of the table passes it.
    std::string checkTrigger;
    std::string checkName;
};

// The names of the triggers of DmlSql::checkTrigger, in the storage's temporary schema, begin
// so; the rest tells one trigger's text from another's.
inline constexpr const char* kViewCheckTrigger = "ss$viewcheck";

// The value written to the column a storage table is keyed by (TableInfo::RowidKey): NULL is
// refused there as the server refuses it, since the storage would number the row instead.
std::string KeyValue(const TableInfo& table, const ColumnInfo& column, const std::string& value,
                     const char* verb);

// Each entry binds the statement whole (Binder) and then prints the bound tree: the printing
// asks nothing of the catalog, the session or the type rules.
class Translator {
public:
    // With `inlineLiterals` the literals are written into the SQL (views, defaults), else
    // they become parameters, so that the statement serves every text of its shape.
    Translator(BindContext& context, std::vector<Param>& params, bool inlineLiterals = false);

    ExprSql Expression(const Expr& e, const Scope& scope);
    std::string Condition(const Expr& e, const Scope& scope);
    QuerySql Query(const Select& s, const Scope* outer);
    // SELECT INTO: the select list may hold IDENTITY(type, seed, increment).
    QuerySql IntoQuery(const Select& s);
    // The select list of a cursor over one table, read again for the one row whose rowid the
    // parameter `rowParam` gives: the cursor's own condition and order do not apply.
    QuerySql CursorRowQuery(const Select& s, const Param& rowParam);
    // A value converted to a type; `store` for values going into a column.
    std::string Convert(const ExprSql& e, const SqlType& to, Fit fit);
    // How a value is fitted to a column it is stored into, by ANSI_WARNINGS.
    Fit ColumnStore() const;

    DmlSql Insert(const InsertStmt& s, BoundRows rows = BoundRows::First);
    DmlSql Update(const UpdateStmt& s);
    DmlSql Delete(const DeleteStmt& s);
    // A column's default as storage SQL, converted to the column's type; "NULL" when none.
    std::string DefaultSql(const ColumnInfo& column);

private:
    Binder binder_;
    std::vector<Param>& params_;
    bool inline_;
    const Param* cursorRow_ = nullptr;  // printing a cursor's row by its rowid
    ExprSql subject_;                   // the printed value a simple CASE or NULLIF compares
    // Printing the select list, HAVING and ORDER BY of a GROUP BY ALL: its printed WHERE,
    // which chooses the rows each aggregate takes.
    std::string groupFilter_;

    std::string AddParam(Param p);
    std::string Convert(const ExprSql& e, const SqlType& to, Fit fit, bool inlined);
    ExprSql Print(const BoundExpr& e);
    std::string Literal(const BoundExpr& e);
    std::string Operator(const BoundExpr& e);  // arithmetic, texts and dates
    // The terms of a chain of e's operator, left to right, and a long one printed flat.
    static std::vector<const BoundExpr*> ChainTerms(const BoundExpr& e, std::string* ops = nullptr);
    std::string Chain(const BoundExpr& e, const std::vector<const BoundExpr*>& terms,
                      const std::string& ops);
    std::string Steps(const BoundExpr& e, const std::vector<const BoundExpr*>& terms,
                      const std::string& ops);
    std::string Grouped(const std::vector<const BoundExpr*>& terms, std::size_t from,
                        std::size_t to, const char* op);
    std::string Predicate(const BoundExpr& e);  // comparisons, LIKE, BETWEEN, IN, subqueries
    std::string Case(const BoundExpr& e);
    std::string Call(const BoundExpr& e);  // built-in functions and aggregates
    // The range of a LIKE's column that its matches lie in ("" for none); `exact` when every
    // value in it matches.
    std::string LikeIndexRange(const Expr& like, const ExprSql& value, bool& exact);
    QuerySql Print(const BoundQuery& q);
    QuerySql Core(const BoundQuery& q);
    void StorageOrder(const BoundQuery& q, const std::string& items, const std::string& from,
                      QuerySql& out);
    QuerySql Compound(const BoundQuery& q);
    // A FROM list; its tables and derived tables one by one (`pieces`) and its join conditions,
    // for a statement that joins them otherwise. `rowidOf` is printed as a query of its table
    // that names the row's rowid ss_rowid, for a table in parentheses, whose rowid the storage
    // does not show outside them.
    std::string From(const std::vector<BoundSource>& from,
                     std::vector<std::string>* pieces = nullptr,
                     std::vector<std::string>* conditions = nullptr,
                     const BoundSource* rowidOf = nullptr);
    // GROUP BY and ORDER BY, texts by their sort keys where the storage sorts the rows anyway
    // (ORDER BY: of the query given, none for a union's, whose terms name its columns).
    // GROUP BY also gives the clause that groups its keyed texts by their bytes as they
    // stand (`byBytes`, "" unless every keyed text is a table's column) and those texts.
    std::string GroupBy(const BoundQuery& q, std::string& byBytes, std::vector<std::string>& texts);
    // QuerySql::byteGroupSql: `rest` is the select's FROM list on, grouped by `byBytes`.
    void ByteGroups(const BoundQuery& q, const std::string& items, const std::string& rest,
                    const std::vector<std::string>& texts, QuerySql& out);
    std::string OrderBy(const std::vector<BoundOrder>& order, const BoundQuery* query);
    std::string InsertRow(const BoundInsert& d, const std::vector<BoundExpr>& row);
    std::string UpdateSets(const BoundChange& d);
    void CheckTrigger(const ViewCheck& check, const TableInfo& table, const char* verb,
                      DmlSql& out);
};

// What the translation's two sources share: the type of integer expressions, and a text
// compared by the server's collation wherever the storage would use its own.
const SqlType& IntType();
std::string Collated(const ExprSql& e);

}  // namespace sqlserver

// Only the stages that link this one may include its headers (see CMakeLists.txt).
#ifndef SQLSERVER_STAGE_TRANSLATE
#error "translate/ is not a stage this one may use (platform/sqlserver/README.md)"
#endif
