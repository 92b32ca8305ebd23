/*
 * Calls stored procedures through an application server's providers and hands their rows back as
 * column names and row values. Each call first turns its name and text pairs into input
 * parameters, and its request runs inside one wrapper, so that callers have a single exception
 * type to catch. Rows come either all at once or through a page object, which carries the call's
 * state from one request to the next.
 */
#include "assetdesk/monthend/procedurechannel.h"

#include <algorithm>

#include "platform/base/exceptions.h"
#include "platform/data/packet.h"
#include "platform/data/params.h"

namespace assetdesk {

namespace {

data::TParams Params(const TProcedureArgs& args) {
    data::TParams params;
    for (const auto& [name, value] : args)
        params.CreateParam(data::ftString, name, data::ptInput).SetAsString(value);
    return params;
}

// Another std::exception becomes a base::EDatabaseError with the same text, while a
// base::EDatabaseError is rethrown as the same object, so a more derived type survives.
template <class Call>
auto AsDatabaseError(Call call) {
    try {
        return call();
    } catch (const base::EDatabaseError&) {
        throw;
    } catch (const std::exception& failure) {
        throw base::EDatabaseError(failure.what());
    }
}

// The values are moved out of the packet, so a packet can be converted only once.
TQueryRows RowsOf(data::DataPacket& packet) {
    TQueryRows rows;
    for (const data::PacketField& field : packet.Fields) rows.columns.push_back(field.Name);
    for (data::PacketRow& row : packet.Rows) rows.rows.push_back(std::move(row.Values));
    return rows;
}

// A channel's rows as one page.
class TOnePage : public IRowPages {
public:
    explicit TOnePage(TQueryRows rows) : rows_(std::move(rows)) {}
    TQueryRows Next() override {
        TQueryRows page = std::move(rows_);
        // The move has emptied the member, so the names are put back: a later call returns the
        // columns with no rows.
        rows_ = {page.columns, {}};
        return page;
    }

private:
    TQueryRows rows_;
};

// The first request calls the procedure and takes its columns; a later one goes on where the
// provider stopped. A short page ends the rows without another request.
class TProviderPages : public IRowPages {
public:
    // The server is held by reference and must outlive the pages. A page size below 1 becomes 1;
    // with 0 no page could ever count as short, and the rows would never end.
    TProviderPages(data::TCustomRemoteServer& server, std::string provider, data::TParams params,
                   int pageRows)
        : server_(server), provider_(std::move(provider)), params_(std::move(params)),
          pageRows_(std::max(1, pageRows)) {}

    TQueryRows Next() override {
        if (ended_) return {columns_, {}};
        return AsDatabaseError([&] {
            int sent = 0;
            // Only the first request asks for metadata and a reset; a reset on a later one would
            // start the rows over instead of going on.
            data::DataPacket packet = server_.GetAppServer().AS_GetRecords(
                provider_, pageRows_, sent, first_ ? data::grMetaData | data::grReset : 0, "",
                params_, owner_);
            TQueryRows page = RowsOf(packet);
            // Later packets are requested without metadata, so each page gets the names kept from
            // the first.
            if (first_) columns_ = page.columns;
            page.columns = columns_;
            first_ = false;
            // With pages of 10, 45 rows take five requests, the last bringing 5. With pages of 9
            // they take six, as only an empty sixth page shows the end.
            ended_ = static_cast<int>(page.rows.size()) < pageRows_;
            return page;
        });
    }

private:
    data::TCustomRemoteServer& server_;
    std::string provider_;
    data::TParams params_;
    int pageRows_;
    data::Variant owner_;
    std::vector<std::string> columns_;
    bool first_ = true, ended_ = false;
};

}  // namespace

// The page size is ignored and the procedure runs here, so its failure is raised now and not by
// the first Next.
std::unique_ptr<IRowPages> IProcedureChannel::OpenPages(const std::string& provider,
                                                        const TProcedureArgs& args, int) {
    return std::make_unique<TOnePage>(Open(provider, args));
}

TQueryRows TProviderProcedures::Open(const std::string& provider, const TProcedureArgs& args) {
    return AsDatabaseError([&] {
        data::TParams params = Params(args);
        data::Variant owner;
        int sent = 0;
        data::DataPacket packet =
            server_.GetAppServer().AS_GetRecords(provider, -1, sent, data::grMetaData | data::grReset, "",
                                                 params, owner);
        return RowsOf(packet);
    });
}

// Nothing is requested yet: the procedure's failure comes from the first Next. The parameters are
// built now, so the caller's arguments need not outlive this call.
std::unique_ptr<IRowPages> TProviderProcedures::OpenPages(const std::string& provider,
                                                          const TProcedureArgs& args,
                                                          int pageRows) {
    return std::make_unique<TProviderPages>(server_, provider, Params(args), pageRows);
}

void TProviderProcedures::Execute(const std::string& provider, const TProcedureArgs& args) {
    AsDatabaseError([&] {
        data::TParams params = Params(args);
        data::Variant owner;
        server_.GetAppServer().AS_Execute(provider, "", params, owner);
        return 0;
    });
}

}  // namespace assetdesk
