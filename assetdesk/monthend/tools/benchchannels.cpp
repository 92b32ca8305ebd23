/*
 * Passes the month's statements and procedure calls on to two wrapped channels and measures them
 * on the way. A request is counted with its outgoing bytes before it is forwarded, then its rows
 * go through Counted and its time through Note. A request that throws therefore stays in Requests
 * but adds no time. Paged reads are measured page by page through TCountedPages, which writes into
 * the same totals.
 */
#include "assetdesk/monthend/tools/benchchannels.h"

#include <algorithm>
#include <cstdio>

namespace assetdesk {

TQueryRows TCountingChannels::Select(const std::string& sql) {
    const auto start = std::chrono::steady_clock::now();
    ++Requests;
    BytesOut += sql.size();
    TQueryRows rows = db_.Select(sql);
    Counted(rows);
    // Statements that share their first 24 characters share one entry in Times: "select rq from
    // FA_RQ whe" gathers the reads that begin so, whatever their condition.
    Note(sql.substr(0, 24), start);
    return rows;
}

void TCountingChannels::Execute(const std::string& sql) {
    const auto start = std::chrono::steady_clock::now();
    ++Requests;
    BytesOut += sql.size();
    db_.Execute(sql);
    Note(sql.substr(0, 24), start);
}

TQueryRows TCountingChannels::Open(const std::string& provider, const TProcedureArgs& args) {
    const auto start = std::chrono::steady_clock::now();
    ++Requests;
    // Only the arguments' names and values count as bytes sent, not the provider's name.
    for (const auto& [name, value] : args) BytesOut += name.size() + value.size();
    TQueryRows rows = procedures_.Open(provider, args);
    Counted(rows);
    Note(provider, start);
    return rows;
}

// Holds a reference to the channels, so they must outlive the pages. An empty last page still
// counts as a request.
class TCountingChannels::TCountedPages : public IRowPages {
public:
    TCountedPages(TCountingChannels& channels, std::string provider,
                  std::unique_ptr<IRowPages> pages)
        : channels_(channels), provider_(std::move(provider)), pages_(std::move(pages)) {}
    TQueryRows Next() override {
        const auto start = std::chrono::steady_clock::now();
        ++channels_.Requests;
        TQueryRows rows = pages_->Next();
        channels_.Counted(rows);
        channels_.Note(provider_, start);
        return rows;
    }

private:
    TCountingChannels& channels_;
    std::string provider_;
    std::unique_ptr<IRowPages> pages_;
};

// Adds the arguments' bytes once; the requests and their time are added by Next.
std::unique_ptr<IRowPages> TCountingChannels::OpenPages(const std::string& provider,
                                                        const TProcedureArgs& args,
                                                        int pageRows) {
    for (const auto& [name, value] : args) BytesOut += name.size() + value.size();
    return std::make_unique<TCountedPages>(*this, provider,
                                           procedures_.OpenPages(provider, args, pageRows));
}

void TCountingChannels::Execute(const std::string& provider, const TProcedureArgs& args) {
    const auto start = std::chrono::steady_clock::now();
    ++Requests;
    for (const auto& [name, value] : args) BytesOut += name.size() + value.size();
    procedures_.Execute(provider, args);
    Note(provider, start);
}

// A value that is not a string counts as 8 bytes, nulls included: a row of 'B000001' and one
// number adds 7 + 8 = 15.
const TQueryRows& TCountingChannels::Counted(const TQueryRows& rows) {
    for (const auto& row : rows.rows)
        for (const data::Variant& value : row)
            BytesBack += value.Type() == data::VarType::String ? value.AsString().size() : 8;
    return rows;
}

// Line breaks become spaces so that a key prints on one line in PrintTimes.
void TCountingChannels::Note(std::string what, std::chrono::steady_clock::time_point start) {
    std::replace(what.begin(), what.end(), '\n', ' ');
    Times[what] +=
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void TCountingChannels::Clear() {
    Requests = 0;
    BytesOut = BytesBack = 0;
    Times.clear();
}

// The benchmark subtracts this sum from the elapsed time to get the client's own work, so Clear
// must come before each measured stretch.
double TCountingChannels::WaitedSeconds() const {
    double seconds = 0;
    for (const auto& [what, spent] : Times) seconds += spent;
    return seconds;
}

void TCountingChannels::PrintTimes() const {
    for (const auto& [what, seconds] : Times) std::printf("  %-24s %.2f s\n", what.c_str(), seconds);
}

}  // namespace assetdesk
