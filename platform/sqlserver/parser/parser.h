#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

#include "platform/sqlserver/ast/ast.h"
#include "platform/sqlserver/lexer/lexer.h"

namespace sqlserver {

// Parses a batch's tokens into statements. A syntax error raises SqlException with SQL
// Server's number (156, 170, 102...) and fails the whole batch before anything runs.
Batch ParseBatch(std::string_view text, const std::vector<Token>& tokens);

// A long batch read in runs of its tokens (TokenizeInRuns), the text being the whole batch's:
// appends the statements the run holds whole to `statements` and answers how many tokens they
// took. `first` when the run begins the batch, `last` when it ends it. A statement that ends
// close to the run's end, or is cut off there, is left for the next run; a syntax error
// elsewhere raises as ParseBatch does.
std::size_t ParseRun(std::string_view text, const std::vector<Token>& tokens, bool first,
                     bool last, std::vector<StmtPtr>& statements);
// Parses one expression on its own (a stored default or check).
ExprPtr ParseExpression(std::string_view text, const std::vector<Token>& tokens);

}  // namespace sqlserver

// Only the stages that link this one may include its headers (see CMakeLists.txt).
#ifndef SQLSERVER_STAGE_PARSER
#error "parser/ is not a stage this one may use (platform/sqlserver/README.md)"
#endif
