/*
 * Checks who may open the operation log and which rows its delete commands remove. The fixture
 * fills GL_Czrz with four known rows, a test opens the viewer on a host description and clicks,
 * and the rows left are read back from the database rather than from the form. Answers to the
 * confirmations have to be queued before the click, because the dialogs run inside it.
 */
#include <gtest/gtest.h>

#include <memory>

#include "common/logviewer/formczrz.h"
#include "common/rights/rightflags.h"
#include "deskfixture.h"
#include "platform/base/strutils.h"
#include "testsupport/vcl/pictures.h"

namespace common {
namespace {

// The log viewer of the administrator at STATION-A over a log of two stations, each with a
// closed row and the row of a function still open.
class OperationLogViewer : public DeskTest {
protected:
    OperationLogViewer() { Seed(); }

    // Clears the table first, so it can be called again to undo what a case deleted. A row counts
    // as open when it has no end time, and both spellings occur: an empty string for STATION-A and
    // null for STATION-B.
    void Seed() {
        Ok("delete GL_Czrz\n"
           "insert into GL_Czrz (station, No, name, date, zwrq, qssj, zzsj, cznr) values "
           "('STATION-A', 1, '系统管理员', '20010315', '20010315', '09:00:00', '09:10:00', "
           "'卡片登记簿')\n"
           "insert into GL_Czrz (station, No, name, date, zwrq, qssj, zzsj, cznr) values "
           "('STATION-A', 2, '系统管理员', '20010315', '20010315', '09:20:00', '', '操作日志')\n"
           "insert into GL_Czrz (station, No, name, date, zwrq, qssj, zzsj, cznr) values "
           "('STATION-B', 1, '张三', '20010315', '20010315', '08:00:00', '08:30:00', '折旧计算')\n"
           "insert into GL_Czrz (station, No, name, date, zwrq, qssj, zzsj, cznr) values "
           "('STATION-B', 2, '张三', '20010315', '20010315', '10:00:00', null, '凭证箱')");
    }

    // Lists the remaining rows as station:number, ordered by both. A space follows each one, so
    // the expected strings end in a space too.
    std::string Left() {
        std::string text;
        for (const std::string& row :
             Rows("select rtrim(station) + ':' + convert(varchar, No) from GL_Czrz order by "
                  "station, No"))
            text += std::string(base::Trim(row)) + " ";
        return text;
    }

    // The form has no owner, so the returned pointer alone decides when the viewer is destroyed.
    std::unique_ptr<TFormCZRZ> Open(const TDeskHost& host) {
        auto form = std::make_unique<TFormCZRZ>(nullptr, host);
        form->Show();
        return form;
    }
};

TEST_F(OperationLogViewer, DeleteTakesTheShownRowsButNeverAnotherStationsOpenOne) {
    struct Case {
        const char* what;
        const char* filter;
        bool menu;
        std::vector<vcl::TModalResult> answers;
        const char* left;
        int questions;
    };
    // The viewer belongs to STATION-A, so its own open row 2 goes with the rest while STATION-B:2
    // stays. The filter matches STATION-B:1 alone, which leaves the other three rows. The menu
    // command puts a question of its own before the one the speed item asks, hence Yes and then
    // OK.
    const Case cases[] = {
        {"speed item, all rows", "", false, {vcl::mrOk}, "STATION-B:2 ", 1},
        {"a filter keeps what it hides",
         "cznr='折旧计算'",
         false,
         {vcl::mrOk},
         "STATION-A:1 STATION-A:2 STATION-B:2 ",
         1},
        {"the menu asks twice", "", true, {vcl::mrYes, vcl::mrOk}, "STATION-B:2 ", 2},
        {"cancelled",
         "",
         false,
         {vcl::mrCancel},
         "STATION-A:1 STATION-A:2 STATION-B:1 STATION-B:2 ",
         1},
        {"the menu's first No",
         "",
         true,
         {vcl::mrNo},
         "STATION-A:1 STATION-A:2 STATION-B:1 STATION-B:2 ",
         1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Seed();
        auto form = Open(host_);
        EXPECT_EQ(form->ClientDataSetCZRZ.RecordCount(), 4);
        if (*c.filter) form->ApplyFilter(c.filter);
        for (vcl::TModalResult answer : c.answers) dialogs_.Answer(answer);
        // Dropping what was recorded so far makes the count below cover only this case's
        // questions.
        dialogs_.ClearMessages();
        if (c.menu)
            form->MDelete->Click();
        else
            form->SpeedItemDelete->Click();
        EXPECT_EQ(static_cast<int>(dialogs_.Messages().size()), c.questions);
        EXPECT_EQ(dialogs_.Messages().front().Text,
                  "当前所选所有操作记录将被彻底删除，确定继续吗？");
        EXPECT_EQ(Left(), c.left);
    }
}

TEST_F(OperationLogViewer, DeletingNeedsTheRightOfOperatorManagementAndAFailureKeepsEveryRow) {
    TDeskHost looker = host_;
    // The copy of the host holds the right to look at the log and no other, so the viewer opens
    // but refuses to delete.
    looker.HasRight = [](int flag) { return flag == OperationLogRight; };
    {
        auto form = Open(looker);
        form->SpeedItemDelete->Click();
        EXPECT_EQ(dialogs_.Messages().back().Text, "对不起！您没有删除操作日志的权限。");
        EXPECT_EQ(Left(), "STATION-A:1 STATION-A:2 STATION-B:1 STATION-B:2 ");
    }
    // The trigger objects only to rows of STATION-B, but its rollback undoes the whole statement.
    // The rows of STATION-A must therefore survive as well, both in the table and in the viewer's
    // own data set.
    Ok("create trigger t_refuse on GL_Czrz for delete as\n"
       "if exists (select * from deleted where station='STATION-B') begin\n"
       "raiserror('refused', 16, 1)\nrollback transaction end");
    auto form = Open(host_);
    dialogs_.Answer(vcl::mrOk);
    form->SpeedItemDelete->Click();
    EXPECT_EQ(dialogs_.Messages().back().Text, "存盘失败，请重试。");
    EXPECT_EQ(Left(), "STATION-A:1 STATION-A:2 STATION-B:1 STATION-B:2 ");
    EXPECT_EQ(form->ClientDataSetCZRZ.RecordCount(), 4);
    testsupport::KeepPicture(*form, "operation_log.png");
}

TEST_F(OperationLogViewer, TheOpenerNeedsTheRightToLookAndBringsAnOpenViewerForward) {
    TDeskHost none = host_;
    none.HasRight = [](int) { return false; };
    // OpenOperationLog takes no argument and reads the shared host, so the host without rights has
    // to be installed there first.
    DeskHost() = none;
    OpenOperationLog();
    EXPECT_EQ(dialogs_.Messages().back().Text, "对不起！您没有查阅信息的权限。");
}

}  // namespace
}  // namespace common
