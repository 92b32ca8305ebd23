#pragma once

#include <string>
#include <vector>

#include "acctserver/providers.h"

namespace acctserver {

// A query with a fixed text whose named parameters the client fills with its records request
// (found by name without regard to case, with or without the '@'; one the client left out is
// NULL). The text names each parameter as the variable "@name"; the values are declared ahead
// of it as quoted literals of the parameter's type, so that no value changes what the text
// does. The rows go back to the provider's table when the client applies its changes.
//
// A result that repeats a column name hands the column out the second time with "_1" after
// its name, since a client data set holds each name once.
//
// Made as a select pass-through, the provider runs the fixed text until the first data
// request; from then on it is a select pass-through like any other.
class TFixedSqlProvider : public TSelectProvider {
public:
    TFixedSqlProvider(TServerDatabase& database, TServerQuery& query, std::string text,
                      std::vector<TProviderParam> params, std::string table,
                      bool passThrough = false)
        : TSelectProvider(database, query),
          text_(std::move(text)),
          params_(std::move(params)),
          table_(std::move(table)),
          passThrough_(passThrough) {}

    // Data requests set the query's text for the next records request, as a set-SQL provider's
    // do; from the first one on, the fixed text is left.
    void SetSetSqlRequests(bool on) { setSqlRequests_ = on; }

    data::Variant DataRequest(const data::Variant& input) override;
    std::optional<data::DataPacket> DataRequestPacket(const data::Variant& input) override;
    data::DataPacket GetRecords(int count, int& recordsOut, int options,
                                const std::string& commandText, data::TParams& params,
                                data::Variant& ownerData) override;
    data::TParams GetParams(data::Variant& ownerData) override;
    // Runs the fixed text with the client's values for its effect (a command text, where the
    // provider accepts one, in its place).
    void Execute(const std::string& commandText, data::TParams& params,
                 data::Variant& ownerData) override;

protected:
    // The fixed text for the values a records request sent, which it may adjust.
    virtual std::string TextFor(data::TParams&) const { return text_; }

private:
    // The declarations of the parameters with the client's values, then the fixed text.
    std::string Batch(data::TParams& values) const;

    std::string text_;
    std::vector<TProviderParam> params_;
    std::string table_;
    bool passThrough_;
    bool setSqlRequests_ = false;
    bool passedThrough_ = false;
};

// The fields of a packet, each repeated name given "_1" (then "_2", ...) after it.
void NameRepeatedFields(data::DataPacket& packet);

}  // namespace acctserver
