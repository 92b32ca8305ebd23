#pragma once

#include <chrono>
#include <map>
#include <string>

#include "assetdesk/cards/carddatabase.h"
#include "assetdesk/monthend/procedurechannel.h"

namespace assetdesk {

// The channels of the month's routines, counting what goes to the server: the requests, the
// bytes of the statements and of the rows that come back (each value as its text, a number as
// eight bytes), and the time of the requests by their first words.
class TCountingChannels : public ICardDatabase, public IProcedureChannel {
public:
    TCountingChannels(ICardDatabase& db, IProcedureChannel& procedures)
        : db_(db), procedures_(procedures) {}

    TQueryRows Select(const std::string& sql) override;
    void Execute(const std::string& sql) override;
    TQueryRows Open(const std::string& provider, const TProcedureArgs& args) override;
    // Each page a request of its own, under the provider's name.
    std::unique_ptr<IRowPages> OpenPages(const std::string& provider, const TProcedureArgs& args,
                                         int pageRows) override;
    void Execute(const std::string& provider, const TProcedureArgs& args) override;

    void Clear();
    void PrintTimes() const;
    // The seconds spent waiting for the server, all requests together.
    double WaitedSeconds() const;

    long Requests = 0;
    double BytesOut = 0, BytesBack = 0;
    std::map<std::string, double> Times;  // seconds, by the request's first words

private:
    class TCountedPages;
    const TQueryRows& Counted(const TQueryRows& rows);
    void Note(std::string what, std::chrono::steady_clock::time_point start);

    ICardDatabase& db_;
    IProcedureChannel& procedures_;
};

}  // namespace assetdesk
