#pragma once

#include <string>
#include <vector>

#include "assetdesk/cards/carddatabase.h"

namespace assetdesk {

// A transaction on the client's connection: begun when made, rolled back when left without
// Commit (a failure on the way). Rolling back ends every transaction the connection has open.
// Sends the statements as one request that runs them in one transaction: each is followed by
// a test that, when it failed, takes the transaction back and ends the request, so that either
// all hold or none. A failure raises base::EDatabaseError after a last request that rolls back
// a transaction an error of the kind that ends a batch at once left open.
void ExecuteInOneRequest(ICardDatabase& db, const std::vector<std::string>& statements);

class TTransaction {
public:
    explicit TTransaction(ICardDatabase& db);
    ~TTransaction();
    TTransaction(const TTransaction&) = delete;
    TTransaction& operator=(const TTransaction&) = delete;

    void Commit();

private:
    ICardDatabase& db_;
    bool open_ = true;
};

}  // namespace assetdesk
