/*
 * Answers two lookup questions with selects whose values are quoted into the statement text: which
 * period holds a date, and whether a keyed row exists. Both run on the one data set that
 * TDMClientPUB lends out, so each takes what it needs from the row and closes the set before
 * returning.
 */
#include "assetdesk/session/falookups.h"

#include "assetdesk/session/dmclientpub.h"
#include "assetdesk/session/session.h"
#include "common/session/datamodulepubvexo.h"
#include "platform/base/exceptions.h"
#include "platform/base/strutils.h"

namespace assetdesk {

std::string PeriodOfDate(const std::string& date) {
    const TAssetSession& s = Session();
    try {
        data::TClientDataSet& row = TDMClientPUB::Instance().Query(
            "Select kjqjxh from PubKjqj where Kjnd = " + base::QuotedStr(s.GszCurrentYear) +
            " and  qsrq<=" + base::QuotedStr(date) + " and jsrq>=" + base::QuotedStr(date));
        std::string number = row.IsEmpty() ? std::string() : common::FieldText(row, "kjqjxh");
        row.Close();
        if (number.empty()) return {};
        // Pads to two digits, so period "3" of 2024 gives "202403" and the texts sort in period
        // order.
        if (number.size() == 1) number = "0" + number;
        return s.GszCurrentYear + number;
    } catch (const base::Exception&) {
        // The row reference ended with the try block, so the set is closed through its owner.
        TDMClientPUB::Instance().ClientDataSetPub.Close();
        return {};
    }
}

bool KeyedRowExists(const std::string& table, const std::string& keyColumns,
                    const std::vector<std::string>& values) {
    std::string conditions;
    std::size_t index = 0;
    // For "a;b" with the single value "1" the passes give a='1' and b='', then start is 4, past
    // the size 3, and the loop ends.
    for (std::size_t start = 0; start <= keyColumns.size(); ++index) {
        std::size_t end = keyColumns.find(';', start);
        if (end == std::string::npos) end = keyColumns.size();
        const std::string value = index < values.size() ? values[index] : std::string();
        if (!conditions.empty()) conditions += " and ";
        conditions += keyColumns.substr(start, end - start) + "=" + base::QuotedStr(value);
        start = end + 1;
    }
    data::TClientDataSet& row = TDMClientPUB::Instance().Query("Select  Count(*) Cnt from " +
                                                               table + " where " + conditions);
    const bool exists = !row.IsEmpty() && row.FieldByName("Cnt").AsInteger() > 0;
    row.Close();
    return exists;
}

}  // namespace assetdesk
