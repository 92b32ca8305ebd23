#pragma once

#include <string>
#include <vector>

#include "platform/data/clientdataset.h"

namespace datatest {

// A department list: bmdm (code), bmmc (name), zgrs (staff), yz (an amount).
inline data::DataPacket Departments() {
    using namespace data;
    DataPacket p;
    p.TableName = "PubBmxx";
    p.Fields = {{"bmdm", ftFixedChar, 12, 0, 0, false, true},
                {"bmmc", ftString, 30, 0, 0, false, false},
                {"zgrs", ftInteger, 0, 0, 0, false, false},
                {"yz", ftCurrency, 0, 19, 4, false, false}};
    auto row = [](const char* code, const char* name, Variant staff, Variant amount) {
        return PacketRow{usUnmodified, {Variant(code), Variant(name), staff, amount}, {}};
    };
    p.Rows = {row("01", "办公室", 5, base::Currency(1000)),
              row("0101", "Finance", 3, base::Currency(250.5)),
              row("02", "workshop", Variant(), base::Currency(-20)),
              row("0201", "Stores", 12, Variant()), row("03", "sales", 7, base::Currency(1000))};
    return p;
}

// The values of one field over all records, in cursor order; the cursor ends after the last.
inline std::vector<std::string> Column(data::TDataSet& ds, const std::string& field) {
    std::vector<std::string> values;
    for (ds.First(); !ds.Eof(); ds.Next()) values.push_back(ds.FieldByName(field).AsString());
    return values;
}

using Strings = std::vector<std::string>;

}  // namespace datatest
