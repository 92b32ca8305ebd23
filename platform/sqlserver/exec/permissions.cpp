/*
 * Decides whether a statement may touch a table, run a procedure or define an object, and throws
 * the permission error where a Require method finds the right missing. The table and definition
 * checks first let temporary schemas through, then a module working in its own database, and only
 * then consult the rights kept per schema. Those rights are read on first use, for the acting user
 * or else for the login, and are dropped together with the session's plans once they may be out of
 * date. A reference to them lasts only until that happens.
 */
#include "platform/sqlserver/exec/session.h"

// The session's side of the permission model (admin/permissions.h): what its login may do in
// each database, read once per database and read again when any session changes a grant.
namespace sqlserver {
namespace {

// Objects in these two schemas stand outside the permission model: the table and definition checks
// skip them, and RightsIn reads nothing from the database for them.
bool TemporarySchema(const std::string& schema) {
    return schema == "temp" || schema == "tempdb_global";
}

// The statement words of a definition, as permission errors name it; null for other statements.
const char* DefinitionWords(StmtKind kind) {
    // A null also tells RequireDefinitionRight that there is nothing to check, so a kind that
    // falls to the default is not checked there. SELECT INTO is the exception and is handled by
    // that method itself.
    switch (kind) {
        case StmtKind::CreateTable:
            return "CREATE TABLE";
        case StmtKind::AlterTable:
            return "ALTER TABLE";
        case StmtKind::DropTable:
            return "DROP TABLE";
        case StmtKind::DropView:
            return "DROP VIEW";
        case StmtKind::DropDefault:
            return "DROP DEFAULT";
        case StmtKind::DropRule:
            return "DROP RULE";
        case StmtKind::CreateIndex:
            return "CREATE INDEX";
        case StmtKind::DropIndex:
            return "DROP INDEX";
        case StmtKind::CreateView:
            return "CREATE VIEW";
        case StmtKind::CreateDefault:
            return "CREATE DEFAULT";
        case StmtKind::CreateProcedure:
            return "CREATE PROCEDURE";
        case StmtKind::CreateTrigger:
            return "CREATE TRIGGER";
        case StmtKind::DropProcedure:
            return "DROP PROCEDURE";
        case StmtKind::DropTrigger:
            return "DROP TRIGGER";
        case StmtKind::Truncate:
            return "TRUNCATE TABLE";
        default:
            return nullptr;
    }
}

// Whether a definition makes or drops a module, which acts as its database's owner does.
bool ActsAsOwner(StmtKind kind) {
    // A user who has ddl but not dbo is refused for these kinds and may go on with the others,
    // such as CREATE TABLE.
    switch (kind) {
        case StmtKind::CreateProcedure:
        case StmtKind::CreateTrigger:
        case StmtKind::CreateView:
        case StmtKind::DropProcedure:
        case StmtKind::DropTrigger:
        case StmtKind::DropView:
            return true;
        default:
            return false;
    }
}

// The objects a definition makes, changes or drops.
std::vector<const ObjectName*> DefinedObjects(const Stmt& s) {
    // The pointers lead into the statement, so the list must not outlive it.
    std::vector<const ObjectName*> names;
    switch (s.kind) {
        case StmtKind::CreateTable:
            names.push_back(&static_cast<const CreateTableStmt&>(s).table);
            break;
        case StmtKind::AlterTable:
            names.push_back(&static_cast<const AlterTableStmt&>(s).table);
            break;
        case StmtKind::CreateIndex:
            names.push_back(&static_cast<const CreateIndexStmt&>(s).table);
            break;
        case StmtKind::DropIndex:
            // Rights hang on the table, not on the index. A table that loses two indexes in one
            // statement is listed twice, which only repeats its check.
            for (const auto& [table, index] : static_cast<const DropIndexStmt&>(s).indexes)
                names.push_back(&table);
            break;
        case StmtKind::CreateView:
            names.push_back(&static_cast<const CreateViewStmt&>(s).view);
            break;
        case StmtKind::CreateDefault:
            names.push_back(&static_cast<const CreateDefaultStmt&>(s).name);
            break;
        case StmtKind::CreateProcedure:
            names.push_back(&static_cast<const CreateProcedureStmt&>(s).name);
            break;
        case StmtKind::CreateTrigger:
            names.push_back(&static_cast<const CreateTriggerStmt&>(s).table);
            break;
        case StmtKind::Truncate:
            names.push_back(&static_cast<const TruncateStmt&>(s).table);
            break;
        // The cast holds only for the DROP kinds that share DropStmt. A kind newly given words in
        // DefinitionWords needs a case of its own here unless its statement is a DropStmt too.
        default:
            for (const ObjectName& name : static_cast<const DropStmt&>(s).names)
                names.push_back(&name);
            break;
    }
    return names;
}

}  // namespace

void SessionImpl::ForgetChangedRights() {
    // The counter is read once and that value is remembered, so a grant made after the read still
    // differs from it and is noticed by the next call.
    const long changes = server_->permissionChanges.load();
    if (changes == seenPermissionChanges_) return;
    seenPermissionChanges_ = changes;
    rights_.clear();
    rightsVersions_.clear();
    runner_.StalePlans();  // the plans made under the old rights are checked again
}

void SessionImpl::ForgetRightsChangedElsewhere() {
    // A different version in one database empties the rights of all of them. The loop has to
    // return right after clearing, because the map it walks is then empty.
    for (const auto& [schema, version] : rightsVersions_) {
        bool attached = false;
        for (const auto& [key, catalog] : catalogs_) attached = attached || catalog->Schema() == schema;
        // The version is asked only of a schema that some loaded catalog still uses; a schema that
        // is no longer there counts as changed.
        if (attached && connection_.UserVersion(schema) == version) continue;
        rights_.clear();
        rightsVersions_.clear();
        runner_.StalePlans();
        return;
    }
}

const DatabaseRights& SessionImpl::RightsIn(const std::string& database,
                                            const std::string& schema) {
    // This has to come before the lookup, or rights from before a grant or a revoke would be found
    // and returned.
    ForgetChangedRights();
    auto it = rights_.find(schema);
    if (it != rights_.end()) return it->second;
    DatabaseRights rights;
    if (!TemporarySchema(schema)) {
        // While the session acts as a user, that user's rights count and the login's are not
        // looked at. No result at all means that the database has no such user, which is an error
        // and is not cached.
        std::optional<DatabaseRights> read =
            state_.actingUser.empty()
                ? ReadDatabaseRights(connection_, state_.login, database, schema)
                : ReadUserRights(connection_, state_.actingUser, database, schema);
        if (!read)
            ThrowNoDatabaseUser(state_.actingUser.empty() ? state_.login : state_.actingUser,
                                database);
        rights = *read;
        // Kept for ForgetRightsChangedElsewhere to compare with. Temporary schemas get no version
        // and so play no part in that comparison.
        rightsVersions_[schema] = connection_.UserVersion(schema);
    }
    return rights_[schema] = rights;
}

bool SessionImpl::OwnsDatabase(const std::string& database) {
    DatabaseCatalog& catalog = Catalog(database);
    return RightsIn(catalog.Name(), catalog.Schema()).dbo;
}

bool SessionImpl::Chained(const std::string& database) const {
    // Only the innermost module counts. A system procedure kept in master and run from database
    // shop has master as its home, so it is chained for master's tables but not for those of shop.
    return !state_.modules.empty() && !state_.modules.back().empty() &&
           CatalogKey(state_.modules.back()) == CatalogKey(database);
}

bool SessionImpl::ModulesOwnedBySysadmin() {
    for (const std::string& home : state_.modules) {
        if (home.empty()) continue;
        // Every login is dbo of tempdb: a module kept there may be anyone's.
        if (CatalogKey(home) == "tempdb") return false;
        // The join gives no row when the database is unknown or its owner has no login, and that
        // counts as not owned by a sysadmin. One such home on the stack settles the answer for the
        // whole nesting.
        auto owner = connection_.Rows(
            "SELECT l.sysadmin FROM master.sysdatabases d JOIN master.syslogins l ON l.sid = d.sid "
            "WHERE d.name = ?1 COLLATE SS",
            {home});
        if (owner.empty() || IntegerOf(owner[0][0]) == 0) return false;
    }
    // This is also the answer when no module is running or when no running module names a home.
    return true;
}

void SessionImpl::RequireRight(const TableInfo& table, Right right) {
    if (TemporarySchema(table.schema)) return;
    // Tested before the chain, so that even a module kept in master cannot write to master's
    // system tables.
    if (right != Right::Select && table.schema == "master" && table.type == "S")
        ThrowSystemCatalogWrite();
    if (Chained(table.database)) return;
    const DatabaseRights& rights = RightsIn(table.database, table.schema);
    // The table of logins is closed to everyone but master's dbo, for reading too, whatever Allows
    // would say of a system table.
    const bool logins = table.schema == "master" && CatalogKey(table.name) == "syslogins";
    if (logins ? !rights.dbo
               : !Allows(connection_, table.schema, rights, table.id, table.type == "S", right))
        ThrowObjectPermission(right, table.name, table.database);
}

std::shared_ptr<const TableInfo> SessionImpl::UsersViewOf(DatabaseCatalog& catalog,
                                                         const TableInfo& table,
                                                         const sqlserver::ObjectName& name) {
    // An owner written in the name asks for the table itself, so only a bare name is led to the
    // user's view. Null means that the table is to be used as it is.
    if (state_.actingUser.empty() || !name.owner.empty() || table.type != "U" ||
        TemporarySchema(table.schema))
        return nullptr;
    auto view = catalog.FindTable(table.name + UsersViewSuffix);
    return view && view->type == "V" ? view : nullptr;
}

bool SessionImpl::MayUseColumn(const TableInfo& table, const std::string& column, bool update) {
    // Answers instead of throwing, so the caller decides what a refused column means. Reading and
    // updating are asked about separately.
    if (TemporarySchema(table.schema) || Chained(table.database)) return true;
    return AllowsColumn(RightsIn(table.database, table.schema), table.id, column,
                        update ? Right::Update : Right::Select);
}

void SessionImpl::RequireExecuteRight(DatabaseCatalog& catalog, int id, const std::string& name) {
    if (Chained(catalog.Name())) return;
    if (!Allows(connection_, catalog.Schema(), RightsIn(catalog.Name(), catalog.Schema()), id,
                false, Right::Execute))
        ThrowObjectPermission(Right::Execute, name, catalog.Name());
}

void SessionImpl::RequireDefinitionRight(const Stmt& s) {
    std::vector<const ObjectName*> names;
    const char* words = DefinitionWords(s.kind);
    if (s.kind == StmtKind::Select) {
        const Select& select = *static_cast<const SelectStmt&>(s).select;
        // SELECT without INTO defines nothing. With INTO it makes a table, and it is judged and
        // named in errors as CREATE TABLE.
        if (select.into.Empty()) return;
        names.push_back(&select.into);
        words = "CREATE TABLE";
    } else if (words) {
        names = DefinedObjects(s);
    }
    for (const ObjectName* name : names) {
        DatabaseCatalog& catalog = CatalogFor(*name);
        if (TemporarySchema(catalog.Schema())) continue;
        // System tables of master are refused before the chain and the rights are looked at, so
        // dbo cannot redefine them either.
        if (catalog.Schema() == "master")
            if (auto table = catalog.FindTable(name->name); table && table->type == "S")
                ThrowSystemCatalogWrite();
        if (Chained(catalog.Name())) continue;
        const DatabaseRights& rights = RightsIn(catalog.Name(), catalog.Schema());
        // ddl is tested before dbo, so an owner passes only when his rights carry both.
        if (!rights.ddl) ThrowStatementPermission(words, catalog.Name());
        if (rights.dbo) continue;
        // A procedure, a trigger and a view act as the database's owner: only he defines them.
        if (ActsAsOwner(s.kind)) ThrowStatementPermission(words, catalog.Name());
        // Defining over a table changes or drops its rows: it takes the rights to do so.
        if (s.kind != StmtKind::CreateTable && s.kind != StmtKind::Select)
            if (auto table = catalog.FindTable(name->name); table && table->type == "U") {
                // Reached by a user with ddl who is not dbo. CREATE INDEX, ALTER TABLE, DROP TABLE
                // and TRUNCATE on a user table take both rights; a name that is no user table,
                // such as a default, takes neither.
                RequireRight(*table, Right::Update);
                RequireRight(*table, Right::Delete);
            }
    }
}

}  // namespace sqlserver
