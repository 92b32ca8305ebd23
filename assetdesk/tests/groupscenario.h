#pragma once

#include <string>
#include <vector>

#include "assetdesk/tests/threemonthscenario.h"

namespace assetdesk::testing {

// A group set of three companies, 01 总公司, 02 分公司 and 0201 分厂 under it, each with May, June
// and July 2003 run and closed by the month's routines. They share the category codes 01 房屋,
// 02 (机器, named 设备 by 02) and 0201 车床 (rule 2-2), the usage states 1 使用 with 1001 在用 and 1002
// (停用, named 封存 by 0201), 2 未使用 with 2001 闲置, the change methods 1 增加 with 1001 直接购入 and 1002 (投资转入,
// named 投入 by 02), 2 减少 with 2001 出售. Each company's cards, its figures k times company
// 01's: in use, stopped, not audited, added in May (through 1001, or 1002 for 02), sold in June,
// raised in June, of no value, and started after July with an addition booked in June to the
// first-level method 1.
class GroupScenario : public ThreeMonthScenario {
protected:
    struct TCompany {
        const char *code, *name;
        int k;
    };
    static std::vector<TCompany> Companies() {
        return {{"01", "总公司", 1}, {"02", "分公司", 2}, {"0201", "分厂", 3}};
    }

    void SetUp() override {
        ThreeMonthScenario::SetUp();
        if (HasFatalFailure()) return;
        Sql("delete FA_Kp\ndelete FA_Bdd\ndelete FA_Gzl\ndelete FA_Zjfs\ndelete PubGszl\ndelete FA_Gdlb\n"
            "delete FA_Syzk\ndelete PubBmxx\n"
            "update GL_ZTCS set ztlb='G'");
        for (const TCompany& c : Companies()) {
            const std::string g = c.code;
            auto add = [&](const char* table, const char* columns, const std::string& values) {
                Sql("insert into " + std::string(table) + " (gsdm, " + columns + ") values ('" + g +
                    "', " + values + ")");
            };
            add("PubGszl", "gsmc", std::string("'") + c.name + "'");
            add("FA_rq", "rq, zjpz", "'20030501', '0'");
            add("FA_Gdlb", "lbdm, lbmc, zjff", "'01', '房屋', 2");
            add("FA_Gdlb", "lbdm, lbmc, zjff", g == "02" ? "'02', '设备', 2" : "'02', '机器', 2");
            add("FA_Gdlb", "lbdm, lbmc, zjff", "'0201', '车床', 2");
            add("FA_Syzk", "zkdm, zkmc, jtzj", "'1', '使用', '1'");
            add("FA_Syzk", "zkdm, zkmc, jtzj", "'1001', '在用', '1'");
            add("FA_Syzk", "zkdm, zkmc, jtzj",
                g == "0201" ? "'1002', '封存', '0'" : "'1002', '停用', '0'");
            add("FA_Syzk", "zkdm, zkmc, jtzj", "'2', '未使用', '0'");
            add("FA_Syzk", "zkdm, zkmc, jtzj", "'2001', '闲置', '0'");
            add("PubBmxx", "bmdm, bmmc", "'01', '行政部'");
            add("FA_Zjfs", "zjdm, zjfs", "'1', '增加'");
            add("FA_Zjfs", "zjdm, zjfs", "'1001', '直接购入'");
            add("FA_Zjfs", "zjdm, zjfs", g == "02" ? "'1002', '投入'" : "'1002', '投资转入'");
            add("FA_Zjfs", "zjdm, zjfs", "'2', '减少'");
            add("FA_Zjfs", "zjdm, zjfs", "'2001', '出售'");
            const double k = c.k;
            int kpbh = 0;
            auto card = [&](const char* gddm, double yz, double ljzj, const char* lbdm,
                            const char* zkdm, const char* ksrq, const char* ysh) {
                const std::string number = std::to_string(++kpbh);
                Sql("insert into FA_Kp (gsdm, kpbh, gddm, lbdm, lbmc, gdmc, zjff, yz, ljzj, jcz, "
                    "jczl, jz, yjnx, yynx, yyyf, bmdm, bmmc, sybmdm, sybm, zkdm, zkmc, ksrq, lrrq, "
                    "lrr, bzpz, ysh, yzx, zjfs, gdsl, gddw, gdgg) values ('" + g + "', " +
                    number + ", '" + gddm + "', '" + lbdm + "', 'x', '资产" +
                    gddm + "', 2, " + base::FloatToStr(yz) + ", " + base::FloatToStr(ljzj) + ", " +
                    base::FloatToStr(yz * 0.04) + ", 0.04, " + base::FloatToStr(yz - ljzj) +
                    ", 10, 24, 24, '01', '行政部', '01', '行政部', '" + zkdm + "', 'x', '" + ksrq +
                    "', '" + ksrq + "', '李', '2', '" + ysh + "', '0', '直接购入', " +
                    number + ", '台', 'G" + gddm + "')");
            };
            card("P01", 120000 * k, 20000 * k, "01", "1001", "20010101", "1");
            card("P02", 50000 * k, 10000 * k, "0201", "1001", "20010101", "1");
            card("P03", 20000 * k, 2000 * k, "02", "1002", "20010101", "1");
            card("P04", 9000 * k, 0, "01", "1001", "20030301", "0");
            card("P05", 24000 * k, 0, "02", "2001", "20030510", "1");
            card("P06", 6000 * k, 1000 * k, "0201", "1001", "20010101", "1");
            card("P07", 30000 * k, 3000 * k, "01", "1001", "20010101", "1");
            card("P08", 0, 0, "02", "1001", "20010101", "1");
            card("P09", 7000 * k, 0, "0201", "1001", "20030901", "1");
            company_ = g;
            Change("P05", '1', "0", base::FloatToStr(24000 * k),
                   g == "02" ? "投入" : "直接购入", "20030510");
        }
        Sql("update FA_Kp set lbmc=(select lbmc from FA_Gdlb l where l.gsdm=FA_Kp.gsdm and "
            "l.lbdm=FA_Kp.lbdm), zkmc=(select zkmc from FA_Syzk z where z.gsdm=FA_Kp.gsdm and "
            "z.zkdm=FA_Kp.zkdm)");
    }

    // May run and closed, June's changes, run and closed, July run, company by company.
    void GroupMonths() {
        options.computeNextMonth = false;
        for (const TCompany& c : Companies()) {
            SCOPED_TRACE(c.code);
            company_ = c.code;
            session.GszCompanyCode = c.code;
            session.GszBusinessDate = "20030501";
            const std::string g = std::string("gsdm='") + c.code + "' and ";
            Sql("update FA_Kp set ysh='1' where " + g + "gddm='P04'");
            Run();
            ASSERT_TRUE(Close());
            Change("P09", '1', "0", base::FloatToStr(7000 * c.k), "增加", "20030615");
            const std::string p07 = base::FloatToStr(30000 * c.k), up = base::FloatToStr(33000 * c.k);
            Change("P07", 'Z', p07, up, "扩建", "20030603");
            Sql("update FA_Kp set yz=" + up + " where " + g + "gddm='P07'");
            Change("P06", '2', base::FloatToStr(6000 * c.k), "0", "出售", "20030620");
            Sql("update FA_Kp set yzx='1', zxrq='20030620', jsfs='出售' where " + g + "gddm='P06'");
            Run();
            ASSERT_TRUE(Close());
            Run();
            Sql("update FA_Kp set ysh='0' where " + g + "gddm='P04'");
        }
    }

    // The cards of a company at the end of a month (StateOf), by code.
    std::vector<std::pair<std::string, TState>> CompanyStates(const std::string& company,
                                                              const std::string& ym) {
        company_ = company;
        std::vector<std::pair<std::string, TState>> out;
        for (const std::string& gddm :
             Rows("select gddm from FA_Kp where gsdm='" + company + "' order by gddm"))
            out.emplace_back(gddm, StateOf(gddm, ym));
        return out;
    }
};

}  // namespace assetdesk::testing
