/*
 * Builds in memory the DBF tables of a sample fixed-asset folder for the legacy import tests.
 * Category and Asset name just the columns they fill, and Cards passes those maps through RowOf,
 * which lays the values out in CardFields order. The smaller tables are literal rows, whose values
 * must follow their field list by position. Nothing is written to disk here: the caller gets a
 * vector of LegacyTable, the type WriteLegacyTables takes.
 */
#include <string>

#include "setkeeper/legacyimport/tests/legacyfolder.h"

namespace setkeeper::legacyimport {

namespace {

std::vector<bde::DbfField> CardFields() {
    std::vector<bde::DbfField> fields{
        CharField("gddm", 10),        CharField("gdmx", 1),         CharField("gdmc", 30),
        NumberField("yjnx", 3, 0),    NumberField("gdczl", 6, 2),   CharField("gddw", 6),
        NumberField("zjff", 1, 0),    NumberField("ljzj", 14, 2),   CharField("gdgg", 16),
        CharField("bcdd", 20),        NumberField("yzjl", 10, 4),   NumberField("yz0", 14, 2),
        NumberField("yjql", 14, 2),   NumberField("nccz", 14, 2),   NumberField("ljgzl", 14, 2),
        CharField("gddj", 10),        NumberField("gdsl", 10, 2),   NumberField("cgzz", 14, 2),
        DateField("ksrq"),            NumberField("yynx", 3, 0),    NumberField("yyyf", 3, 0),
        CharField("zjly", 20),        CharField("bmdm", 4),         CharField("jkr", 8),
        DateField("jkrq")};
    // Month numbers carry no leading zero (ljzj1 to ljzj12). Asset must spell its keys the same
    // way, since RowOf matches names exactly.
    for (int month = 1; month <= 12; ++month) {
        const std::string m = std::to_string(month);
        fields.push_back(NumberField("ljzj" + m, 12, 2));
        fields.push_back(NumberField("zj" + m, 12, 2));
        fields.push_back(NumberField("yzjl" + m, 10, 4));
        fields.push_back(CharField("bmdm" + m, 4));
    }
    return fields;
}

using Values = std::map<std::string, std::string>;

// A category shares the card layout with the assets and is told apart by gdmx 0, where Asset
// writes 1. Columns not named here, the monthly ones included, come out blank.
Values Category(const std::string& code, const std::string& name, const std::string& method) {
    return {{"gddm", code}, {"gdmx", "0"}, {"gdmc", name}, {"yjnx", "20"},
            {"gdczl", "4"}, {"gddw", "台"},  {"zjff", method}};
}

// An asset row: in use in department 01 every month, the month rate and depreciation the same
// each month up to `months` of the year.
Values Asset(const std::string& code, const std::string& name, const std::string& method,
             Values more, const std::string& monthRate, const std::string& depreciation,
             int months) {
    Values row{{"gddm", code},       {"gdmx", "1"},       {"gdmc", name},     {"zjff", method},
               {"gdsl", "1"},        {"bmdm", "01"},      {"jkr", "李"},      {"jkrq", "19960101"},
               {"ksrq", "19960101"}, {"gddw", "栋"},      {"gdgg", "标准"},    {"bcdd", "一号楼"},
               {"zjly", "自筹"},     {"gddj", "一级"}};
    for (int month = 1; month <= 12; ++month) {
        const std::string m = std::to_string(month);
        // The monthly department changes at mid-year, 01 for months 1 to 6 and 02 for 7 to 12,
        // while the plain bmdm defaults to 01.
        row["bmdm" + m] = month <= 6 ? "01" : "02";
        row["yzjl" + m] = monthRate;
        // Later months get a blank, not a zero: with 4, zj5 to zj12 stay empty.
        if (month <= months) row["zj" + m] = depreciation;
    }
    // Runs last so that the caller's values win over the defaults and the monthly ones. Asset
    // 0101002 passes 0 months and sets zj4 to zj12 to 10 this way, leaving zj1 to zj3 blank.
    for (auto& [column, value] : more) row[column] = value;
    return row;
}

LegacyTable Cards(const std::string& file, const std::vector<Values>& rows) {
    LegacyTable table{file, CardFields(), {}};
    for (const Values& row : rows) table.rows.push_back(RowOf(table.fields, row));
    return table;
}

}  // namespace

std::vector<LegacyTable> FixedAssetFolder() {
    std::vector<LegacyTable> tables;
    // Unit 02 precedes 01, so row order is not code order. Unit 01's dwkm, 2 2 3, fits the card
    // codes below: 02, 0201, 0201002.
    tables.push_back({"Gdsys/F_dwdm.dbf",
                      {CharField("dwdm", 2), CharField("dwmc", 20), CharField("dwbm", 10),
                       CharField("dwkm", 10), DateField("dwrq")},
                      {{"02", "别的单位", "2 1", "2 1", "19970101"},
                       {"01", "测试单位", "2 2", "2 2 3", "19980101"}}});
    // The books stand at the opening of May: April's depreciation is in the cards' accumulated
    // figures and May's is yet to run.
    tables.push_back({"ZT001/F_Rq.dbf", {DateField("rq")}, {{"19990501"}}});
    tables.push_back({"ZT001/F_bm1999.dbf", {CharField("bmdm", 4), CharField("bmmc", 20)},
                      {{"01", "行政部"}, {"02", "生产部"}}});
    std::vector<bde::DbfField> workload{CharField("gddm", 10), CharField("gzdw", 6)};
    for (int month = 1; month <= 12; ++month)
        workload.push_back(NumberField("gzl" + std::to_string(month), 12, 3));
    // Both rows have the code 0201002 but differ in unit and quantity, so a result shows which one
    // was read. Months not named stay blank.
    tables.push_back({"ZT001/gzl1999.dbf", workload,
                      {RowOf(workload, {{"gddm", "0201002"}, {"gzdw", "小时"}, {"gzl1", "1.255"},
                                        {"gzl5", "100"}}),
                       RowOf(workload, {{"gddm", "0201002"}, {"gzdw", "重复"}, {"gzl1", "9"}})}});
    tables.push_back({"ZT001/sub/gzl1998.dbf", workload,
                      {RowOf(workload, {{"gddm", "0201002"}, {"gzdw", "小时"}, {"gzl12", "2.345"}})}});

    const std::string straight = "1", declining = "3", work = "2";
    // The figures hang together, so change them as a set. For 0101001, (100 - 4) / (20 * 12) is
    // the rate 0.4, 0.4% of 120000 is 480, and 40 months (yynx 3, yyyf 4) of 480 are 19200. For
    // 0101002, (100 - 3) / (8 * 12) is 1.0104. Code 0201001 occurs twice with different yz0.
    tables.push_back(Cards(
        "ZT001/F_Kp1999.dbf",
        {Category("01", "房屋", straight), Category("0101", "办公楼", straight),
         Category("02", "机器", declining), Category("0201", "车床", declining),
         Asset("0201002", "数控车床", work,
               {{"yz0", "10000"}, {"yjql", "0"}, {"nccz", "500"}, {"yzjl", "2.5"},
                {"gdczl", "5"}, {"yjnx", "10"}, {"ljzj", "2000"}, {"ljgzl", "800"}},
               "2.5", "25", 4),
         Asset("0101001", "办公楼甲", straight,
               {{"yz0", "120000"}, {"gdczl", "4"}, {"yjnx", "20"}, {"ljzj", "19200"},
                {"yzjl", "0.4"}, {"nccz", "4800"}, {"yynx", "3"}, {"yyyf", "4"}},
               "0.4", "480", 4),
         Asset("0101002", "办公楼乙", straight,
               {{"yz0", "35000"}, {"gdczl", "3"}, {"yjnx", "8"}, {"ljzj", "1000"},
                {"ljzj3", "50"}, {"yzjl", "1.0104"}, {"yynx", "0"}, {"yyyf", "30"},
                {"zj4", "10"}, {"zj5", "10"}, {"zj6", "10"}, {"zj7", "10"}, {"zj8", "10"},
                {"zj9", "10"}, {"zj10", "10"}, {"zj11", "10"}, {"zj12", "10"}},
               "1.0104", "0", 0),
         Asset("0201001", "车床甲", declining,
               {{"yz0", "10000"}, {"gdczl", "0"}, {"nccz", "400"}, {"yjnx", "10"}}, "1.6",
               "160", 4),
         Asset("0201001", "车床甲重复", declining, {{"yz0", "1"}}, "0", "0", 0)}));
    // Leads into the 1999 card of 0101001: ljzj 13440 plus 12 months of 480 is the 19200 given
    // there.
    tables.push_back(Cards("ZT001/sub/F_Kp1998.dbf",
                           {Category("01", "房屋", straight),
                            Asset("0101001", "办公楼甲", straight,
                                  {{"yz0", "120000"}, {"ljzj", "13440"}}, "0.4", "480", 12)}));
    tables.push_back(Cards("ZT001/F_KPWB99.dbf",
                           {Category("09", "外币资产", straight),
                            Asset("0901001", "外币设备", straight, {{"yz0", "5"}}, "0", "0", 0)}));

    // bdq and bdh are text because they hold either an amount with a thousands comma, such as
    // 1,200.00, or the name of a method. PZXH ties a line to its voucher.
    const std::vector<bde::DbfField> lines{CharField("gddm", 10), CharField("bdxm", 2),
                                           CharField("bdq", 20),  CharField("bdh", 20),
                                           NumberField("PZXH", 6, 0), DateField("pzrq")};
    const std::vector<bde::DbfField> vouchers{NumberField("PZXH", 6, 0), DateField("pzrq"),
                                              CharField("zy", 30),       CharField("ZJ", 2),
                                              CharField("sr", 8),        CharField("sh", 8),
                                              CharField("gddm", 10)};
    tables.push_back({"ZT001/bdh1999.dbf", lines,
                      {{"0101001", "1", "1,200.00", "300.00", "1", "19990210"},
                       {"0201001", "3", "直线法", "双倍余额递减法", "2", "19990215"},
                       {"0101002", "1", "0", "35000", "3", "19990220"},
                       {"0201002", "5", "甲", "乙", "4", "19990225"},
                       {"0201002", "1", "1,000", "100", "4", "19990226"}}});
    tables.push_back({"ZT001/bdk1999.dbf", vouchers,
                      {{"1", "19990210", "增值", "增", "张三", "李四", "0101001"},
                       {"2", "19990215", "改方法", "", "张三", "李四", "0201001"},
                       {"3", "19990220", "新增", "增", "张三", "李四", "0101002"},
                       {"4", "19990225", "其他", "", "张三", "李四", "0201002"}}});
    tables.push_back({"ZT001/bdq1999.dbf", lines,
                      {{"0101001", "1", "1,200.00", "300.00", "7", "19990410"},
                       {"0201001", "1", "500", "100", "8", "19990411"}}});
    // gddm is blank here, so the asset is found through the bdq1999 line with the same PZXH: 7
    // leads to 0101001 and 8 to 0201001.
    tables.push_back({"ZT001/bdsr1999.dbf", vouchers,
                      {{"7", "19990410", "未记账增值", "增", "王五", "", ""},
                       {"8", "19990411", "未记账减值", "减", "王五", "赵六", ""}}});
    return tables;
}

}  // namespace setkeeper::legacyimport
