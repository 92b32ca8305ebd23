#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "assetdesk/cards/providercarddatabase.h"
#include "assetdesk/cards/tests/fa_fixture.h"
#include "assetdesk/cards/tests/famoduletest.h"
#include "assetdesk/monthend/monthcontext.h"
#include "platform/base/exceptions.h"
#include "platform/base/formatting.h"

namespace assetdesk::testing {

// A card database that fails every statement containing `failOn` and passes the others on.
class TFailOn : public TCheckedDatabase {
public:
    TFailOn(ICardDatabase& inner, std::string failOn)
        : TCheckedDatabase(inner), failOn_(std::move(failOn)) {}

private:
    void Check(const std::string& sql) override {
        if (sql.find(failOn_) != std::string::npos) throw base::EDatabaseError("injected failure");
    }
    std::string failOn_;
};

// The fixed-asset module of the application server in-process, logged in to a copy of the
// account set with fixed assets; the month's routines reach it through its providers as the
// client does. The business month is 200305; company ' ' has the usage states 11 (in use),
// 12 (stopped, no depreciation), the departments 01 行政部 and 02 生产部 and the categories 01
// and 02, and no card.
class MonthTest : public FaModuleTest {
protected:
    void SetUp() override {
        OpenAccountSet();
        Sql("delete FA_Kp\ndelete FA_Bdd\ndelete FA_Zjfp\ndelete FA_Gzl\ndelete FA_Syzk\n"
            "delete FA_Zjff\ndelete PubBmxx\ndelete FA_Gdlb\ndelete FA_rq\n"
            "insert into FA_rq (gsdm, rq, zjpz) values (' ', '20030501', '0')\n"
            "insert into FA_Syzk (gsdm, zkdm, zkmc, jtzj) values (' ', '11', '在用', '1')\n"
            "insert into FA_Syzk (gsdm, zkdm, zkmc, jtzj) values (' ', '12', '停用', '0')\n"
            "insert into PubBmxx (gsdm, bmdm, bmmc) values (' ', '01', '行政部')\n"
            "insert into PubBmxx (gsdm, bmdm, bmmc) values (' ', '02', '生产部')\n"
            "insert into FA_Gdlb (gsdm, lbdm, lbmc, zjff) values (' ', '01', '房屋', 2)\n"
            "insert into FA_Gdlb (gsdm, lbdm, lbmc, zjff) values (' ', '02', '机器', 2)");
        LogIn();
        if (HasFatalFailure()) return;
        db_ = std::make_unique<TProviderCardDatabase>(*remote_);
        procedures_ = std::make_unique<TProviderProcedures>(*remote_);
        session.GszBusinessDate = "20030501";
        session.FszStartDate = "20010101";
        session.OperatorName = "司马欧阳明";
        options.depreciation = {4, 6, false};
        options.voucherBeforeClose = false;
        options.batchSize = 7;  // batches end inside the card list
        options.pageSize = 10;  // pages end inside the batches, batches inside the pages
    }
    void TearDown() override {
        procedures_.reset();
        db_.reset();
        FaModuleTest::TearDown();
    }

    // An audited straight-line card of ten years in use in 行政部 since January 2001, the next
    // card number: 0.008 of the original value a month; `more` sets further columns.
    void AddCard(const std::string& gddm, double yz, const std::string& more = "") {
        Sql("insert into FA_Kp (gsdm, kpbh, gddm, lbdm, lbmc, gdmc, zjff, yz, ljzj, jcz, jczl, "
            "jz, yjnx, yynx, yyyf, bmdm, bmmc, zkdm, zkmc, ksrq, lrrq, lrr, bzpz, ysh, yzx) "
            "values (' ', " + std::to_string(++kpbh_) + ", '" + gddm + "', '01', '房屋', 'x', 2, " +
            base::FloatToStr(yz) + ", 0, " + base::FloatToStr(yz * 0.04) + ", 0.04, " +
            base::FloatToStr(yz) + ", 10, 12, 12, '01', '行政部', '11', '在用', '20010101', "
            "'20010101', '李', '2', '1', '0')");
        if (!more.empty()) Sql("update FA_Kp set " + more + " where gddm='" + gddm + "'");
    }

    // `count` cards as AddCard makes them, in one batch, their codes the prefix and four
    // digits from 0001.
    void AddCards(const std::string& prefix, int count, double yz) {
        const std::string value = base::FloatToStr(yz);
        Sql("declare @i int select @i = 1\n"
            "while @i <= " + std::to_string(count) + " begin\n"
            "insert into FA_Kp (gsdm, kpbh, gddm, lbdm, lbmc, gdmc, zjff, yz, ljzj, jcz, jczl, "
            "jz, yjnx, yynx, yyyf, bmdm, bmmc, zkdm, zkmc, ksrq, lrrq, lrr, bzpz, ysh, yzx) "
            "values (' ', " + std::to_string(kpbh_) + " + @i, '" + prefix +
            "' + right('0000' + convert(varchar(4), @i), 4), '01', '房屋', 'x', 2, " + value +
            ", 0, " + value + " * 0.04, 0.04, " + value + ", 10, 12, 12, '01', '行政部', '11', "
            "'在用', '20010101', '20010101', '李', '2', '1', '0')\n"
            "select @i = @i + 1\nend");
        kpbh_ += count;
    }

    TMonthContext Context() { return Context(*db_); }
    TMonthContext Context(ICardDatabase& db) {
        return {TCardContext{db, session,
                             [this](const TCardMessage& m) { shown.push_back(m.text); }},
                *procedures_, options};
    }
    // Every row of a select, its values as trimmed texts joined by "|" ("NULL" for a null).
    std::vector<std::string> Rows(const std::string& select) {
        TQueryRows rows = db_->Select(select);
        std::vector<std::string> out;
        for (const auto& row : rows.rows) {
            std::string line;
            for (std::size_t i = 0; i < row.size(); ++i) {
                std::string text = row[i].IsNull() ? "NULL" : row[i].AsString();
                text = text.substr(0, text.find_last_not_of(' ') + 1);
                line += (i ? "|" : "") + text;
            }
            out.push_back(line);
        }
        return out;
    }
    std::string Scalar(const std::string& select) {
        std::vector<std::string> rows = Rows(select);
        return rows.empty() ? "" : rows[0].substr(0, rows[0].find('|'));
    }

    std::unique_ptr<TProviderCardDatabase> db_;
    std::unique_ptr<TProviderProcedures> procedures_;
    TCardSession session;
    TMonthOptions options;
    std::vector<std::string> shown;
    int kpbh_ = 0;
};

}  // namespace assetdesk::testing
