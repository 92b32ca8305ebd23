#pragma once

#include <cstddef>
#include <vector>

#include "platform/sqlserver/value.h"

namespace sqlserver {

// Whether texts grouped by their bytes as they stand (QuerySql::byteGroupSql) fell in the
// collation's groups, in its order, and each group shows the text the collation's group shows:
// so where every text of a column compares as its bytes (ComparesAsBytes) and the column's
// texts are all of one length or none ends in a blank ('AB' and 'AB  ' are one text to the
// collation, and different bytes). A group by bytes holds one text of each column, so its
// groups' texts are all the texts of the column: taken as the groups come out, the first that
// breaks the rule tells that the groups are to be made by the texts' keys.
class ByteGroupProof {
public:
    explicit ByteGroupProof(std::size_t columns) : columns_(columns) {}
    // False once the texts taken no longer prove the groups. A NULL is its own group either
    // way; a value that is no text proves nothing.
    bool Take(std::size_t column, const Value& value);

private:
    struct Texts {
        std::size_t length = 0;  // of the first text
        bool any = false;        // a text taken
        bool lengths = false;    // texts of more than one length
        bool blank = false;      // a text ending in a blank
    };
    std::vector<Texts> columns_;
};

}  // namespace sqlserver

// Only the stages that link this one may include its headers (see CMakeLists.txt).
#ifndef SQLSERVER_STAGE_TRANSLATE
#error "translate/ is not a stage this one may use (platform/sqlserver/README.md)"
#endif
