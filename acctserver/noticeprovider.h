#pragma once

#include "acctserver/providers.h"

namespace acctserver {

// The tree select of the module whose notices the server window shows: a notice is answered
// empty and goes to the window's queue, an operation's end with the operation's text from the
// account set's operation log (empty when the log has no such row); any other text becomes
// the query's text for the next records request. A failed look-up fails the request and
// posts nothing.
class TNoticeTreeSelectProvider : public TSetSqlProvider {
public:
    using TSetSqlProvider::TSetSqlProvider;
    data::Variant DataRequest(const data::Variant& input) override;
};

}  // namespace acctserver
