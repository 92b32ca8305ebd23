// The rows the wage editor holds: the department and type choice as a condition whose codes
// are quoted patterns, and the select around it.

#include "paydesk/wages/editorrows.h"

#include <gtest/gtest.h>

namespace paydesk::wages {
namespace {

TEST(EditorChoiceCondition, DepartmentsJoinedByOrTheTypeByAnd) {
    struct Case {
        const char* department;
        std::vector<std::string> ticked;
        const char* type;
        const char* condition;
    };
    const Case cases[] = {
        {"所有部门", {"01"}, "所有职员类别", ""},
        {"", {}, "", ""},
        {"01 行政部", {}, "", "(bmdm like '01%')"},
        // The box's own department joins the ticked ones once.
        {"02 生产部", {"01", "02"}, "", "(bmdm like '01%' or bmdm like '02%')"},
        {"01 行政部", {}, "2 工人", "(bmdm like '01%') and lxdm like '2%'"},
        {"所有部门", {}, "2 工人", "lxdm like '2%'"},
        // A code is data: its quote is doubled.
        {"0'1 x", {}, "", "(bmdm like '0''1%')"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(EditorChoiceCondition(c.department, c.ticked, c.type), c.condition)
            << c.department;
}

TEST(EditorRowsSelect, TheOpenRunWithinChoiceAndRights) {
    TWageSession session{" ", "01", "2001", 2, "20010320", "2001", 0};
    EXPECT_EQ(EditorRowsSelect(session, "", ""),
              "select * from GZ_GZ where gsdm = ' ' and lbdm = '01' and ffnd = '2001' and "
              "ffcs = 2 order by gsdm, bmdm, zydm, ffcs");
    EXPECT_EQ(EditorRowsSelect(session, "lxdm like '2%'", "zydm in ('A1')"),
              "select * from GZ_GZ where gsdm = ' ' and lbdm = '01' and ffnd = '2001' and "
              "ffcs = 2 and (lxdm like '2%') and (zydm in ('A1')) order by gsdm, bmdm, zydm, "
              "ffcs");
    EXPECT_EQ(CodeOfText(" 0101 办公室"), "0101");
}

}  // namespace
}  // namespace paydesk::wages
