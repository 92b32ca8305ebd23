#pragma once

#include <memory>
#include <string>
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

class BatchCache {
public:
    // The batch of this shape whose structural literals are those of `literals` (the batch's
    // literals by slot), nullptr when there is none.
    CachedBatch* Find(const std::string& shape, const std::vector<LiteralText>& literals) const;
    // Keeps the batch under its shape, in place of any other, and returns it.
    CachedBatch* Keep(const std::string& shape, std::unique_ptr<CachedBatch> batch);

private:
    using Batches = std::unordered_map<std::string, std::unique_ptr<CachedBatch>>;
    Batches batches_;
    mutable const Batches::value_type* last_ = nullptr;  // the batch Find found last
};

}  // namespace sqlserver

// Only the stages that link this one may include its headers (see CMakeLists.txt).
#ifndef SQLSERVER_STAGE_EXEC
#error "exec/ is not a stage this one may use (platform/sqlserver/README.md)"
#endif
