/*
 * Holds the fixed table of standard wage items, the number and size rules for items, and two calls
 * that have the server add or change an item. The rules work on plain values and touch no
 * database; the requests pass their arguments on unchanged and return the server's answer as an
 * integer.
 */
#include "paydesk/codes/wageitems.h"

#include <algorithm>
#include <cctype>

#include "common/session/servermethod.h"

namespace paydesk {

// Built once and never changed, so the pointers FindStandardWageItem returns stay valid.
const std::vector<TStandardWageItem>& StandardWageItems() {
    static const std::vector<TStandardWageItem> items{
        {12, "基本工资", "jbgz", 'N', 12, 2},     {13, "岗位工资", "gwgz", 'N', 12, 2},
        {14, "工龄工资", "glgz", 'N', 12, 2},     {15, "福利费", "flf", 'N', 12, 2},
        {16, "副食补贴", "fsbt", 'N', 12, 2},     {17, "交补", "jb", 'N', 12, 2},
        {18, "奖金", "jj", 'N', 12, 2},           {19, "事假天数", "sjts", 'N', 4, 1},
        {20, "事假扣款", "sjkk", 'N', 12, 2},     {21, "病假天数", "bjts", 'N', 4, 1},
        {22, "病假扣款", "bjkk", 'N', 12, 2},     {23, "岗位津贴", "gwjt", 'N', 12, 2},
        {24, "洗理费", "xlf", 'N', 12, 2},        {25, "加班费", "jbf", 'N', 12, 2},
        {26, "生活补助", "shbz", 'N', 12, 2},     {30, "存零", "bykl", 'N', 12, 2},
        {31, "补零", "sycl", 'N', 12, 2},         {32, "个人所得税", "grsds", 'N', 12, 2},
        {33, "预算科目代码", "yskmdm", 'C', 24, 0}, {34, "预算科目名称", "yskmmc", 'C', 50, 0},
        {35, "身份证号码", "sfzh", 'C', 18, 0},   {36, "职务", "zw", 'C', 24, 0},
        {37, "职称", "zc", 'C', 24, 0},
    };
    return items;
}

const TStandardWageItem* FindStandardWageItem(const std::string& name) {
    for (const TStandardWageItem& item : StandardWageItems())
        if (name == item.Name) return &item;
    return nullptr;
}

// Custom numbers start at 50, above the standard items: 0 gives 50, and 57 gives 58.
int NextCustomItemNumber(int greatestCustomNumber) {
    return greatestCustomNumber >= 50 ? greatestCustomNumber + 1 : 50;
}

int CustomColumnNumber(const std::string& column) {
    // At most six digits can follow the gz, so the largest value, 999999, fits stoi. GZ52 gives
    // 52, while jbgz and a bare gz give -1.
    if (column.size() < 3 || column.size() > 8) return -1;
    if (std::tolower(static_cast<unsigned char>(column[0])) != 'g' ||
        std::tolower(static_cast<unsigned char>(column[1])) != 'z')
        return -1;
    if (!std::all_of(column.begin() + 2, column.end(),
                     [](unsigned char c) { return std::isdigit(c) != 0; }))
        return -1;
    return std::stoi(column.substr(2));
}

bool WageItemSizeFits(char type, int width, int decimals) {
    switch (type) {
        case 'N':
            // Decimals may take up half the width: width 12 with 2 decimals passes as 4 <= 12,
            // width 5 with 3 fails as 6 > 5.
            return width >= 1 && width <= 28 && decimals >= 0 && 2 * decimals <= width;
        case 'C':
            return width >= 1 && width <= 255 && decimals == 0;
        case 'D':
        case 'I':
            return width >= 0 && width <= 255 && decimals == 0;
        default:
            return false;
    }
}

int RequestAddWageItem(data::TCustomRemoteServer* connection,
                       const std::vector<data::Variant>& item) {
    return common::CallServerMethod(connection, "AddWageItem", item).AsInteger();
}

int RequestChangeWageItem(data::TCustomRemoteServer* connection,
                          const std::vector<data::Variant>& change) {
    return common::CallServerMethod(connection, "ChangeWageItem", change).AsInteger();
}

}  // namespace paydesk
