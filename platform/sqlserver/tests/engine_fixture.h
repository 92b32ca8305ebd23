#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "platform/sqlserver/server.h"
#include "testsupport/clock.h"

namespace sqlserver::testing {

// A server in a temporary data folder of its own, with an sa session, removed afterwards.
class EngineTest : public ::testing::Test {
protected:
    void SetUp() override {
        char pattern[] = "/tmp/engine_test_XXXXXX";
        folder_ = mkdtemp(pattern);
        server_ = Server::Create(folder_, "secret");
        session_ = server_->Login("sa", "secret");
    }
    void TearDown() override {
        session_.reset();
        server_.reset();
        std::error_code ec;
        std::filesystem::remove_all(folder_, ec);
    }

    // The isql text of a batch.
    std::string Run(std::string_view batch) { return IsqlText(session_->Execute(batch)); }
    // Runs a batch that must not fail and returns its text.
    std::string Ok(std::string_view batch) {
        BatchResult r = session_->Execute(batch);
        std::string text = IsqlText(r);
        EXPECT_FALSE(r.Failed()) << batch << "\n" << text;
        return text;
    }
    // The first value of the first row of a query, as isql shows it.
    std::string Scalar(std::string_view query) {
        BatchResult r = session_->Execute(query);
        for (const auto& item : r.items) {
            if (item.kind != ResultItem::Kind::ResultSet || item.resultSet.rows.empty()) continue;
            std::string text = IsqlText(BatchResult{{item}});
            std::string row = text.substr(text.find('\n') + 1);
            return row.substr(0, row.find_first_of("\t\n"));
        }
        ADD_FAILURE() << "no rows: " << query << "\n" << IsqlText(r);
        return "";
    }

    std::filesystem::path folder_;
    std::unique_ptr<Server> server_;
    std::unique_ptr<Session> session_;
};

}  // namespace sqlserver::testing
