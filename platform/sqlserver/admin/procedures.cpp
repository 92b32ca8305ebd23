/*
 * Runs the sp_ system procedures that manage types, databases, logins, users, devices and
 * defaults, and those that describe objects. RunSystemProcedure looks the name up in a table,
 * Arguments turns the call into one value per declared parameter, and the chosen handler reads
 * those values by position. Handlers check rights and arguments before their first write, then
 * change the catalog tables through Query and Write and answer through Info and Rows. A refusal is
 * an SqlException, which passes through RunSystemProcedure so that the status variable can be set.
 * State lives in the catalog tables, so one handler sees what another wrote only by querying them
 * again.
 */
#include <algorithm>
#include <filesystem>
#include <functional>
#include <map>

#include <sodium.h>

#include "platform/base/paths.h"
#include "platform/sqlserver/admin/commands.h"
#include "platform/sqlserver/admin/passwords.h"
#include "platform/sqlserver/functions/convert.h"
#include "platform/sqlserver/parser/parser.h"

namespace sqlserver {
namespace {

// NULL is the monostate alternative of the variant. A parameter the call leaves out looks the
// same, because Arguments starts with default-constructed values, so handlers cannot tell an
// omitted argument from an explicit NULL.
bool IsNullValue(const Value& v) {
    return std::holds_alternative<std::monostate>(v);
}

// Strips blanks only, not tabs or line ends. For " disk " a is 1 and b is 4, so substr(1, 4) gives
// "disk"; a text that is empty or all blanks finds no first character and gives "".
std::string Trim(const std::string& s) {
    std::size_t a = s.find_first_not_of(' '), b = s.find_last_not_of(' ');
    return a == std::string::npos ? "" : s.substr(a, b - a + 1);
}

// Describes a varchar column of a result set; size is the declared width sent to the client, and
// nothing here cuts a value to it.
Column Text(const std::string& name, int size) {
    return Column{name, "varchar", size, 0, 0};
}
Column Int(const std::string& name, const char* type = "int") {
    return Column{name, type, 4, 10, 0};
}

// The database options sp_dboption sets, with their bits in sysdatabases (status or status2).
struct DbOptionDef {
    // Shown to the user as written, but compared in lower case when an option is looked up.
    const char* name;
    // Also serves as an index: false is 0 for status and true is 1 for status2 in DbOption's pair
    // of words.
    bool second;  // status2
    // A mask with a single bit set, so options that share a word can be switched without touching
    // each other.
    std::int64_t bit;
};
// The listings of sp_dboption and the status text of sp_helpdb follow the order of this table. A
// bit must be unique within its own word only. DbOption compares the name "trunc. log on chkpt."
// literally for master, so a change of that entry has to be made there too.
const DbOptionDef kDbOptions[] = {
    {"ANSI null default", true, 16384},
    {"ANSI nulls", true, 67108864},
    {"ANSI warnings", true, 268435456},
    {"auto create statistics", true, 16777216},
    {"auto update statistics", true, 1073741824},
    {"autoclose", false, 1},
    {"autoshrink", false, 4194304},
    {"concat null yields null", true, 65536},
    {"cursor close on commit", true, 33554432},
    {"dbo use only", false, 2048},
    {"default to local cursor", true, 1048576},
    {"offline", false, 512},
    {"published", false, 32},
    {"quoted identifier", true, 8388608},
    {"read only", false, 1024},
    {"recursive triggers", true, 131072},
    {"select into/bulkcopy", false, 4},
    {"single user", false, 4096},
    {"subscribed", false, 64},
    {"torn page detection", false, 16},
    {"trunc. log on chkpt.", false, 8},
};

}  // namespace

// Builds the vector the handlers index. It has exactly one slot per declared parameter, however
// few arguments the call gives, so a handler may read a[i] for each of its own parameters without
// a size check.
std::vector<Value> AdminCommands::Arguments(const ExecuteStmt& st,
                                            const std::vector<std::string>& names) {
    std::vector<Value> values(names.size());
    std::size_t next = 0;
    for (const auto& a : st.arguments) {
        // The position advances for named arguments as well. In sp_addlogin 'x', @passwd = 'y',
        // 'master' the third argument therefore lands in slot 2, which is @defdb.
        std::size_t index = next++;
        if (!a.name.empty()) {
            // names.size() marks a name not found yet; if the loop leaves it there, the parameter
            // is unknown to the procedure.
            index = names.size();
            for (std::size_t i = 0; i < names.size(); ++i)
                if (names[i] == a.name) index = i;
            if (index == names.size())
                throw SqlException(
                    8145, 16,
                    a.name + " is not a parameter for procedure " + st.procedure.name + ".");
        }
        // Only an argument given by position can get here with an index past the end, since an
        // unknown name has thrown already.
        if (index >= names.size())
            throw SqlException(8144, 16,
                               "Procedure or function " + st.procedure.name +
                                   " has too many arguments specified.");
        // The keyword DEFAULT leaves the slot as it was, so the handler sees NULL and applies its
        // own default.
        if (a.value->kind != ExprKind::Default) values[index] = s_.ValueOf(*a.value);
    }
    return values;
}

// Returns false when the call is not one of these procedures, leaving it to the caller to handle
// otherwise, and true once a handler has finished. A handler that fails neither returns true nor
// false: its exception goes on to the caller.
bool AdminCommands::RunSystemProcedure(const ExecuteStmt& st) {
    std::string name = Lower(st.procedure.name);
    // A cheap way out before the table is consulted: rfind with position 0 matches only at the
    // start, so it is a prefix test.
    if (name.rfind("sp_", 0) != 0) return false;
    using Handler = std::function<void(AdminCommands&, const std::vector<Value>&)>;
    struct Procedure {
        // The order is a contract with the handler, which reads a[0], a[1] and so on. Moving or
        // inserting a name here means changing the indexes there.
        std::vector<std::string> parameters;
        Handler run;
    };
    // Built once, on the first sp_ call, and shared after that. Keys must be in lower case because
    // the lookup uses the lowered name. The lambdas exist where one method serves two procedures
    // and needs a flag to tell them apart.
    static const std::map<std::string, Procedure> procedures = {
        {"sp_addtype",
         {{"@typename", "@phystype", "@nulltype", "@owner"}, &AdminCommands::AddType}},
        {"sp_droptype", {{"@typename"}, &AdminCommands::DropType}},
        {"sp_dboption", {{"@dbname", "@optname", "@optvalue"}, &AdminCommands::DbOption}},
        {"sp_password", {{"@old", "@new", "@loginame"}, &AdminCommands::Password}},
        {"sp_addlogin",
         {{"@loginame", "@passwd", "@defdb", "@deflanguage", "@sid", "@encryptopt"},
          &AdminCommands::AddLogin}},
        {"sp_droplogin", {{"@loginame"}, &AdminCommands::DropLogin}},
        {"sp_addsrvrolemember",
         {{"@loginame", "@rolename"},
          [](AdminCommands& c, const std::vector<Value>& a) { c.ServerRoleMember(a, true); }}},
        {"sp_dropsrvrolemember",
         {{"@loginame", "@rolename"},
          [](AdminCommands& c, const std::vector<Value>& a) { c.ServerRoleMember(a, false); }}},
        {"sp_adduser", {{"@loginame", "@name_in_db", "@grpname"}, &AdminCommands::AddUser}},
        {"sp_addrolemember", {{"@rolename", "@membername"}, &AdminCommands::AddRoleMember}},
        {"sp_droprolemember", {{"@rolename", "@membername"}, &AdminCommands::DropRoleMember}},
        {"sp_changedbowner", {{"@loginame", "@map"}, &AdminCommands::ChangeDbOwner}},
        {"sp_addumpdevice",
         {{"@devtype", "@logicalname", "@physicalname", "@cntrltype", "@devstatus"},
          &AdminCommands::AddDumpDevice}},
        {"sp_dropdevice", {{"@logicalname", "@delfile"}, &AdminCommands::DropDevice}},
        {"sp_help", {{"@objname"}, &AdminCommands::Help}},
        {"sp_helpdb", {{"@dbname"}, &AdminCommands::HelpDb}},
        {"sp_helpindex", {{"@objname"}, &AdminCommands::HelpIndex}},
        {"sp_who", {{"@loginame"}, &AdminCommands::Who}},
        {"sp_bindefault",
         {{"@defname", "@objname", "@futureonly"},
          [](AdminCommands& c, const std::vector<Value>& a) { c.BindDefault(a, true); }}},
        {"sp_unbindefault",
         {{"@objname", "@futureonly"},
          [](AdminCommands& c, const std::vector<Value>& a) { c.BindDefault(a, false); }}},
    };
    auto it = procedures.find(name);
    if (it == procedures.end()) return false;
    // A procedure of the database's own with that name comes first.
    DatabaseCatalog& cat =
        s_.Catalog(st.procedure.database.empty() ? s_.CurrentDatabase() : st.procedure.database);
    // Returning false here lets the user's own procedure run in place of the built-in one. The
    // type is written with its padding blank, as a two-character code.
    if (s_.FindRoutineId(cat, st.procedure.name, "P ")) return false;
    line_ = st.line;
    // The arguments are evaluated inside the try as well, so an unknown parameter or too many
    // arguments also set the status variable to 1, just as a failure of the handler does.
    try {
        it->second.run(*this, Arguments(st, it->second.parameters));
    } catch (const SqlException&) {
        // The status has to be stored before the rethrow, as nothing after it runs. Other
        // exception types pass by without setting it.
        if (!st.statusVariable.empty()) s_.Assign(st.statusVariable, std::int64_t{1});
        throw;
    }
    if (!st.statusVariable.empty()) s_.Assign(st.statusVariable, std::int64_t{0});
    return true;
}

// ---- types ----

void AdminCommands::AddType(const std::vector<Value>& a) {
    // Adds a row to the current database's systypes. The physical type is split into a base name
    // and up to two numbers: 'decimal(10, 2)' gives base "decimal", first 10 and second 2, while
    // 'int' leaves given false.
    RequireOwner();
    std::string name = TextOf(a[0]), phys = Trim(TextOf(a[1]));
    if (name.empty() || phys.empty())
        throw SqlException(15046, 16, "Usage: sp_addtype name, 'data type' [,'NULL' | 'NOT NULL']");
    std::string schema = s_.Catalog(s_.CurrentDatabase()).Schema();
    std::string q = QuoteName(schema);
    // The check covers the built-in types too, as they are rows of the same table; a user type
    // cannot take the name of one.
    if (!Query("SELECT 1 FROM " + q + ".systypes WHERE name = ?1 COLLATE SS", {name}).empty())
        throw SqlException(15029, 16, "The type '" + name + "' already exists in the database.");
    std::string base = phys;
    int first = 0, second = 0;
    bool given = false, two = false;
    if (std::size_t open = phys.find('('); open != std::string::npos) {
        base = Trim(phys.substr(0, open));
        // Takes the text between the parentheses. Without a closing one the rest of the string is
        // used, so 'varchar(20' reads like 'varchar(20)'.
        std::string inside =
            phys.substr(open + 1, phys.find(')') == std::string::npos ? std::string::npos
                                                                      : phys.find(')') - open - 1);
        // atoi stops at the first character that is no digit, so "10, 2" gives 10 here, and a text
        // without a leading number gives 0.
        first = std::atoi(inside.c_str());
        if (std::size_t comma = inside.find(','); comma != std::string::npos) {
            second = std::atoi(inside.substr(comma + 1).c_str());
            two = true;
        }
        given = true;
    }
    // Set by TypeFromName only when it succeeds; the throw below keeps an unset kind from being
    // used.
    TypeKind kind;
    if (!TypeFromName(base, kind))
        throw SqlException(15036, 16, "The data type '" + base + "' does not exist.");
    // The first number is passed twice because its meaning depends on the kind: it is a length in
    // varchar(20) and a precision in decimal(10, 2). The given flag tells a number that was
    // written from the 0 that first starts with.
    SqlType t = CompleteType(kind, first, first, two ? second : 0, given, given);
    std::string nulls = Lower(Trim(TextOf(a[2])));
    if (!nulls.empty() && nulls != "null" && nulls != "not null" && nulls != "nonull")
        throw SqlException(15041, 16,
                           "Invalid null type '" + TextOf(a[2]) + "'. Use 'NULL' or 'NOT NULL'.");
    // Only the word 'null' permits nulls. An empty text passes the check above and counts as not
    // null.
    bool allowNulls = nulls == "null";
    // User types are numbered from 100 and lower numbers belong to the built-in ones. With no user
    // type yet, coalesce gives 99 and the new type becomes 100; with a highest number of 104 it
    // becomes 105.
    auto max =
        Query("SELECT coalesce(max(usertype), 99) FROM " + q + ".systypes WHERE usertype >= 100");
    std::int64_t usertype = IntegerOf(max[0][0]) + 1;
    bool variable =
        kind == TypeKind::VarChar || kind == TypeKind::NVarChar || kind == TypeKind::VarBinary;
    // Precision and scale are each stored in two columns, so ?5 fills both xprec and prec, and ?6
    // both xscale and scale. tdefault starts at 0, which means no default is bound; BindDefault
    // changes it later.
    Write("INSERT INTO " + q +
              ".systypes (name, xtype, status, xusertype, length, xprec, xscale, tdefault, domain, "
              "uid, "
              "reserved, usertype, variable, allownulls, type, printfmt, prec, scale) VALUES (?1, "
              "?2, 0, ?3, ?4, ?5, ?6, 0, 0, "
              "1, 0, ?7, ?8, ?9, ?10, NULL, ?5, ?6)",
          {name, std::int64_t{XType(kind)}, std::int64_t{UserTypeXType(static_cast<int>(usertype))},
           std::int64_t{t.length},
           std::int64_t{t.precision}, std::int64_t{t.scale}, usertype, std::int64_t{variable},
           std::int64_t{allowNulls}, std::int64_t{OldType(kind, allowNulls)}});
    Info("Type added.");
}

void AdminCommands::DropType(const std::vector<Value>& a) {
    RequireOwner();
    std::string name = TextOf(a[0]);
    std::string q = QuoteName(s_.Catalog(s_.CurrentDatabase()).Schema());
    // The bound of 100 keeps built-in types out of reach: dropping 'int' finds no row and is
    // answered as a type that does not exist.
    auto rows = Query(
        "SELECT usertype FROM " + q + ".systypes WHERE name = ?1 COLLATE SS AND usertype >= 100",
        {name});
    if (rows.empty()) throw SqlException(15040, 16, "The type '" + name + "' does not exist.");
    // A type still named by a column must stay, or the column's usertype would point at no row.
    // The search covers the current database, the same one whose systypes holds the type.
    if (!Query("SELECT 1 FROM " + q + ".syscolumns WHERE usertype = ?1", {rows[0][0]}).empty())
        throw SqlException(15180, 16, "Cannot drop. The data type is being used.");
    Write("DELETE FROM " + q + ".systypes WHERE usertype = ?1", {rows[0][0]});
    Info("Type has been dropped.");
}

// ---- databases ----

void AdminCommands::DbOption(const std::vector<Value>& a) {
    // Each argument left out makes the call ask less: without a database it lists the option
    // names, without an option it lists those set in the database, without a value it shows one
    // setting. Only a call with all three changes something.
    if (IsNullValue(a[0])) {
        std::vector<std::vector<Value>> rows;
        for (const auto& o : kDbOptions) rows.push_back({std::string(o.name)});
        Info("Settable database options:");
        Rows({Text("", 35)}, std::move(rows));
        return;
    }
    std::string db = CanonicalDatabase(TextOf(a[0]));
    if (db.empty())
        throw SqlException(15010, 16,
                           "The database '" + TextOf(a[0]) +
                               "' does not exist. Use sp_helpdb to show available databases.");
    // The row is read without a check for emptiness, because CanonicalDatabase has just returned
    // the name as an existing database's.
    auto status = Query("SELECT status, status2 FROM master.sysdatabases WHERE name = ?1", {db});
    // Index 0 holds status and index 1 holds status2, so that bits[o.second] picks the word an
    // option lives in.
    std::int64_t bits[2] = {IntegerOf(status[0][0]), IntegerOf(status[0][1])};
    if (IsNullValue(a[1])) {
        std::vector<std::vector<Value>> rows;
        for (const auto& o : kDbOptions)
            if (bits[o.second] & o.bit) rows.push_back({std::string(o.name)});
        Info("The following options are set:");
        Rows({Text("", 35)}, std::move(rows));
        return;
    }
    // An option is named by any unique beginning of its name.
    std::string given = Lower(Trim(TextOf(a[1])));
    const DbOptionDef* found = nullptr;
    int matches = 0;
    // An exact name ends the search at once and beats any prefix matches counted before it.
    // Otherwise "read" finds only "read only", while "auto" fits four options and is refused as
    // not unique. An empty name is a beginning of every option and is refused the same way.
    for (const auto& o : kDbOptions) {
        std::string n = Lower(o.name);
        if (n == given) {
            found = &o;
            matches = 1;
            break;
        }
        if (n.rfind(given, 0) == 0) {
            found = &o;
            ++matches;
        }
    }
    if (matches == 0)
        throw SqlException(
            15011, 16,
            "Database option '" + TextOf(a[1]) + "' does not exist. Specify a valid option name.");
    if (matches > 1)
        throw SqlException(15242, 16, "Database option '" + TextOf(a[1]) + "' is not unique.");
    std::string value = Lower(Trim(TextOf(a[2])));
    // Showing a setting comes before the ownership check, so reading one does not require owning
    // the database.
    if (value.empty()) {
        Rows({Text("OptionName", 35), Text("CurrentSetting", 3)},
             {{std::string(found->name),
               std::string((bits[found->second] & found->bit) ? "ON" : "OFF")}});
        return;
    }
    if (!s_.OwnsDatabase(db))
        throw SqlException(15247, 16, "User does not have permission to perform this action.");
    // Has no initial value because the last branch throws; each path that goes on has set it.
    bool on;
    if (value == "true" || value == "on")
        on = true;
    else if (value == "false" || value == "off")
        on = false;
    else
        throw SqlException(15241, 16, "Usage: sp_dboption [dbname [,optname [,'true' | 'false']]]");
    // In master the log truncation option is the only one that may be changed, whoever asks.
    if (CatalogKey(db) == "master" && CatalogKey(found->name) != "trunc. log on chkpt.")
        throw SqlException(
            5058, 16,
            "Option '" + std::string(found->name) + "' cannot be set in database 'master'.");
    // A reference, so the change lands in the array and the UPDATE can write both words back, one
    // changed and one as read. Turning on "read only" with status 8 gives 8 | 1024 = 1032; turning
    // it off again clears that bit and returns 8.
    std::int64_t& b = bits[found->second];
    b = on ? (b | found->bit) : (b & ~found->bit);
    Write("UPDATE master.sysdatabases SET status = ?1, status2 = ?2 WHERE name = ?3",
          {bits[0], bits[1], db});
    Info("CHECKPOINTing database that was changed.");
}

void AdminCommands::HelpDb(const std::vector<Value>& a) {
    std::string only;
    if (!IsNullValue(a[0])) {
        // Stored in its canonical spelling, so the loop below can compare names with a plain !=
        // although the user may have typed another case.
        only = CanonicalDatabase(TextOf(a[0]));
        if (only.empty())
            throw SqlException(15010, 16,
                               "The database '" + TextOf(a[0]) +
                                   "' does not exist. Use sp_helpdb to show available databases.");
    }
    std::vector<std::vector<Value>> rows;
    for (const auto& r : Query("SELECT name, dbid, crdate, status, status2, cmptlevel FROM "
                               "master.sysdatabases ORDER BY name")) {
        std::string name = TextOf(r[0]);
        if (!only.empty() && name != only) continue;
        // Sizes are counted in pages. A database with no rows in sysaltfiles is taken as 128
        // pages, which is shown as 1.00 MB.
        auto size = Query("SELECT coalesce(sum(size), 128) FROM master.sysaltfiles WHERE dbid = ?1",
                          {r[1]});
        char mb[32];
        // A page has 8 KB, so 128 pages make a megabyte: 640 pages are printed as 5.00 MB, padded
        // on the left to 13 characters.
        std::snprintf(mb, sizeof mb, "%13.2f MB", static_cast<double>(IntegerOf(size[0][0])) / 128);
        std::string status;
        for (const auto& o : kDbOptions)
            if ((o.second ? IntegerOf(r[4]) : IntegerOf(r[3])) & o.bit)
                status += (status.empty() ? "" : ", ") + std::string(o.name);
        if (status.empty()) status = "no options set";
        static const char* const months[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                             "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
        std::string crdate = TextOf(r[2]);
        std::string created = crdate;
        // The text is cut by position, with the year at 0, the month at 5 and the day at 8. A
        // shorter text is shown unchanged, since substr would throw when its start lies beyond the
        // end.
        if (crdate.size() >= 10) {
            int month = std::atoi(crdate.substr(5, 2).c_str());
            // Month 1 gives index 0 and month 12 gives 23 % 12 = 11. A month that reads as 0 also
            // gives 11, so it stays inside the array. atoi drops the leading zero of the day, so
            // 2000-03-07 becomes "Mar 7 2000".
            created = std::string(months[(month + 11) % 12]) + " " +
                      std::to_string(std::atoi(crdate.substr(8, 2).c_str())) + " " +
                      crdate.substr(0, 4);
        }
        rows.push_back({name, std::string(mb), std::string("sa"), r[1], created, status, r[5]});
    }
    Rows({Text("name", 24), Text("db_size", 13), Text("owner", 24), Int("dbid", "smallint"),
          Text("created", 11), Text("status", 340), Int("compatibility_level", "tinyint")},
         std::move(rows));
    // The second result set, the files, is sent only when one database was named.
    if (only.empty()) return;
    std::vector<std::vector<Value>> files;
    for (const auto& r : Query("SELECT name, fileid, filename, groupid, size, maxsize, growth, "
                               "status FROM master.sysaltfiles "
                               "WHERE dbid = ?1 ORDER BY fileid",
                               {DatabaseIdOf(only)})) {
        // Filegroup 0 marks a log file, which belongs to no filegroup; its filegroup column is
        // therefore NULL instead of PRIMARY.
        bool log = IntegerOf(r[3]) == 0;
        // A negative maximum stands for no limit. Other values are pages, so 100 is shown as "800
        // KB".
        std::string maxSize =
            IntegerOf(r[5]) < 0 ? "Unlimited" : std::to_string(IntegerOf(r[5]) * 8) + " KB";
        // The flag 0x100000 in status decides the unit of growth: a value of 10 is "10%" with it
        // and 10 pages, "80 KB", without it.
        std::string growth = (IntegerOf(r[7]) & 0x100000)
                                 ? std::to_string(IntegerOf(r[6])) + "%"
                                 : std::to_string(IntegerOf(r[6]) * 8) + " KB";
        files.push_back({r[0], r[1], r[2], log ? Value{} : Value{std::string("PRIMARY")},
                         std::to_string(IntegerOf(r[4]) * 8) + " KB", maxSize, growth,
                         std::string(log ? "log only" : "data only")});
    }
    Rows({Text("name", 128), Int("fileid", "smallint"), Text("filename", 260),
          Text("filegroup", 128), Text("size", 18), Text("maxsize", 18), Text("growth", 18),
          Text("usage", 9)},
         std::move(files));
}

// ---- logins and users ----

void AdminCommands::Password(const std::vector<Value>& a) {
    // Without a login name the call is about the session's own login.
    std::string login = IsNullValue(a[2]) ? s_.LoginName() : TextOf(a[2]);
    auto rows =
        Query("SELECT name, password FROM master.syslogins WHERE name = ?1 COLLATE SS", {login});
    if (rows.empty()) throw SqlException(15007, 16, "The login '" + login + "' does not exist.");
    // Compared by catalog key, as the names may differ in spelling and still mean the same login.
    // Naming oneself explicitly thus still requires the old password, for a sysadmin too.
    bool own = CatalogKey(login) == CatalogKey(s_.LoginName());
    // Another login's password is changed by a system administrator only; one's own needs the
    // old password.
    if (!own) RequireSysadmin();
    if (own && !VerifyPassword(TextOf(rows[0][1]), TextOf(a[0])))
        throw SqlException(
            15211, 16, "Old (current) password incorrect for user. The password was not changed.");
    // The row is addressed by the name just read from the table, not by the one typed, because
    // this comparison has no collation of its own. Only the hash of the new password is stored.
    Write("UPDATE master.syslogins SET password = ?1, updatedate = ?2 WHERE name = ?3",
          {HashPassword(TextOf(a[1])), CurrentDateTimeText(), rows[0][0]});
    Info("Password changed.");
}

void AdminCommands::AddLogin(const std::vector<Value>& a) {
    RequireSysadmin();
    std::string login = TextOf(a[0]);
    if (login.empty()) throw SqlException(15004, 16, "Name cannot be NULL.");
    if (!Query("SELECT 1 FROM master.syslogins WHERE name = ?1 COLLATE SS", {login}).empty())
        throw SqlException(15025, 16, "The login '" + login + "' already exists.");
    // A login without a default database gets master. A name that is given but unknown comes back
    // empty and is refused below.
    std::string db = IsNullValue(a[2]) ? "master" : CanonicalDatabase(TextOf(a[2]));
    if (db.empty())
        throw SqlException(15010, 16, "The database '" + TextOf(a[2]) + "' does not exist.");
    std::string now = CurrentDateTimeText();
    const std::string hash = HashPassword(TextOf(a[1]));  // starts the library randombytes uses
    // A login's sid names it in every database's users and as a database's owner: it is never
    // one that another login had, so a new login inherits nothing of a dropped one.
    std::vector<unsigned char> sidBytes(16);
    randombytes_buf(sidBytes.data(), sidBytes.size());
    // The one time in ?2 fills the three date columns, and ?3 fills both name and loginname. The
    // server role columns are all written as 0, so a new login holds no role until
    // ServerRoleMember sets one.
    Write(
        "INSERT INTO master.syslogins (sid, status, createdate, updatedate, accdate, totcpu, "
        "totio, spacelimit, "
        "timelimit, resultlimit, name, dbname, password, language, denylogin, hasaccess, isntname, "
        "isntgroup, isntuser, "
        "sysadmin, securityadmin, serveradmin, setupadmin, processadmin, diskadmin, dbcreator, "
        "loginname) VALUES (?1, 9, "
        "?2, ?2, ?2, 0, 0, 0, 0, 0, ?3, ?4, ?5, ?6, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, ?3)",
        {sidBytes, now, login, db, hash,
         IsNullValue(a[3]) ? std::string("us_english") : TextOf(a[3])});
    Info("New login created.");
}

void AdminCommands::DropLogin(const std::vector<Value>& a) {
    RequireSysadmin();
    std::string login = TextOf(a[0]);
    // Tested before the lookup and by catalog key, so no spelling of sa gets past it. Without it
    // the server could lose its built-in administrator.
    if (CatalogKey(login) == "sa")
        throw SqlException(15405, 16, "Cannot use the reserved user or role name 'sa'.");
    if (Query("SELECT 1 FROM master.syslogins WHERE name = ?1 COLLATE SS", {login}).empty())
        throw SqlException(15007, 16, "The login '" + login + "' does not exist.");
    // Only the row in master goes. Rows of sysusers that carry the login's sid are left in their
    // databases, which is why AddLogin must never hand out the same sid twice.
    Write("DELETE FROM master.syslogins WHERE name = ?1 COLLATE SS", {login});
    Info("Login dropped.");
}

// A fixed server role is a column of the login's row.
void AdminCommands::ServerRoleMember(const std::vector<Value>& a, bool add) {
    RequireSysadmin();
    const std::string login = TextOf(a[0]), role = Lower(Trim(TextOf(a[1])));
    static const char* const roles[] = {"sysadmin",   "securityadmin", "serveradmin", "setupadmin",
                                        "processadmin", "diskadmin",   "dbcreator"};
    // Points into the fixed list above and never at the caller's text. A column name cannot be a
    // bound parameter and has to be joined into the UPDATE, so only one of these literals may get
    // there.
    const char* column = nullptr;
    for (const char* r : roles)
        if (role == r) column = r;
    if (!column)
        throw SqlException(15402, 16, "'" + TextOf(a[1]) + "' is not a fixed server role.");
    auto rows = Query("SELECT name FROM master.syslogins WHERE name = ?1 COLLATE SS", {login});
    if (rows.empty()) throw SqlException(15007, 16, "The login '" + login + "' does not exist.");
    // sa can be given a role but cannot lose one, so at least that login keeps its standing.
    if (!add && CatalogKey(login) == "sa")
        throw SqlException(15405, 16, "Cannot use the reserved user or role name 'sa'.");
    // Writes 1 or 0 whatever was there before, so adding a member twice or dropping one who is not
    // a member succeeds and changes only updatedate.
    Write(std::string("UPDATE master.syslogins SET ") + column + " = ?1, updatedate = ?2 WHERE name = ?3",
          {std::int64_t{add ? 1 : 0}, CurrentDateTimeText(), rows[0][0]});
    Info("'" + TextOf(rows[0][0]) + "' " + (add ? "added to" : "dropped from") + " role '" +
         column + "'.");
}

void AdminCommands::AddUser(const std::vector<Value>& a) {
    RequireOwner();
    std::string login = TextOf(a[0]);
    // Both branches fill this with the same shape, a name and a sid, so the code after them need
    // not know whether a login stands behind the user.
    std::vector<std::vector<Value>> logins;
    const bool withoutLogin = IsNullValue(a[0]);
    if (withoutLogin) {
        // A user without a login (sp_adduser NULL, 'name'): only a session opened for it by a
        // sysadmin or the owner acts as it (Server::LoginFor). Its sid is no login's.
        if (IsNullValue(a[1]) || TextOf(a[1]).empty())
            throw SqlException(15004, 16, "Name cannot be NULL.");
        // libsodium must be initialised before randombytes_buf is used, and no password is hashed
        // on this path to do it. A repeated call returns 1, so only a negative result is a
        // failure.
        if (sodium_init() < 0) throw SqlException(15007, 16, "The server cannot make a sid.");
        std::vector<unsigned char> sid(16);
        randombytes_buf(sid.data(), sid.size());
        logins.push_back({a[1], sid});
    } else {
        logins = Query("SELECT name, sid FROM master.syslogins WHERE name = ?1 COLLATE SS", {login});
    }
    if (logins.empty()) throw SqlException(15007, 16, "The login '" + login + "' does not exist.");
    // The user takes the login's name as stored in syslogins unless the call gives another one for
    // this database.
    std::string user = IsNullValue(a[1]) ? TextOf(logins[0][0]) : TextOf(a[1]);
    std::string q = QuoteName(s_.Catalog(s_.CurrentDatabase()).Schema());
    if (!Query("SELECT 1 FROM " + q + ".sysusers WHERE name = ?1 COLLATE SS", {user}).empty())
        throw SqlException(15023, 16,
                           "User or role '" + user + "' already exists in the current database.");
    std::string now = CurrentDateTimeText();
    // The new uid is one above the highest below 16384, where the fixed roles' ids begin, and is
    // at least 5: a highest uid of 2 gives 5, and one of 7 gives 8. islogin is 0 for a user
    // without a login.
    Write("INSERT INTO " + q +
              ".sysusers (uid, status, name, sid, createdate, updatedate, altuid, gid, "
              "hasdbaccess, islogin, "
              "isntname, isntgroup, isntuser, issqluser, isaliased, issqlrole, isapprole) VALUES "
              "((SELECT max(max(uid) + 1, 5) FROM " +
              q +
              ".sysusers WHERE uid < 16384), 2, ?1, ?2, ?3, ?3, 0, 0, 1, ?4, 0, 0, 0, 1, 0, 0, 0)",
          {user, logins[0][1], now, std::int64_t{withoutLogin ? 0 : 1}});
    Info("Granted database access to '" + user + "'.");
}

// ---- devices ----

void AdminCommands::AddDumpDevice(const std::vector<Value>& a) {
    // Only records the device; no file is made or opened here.
    RequireSysadmin();
    std::string type = Lower(Trim(TextOf(a[0]))), name = TextOf(a[1]), phys = TextOf(a[2]);
    if (type != "disk")
        throw SqlException(
            15044, 16,
            "'" + TextOf(a[0]) + "' is an unknown device type. Use 'disk', 'tape', or 'pipe'.");
    if (name.empty() || phys.empty())
        throw SqlException(
            15045, 16,
            "Usage: sp_addumpdevice {'disk' | 'tape' | 'pipe'}, 'logical_name', 'physical_name'");
    if (!Query("SELECT 1 FROM master.sysdevices WHERE name = ?1 COLLATE SS", {name}).empty())
        throw SqlException(15026, 16, "Logical device '" + name + "' already exists.");
    // The check is made on the mapped path while the row keeps the path as typed. DropDevice maps
    // the stored text again before it compares, so both must go on using the same mapping.
    if (!s_.Server().InBackupFolders(base::paths::MapWindowsPath(phys)))
        throw SqlException(15061, 16,
                           "The device '" + name + "' cannot be added. " + OutsideBackupFolders());
    Write(
        "INSERT INTO master.sysdevices (name, numbers, low, high, status, size, cntrltype, "
        "phyname) "
        "VALUES (?1, 0, 0, 0, 16, 0, 2, ?2)",
        {name, phys});
    Info("'Disk' device added.");
}

void AdminCommands::DropDevice(const std::vector<Value>& a) {
    RequireSysadmin();
    std::string name = TextOf(a[0]);
    // Reads the stored name along with the path: the name addresses the row in the DELETE, and the
    // path is needed after that row is gone.
    auto rows =
        Query("SELECT name, phyname, cntrltype FROM master.sysdevices WHERE name = ?1 COLLATE SS",
              {name});
    if (rows.empty())
        throw SqlException(15012, 16,
                           "The device '" + name +
                               "' does not exist. Use sp_helpdevice to show available devices.");
    Write("DELETE FROM master.sysdevices WHERE name = ?1", {rows[0][0]});
    const std::string file = base::paths::MapWindowsPath(TextOf(rows[0][1]));
    // The file goes only from the backup folders: this removes no other file of the machine.
    if (CatalogKey(Trim(TextOf(a[1]))) == "delfile" && s_.Server().InBackupFolders(file)) {
        // With an error code, remove reports a failure through ec instead of throwing. A file that
        // is already gone or cannot be removed therefore does not turn the finished drop of the
        // device into an error.
        std::error_code ec;
        std::filesystem::remove(file, ec);
        Info("Physical file deleted.");
    }
    Info("Device dropped.");
}

// ---- information ----

void AdminCommands::Help(const std::vector<Value>& a) {
    // Answers three kinds of call: without a name it lists the objects, with an object's name it
    // describes the object and, for a table or view, its columns, and with a name that is no
    // object it tries the user types.
    DatabaseCatalog& cat = s_.Catalog(s_.CurrentDatabase());
    std::string q = QuoteName(cat.Schema());
    // Turns a type code into words, and returns the code itself when it is not in the map. The
    // callers trim the code in SQL first, as a padded "U " would not match the key "U".
    auto kindName = [](const std::string& type) -> std::string {
        static const std::map<std::string, std::string> names = {{"U", "user table"},
                                                                 {"S", "system table"},
                                                                 {"V", "view"},
                                                                 {"P", "stored procedure"},
                                                                 {"TR", "trigger"},
                                                                 {"D", "default"},
                                                                 {"R", "rule"},
                                                                 {"K", "primary key cns"},
                                                                 {"F", "foreign key cns"},
                                                                 {"C", "check cns"}};
        auto it = names.find(type);
        return it == names.end() ? type : it->second;
    };
    if (IsNullValue(a[0])) {
        std::vector<std::vector<Value>> rows;
        for (const auto& r :
             Query("SELECT name, rtrim(type) FROM " + q + ".sysobjects ORDER BY type, name"))
            rows.push_back({r[0], std::string("dbo"), kindName(TextOf(r[1]))});
        Rows({Text("Name", 128), Text("Owner", 128), Text("Object_type", 31)}, std::move(rows));
        return;
    }
    std::string name = TextOf(a[0]);
    // Keeps what follows the last dot, so 'dbo.orders' is looked up as "orders". The qualifier is
    // dropped, and the search is made in the current database.
    if (std::size_t dot = name.rfind('.'); dot != std::string::npos) name = name.substr(dot + 1);
    auto object = Query(
        "SELECT name, rtrim(type), crdate, id FROM " + q + ".sysobjects WHERE name = ?1 COLLATE SS",
        {name});
    if (object.empty()) {
        // Objects come first, so a type that shares its name with an object is not shown. The join
        // on xtype finds the built-in type the user type is based on.
        auto type = Query("SELECT t.name, b.name, t.length, t.prec, t.scale, t.allownulls FROM " +
                              q + ".systypes t, " + q +
                              ".systypes b WHERE t.name = ?1 COLLATE SS AND t.usertype >= 100 AND "
                              "b.xusertype = t.xtype",
                          {name});
        if (type.empty())
            throw SqlException(15009, 16,
                               "The object '" + TextOf(a[0]) + "' does not exist in database '" +
                                   s_.CurrentDatabase() + "'.");
        const auto& t = type[0];
        Rows({Text("Type_name", 128), Text("Storage_type", 128), Int("Length", "smallint"),
              Int("Prec"), Int("Scale"), Text("Nullable", 35), Text("Default_name", 128),
              Text("Rule_name", 128)},
             {{t[0], t[1], t[2], t[3], t[4], std::string(IntegerOf(t[5]) ? "yes" : "no"),
               std::string("none"), std::string("none")}});
        return;
    }
    const auto& o = object[0];
    std::string type = TextOf(o[1]);
    Rows({Text("Name", 128), Text("Owner", 128), Text("Type", 31),
          Column{"Created_datetime", "datetime", 8, 0, 0}},
         {{o[0], std::string("dbo"), kindName(type), o[2]}});
    // Other kinds of object have no columns to list, so their answer ends with the first result
    // set.
    if (type != "U" && type != "S" && type != "V") return;
    auto table = cat.FindTable(TextOf(o[0]));
    if (!table) return;
    // A column of a user type shows the type's name, as the server does; its length and
    // precision are the base type's.
    std::map<std::int64_t, std::string> userTypes;
    for (const auto& r : Query("SELECT usertype, name FROM " + q + ".systypes WHERE usertype >= 100"))
        userTypes[IntegerOf(r[0])] = TextOf(r[1]);
    std::vector<std::vector<Value>> columns;
    for (const auto& c : table->columns) {
        bool exact = IsExact(c.type.kind) || IsInteger(c.type.kind);
        // A column of a plain type has userType 0 and goes straight to end(), which makes the line
        // below fall back to the base type's name.
        auto user = c.userType ? userTypes.find(c.userType) : userTypes.end();
        std::string typeName = user != userTypes.end() ? user->second : TypeName(c.type.kind);
        // Precision and scale are sent as text so that they can be left empty for types that have
        // none, such as varchar; only exact numbers and integers show them.
        columns.push_back({c.name, typeName, std::string("no"),
                           std::int64_t{c.type.length},
                           exact ? Value{std::to_string(c.type.precision)} : Value{std::string("")},
                           exact ? Value{std::to_string(c.type.scale)} : Value{std::string("")},
                           std::string(c.nullable ? "yes" : "no"), std::string("yes"),
                           std::string("no")});
    }
    Rows({Text("Column_name", 128), Text("Type", 128), Text("Computed", 35), Int("Length"),
          Text("Prec", 5), Text("Scale", 5), Text("Nullable", 35), Text("TrimTrailingBlanks", 35),
          Text("FixedLenNullInSource", 35)},
         std::move(columns));
}

void AdminCommands::HelpIndex(const std::vector<Value>& a) {
    DatabaseCatalog& cat = s_.Catalog(s_.CurrentDatabase());
    std::string name = TextOf(a[0]);
    if (std::size_t dot = name.rfind('.'); dot != std::string::npos) name = name.substr(dot + 1);
    auto table = cat.FindTable(name);
    if (!table)
        throw SqlException(15009, 16,
                           "The object '" + TextOf(a[0]) + "' does not exist in database '" +
                               s_.CurrentDatabase() + "'.");
    if (table->indexes.empty()) {
        Info("The object does not have any indexes.");
        return;
    }
    // Pointers into the table's own list, so sorting leaves the catalog's order alone. They stay
    // valid because the local table is held until the method ends.
    std::vector<const IndexInfo*> indexes;
    for (const auto& ix : table->indexes) indexes.push_back(&ix);
    // Sorted by catalog key, so names that differ only in case do not change the order.
    std::sort(indexes.begin(), indexes.end(),
              [](const IndexInfo* x, const IndexInfo* y) {
                  return CatalogKey(x->name) < CatalogKey(y->name);
              });
    std::vector<std::vector<Value>> rows;
    for (const IndexInfo* ix : indexes) {
        std::string description = ix->clustered ? "clustered" : "nonclustered";
        // A primary key or a unique constraint is described as unique even when the index's own
        // flag is not set. A clustered primary key reads "clustered, unique, primary key located
        // on PRIMARY".
        if (ix->unique || ix->primaryKey || ix->uniqueConstraint) description += ", unique";
        if (ix->primaryKey)
            description += ", primary key";
        else if (ix->uniqueConstraint)
            description += ", unique key";
        description += " located on PRIMARY";
        std::string keys;
        for (const auto& column : ix->columns) keys += (keys.empty() ? "" : ", ") + column;
        rows.push_back({ix->name, description, keys});
    }
    Rows({Text("index_name", 128), Text("index_description", 210), Text("index_keys", 2078)},
         std::move(rows));
}

void AdminCommands::Who(const std::vector<Value>& a) {
    std::string only = IsNullValue(a[0]) ? "" : TextOf(a[0]);
    std::vector<std::vector<Value>> rows;
    for (const auto& p : s_.Server().processes.List()) {
        // The argument may be a login name or a process number written as text: '51' matches the
        // session with spid 51, as well as any session of a login named 51.
        if (!only.empty() && CatalogKey(only) != CatalogKey(p.login) &&
            only != std::to_string(p.spid))
            continue;
        // The asking session is the one known to be running this statement, so it alone is shown
        // as runnable with a command; the others are listed as waiting.
        bool self = p.spid == s_.Spid();
        rows.push_back({std::int64_t{p.spid}, std::int64_t{0},
                        std::string(self ? "runnable" : "sleeping"), p.login, std::string(""),
                        std::string("0"), p.database,
                        std::string(self ? "SELECT" : "AWAITING COMMAND")});
    }
    Rows({Int("spid", "smallint"), Int("ecid", "smallint"), Text("status", 30),
          Text("loginame", 128), Text("hostname", 128), Text("blk", 5), Text("dbname", 128),
          Text("cmd", 16)},
         std::move(rows));
}

// Serves both directions. Binding has the default's name first, so its target is a[1] and its
// option a[2]; unbinding has no such name, and both move one place down.
void AdminCommands::BindDefault(const std::vector<Value>& a, bool bind) {
    RequireOwner();
    DatabaseCatalog& cat = s_.Catalog(s_.CurrentDatabase());
    std::string q = QuoteName(cat.Schema());
    std::string target = TextOf(bind ? a[1] : a[0]);
    // 0 means no default, so unbinding is the same write as binding with this value left as it is.
    int defaultId = 0;
    if (bind) {
        const ObjectInfo* d = cat.FindObject(TextOf(a[0]));
        // A default with a parent belongs to a table's column through its definition. Only a
        // free-standing one, with parent 0, can be bound by name.
        if (!d || d->type != "D" || d->parent != 0)
            throw SqlException(15016, 16, "The default '" + TextOf(a[0]) + "' does not exist.");
        defaultId = d->id;
    }
    // A dot decides what the target is: 'orders.price' names a column, while 'phone' names a user
    // type. A table column must therefore always be given with its table.
    std::size_t dot = target.rfind('.');
    if (dot == std::string::npos) {
        // A user type: its columns follow unless only future columns are to.
        auto type = Query("SELECT usertype FROM " + q +
                              ".systypes WHERE name = ?1 COLLATE SS AND usertype >= 100",
                          {target});
        if (type.empty())
            throw SqlException(15148, 16,
                               "The data type or table column '" + target +
                                   "' does not exist or you do not have permission.");
        // Stored on the type itself, so the binding is kept even when 'futureonly' leaves the
        // existing columns as they are.
        Write("UPDATE " + q + ".systypes SET tdefault = ?1 WHERE usertype = ?2",
              {std::int64_t{defaultId}, type[0][0]});
        bool futureOnly = CatalogKey(Trim(TextOf(bind ? a[2] : a[1]))) == "futureonly";
        // Existing columns hold their own copy of the default's id and would not follow the type
        // by themselves. The update reaches every column of the type in this database and replaces
        // whatever default it had.
        if (!futureOnly)
            Write("UPDATE " + q + ".syscolumns SET cdefault = ?1 WHERE usertype = ?2",
                  {std::int64_t{defaultId}, type[0][0]});
        // Called after the writes, because the change it announces must already be in the catalog
        // tables.
        s_.SchemaChanged(cat);
        Info(bind ? "Default bound to data type." : "Default unbound from data type.");
        return;
    }
    // The last dot splits off the column, and a remaining dot splits off the owner:
    // 'dbo.orders.price' gives column "price" and table "dbo.orders", which is then cut to
    // "orders".
    std::string tableName = target.substr(0, dot), column = target.substr(dot + 1);
    if (std::size_t owner = tableName.rfind('.'); owner != std::string::npos)
        tableName = tableName.substr(owner + 1);
    auto table = cat.FindTable(tableName);
    // A missing table and a missing column both end as -1, so they share one error.
    int index = table ? table->FindColumn(column) : -1;
    if (index < 0)
        throw SqlException(15148, 16,
                           "The data type or table column '" + target +
                               "' does not exist or you do not have permission.");
    const ColumnInfo& col = table->columns[static_cast<std::size_t>(index)];
    // A default from the column's own definition has a parent and blocks the binding. One bound
    // earlier by this procedure has parent 0 and is simply replaced.
    if (bind && col.defaultId) {
        const ObjectInfo* current = cat.FindObjectById(col.defaultId);
        if (current && current->parent != 0)
            throw SqlException(15103, 16,
                               "Cannot bind a default to a column created with or altered to have "
                               "a default value.");
    }
    // The pair of table id and colid names exactly one column. col refers into the table's
    // information, so its values are taken here, before the schema change is announced.
    Write("UPDATE " + q + ".syscolumns SET cdefault = ?1 WHERE id = ?2 AND colid = ?3",
          {std::int64_t{defaultId}, std::int64_t{table->id}, std::int64_t{col.colid}});
    s_.SchemaChanged(cat);
    Info(bind ? "Default bound to column." : "Default unbound from table column.");
}

}  // namespace sqlserver
