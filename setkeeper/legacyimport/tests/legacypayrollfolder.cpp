/*
 * Builds in memory the tables of a small legacy payroll folder; nothing reaches the disk until a
 * test hands the result to WriteLegacyTables. The structure tables give the wage columns L01 to
 * L13 their item names, and the wage, type, department and bank tables hold the data behind them.
 * June and July differ on purpose, so a test can tell from a value which month it came from. Tests
 * also reach into the vector by index, so the order of the tables counts.
 */
#include <string>

#include "setkeeper/legacyimport/tests/legacyfolder.h"

namespace setkeeper::legacyimport {

namespace {

// Every wage row must give twelve texts in this order. L09 does not exist, so the position in a
// row is not the number in the column name.
std::vector<bde::DbfField> WageFields() {
    return {CharField("L01", 4),  CharField("L02", 4),  CharField("L03", 20),
            CharField("L04", 6),  CharField("L05", 10), CharField("L06", 1),
            CharField("L07", 4),  CharField("L08", 20), NumberField("L10", 10, 2),
            NumberField("L11", 10, 2), NumberField("L12", 4, 1), CharField("L13", 10)};
}

LegacyTable Structure(const std::string& month) {
    return {"GZ001/Bo" + month + ".dbf",
            {CharField("name", 20), CharField("Field_Name", 10)},
            {{"部门代码", "L01"}, {"职工类型", "L02"}, {"部门名称", "L03"}, {"职工代码", "L04"},
             {"职工姓名", "L05"}, {"计税方法", "L06"}, {"代发银行", "L07"}, {"个人帐号", "L13"},
             {"基本工资", "L10"}, {"奖金", "L11"}, {"事假天数", "L12"}, {"备注", "L13"}}};
}

}  // namespace

// Index 2 must stay the month table and index 4 June's wage file, because tests edit them by
// position.
std::vector<LegacyTable> PayrollFolder() {
    std::vector<LegacyTable> tables;
    // Unit 02 stands before 01, so taking the first record would yield the wrong unit.
    tables.push_back({"GZsys/G_dwdm.dbf",
                      {CharField("dwdm", 2), CharField("dwmc", 20), CharField("dwbm", 10),
                       CharField("dwlx", 10), CharField("dwrq", 10)},
                      {{"02", "别的单位", "2", "1", "19980101"},
                       {"01", "测试单位", "2 2", "1 2", "2001 1"}}});
    tables.push_back({"GZ001/G_ks.dbf", {CharField("ks", 2)}, {{"1"}}});
    std::vector<std::vector<std::string>> months;
    // The single digit after "20010" fits months 1 to 9 only: 7 gives 200107.
    for (int month = 1; month <= 7; ++month)
        months.push_back({month < 7 ? "1" : "0", "20010" + std::to_string(month)});
    tables.push_back({"GZ001/Yj2001.dbf", {CharField("jzbz", 1), CharField("ny", 6)}, months});
    tables.push_back(Structure("200106"));
    // The third row has no employee code, and the import tests expect no wage row from it.
    tables.push_back({"GZ001/gz200106.dbf", WageFields(),
                      {{"01", "01", "行政部", "0001", "张三", "1", "01", "6222-1", "3000", "500", "1", "甲"},
                       {"02", "02", "生产部", "0002", "李四", "", "01", "6222-2", "2500", "300", "0", ""},
                       {"02", "02", "生产部", "", "无号", "", "", "", "9", "9", "0", ""}}});
    tables.push_back(Structure("200107"));
    tables.push_back({"GZ001/gz200107.dbf", WageFields(),
                      {{"01", "01", "行政部", "0001", "张三", "1", "01", "6222-1", "3100", "450", "2", ""},
                       {"02", "02", "生产部", "0002", "李四", "2", "01", "6222-2", "2600", "0", "0.5", ""}}});
    const std::vector<bde::DbfField> types{CharField("lxdm", 4), CharField("lxmc", 20),
                                           CharField("lxmx", 1)};
    tables.push_back({"GZ001/lx200106.dbf", types, {{"01", "管理", "1"}, {"02", "工人", ""}}});
    tables.push_back({"GZ001/lx200107.dbf", types,
                      {{"01", "管理", "1"}, {"02", "工人", ""}, {"03", "七月类型", "1"}}});
    const std::vector<bde::DbfField> departments{CharField("bmdm", 4), CharField("name", 20)};
    // Code 03 repeats the name of 01; the import is expected to leave it out.
    tables.push_back({"GZ001/bm200106.dbf", departments,
                      {{"01", "行政部"}, {"02", "生产部"}, {"03", "行政部"}}});
    tables.push_back({"GZ001/bm200107.dbf", departments, {{"04", "七月部"}}});
    tables.push_back({"GZ001/diskname.dbf", {CharField("yhdm", 4), CharField("yname", 20)},
                      {{"01", "工商银行"}}});
    return tables;
}

}  // namespace setkeeper::legacyimport
