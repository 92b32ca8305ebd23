#pragma once

#include <string>
#include <vector>

#include "platform/data/clientdataset.h"

namespace assetdesk {

// Statements sent as one batch that commits them together or not at all: each statement's
// error is summed, and the batch rolls back when any failed. A statement that fails makes the
// server report the batch as failed, so Run answers false then; a batch the server ended
// half-way leaves no transaction open behind it.
class TTransactionBatch {
public:
    void Add(const std::string& statement);
    // Statements that run only when the database has the table.
    void AddIfTable(const std::string& table, const std::vector<std::string>& statements);
    std::string Text() const;
    // Sends the batch through a statement provider's data set; false when it failed.
    bool Run(data::TClientDataSet& statements) const;

private:
    std::string body_;
};

}  // namespace assetdesk
