#pragma once

#include "assetdesk/cards/carddatabase.h"

namespace assetdesk {

// A transaction on the client's connection: begun when made, rolled back when left without
// Commit (a failure on the way). Rolling back ends every transaction the connection has open.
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
