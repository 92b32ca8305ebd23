/*
 * Looks up a declared type name in a database's systypes and turns its row into a type, a type
 * number and a NULL default.
 */
#include "platform/sqlserver/admin/usertypes.h"

#include "platform/sqlserver/storage/connection.h"

namespace sqlserver {

std::optional<UserTypeInfo> FindUserType(Connection& c, const std::string& schema,
                                         const TypeSpec& declared) {
    if (declared.known) return std::nullopt;
    // The schema is an identifier, which cannot be bound, so it is quoted into the text; the type
    // name is bound.
    Statement& st =
        c.Prepare("SELECT xtype, length, xprec, xscale, usertype, allownulls FROM " +
                  QuoteName(schema) + ".systypes WHERE name = ?1 COLLATE SS AND usertype >= 100");
    st.Bind(1, declared.name);
    std::optional<UserTypeInfo> found;
    if (st.Step()) {
        // A column that holds no integer, NULL included, reads as 0, so a NULL allownulls gives
        // false.
        auto i = [&](int k) {
            Value v = st.ColumnValue(k);
            return static_cast<int>(
                std::holds_alternative<std::int64_t>(v) ? std::get<std::int64_t>(v) : 0);
        };
        UserTypeInfo u;
        u.type = MakeType(KindFromXType(i(0)), i(1), i(2), i(3));
        u.number = i(4);
        u.allowNulls = i(5) != 0;
        found = u;
    }
    st.Reset();
    return found;
}

}  // namespace sqlserver
