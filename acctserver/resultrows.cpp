/*
 * Turns engine rows into packet rows and hands them out front to back. The engine calls Begin, Row
 * and End while it reads, Complete then settles the result, and Fetch drains it. Rows collect in
 * memory until their bytes pass the bound, and from then on all of them live in the spool, so at
 * most one of the two stores holds rows.
 */
#include "acctserver/resultrows.h"

#include <algorithm>

#include "platform/bde/dbdataset.h"

namespace acctserver {

void TResultRows::Begin(const std::vector<sqlserver::Column>& columns) {
    fields_.clear();
    for (const sqlserver::Column& column : columns) fields_.push_back(PacketFieldOf(column));
}

// No exception leaves this method into the engine's reading loop. The first failure is stored,
// later rows are skipped, and Complete raises it.
void TResultRows::Row(std::vector<sqlserver::Value>& values) {
    if (failure_) return;
    // The engine is still reading: what keeps a row out is told the caller once the batch has
    // ended (Complete).
    try {
        data::PacketRow row;
        row.Values.reserve(fields_.size());
        for (std::size_t i = 0; i < values.size() && i < fields_.size(); ++i)
            row.Values.push_back(bde::VariantOf(std::move(values[i]), fields_[i].DataType));
        Keep(std::move(row));
    } catch (...) {
        failure_ = std::current_exception();
    }
}

// Forgets the rows and the failure of the run given up, but not the peak in mostHeld_, which
// covers both runs.
void TResultRows::Restart() {
    std::vector<data::PacketRow>().swap(rows_);
    heldBytes_ = 0;
    spool_.reset();
    failure_ = nullptr;
}

void TResultRows::Keep(data::PacketRow row) {
    if (spool_) {
        spool_->Add(row);
        return;
    }
    heldBytes_ += data::EncodedRowSize(row, fields_.size(), data::PacketVersion);
    rows_.push_back(std::move(row));
    mostHeld_ = std::max(mostHeld_, heldBytes_);
    // A total equal to the bound still stays in memory. With a bound of 100 and rows of 40 bytes,
    // two rows are held at 80; the third makes 120 and sends all three to the spool, in order.
    if (heldBytes_ <= memoryBytes_) return;
    // Too large to hold: the rows go on into the spool, those held first.
    spool_ = std::make_shared<data::RowSpool>(fields_.size(), memoryBytes_);
    // Each row is emptied once the spool has it, so the move does not keep two full copies.
    for (data::PacketRow& held : rows_) {
        spool_->Add(held);
        held = data::PacketRow();
    }
    std::vector<data::PacketRow>().swap(rows_);
    heldBytes_ = 0;
}

void TResultRows::Complete(sqlserver::BatchResult& result) {
    sqlserver::ResultSet* set = result.FirstResultSet();
    if (!set) throw base::EDatabaseError("Error creating cursor handle");
    // End was not called, so the rows lie in the batch's own result set. They are played through
    // Begin, Row and End here and so meet the same bound and the same failure handling.
    if (!whole_) {
        Begin(set->columns);
        for (std::vector<sqlserver::Value>& values : set->rows) {
            Row(values);
            // Frees each source row as soon as it is converted.
            std::vector<sqlserver::Value>().swap(values);
        }
        std::vector<std::vector<sqlserver::Value>>().swap(set->rows);
        End();
    }
    if (failure_) std::rethrow_exception(failure_);
}

data::DataPacket TResultRows::Fetch(int count, int& recordsOut) {
    data::DataPacket packet;
    packet.Fields = fields_;
    recordsOut = 0;
    if (spool_) {
        const std::size_t left = spool_->Count();
        // With 5 rows spooled, a count of -1, 5 or 9 hands over the spool itself, while 2 takes
        // two rows and leaves 3. The peak is read first, because the spool is gone from here after
        // the move; later fetches then find no rows.
        if (count < 0 || static_cast<std::size_t>(count) >= left) {
            mostHeld_ = std::max(mostHeld_, spool_->MostHeld());
            packet.Spooled = std::move(spool_);
            recordsOut = static_cast<int>(left);
        } else {
            packet.Rows = spool_->Take(static_cast<std::size_t>(count));
            recordsOut = count;
        }
        return packet;
    }
    while (position_ < rows_.size() && (count < 0 || recordsOut < count)) {
        packet.Rows.push_back(std::move(rows_[position_++]));
        ++recordsOut;
    }
    // The memory goes back only with the last row. Until then the fetched rows remain as emptied
    // entries, which RowsHeld still counts.
    if (position_ == rows_.size()) {
        std::vector<data::PacketRow>().swap(rows_);
        position_ = 0;
        heldBytes_ = 0;
    }
    return packet;
}

std::size_t TResultRows::RowsHeld() const {
    return rows_.size() + (spool_ ? spool_->Count() : 0);
}

std::size_t TResultRows::MostHeldBytes() const {
    return std::max(mostHeld_, spool_ ? spool_->MostHeld() : 0);
}

data::PacketField PacketFieldOf(const sqlserver::Column& column) {
    data::PacketField field;
    field.Name = column.name;
    field.DataType = bde::FieldTypeOf(column, false);
    // Only these two types take the column's size; other fields keep the default one.
    if (field.DataType == data::ftString || field.DataType == data::ftFixedChar)
        field.Size = static_cast<std::uint32_t>(column.size);
    field.Precision = static_cast<std::uint16_t>(column.precision);
    field.Scale = static_cast<std::uint16_t>(column.scale);
    return field;
}

}  // namespace acctserver
