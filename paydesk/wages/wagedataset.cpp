/*
 * Moves pay rows between a data set and plain TWageRows and sends the resulting changes to the
 * server. Reading and writing both walk the records from the first and pair them by position, and
 * columns by field index, so the data set must keep its order and its fields between the two
 * calls. Written values stay pending in the client data set, where FindEmptyNumberInChanges can
 * look through them before ApplyWageChanges sends them off.
 */
#include "paydesk/wages/wagedataset.h"

#include "platform/data/fields.h"

namespace paydesk::wages {

namespace {

TColumnKind KindOf(data::TFieldType type) {
    switch (type) {
        case data::ftSmallint:
        case data::ftWord:
            return TColumnKind::SmallInt;
        case data::ftInteger:
            return TColumnKind::Integer;
        case data::ftFloat:
        case data::ftCurrency:
        case data::ftBCD:
            return TColumnKind::Float;
        default:
            // A type not listed above counts as text, which also makes IsNumber false for it.
            return TColumnKind::Text;
    }
}

bool IsNumber(data::TFieldType type) { return KindOf(type) != TColumnKind::Text; }

// Equal for storing: the same number, or the same text.
bool SameValue(const data::Variant& a, const data::Variant& b) {
    // Null equals only null, so an empty field differs from a 0 or an empty text and gets written.
    if (a.IsNull() || b.IsNull()) return a.IsNull() == b.IsNull();
    if (a == b) return true;
    try {
        // Two values that are not strings compare as floats, so 5 and 5.0 match although their
        // types differ. A failed conversion falls through to the text comparison.
        if (a.Type() != data::VarType::String && b.Type() != data::VarType::String)
            return a.AsFloat() == b.AsFloat();
    } catch (const base::Exception&) {
    }
    return a.AsString() == b.AsString();
}

}  // namespace

TWageRows ReadWageRows(data::TDataSet& dataSet) {
    std::vector<TWageColumn> columns;
    for (data::TField* field : dataSet.Fields())
        columns.push_back({field->FieldName(), KindOf(field->DataType())});
    TWageRows rows(std::move(columns));
    dataSet.First();
    while (!dataSet.Eof()) {
        std::vector<data::Variant> values;
        values.reserve(static_cast<std::size_t>(dataSet.FieldCount()));
        for (data::TField* field : dataSet.Fields()) values.push_back(field->Value());
        rows.Add(std::move(values));
        dataSet.Next();
    }
    return rows;
}

void WriteWageRows(TWageRows&& rows, data::TDataSet& dataSet) {
    dataSet.First();
    for (std::size_t row = 0; row < rows.Count() && !dataSet.Eof(); ++row, dataSet.Next()) {
        // The destructor releases the row at the end of each turn, also on the continue below or
        // an exception. That comes after Post, so the reference into the row stays valid
        // throughout the field loop.
        struct Written {
            TWageRows& rows;
            std::size_t row;
            ~Written() { rows.Release(row); }
        } written{rows, row};
        if (!rows.Changed(row)) continue;
        bool editing = false;
        for (int i = 0; i < dataSet.FieldCount(); ++i) {
            data::TField* field = dataSet.Fields()[i];
            const data::Variant& value = rows.Value(row, i);
            if (SameValue(field->Value(), value)) continue;
            if (!editing) {
                dataSet.Edit();
                editing = true;
            }
            field->SetValue(value);
        }
        if (editing) dataSet.Post();
    }
}

std::string ApplyWageChanges(data::TClientDataSet& dataSet, IPayrollDatabase* db,
                             int rowsPerRequest) {
    std::string messages;
    data::TReconcileErrorEvent previous = dataSet.OnReconcileError;
    // The handler refers to the local messages, so the previous one has to be back in place before
    // this function returns.
    dataSet.OnReconcileError = [&](data::TClientDataSet*, data::EReconcileError& error,
                                   data::TUpdateKind, data::TReconcileAction& action) {
        if (!messages.empty()) messages += "\r\n";
        messages += error.Message();
        action = data::raSkip;
    };
    data::TApplyParts parts;
    if (db) {
        parts.RowsPerRequest = rowsPerRequest;
        parts.Begin = [db] { db->Execute("begin transaction"); };
        parts.End = [db](bool commit) {
            // The server may have ended the transaction itself after an error; a rollback with
            // none open would raise another error.
            db->Execute(commit ? "commit transaction" : "if @@TRANCOUNT > 0 rollback transaction");
        };
    }
    try {
        dataSet.ApplyUpdates(-1, parts);
    } catch (const base::Exception& e) {
        if (!messages.empty()) messages += "\r\n";
        messages += e.Message();
    }
    dataSet.OnReconcileError = previous;
    return messages;
}

std::string FindEmptyNumberInChanges(data::TClientDataSet& dataSet) {
    if (dataSet.ChangeCount() == 0) return {};
    data::TField* zydm = dataSet.FindField("zydm");
    std::string found;
    data::TBookmark place = dataSet.GetBookmark();
    dataSet.DisableControls();
    for (dataSet.First(); !dataSet.Eof() && found.empty(); dataSet.Next()) {
        data::TUpdateStatus status = dataSet.UpdateStatus();
        if (status != data::usModified && status != data::usInserted) continue;
        for (data::TField* field : dataSet.Fields()) {
            if (!IsNumber(field->DataType()) || !field->IsNull()) continue;
            // In a modified record a number that was already empty is passed over; an inserted
            // record has no such exemption.
            if (status == data::usModified && field->OldValue().IsNull()) continue;
            found = zydm ? TrimRight(zydm->AsString()) : std::string("?");
            break;
        }
    }
    if (place) dataSet.GotoBookmark(place);
    dataSet.EnableControls();
    return found;
}

}  // namespace paydesk::wages
