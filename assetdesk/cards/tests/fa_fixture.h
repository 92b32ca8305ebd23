#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "assetdesk/cards/cardcontext.h"
#include "assetdesk/cards/carddatabase.h"
#include "platform/base/exceptions.h"
#include "platform/bde/sqltext.h"
#include "platform/sqlserver/server.h"
#include "testsupport/accountset/tempassetpayrollset.h"

namespace assetdesk::testing {

// The card services' channel over an engine session, as the client's providers would run it.
class TSessionDatabase : public ICardDatabase {
public:
    explicit TSessionDatabase(sqlserver::Session& session) : session_(session) {}

    TQueryRows Select(const std::string& sql) override {
        sqlserver::BatchResult result = Run(sql);
        TQueryRows rows;
        for (const auto& item : result.items) {
            if (item.kind != sqlserver::ResultItem::Kind::ResultSet) continue;
            for (const auto& column : item.resultSet.columns) rows.columns.push_back(column.name);
            for (const auto& row : item.resultSet.rows) {
                std::vector<data::Variant> values;
                for (const auto& value : row) values.push_back(ToVariant(value));
                rows.rows.push_back(std::move(values));
            }
            break;
        }
        return rows;
    }
    void Execute(const std::string& sql) override { Run(sql); }

    std::vector<std::string> statements;  // every text sent, in order

private:
    sqlserver::BatchResult Run(const std::string& sql) {
        statements.push_back(sql);
        sqlserver::BatchResult result = session_.Execute(sql);
        for (const auto& item : result.items)
            if (item.kind == sqlserver::ResultItem::Kind::Message && item.message.IsError())
                throw base::EDatabaseError(item.message.text);
        return result;
    }
    static data::Variant ToVariant(const sqlserver::Value& value) {
        if (auto* i = std::get_if<std::int64_t>(&value)) return data::Variant(*i);
        if (auto* d = std::get_if<double>(&value)) return data::Variant(*d);
        if (auto* s = std::get_if<std::string>(&value)) return data::Variant(*s);
        return data::Variant();
    }
    sqlserver::Session& session_;
};

// Hands every statement on to `inner` once Check has seen it; the tests' card databases that
// fail, record or interrupt statements are made of it.
class TCheckedDatabase : public ICardDatabase {
public:
    explicit TCheckedDatabase(ICardDatabase& inner) : inner_(inner) {}
    TQueryRows Select(const std::string& sql) override {
        Check(sql);
        return inner_.Select(sql);
    }
    void Execute(const std::string& sql) override {
        Check(sql);
        inner_.Execute(sql);
    }

protected:
    virtual void Check(const std::string& sql) = 0;

private:
    ICardDatabase& inner_;
};

// Passes every statement on, but fails those that contain `failOn` (`times` of them, after
// `skip` that pass), as a lost connection or a key taken meanwhile would.
class TFailingDatabase : public TCheckedDatabase {
public:
    TFailingDatabase(ICardDatabase& inner, std::string failOn, int skip = 0, int times = 1)
        : TCheckedDatabase(inner), failOn_(std::move(failOn)), skip_(skip), times_(times) {}

private:
    void Check(const std::string& sql) override {
        if (sql.find(failOn_) == std::string::npos) return;
        if (skip_-- > 0 || times_-- <= 0) return;
        throw base::EDatabaseError("injected failure");
    }
    std::string failOn_;
    int skip_;
    int times_;
};

// An account set with fixed assets made by setkeeper's creation, its code tables emptied of the
// presets so that each test fills them, a session of company ' ' in the business month 200305,
// and the messages shown.
class FaDatabaseTest : public ::testing::Test {
protected:
    void SetUp() override {
        set_ = std::make_unique<testsupport::TempAssetPayrollSet>();
        session_ = set_->Session();
        Ok(*session_, "DELETE FA_Syzk\nDELETE FA_Zjff\nDELETE FA_Zjfs\nDELETE FA_rq");
        db_ = std::make_unique<TSessionDatabase>(*session_);
        session.GszBusinessDate = "20030515";
        session.FszStartDate = "20020101";
        session.OperatorName = "司马欧阳明";  // ten GBK bytes, the longest name
    }
    void TearDown() override {
        db_.reset();
        session_.reset();
        set_.reset();
    }

    // A card of the usual shape (category 01 房屋, method 2, life 5 years of which 58 months are
    // depreciated, entered by 录入员李 with the increase way 直接购入, audited), then `values`
    // set on it.
    void AddCard(int kpbh, const std::string& gddm, const std::string& values = "",
                 const std::string& gsdm = " ") {
        std::string key =
            bde::QuotedStr(gsdm) + ", " + std::to_string(kpbh) + ", " + bde::QuotedStr(gddm);
        Sql("insert into FA_Kp (gsdm, kpbh, gddm, lbdm, lbmc, gdmc, zjff, lrr, lrrq, bzpz, ysh, "
            "zjfs, yjnx, yyyf) values (" +
            key +
            ", '01', '房屋', '办公楼', 2, '录入员李', '20030501', '0', '1', '直接购入', 5, 58)");
        if (!values.empty())
            Sql("update FA_Kp set " + values + " where gsdm=" + bde::QuotedStr(gsdm) +
                " and gddm=" + bde::QuotedStr(gddm));
    }
    // A change record of the card C1, handled by x.
    void AddChange(int bddbh, char kind, const std::string& before, const std::string& after,
                   const std::string& date, const std::string& reason = "",
                   const char* audited = "1") {
        Sql("insert into FA_Bdd (gsdm, bddbh, gddm, bdlx, bdqnr, bdhnr, bmyy, bdrq, jsr, bzpz, "
            "ysh) values (' ', " +
            std::to_string(bddbh) + ", 'C1', '" + std::string(1, kind) + "', " +
            bde::QuotedStr(before) + ", " + bde::QuotedStr(after) + ", " + bde::QuotedStr(reason) +
            ", " + bde::QuotedStr(date) + ", 'x', '0', '" + audited + "')");
    }

    TCardContext Context() { return Context(*db_); }
    TCardContext Context(ICardDatabase& db) {
        return TCardContext{db, session, [this](const TCardMessage& m) { shown.push_back(m); }};
    }
    void Sql(const std::string& batch) { Ok(*session_, batch); }
    // The first value of the first row as trimmed text; "NULL" for a null, "" without a row.
    std::string Scalar(const std::string& query) {
        TQueryRows rows = db_->Select(query);
        if (rows.Empty()) return "";
        const data::Variant& v = rows.rows[0][0];
        if (v.IsNull()) return "NULL";
        std::string text = v.AsString();
        return text.substr(0, text.find_last_not_of(' ') + 1);
    }
    std::vector<std::string> ShownTexts() const {
        std::vector<std::string> texts;
        for (const auto& m : shown) texts.push_back(m.text);
        return texts;
    }

    static void Ok(sqlserver::Session& s, const std::string& batch) {
        sqlserver::BatchResult r = s.Execute(batch);
        ASSERT_FALSE(r.Failed()) << batch << "\n" << sqlserver::IsqlText(r);
    }

    std::unique_ptr<testsupport::TempAssetPayrollSet> set_;
    std::unique_ptr<sqlserver::Session> session_;
    std::unique_ptr<TSessionDatabase> db_;
    TCardSession session;
    std::vector<TCardMessage> shown;
};

}  // namespace assetdesk::testing
