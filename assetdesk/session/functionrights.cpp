/*
 * Ties the named functions of the database to the numbered flags that the forms test.
 * LoadOperatorRights reads the names granted to the session's operator, FunctionRightIndex turns
 * each into its place in the catalogue, and the flag at that place is set in the session. The
 * catalogue and the session's flag array share the size FunctionRightCount, so an index found in
 * one is valid in the other. The operator's ID must be in the session before the rights are
 * loaded.
 */
#include "assetdesk/session/functionrights.h"

#include <array>

#include "assetdesk/session/dmclientpub.h"
#include "assetdesk/session/session.h"
#include "common/session/datamodulepubvexo.h"

namespace assetdesk {

namespace {

// The catalogue, by index; the form that consults a flag says what it allows.
const std::array<std::string, FunctionRightCount> Catalogue = {
    "(固资)卡片项目_定义",            // 0
    "(固资)卡片项目_查阅",            // 1
    "(固资)资产类别_定义",            // 2
    "(固资)资产类别_查阅",            // 3
    "(固资)部门对应折旧科目_定义",    // 4
    "(固资)部门对应折旧科目_查阅",    // 5
    "(固资)部门信息_定义",            // 6
    "(固资)部门信息_查阅",            // 7
    "(固资)职员信息_定义",            // 8
    "(固资)职员信息_查阅",            // 9
    "(固资)折旧方法_定义",            // 10
    "(固资)折旧方法_查阅",            // 11
    "(固资)增减方式_定义",            // 12
    "(固资)增减方式_查阅",            // 13
    "(固资)使用状况_定义",            // 14
    "(固资)使用状况_查阅",            // 15
    "(固资)帐套参数_定义",            // 16
    "(固资)帐套参数_查阅",            // 17
    "(固资)公司资料_定义",            // 18
    "(固资)公司资料_查阅",            // 19
    "(固资)卡片样式_定义",            // 20
    "(固资)卡片样式_查阅",            // 21
    "",                               // 22
    "",                               // 23
    "",                               // 24
    "",                               // 25
    "",                               // 26
    "",                               // 27
    "",                               // 28
    "",                               // 29
    "",                               // 30
    "",                               // 31
    "",                               // 32
    "",                               // 33
    "",                               // 34
    "",                               // 35
    "",                               // 36
    "",                               // 37
    "(固资)原始资产卡片_录入",        // 38
    "(固资)原始资产卡片_审核",        // 39
    "(固资)卡片增加_录入",            // 40
    "(固资)卡片增加_审核",            // 41
    "(固资)卡片增加_凭证",            // 42
    "(固资)卡片登记薄_编辑",          // 43
    "(固资)卡片登记簿_查阅",          // 44
    "(固资)卡片登记簿_审核",          // 45
    "(固资)卡片登记簿_删除",          // 46
    "(固资)卡片变动_录入",            // 47
    "(固资)卡片变动_审核",            // 48
    "(固资)卡片变动_凭证",            // 49
    "(固资)卡片变动_查阅",            // 50
    "(固资)卡片变动登记簿_录入",      // 51
    "(固资)卡片变动登记簿_审核",      // 52
    "(固资)卡片变动登记簿_凭证",      // 53
    "(固资)卡片变动登记簿_查阅",      // 54
    "(固资)工作量_录入",              // 55
    "(固资)工作量_查阅",              // 56
    "(固资)折旧计算",                 // 57
    "(固资)折旧分配表",               // 58
    "(固资)折旧登记簿_查阅",          // 59
    "(固资)折旧登记簿_修改",          // 60
    "(固资)凭证箱",                   // 61
    "(固资)凭证编制",                 // 62
    "(固资)业务明细帐_查询",          // 63
    "(固资)分类明细帐_查询",          // 64
    "(固资)总帐_查询",                // 65
    "(固资)折旧计提明细表_查询",      // 66
    "(固资)折旧一览表_查询",          // 67
    "(固资)价值构成分析表_查询",      // 68
    "(固资)部门构成一览表_查询",      // 69
    "(固资)类别构成一览表_查询",      // 70
    "(固资)使用状况一览表_查询",      // 71
    "(固资)使用情况统计表_查询",      // 72
    "(固资)公司汇总分类折旧表_查询",  // 73
    "(固资)公司汇总使用状况表_查询",  // 74
    "(固资)增减情况统计表_查询",      // 75
    "(固资)集团公司类别统计表_查询",  // 76
    "(固资)集团公司使用状况表_查询",  // 77
    "(固资)集团公司增减方式表_查询",  // 78
    "(固资)自定义帐表",               // 79
    "(固资)期末结帐",                 // 80
    "(固资)设定公司",                 // 81
    "(固资)折旧预测",                 // 82
    "(固资)数据引入引出",             // 83
    "(固资)操作日志",                 // 84
    "(固资)操作员管理",               // 85
    "(固资)邮件箱",                   // 86
    "",                               // 87
    // The reports whose right has a name of its own in the set's functions.
    "(固资)固定资产使用部门构成一览表",        // 88
    "(固资)固定资产累计平均统计表",            // 89
    "(固资)固定资产计提时间统计表",            // 90
    "(固资)固定资产完成折旧计提情况统计表",    // 91
    "(固资)固定资产类别汇总统计表",            // 92
    "(固资)固定资产注销情况统计表",            // 93
};

}  // namespace

// The reference points into the static catalogue and stays valid for the run. An index outside 0
// to 93 makes at() throw std::out_of_range, while an index without a right, such as 22, gives an
// empty text.
const std::string& FunctionRightName(int index) {
    return Catalogue.at(index);
}

// Searches from the front and compares whole strings, so a name's spelling in the catalogue must
// equal the column's text. The position found is the number that callers write in their flag
// lists, for example 80 for "(固资)期末结帐"; inserting a name in the middle would shift the meaning of
// the later numbers.
int FunctionRightIndex(const std::string& gnscript) {
    // The catalogue's gaps are empty strings, so without this an empty name would match the first
    // gap and return 22.
    if (gnscript.empty()) return -1;
    for (int i = 0; i < FunctionRightCount; ++i)
        if (Catalogue[i] == gnscript) return i;
    return -1;
}

void LoadOperatorRights() {
    TAssetSession& s = Session();
    // Cleared before the query runs, so a previous operator's rights do not survive when the new
    // one has fewer or when the query throws.
    s.FunctionRights.fill(false);
    // GL_GNQX pairs users with function IDs and GL_GN supplies the name for each ID. The user ID
    // is an integer, so it goes into the text without quoting.
    data::TClientDataSet& rows = TDMClientPUB::Instance().Query(
        "select GN.* from GL_GNQX GNQX,GL_GN GN where (GNQX.userid=" +
        std::to_string(s.GOperator.ID) + ") and (GN.GnID=GNQX.GnID)");
    for (rows.First(); !rows.Eof(); rows.Next()) {
        // gnscript is a fixed-width column: its padding is no part of the name.
        const int index = FunctionRightIndex(common::FieldText(rows, "gnscript"));
        // A granted function that the catalogue lacks comes back as -1, which must not reach the
        // array; it is skipped. A function granted twice just sets its flag again.
        if (index >= 0) s.FunctionRights[index] = true;
    }
    rows.Close();
}

}  // namespace assetdesk
