#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "assetdesk/cards/carddatabase.h"
#include "platform/data/appserver.h"

// The stored procedures of the account set that the month's routines call through providers of
// their own: the month-opening card rows and the undo of a close. The arguments travel as the
// call's parameters, never inside a statement's text.
namespace assetdesk {

using TProcedureArgs = std::vector<std::pair<std::string, std::string>>;  // "@name", text

// The rows of a procedure a page at a time, so that the caller holds one page, not all of them.
class IRowPages {
public:
    virtual ~IRowPages() = default;
    // The next page, its columns named; fewer rows than a page once the rows end, none after
    // that. Failures raise base::EDatabaseError.
    virtual TQueryRows Next() = 0;
};

class IProcedureChannel {
public:
    virtual ~IProcedureChannel() = default;
    // The rows of the procedure behind the provider. Failures raise base::EDatabaseError.
    virtual TQueryRows Open(const std::string& provider, const TProcedureArgs& args) = 0;
    // The same rows in pages of `pageRows` rows (at least one), the procedure called by the
    // first page. A channel that cannot page hands all of them out as its first page.
    virtual std::unique_ptr<IRowPages> OpenPages(const std::string& provider,
                                                 const TProcedureArgs& args, int pageRows);
    // Calls it for its effect. Failures raise base::EDatabaseError with the server's message.
    virtual void Execute(const std::string& provider, const TProcedureArgs& args) = 0;
};

class TProviderProcedures : public IProcedureChannel {
public:
    explicit TProviderProcedures(data::TCustomRemoteServer& server) : server_(server) {}
    TQueryRows Open(const std::string& provider, const TProcedureArgs& args) override;
    // Each page one records request of the provider, which keeps its place between them.
    std::unique_ptr<IRowPages> OpenPages(const std::string& provider, const TProcedureArgs& args,
                                         int pageRows) override;
    void Execute(const std::string& provider, const TProcedureArgs& args) override;

private:
    data::TCustomRemoteServer& server_;
};

// The providers the month's routines call.
inline constexpr const char* MonthOpeningRowsProvider = "DataSetProviderJSRESTKPDATA";
inline constexpr const char* UndoCloseProvider = "DataSetProviderUnclose";

}  // namespace assetdesk
