#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/sqlserver/ast/types.h"

// The syntax tree of a batch. Literals keep their place in the batch's list of literal values
// (`slot`), so that a tree parsed once serves every text of the same shape.
namespace sqlserver {

struct Select;
struct Expr;
using ExprPtr = std::unique_ptr<Expr>;

// A name of up to four parts: server.database.owner.object; parts left out are "".
struct ObjectName {
    std::string database, owner, name;
    bool Empty() const { return name.empty(); }
    std::string Display() const;  // as SQL Server writes it in messages
};

struct TypeSpec {
    std::string name;  // as written
    SqlType type;
    bool known = false;
};

enum class ExprKind {
    Literal,
    Null,
    Default,
    Column,
    Star,
    Variable,
    GlobalVariable,
    Unary,
    Binary,
    Compare,
    And,
    Or,
    Not,
    IsNull,
    Like,
    Between,
    InList,
    InSelect,
    Exists,
    Subquery,
    QuantifiedCompare,
    Case,
    Function,
    Cast,
    Convert,
};

struct Expr {
    ExprKind kind;
    int line = 1;
    std::string op;                  // operator text; function name; variable name
    ObjectName qualifier;            // Column, Star: table qualifier (name = table or alias)
    std::string name;                // Column: column name
    std::vector<ExprPtr> args;       // operands, function arguments, CASE parts
    std::unique_ptr<Select> select;  // subqueries
    bool negated = false;            // NOT LIKE, NOT IN, NOT BETWEEN, IS NOT NULL
    bool distinct = false;           // aggregates
    bool hasElse = false;            // CASE
    bool simpleCase = false;         // CASE x WHEN ...
    TypeSpec castType;               // CAST, CONVERT
    // Literals.
    int slot = -1;
    int literalKind = 0;  // a TokenKind
    std::string text;     // the literal as first parsed

    explicit Expr(ExprKind k, int l = 1) : kind(k), line(l) {}
    ~Expr();
};

// The value of a whole-number literal, with its minus sign if it has one; `otherwise` for any
// other expression.
long long SignedIntegerLiteral(const Expr& e, long long otherwise);

enum class JoinKind { None, Inner, Left, Right, Full, Cross };

struct TableSource {
    ObjectName table;                 // a table or view
    std::unique_ptr<Select> derived;  // or a derived table
    std::vector<TableSource> joined;  // or a joined table in parentheses (its sources)
    std::string alias;
    JoinKind join = JoinKind::None;  // how it joins the sources before it
    ExprPtr on;
    std::vector<std::string> hints;
    TableSource() = default;
    TableSource(TableSource&&) noexcept = default;
    TableSource& operator=(TableSource&&) noexcept = default;
    ~TableSource();
    bool IsTable() const { return !derived && joined.empty(); }
};

// The tables, views and derived tables of a FROM list in the order they stand, those inside its
// joined tables in parentheses among them.
std::vector<const TableSource*> SourcesOf(const std::vector<TableSource>& from);

struct SelectItem {
    ExprPtr expr;
    std::string alias;     // expr AS alias, alias = expr
    std::string variable;  // @v = expr
};

struct OrderItem {
    ExprPtr expr;
    bool descending = false;
};

// A SELECT with its UNION members. ORDER BY of a UNION lives in the first member.
struct Select {
    int line = 1;
    bool distinct = false;
    ExprPtr top;
    bool topPercent = false;
    std::vector<SelectItem> items;
    ObjectName into;
    std::vector<TableSource> from;
    ExprPtr where;
    std::vector<ExprPtr> groupBy;
    bool groupByAll = false;  // GROUP BY ALL: the groups of the rows WHERE leaves out too
    ExprPtr having;
    std::vector<OrderItem> orderBy;
    struct UnionPart {
        bool all = false;
        std::unique_ptr<Select> select;
    };
    std::vector<UnionPart> unions;
    ~Select();
};

enum class StmtKind {
    Select,
    Insert,
    Update,
    Delete,
    Truncate,
    CreateTable,
    AlterTable,
    DropTable,
    CreateIndex,
    DropIndex,
    CreateView,
    DropView,
    CreateDefault,
    DropDefault,
    DropRule,
    CreateDatabase,
    DropDatabase,
    Use,
    Declare,
    Set,
    SetOption,
    If,
    While,
    Block,
    Break,
    Continue,
    Return,
    Goto,
    Label,
    Print,
    Raiserror,
    Begin,
    Commit,
    Rollback,
    Save,
    Waitfor,
    Execute,
    CreateProcedure,
    CreateTrigger,
    DropProcedure,
    DropTrigger,
    DeclareCursor,
    OpenCursor,
    FetchCursor,
    CloseCursor,
    DeallocateCursor,
    Admin,  // server administration: admin/statement.h
};

struct Stmt {
    StmtKind kind;
    int line = 1;
    explicit Stmt(StmtKind k, int l) : kind(k), line(l) {}
    virtual ~Stmt() = default;
};
using StmtPtr = std::unique_ptr<Stmt>;

struct SelectStmt : Stmt {
    std::unique_ptr<Select> select;
    SelectStmt(int l) : Stmt(StmtKind::Select, l) {}
};

struct InsertStmt : Stmt {
    ObjectName table;
    std::vector<std::string> columns;
    std::vector<std::vector<ExprPtr>> values;  // VALUES rows
    std::unique_ptr<Select> select;            // INSERT ... SELECT
    bool defaultValues = false;
    StmtPtr execute;  // INSERT ... EXEC procedure
    InsertStmt(int l) : Stmt(StmtKind::Insert, l) {}
};

struct SetClause {
    std::string variable;  // SET @v = expr, SET @v = col = expr
    std::string table;     // SET t.c = expr: the qualifier
    std::string column;    // "" for a plain variable assignment
    ExprPtr value;
};

struct UpdateStmt : Stmt {
    ObjectName table;
    std::vector<SetClause> sets;
    std::vector<TableSource> from;
    ExprPtr where;
    std::string currentOf;  // WHERE CURRENT OF cursor
    UpdateStmt(int l) : Stmt(StmtKind::Update, l) {}
};

struct DeleteStmt : Stmt {
    ObjectName table;
    std::vector<TableSource> from;
    ExprPtr where;
    std::string currentOf;  // WHERE CURRENT OF cursor
    DeleteStmt(int l) : Stmt(StmtKind::Delete, l) {}
};

struct TruncateStmt : Stmt {
    ObjectName table;
    TruncateStmt(int l) : Stmt(StmtKind::Truncate, l) {}
};

enum class ConstraintKind { PrimaryKey, Unique, Check, ForeignKey, Default };

struct ConstraintDef {
    std::string name;
    ConstraintKind kind = ConstraintKind::PrimaryKey;
    bool clustered = false, clusteredGiven = false;
    std::vector<std::string> columns;
    ExprPtr expr;           // CHECK, DEFAULT
    std::string exprText;   // its source text
    std::string forColumn;  // DEFAULT ... FOR column
    ObjectName refTable;
    std::vector<std::string> refColumns;
};

struct ColumnSpec {
    std::string name;
    TypeSpec type;
    bool nullGiven = false, nullable = true;
    bool identity = false;
    long long seed = 1, increment = 1;
    std::vector<ConstraintDef> constraints;  // column constraints, including DEFAULT
};

struct CreateTableStmt : Stmt {
    ObjectName table;
    std::vector<ColumnSpec> columns;
    std::vector<ConstraintDef> constraints;
    CreateTableStmt(int l) : Stmt(StmtKind::CreateTable, l) {}
};

struct AlterTableStmt : Stmt {
    enum class Action {
        AddColumns,
        AddConstraints,
        DropConstraint,
        AlterColumn,
        DropColumn
    } action;
    ObjectName table;
    std::vector<ColumnSpec> columns;         // ADD, ALTER COLUMN
    std::vector<ConstraintDef> constraints;  // ADD CONSTRAINT
    std::vector<std::string> names;          // DROP CONSTRAINT / COLUMN
    AlterTableStmt(int l) : Stmt(StmtKind::AlterTable, l) {}
};

struct DropStmt : Stmt {  // DROP TABLE/VIEW/DEFAULT/DATABASE: a list of names
    std::vector<ObjectName> names;
    DropStmt(StmtKind k, int l) : Stmt(k, l) {}
};

struct CreateIndexStmt : Stmt {
    std::string name;
    ObjectName table;
    bool unique = false, clustered = false;
    std::vector<std::string> columns;
    CreateIndexStmt(int l) : Stmt(StmtKind::CreateIndex, l) {}
};

struct DropIndexStmt : Stmt {
    std::vector<std::pair<ObjectName, std::string>> indexes;  // table, index
    DropIndexStmt(int l) : Stmt(StmtKind::DropIndex, l) {}
};

struct CreateViewStmt : Stmt {
    ObjectName view;
    std::vector<std::string> columns;
    std::unique_ptr<Select> select;
    std::string text;          // the whole CREATE VIEW text, kept in syscomments
    bool checkOption = false;  // WITH CHECK OPTION: rows written through it must qualify
    CreateViewStmt(int l) : Stmt(StmtKind::CreateView, l) {}
};

struct CreateDefaultStmt : Stmt {  // CREATE DEFAULT and CREATE RULE
    bool rule = false;
    ObjectName name;
    ExprPtr expr;
    std::string text;  // the whole statement, kept in syscomments
    CreateDefaultStmt(int l) : Stmt(StmtKind::CreateDefault, l) {}
};

struct DatabaseStmt : Stmt {  // CREATE DATABASE, USE
    std::string name;
    DatabaseStmt(StmtKind k, int l) : Stmt(k, l) {}
};

struct DeclareStmt : Stmt {
    struct Var {
        std::string name;
        TypeSpec type;
    };
    std::vector<Var> vars;
    DeclareStmt(int l) : Stmt(StmtKind::Declare, l) {}
};

struct SetStmt : Stmt {  // SET @v = expr
    std::string variable;
    ExprPtr value;
    SetStmt(int l) : Stmt(StmtKind::Set, l) {}
};

struct SetOptionStmt : Stmt {  // SET NOCOUNT ON, SET ROWCOUNT 10, SET DATEFORMAT ymd
    std::vector<std::string> options;
    std::string value;  // ON, OFF, or the option's value
    ExprPtr expr;       // ROWCOUNT n, TEXTSIZE n
    ObjectName table;   // IDENTITY_INSERT t ON
    SetOptionStmt(int l) : Stmt(StmtKind::SetOption, l) {}
};

struct IfStmt : Stmt {
    ExprPtr condition;
    StmtPtr then, otherwise;
    IfStmt(int l) : Stmt(StmtKind::If, l) {}
};

struct WhileStmt : Stmt {
    ExprPtr condition;
    StmtPtr body;
    WhileStmt(int l) : Stmt(StmtKind::While, l) {}
};

struct BlockStmt : Stmt {
    std::vector<StmtPtr> body;
    BlockStmt(int l) : Stmt(StmtKind::Block, l) {}
};

struct SimpleStmt : Stmt {  // BREAK, CONTINUE, RETURN [expr], GOTO label, label:, PRINT expr,
                            // transactions [name], WAITFOR DELAY expr
    std::string name;
    ExprPtr expr;
    SimpleStmt(StmtKind k, int l) : Stmt(k, l) {}
};

struct ExecuteStmt : Stmt {  // EXEC [@status =] procedure arguments, EXEC (text)
    std::string statusVariable;
    ObjectName procedure;
    std::string procedureVariable;  // EXEC @name: the variable that names the procedure
    int number = 0;                 // procedure;n
    struct Argument {
        std::string name;
        ExprPtr value;
        bool output = false;
    };
    std::vector<Argument> arguments;
    ExprPtr dynamicText;
    ExecuteStmt(int l) : Stmt(StmtKind::Execute, l) {}
};

struct RaiserrorStmt : Stmt {
    std::vector<ExprPtr> args;  // message or number, severity, state, arguments
    std::vector<std::string> options;
    RaiserrorStmt(int l) : Stmt(StmtKind::Raiserror, l) {}
};

struct Batch {
    std::vector<StmtPtr> statements;
    bool cacheable = true;  // false when the tree depends on its literals (DDL, type lengths)
    std::vector<int> structuralSlots;  // literals whose values the tree itself depends on
};

}  // namespace sqlserver

// Only the stages that link this one may include its headers (see CMakeLists.txt).
#ifndef SQLSERVER_STAGE_AST
#error "ast/ is not a stage this one may use (platform/sqlserver/README.md)"
#endif
