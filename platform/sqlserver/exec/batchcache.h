#pragma once

#include <algorithm>
#include <cstddef>
#include <list>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/sqlserver/ast/ast.h"
#include "platform/sqlserver/binder/binder.h"
#include "platform/sqlserver/catalog/catalog.h"
#include "platform/sqlserver/lexer/lexer.h"
#include "platform/sqlserver/storage/connection.h"
#include "platform/sqlserver/translate/translator.h"

// The statement runner's cache: a batch's tree and the translations of its statements, kept by
// the shape of the batch's text (its tokens with the literals as slots). A batch that comes again
// with other literals, as the clients send them, is neither parsed nor translated again.
namespace sqlserver {

// A statement's translation, kept with the tree of its batch.
struct Plan {
    int epoch = -1;  // the session's epoch it was made in; another epoch makes it anew
    std::string sql;
    std::vector<Param> params;
    std::vector<OutputColumn> columns;
    std::vector<std::string> assignments;
    std::shared_ptr<const TableInfo> table;
    std::string checkTrigger;  // an INSERT or UPDATE through a view WITH CHECK OPTION
    std::string checkName;     // and its trigger's name
    bool everyRowBound = false;  // an INSERT whose every literal is converted when bound
    Statement* statement = nullptr;  // the prepared statement, while the cache keeps it
    long generation = -1;
    // A SELECT of a table's rows in its clustered key's order that may read them in the order
    // the storage keeps them (QuerySql::storageOrderSql), and its prepared statement. Once the
    // keys came otherwise, the plan reads through the key.
    std::string storageOrderSql;
    std::vector<int> storageOrderKeys;
    std::vector<std::string> storageOrderCollations;
    std::shared_ptr<const TableInfo> storageOrderTable;
    Statement* storageOrderStatement = nullptr;
    long storageOrderGeneration = -1;
    bool storageOrderFailed = false;
    // The rows its SELECT read when it last ran: room for as many is made in the next result.
    std::size_t rowsRead = 0;
    // A GROUP BY that may group its texts by their bytes (QuerySql::byteGroupSql), and its
    // prepared statement. Once the texts did not prove the groups, the plan groups by keys.
    std::string byteGroupSql;
    std::vector<int> byteGroupTexts;
    Statement* byteGroupStatement = nullptr;
    long byteGroupGeneration = -1;
    bool byteGroupFailed = false;
};

// The table an INSERT, UPDATE or DELETE writes and the triggers it may fire (the routine
// runner's, in routines.h).
struct DmlTarget;

struct CachedBatch {
    Batch batch;
    // The literals that change what the batch means (a SET option's name...): slot and text.
    std::vector<std::pair<int, std::string>> structural;
    std::unordered_map<const void*, Plan> plans;  // by statement or expression
    std::unordered_map<const void*, std::shared_ptr<DmlTarget>> targets;  // by statement
};

// Bounded by a count of batches: keeping another past it drops the one least recently found
// or kept, so that a client that sends ever new shapes does not grow the session without end.
class BatchCache {
public:
    static constexpr std::size_t DefaultCapacity = 500;
    explicit BatchCache(std::size_t capacity = DefaultCapacity)
        : capacity_(std::max<std::size_t>(capacity, 1)) {}

    // The batch of this shape whose structural literals are those of `literals` (the batch's
    // literals by slot), nullptr when there is none.
    CachedBatch* Find(const std::string& shape, const std::vector<LiteralText>& literals);
    // Keeps the batch under its shape, in place of any other, and returns it.
    CachedBatch* Keep(const std::string& shape, std::unique_ptr<CachedBatch> batch);
    std::size_t Size() const { return byShape_.size(); }

private:
    using Entry = std::pair<std::string, std::unique_ptr<CachedBatch>>;
    using Entries = std::list<Entry>;  // the most recently used first
    std::size_t capacity_;
    Entries entries_;
    // By the shape its entry holds.
    std::unordered_map<std::string_view, Entries::iterator> byShape_;
    Entries::iterator last_ = entries_.end();  // the batch Find found last
};

}  // namespace sqlserver

// Only the stages that link this one may include its headers (see CMakeLists.txt).
#ifndef SQLSERVER_STAGE_EXEC
#error "exec/ is not a stage this one may use (platform/sqlserver/README.md)"
#endif
