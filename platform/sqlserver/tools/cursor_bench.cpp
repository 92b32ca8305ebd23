// cursor_bench: a procedure that walks 10,000 rows with a cursor and updates each one, against
// the same change made by one set-based UPDATE, on the same server and data. Each side runs a
// few times, alternating; the best time of each counts. The figure printed is the ratio
// cursor / set-based, for the record.

#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <stdexcept>
#include <string>

#include "platform/sqlserver/server.h"

namespace {

constexpr int Rows = 10000;
// Each repetition adds 1 to n twice, once per side, so the check after the loop expects n = 2 * 3
// = 6 in every row.
constexpr int Repetitions = 3;

// Turns a failed batch into an exception carrying the SQL and its messages, so a batch that failed
// early can't pass for a fast time.
void Run(sqlserver::Session& session, const std::string& sql) {
    const sqlserver::BatchResult result = session.Execute(sql);
    if (result.Failed()) throw std::runtime_error(sql + "\n" + sqlserver::IsqlText(result));
}

double Seconds(sqlserver::Session& session, const std::string& sql) {
    auto start = std::chrono::steady_clock::now();
    Run(session, sql);
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

}  // namespace

int main() {
    // mkdtemp writes the final name into this array and returns a pointer to it, so the array must
    // be writable and outlive folder.
    char pattern[] = "/tmp/cursor_bench_XXXXXX";
    const char* folder = mkdtemp(pattern);
    if (!folder) {
        std::perror("mkdtemp");
        return 1;
    }
    int status = 0;
    try {
        // The server and session live inside the try block, so both are destroyed before the
        // folder is removed below.
        auto server = sqlserver::Server::Create(folder, "bench");
        auto session = server->Login("sa", "bench");
        Run(*session, "create table cards (k int primary key, v money, n int)");
        Run(*session,
            "set nocount on declare @i int set @i = 0 begin tran\n"
            "while @i < " +
                std::to_string(Rows) +
                " begin insert cards values (@i, @i * 1.5, 0) set @i = @i + 1 end\n"
                "commit");
        // The first fetch sets @@fetch_status before the loop tests it. Setting v from the fetched
        // @v gives the same result as v = v + 1 in the set-based side. The deallocate frees the
        // name c, so the next repetition can declare it again.
        Run(*session,
            "create procedure p_walk as\n"
            "  declare @k int, @v money\n"
            "  declare c cursor for select k, v from cards for update\n"
            "  open c\n"
            "  fetch next from c into @k, @v\n"
            "  while @@fetch_status = 0\n"
            "  begin\n"
            "    update cards set n = n + 1, v = @v + 1 where current of c\n"
            "    fetch next from c into @k, @v\n"
            "  end\n"
            "  close c\n"
            "  deallocate c");
        // Start values far above any real time, so the first min takes the first measurement.
        double cursor = 1e300, set = 1e300;
        for (int i = 0; i < Repetitions; ++i) {
            // One outer transaction spares the cursor side a commit per row, which would otherwise
            // weigh on the ratio.
            cursor =
                std::min(cursor, Seconds(*session, "set nocount on begin tran exec p_walk commit"));
            set = std::min(set, Seconds(*session,
                                        "set nocount on begin tran update cards set n = n + 1, "
                                        "v = v + 1 commit"));
        }
        // Both sides did their work on every row.
        const sqlserver::BatchResult check = session->Execute(
            "select count(*) from cards where n = " + std::to_string(2 * Repetitions));
        // If the check returned no items, at throws and the handler below reports it.
        const auto& rows = check.items.at(0).resultSet.rows;
        if (rows.empty() || rows[0].at(0) != sqlserver::Value{std::int64_t{Rows}})
            throw std::runtime_error("not every row was updated\n" + sqlserver::IsqlText(check));
        std::printf("cursor loop over %d rows: %.3f s\n", Rows, cursor);
        std::printf("set-based UPDATE:          %.3f s\n", set);
        std::printf("ratio cursor / set-based:  %.1f\n", cursor / set);
    } catch (const std::exception& e) {
        std::cerr << e.what() << "\n";
        status = 1;
    }
    // With an error_code, a failed removal neither throws out of main nor changes the exit status.
    std::error_code ec;
    std::filesystem::remove_all(folder, ec);
    return status;
}
