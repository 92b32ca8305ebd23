/*
 * Turns two constant tables of lines, one for each client, into the flat, depth-first list of
 * nodes that makes up a client's function tree. FunctionTree picks the table and Expand walks it
 * once, leaving out what only a group account set shows and writing out the leaves that a line
 * holds in short form. No parent links are kept: the order of the nodes and their depths alone
 * carry the structure. BranchState works apart from the tables and sums up the states of one
 * branch's direct children, so a caller has to work from the leaves upwards.
 */
#include "common/rights/functiontree.h"

#include <algorithm>

namespace common {

namespace {

// A node of the fixed tables below: "X" with the leaves "_a,_b" stands for the node X and its
// leaves X_a and X_b.
struct TTreeLine {
    // Lines stand depth first, so a line's parent is the nearest line above it with a smaller
    // depth; moving a line can change its parent.
    int Depth;
    const char* Text;
    // Suffixes parted by commas without blanks, each with its own underscore; an empty text means
    // that the line brings no leaves of its own.
    const char* Leaves;
    // When set, the line, its short-form leaves and the deeper lines right after it appear only
    // for a group account set.
    bool GroupSetOnly;
};

// Leaf texts are function names, so a changed character makes another name. A branch with a leaf
// that is not the branch's text plus a suffix has its leaves written out as deeper lines, as under
// "(固资)凭证处理". No line here is marked for group sets, so this tree is the same for both values of
// groupSet.
const TTreeLine FixedAssetTree[] = {
    {0, "所有功能", "", false},
    {1, "(固资)基础资料", "", false},
    {2, "(固资)卡片项目", "_定义,_查阅", false},
    {2, "(固资)卡片样式", "_定义,_查阅", false},
    {2, "(固资)资产类别", "_定义,_查阅", false},
    {2, "(固资)部门对应折旧科目", "_定义,_查阅", false},
    {2, "(固资)部门信息", "_定义,_查阅", false},
    {2, "(固资)职员信息", "_定义,_查阅", false},
    {2, "(固资)折旧方法", "_定义,_查阅", false},
    {2, "(固资)增减方式", "_定义,_查阅", false},
    {2, "(固资)使用状况", "_定义,_查阅", false},
    {2, "(固资)固定资产代码输入方式设置", "", false},
    {2, "(固资)帐套参数", "_定义,_查阅", false},
    {2, "(固资)公司资料", "_定义,_查阅", false},
    {1, "(固资)资产卡片编辑", "", false},
    {2, "(固资)原始资产卡片录入", "", false},
    {3, "(固资)原始资产卡片_录入", "", false},
    {3, "(固资)原始资产卡片_审核", "", false},
    {2, "(固资)卡片登记簿", "", false},
    {3, "(固资)卡片登记薄_编辑", "", false},
    {3, "(固资)卡片登记簿_审核", "", false},
    {3, "(固资)卡片登记簿_查阅", "", false},
    {2, "(固资)卡片变动登记簿", "_录入,_审核,_凭证,_查阅", false},
    {2, "(固资)卡片增加", "_录入,_审核,_凭证", false},
    {2, "(固资)卡片变动", "_录入,_审核,_凭证,_查阅", false},
    {2, "(固资)工作量", "_录入,_查阅", false},
    {2, "(固资)卡片批量复制录入", "", false},
    {2, "(固资)调拨资产录入", "", false},
    {2, "(固资)卡片修改", "", false},
    {2, "(固资)卡片批量变动", "", false},
    {1, "(固资)审核结帐", "", false},
    {2, "(固资)折旧计算", "", false},
    {2, "(固资)折旧分配表", "", false},
    {2, "(固资)折旧登记簿", "_查阅,_修改", false},
    {2, "(固资)凭证处理", "", false},
    {3, "(固资)凭证编制", "", false},
    {3, "(固资)凭证箱", "", false},
    {2, "(固资)折旧预测", "", false},
    {2, "(固资)期末结帐", "", false},
    {1, "(固资)帐表管理", "", false},
    {2, "(固资)业务明细帐", "_查询", false},
    {2, "(固资)分类明细帐", "_查询", false},
    {2, "(固资)总帐", "_查询", false},
    {2, "(固资)折旧计提明细表", "_查询", false},
    {2, "(固资)折旧一览表", "_查询", false},
    {2, "(固资)价值构成分析表", "_查询", false},
    {2, "(固资)部门构成一览表", "_查询", false},
    {2, "(固资)类别构成一览表", "_查询", false},
    {2, "(固资)使用状况一览表", "_查询", false},
    {2, "(固资)使用情况统计表", "_查询", false},
    {2, "(固资)增减情况统计表", "_查询", false},
    {2, "(固资)固定资产使用部门构成一览表", "", false},
    {2, "(固资)固定资产累计平均统计表", "", false},
    {2, "(固资)固定资产计提时间统计表", "", false},
    {2, "(固资)固定资产注销情况统计表", "", false},
    {2, "(固资)固定资产完成折旧计提情况统计表", "", false},
    {2, "(固资)固定资产原值增减情况统计表", "", false},
    {2, "(固资)固定资产累计折旧增减情况统计表", "", false},
    {2, "(固资)固定资产部门折旧情况统计表", "", false},
    {2, "(固资)固定资产原始卡片录入一览表", "", false},
    {2, "(固资)固定资产新增卡片录入一览表", "", false},
    {2, "(固资)公司汇总分类折旧表", "_查询", false},
    {2, "(固资)公司汇总使用状况表", "_查询", false},
    {2, "(固资)集团公司类别表", "", false},
    {3, "(固资)集团公司类别统计表_查询", "", false},
    {2, "(固资)集团公司使用状况表", "_查询", false},
    {2, "(固资)集团公司增减方式表", "_查询", false},
    {2, "(固资)自定义帐表", "", false},
    {1, "(固资)系统", "", false},
    {2, "(固资)设定公司", "", false},
    {2, "(固资)数据引入引出", "", false},
    {2, "(固资)操作日志", "", false},
    {2, "(固资)操作员管理", "", false},
    {2, "(固资)邮件箱", "", false},
    {2, "(固资)固定资产类别汇总统计表", "", false},
};

// Here the group mark matters: one report among its siblings and the last three lines of depth 1
// drop out for an ordinary account set.
const TTreeLine PayrollTree[] = {
    {0, "所有功能", "", false},
    {1, "(工资)工资类别", "_编辑", false},
    {1, "(工资)基础资料", "", false},
    {2, "(工资)职员类型", "_编辑,_查阅", false},
    {2, "(工资)部门信息", "_编辑,_查阅", false},
    {2, "(工资)职员信息", "_编辑,_查阅", false},
    {2, "(工资)银行信息", "_编辑,_查阅", false},
    {2, "(工资)个调税计税方法", "_编辑,_查阅", false},
    {2, "(工资)工资项目", "_编辑,_查阅", false},
    {2, "(工资)部门工资项目设置", "_编辑,_查阅", false},
    {2, "(工资)工资项公式定义", "_编辑,_查阅", false},
    {2, "(工资)帐套参数", "_编辑,_查阅", false},
    {1, "(工资)工资计算", "", false},
    {2, "(工资)工资数据", "", false},
    {3, "(工资)工资数据_编辑", "", false},
    {3, "(工资)工资数据_查阅", "", false},
    {3, "(工资)个调税计算_编辑", "", false},
    {3, "(工资)尾数恢复_计算", "", false},
    {2, "(工资)银行代发", "_编辑,_查阅", false},
    {1, "(工资)帐表管理", "", false},
    {2, "(工资)工资发放条", "_查阅", false},
    {2, "(工资)工资条", "_查阅", false},
    {2, "(工资)职员工资台帐", "_查阅", false},
    {2, "(工资)职工工资面额表", "_计算", false},
    {2, "(工资)项目工资统计表", "_查阅", false},
    {2, "(工资)工资异动分析表", "_查阅", false},
    {2, "(工资)人员变动情况分析表", "_查阅", false},
    {2, "(工资)部门类别工资一览表", "_查阅", false},
    {2, "(工资)部门工资汇总表", "_查阅", false},
    {2, "(工资)职员类型工资汇总表", "_查阅", false},
    {2, "(工资)部门工资构成分析表", "_查阅", false},
    {2, "(工资)职员项目工资统计表", "_查阅", false},
    {2, "(工资)项目部门工资统计表", "_查阅", false},
    {2, "(工资)项目类别工资统计表", "_查阅", false},
    {2, "(工资)部门工资增长分析表", "_查阅", false},
    {2, "(工资)银行代发工资一览表", "_查阅", false},
    {2, "(工资)个调税扣缴申报表", "_查阅", false},
    {2, "(工资)汇总类别工资统计表", "_查阅", false},
    {2, "(工资)工资发放汇总表", "_查阅", false},
    {2, "(工资)工资项目汇总表", "_查阅", true},
    {2, "(工资)自定义帐表", "_编辑,_查阅", false},
    {2, "(工资)预算科目单位汇总表", "_查阅", false},
    {2, "(工资)职员信息变动表", "_查阅", false},
    {1, "（工资）费用分摊", "", false},
    {2, "(工资)分摊类型设置", "_编辑,_查阅", false},
    {2, "(工资)费用分摊", "_编辑,_查阅", false},
    {1, "（工资）凭证处理", "", false},
    {2, "(工资)凭证_编制", "", false},
    {2, "(工资)凭证_编辑", "", false},
    {2, "(工资)凭证箱_查阅", "", false},
    {2, "(工资)期末结帐", "", false},
    {1, "（工资）系统", "", false},
    {2, "(工资)邮件箱", "", false},
    {2, "(工资)操作员管理", "", false},
    {2, "(工资)操作日志", "", false},
    {2, "(工资)数据引入引出", "", false},
    {1, "(工资)集团公司", "", true},
    {1, "(工资)公司资料定义", "", true},
    {1, "(工资)设定公司", "", true},
};

// The table's length comes from the array type, so lines can be added without a count or an end
// mark.
template <std::size_t N>
std::vector<TFunctionNode> Expand(const TTreeLine (&lines)[N], bool groupSet) {
    std::vector<TFunctionNode> nodes;
    int skipBelow = -1;  // the depth of a node left out, whose subtree goes with it
    for (std::size_t i = 0; i < N; ++i) {
        const TTreeLine& line = lines[i];
        // With a line of depth 2 left out, skipBelow is 2: following lines of depth 3 are passed
        // over, and the next line of depth 2 or less ends the skipping and is then tested for its
        // own mark.
        if (skipBelow >= 0 && line.Depth > skipBelow) continue;
        skipBelow = -1;
        if (line.GroupSetOnly && !groupSet) {
            skipBelow = line.Depth;
            continue;
        }
        const std::string leaves = line.Leaves;
        // Looks at the next line of the table itself, before any group mark is applied, so a
        // branch stays a branch even if its child lines are left out.
        const bool childLines = i + 1 < N && lines[i + 1].Depth > line.Depth;
        nodes.push_back({line.Depth, line.Text, leaves.empty() && !childLines});
        if (leaves.empty()) continue;
        // For "_a,_b" the comma is at 2, giving "_a"; from 3 no comma is found, so the end, 5, is
        // taken, giving "_b"; from becomes 6 and the loop ends. Because of the <=, a trailing
        // comma would add a leaf with the bare text of its line.
        for (std::size_t from = 0; from <= leaves.size();) {
            const std::size_t comma = std::min(leaves.find(',', from), leaves.size());
            nodes.push_back({line.Depth + 1, line.Text + leaves.substr(from, comma - from), true});
            from = comma + 1;
        }
    }
    return nodes;
}

}  // namespace

std::vector<TFunctionNode> FunctionTree(TRightsClient client, bool groupSet) {
    return client == TRightsClient::Payroll ? Expand(PayrollTree, groupSet)
                                            : Expand(FixedAssetTree, groupSet);
}

// One allowed and one forbidden child give Partial, two allowed ones give Allow. With no children
// neither flag is set and the answer is Forbid.
TFunctionState BranchState(const std::vector<TFunctionState>& children) {
    bool allow = false, forbid = false;
    for (TFunctionState s : children) {
        // One partial child settles the answer, whatever the remaining children are.
        if (s == TFunctionState::Partial) return TFunctionState::Partial;
        (s == TFunctionState::Allow ? allow : forbid) = true;
    }
    if (allow && forbid) return TFunctionState::Partial;
    return allow ? TFunctionState::Allow : TFunctionState::Forbid;
}

}  // namespace common
