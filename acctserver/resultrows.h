#pragma once

#include <cstddef>
#include <exception>
#include <memory>
#include <vector>

#include "platform/data/packet.h"
#include "platform/data/rowspool.h"
#include "platform/sqlserver/server.h"

namespace acctserver {

// The rows of a select's or a procedure's result as the engine reads them
// (sqlserver::RowReceiver), each made a packet row at once, handed out in packets front to
// back. Once its rows' bytes pass a bound the rest go into a spool (data::RowSpool: memory up
// to the bound, a temporary file beyond), so that the server never holds a large result
// whole; a fetch of all the rows left hands the spool on to the packet, which the link writes
// out from it.
class TResultRows : public sqlserver::RowReceiver {
public:
    explicit TResultRows(std::size_t memoryBytes = data::RowSpool::DefaultMemoryBytes)
        : memoryBytes_(memoryBytes) {}

    void Begin(const std::vector<sqlserver::Column>& columns) override;
    void Row(std::vector<sqlserver::Value>& values) override;
    void Restart() override;
    void End() override { whole_ = true; }

    // After the batch it received from: the batch's first result set is its own, the one the
    // engine gave it or the one the result kept (a set a receiver is not given, whose rows the
    // result then gives up). Raises "Error creating cursor handle" when the batch gave none,
    // and what kept a row out of it (a value that did not convert, a file that could not be
    // written).
    void Complete(sqlserver::BatchResult& result);

    // Up to `count` rows (-1: all) from where the last fetch ended; the packet's fields are the
    // result's columns. Rows fetched are gone from it; once its last row is fetched it holds
    // none.
    data::DataPacket Fetch(int count, int& recordsOut);
    // The rows it keeps: in memory, those fetched among them, and those spooled.
    std::size_t RowsHeld() const;
    // The most bytes of rows it has held in memory at once, beside those spooled to the file.
    std::size_t MostHeldBytes() const;

private:
    void Keep(data::PacketRow row);

    std::size_t memoryBytes_;
    std::vector<data::PacketField> fields_;
    std::vector<data::PacketRow> rows_;
    std::size_t position_ = 0;
    std::size_t heldBytes_ = 0;
    std::size_t mostHeld_ = 0;
    std::shared_ptr<data::RowSpool> spool_;
    std::exception_ptr failure_;
    bool whole_ = false;
};

// The packet field of a result column.
data::PacketField PacketFieldOf(const sqlserver::Column& column);

}  // namespace acctserver
