/*
 * Checks the store that adds and deletes operators and groups and hands rights down, by reading
 * the rows it leaves in GL_Czy and in the rights tables. New numbers follow the highest one in
 * use, and a new row starts with the rights of the group above it. A group's syzt turns '1' with
 * its first member and back to '0' when the last one goes. Failures are forced with triggers that
 * raise an error and roll back, after which the tables must look as they did before.
 */
#include <gtest/gtest.h>

#include <thread>

#include "common/rights/operatorstore.h"
#include "deskfixture.h"

namespace common {
namespace {

// The operator store over the administrator's connection: every change is whole or nothing,
// and new numbers come from the server inside the change.
class OperatorStore : public DeskTest {
protected:
    // Keeps a pointer to the base fixture's admin_, which is destroyed after this member.
    TOperatorStore store_{&admin_, TRightsClient::FixedAssets};

    // A count as text, the form in which Scalar returns it, so results can be compared directly.
    std::string RightsOf(int user, const char* table = "GL_GnQx") {
        return Scalar("select count(*) from " + std::string(table) +
                      " where UserID=" + std::to_string(user));
    }
};

TEST_F(OperatorStore, AnOperatorGetsTheNextNumberAndHisGroupsRightsInOneChange) {
    const int group = store_.AddGroup("会计组", "", 0);
    EXPECT_EQ(group, 3);  // after 0, 1 and the fixture's 2
    EXPECT_EQ(Scalar("select groupID from GL_Czy where ID=3"), "0");
    EXPECT_EQ(RightsOf(group), RightsOf(0));  // a subgroup starts with its parent's rights
    // Makes the group differ from its parent in all three rights tables, so the matches below show
    // that the operator copied group 3 and not group 0.
    Ok("delete GL_GnQx where UserID=3 and GnID > 1010\n"
       "insert into GL_Qxkz values (3, '0', '01')\n"
       "insert into GL_Pzqx values (3, 'C', 1)");

    const int id = store_.AddOperator("王五", "wang-secret", group);
    EXPECT_EQ(id, 4);
    EXPECT_EQ(RightsOf(id), RightsOf(group));
    EXPECT_EQ(RightsOf(id, "GL_Qxkz"), "1");
    EXPECT_EQ(RightsOf(id, "GL_Pzqx"), "1");
    // Gaining a member marks the group as in use.
    EXPECT_EQ(Scalar("select syzt from GL_Czy where ID=3"), "1");
    EXPECT_EQ(Scalar("select type from GL_Czy where ID=4"), "1");
    // The password is stored hashed and logs in.
    EXPECT_EQ(Scalar("select count(*) from GL_Czy where password like '%wang-secret%'"), "0");
    EXPECT_TRUE(InProcessClient("王五", "wang-secret").LoggedIn());
}

TEST_F(OperatorStore, ATopLevelGroupHoldsItsOwnNumberAndAnEmptyTableStartsAtOne) {
    Ok("delete GL_Czy");
    // With -1 as parent the group becomes its own parent, so groupID equals its number. The
    // emptied table has no highest number to continue from, hence 1.
    EXPECT_EQ(store_.AddGroup("总部", "说明", -1), 1);
    EXPECT_EQ(Scalar("select groupID from GL_Czy where ID=1"), "1");
    EXPECT_EQ(Scalar("select grpScript from GL_Czy where ID=1"), "说明");
}

TEST_F(OperatorStore, AFailureInsideTheChangeLeavesNoRowAndNoRights) {
    // The copy of the rights fails half way: the new row goes with it.
    Ok("create trigger t_refuse on GL_Pzqx for insert as\n"
       "raiserror('refused', 16, 1)\nrollback transaction");
    // Gives group 0 a data right to copy. The trigger fires once for each insert statement, even
    // one that inserts no rows, so GL_Pzqx needs no row of its own.
    Ok("insert into GL_Qxkz values (0, '0', '01')");
    EXPECT_THROW(store_.AddOperator("王五", "wang-secret", 0), std::exception);
    EXPECT_EQ(Scalar("select count(*) from GL_Czy where name='王五'"), "0");
    // Only the row put in for group 0 may remain; another UserID would be a copy left half done.
    EXPECT_EQ(Scalar("select count(*) from GL_Qxkz where UserID<>0"), "0");
    EXPECT_EQ(Scalar("select syzt from GL_Czy where ID=0"), "0");
}

TEST_F(OperatorStore, TwoStationsAddingAtOnceGetDifferentNumbers) {
    InProcessClient second("系统管理员", testsupport::TempAccountSet::AdminPassword);
    ASSERT_TRUE(second.LoggedIn());
    // Has a connection of its own, so that the two stations really compete for the next number.
    TOperatorStore other(&second, TRightsClient::FixedAssets);
    // Sized in advance, with 0 to 9 written by one thread and 10 to 19 by the other, so no lock is
    // needed.
    std::vector<int> ids(20);
    std::thread a([&] {
        for (int i = 0; i < 10; ++i) {
            try {
                ids[i] = store_.AddOperator("甲" + std::to_string(i), "p", 0);
            } catch (const std::exception&) {
                ids[i] = -1;  // a busy database refuses the later change whole
            }
        }
    });
    std::thread b([&] {
        for (int i = 0; i < 10; ++i) {
            try {
                ids[10 + i] = other.AddOperator("乙" + std::to_string(i), "p", 0);
            } catch (const std::exception&) {
                ids[10 + i] = -1;
            }
        }
    });
    // Both threads must have ended before ids is read.
    a.join();
    b.join();
    std::set<int> distinct;
    int saved = 0;
    for (int id : ids)
        if (id > 0) {
            ++saved;
            distinct.insert(id);
        }
    // The set drops repeats, so the sizes agree only if no number was given twice. With 18 of the
    // 20 saved, 18 must be distinct and the table must hold 20 operators, counting the two already
    // there.
    EXPECT_EQ(static_cast<int>(distinct.size()), saved);
    EXPECT_EQ(Scalar("select count(*) from GL_Czy where type='1'"), std::to_string(2 + saved));
    // Every saved operator has his own rights, none left behind by a refused one.
    EXPECT_EQ(Scalar("select count(distinct UserID) from GL_GnQx"), std::to_string(2 + saved));
}

TEST_F(OperatorStore, AgreeingHandsFunctionRightsDownAndKeepsTheMembersDataRights) {
    const int group = store_.AddGroup("会计组", "", 0);
    const int member = store_.AddOperator("王五", "p", group);
    // A data right the group does not have: copying all of the group's rights would wipe it out.
    Ok("insert into GL_Qxkz values (" + std::to_string(member) + ", '0', '01')\n" +
       "update GL_Czy set KzQx='0' where ID=" + std::to_string(member));
    // The third argument lists the functions taken away, the last one the members who receive the
    // group's result.
    store_.AgreeFunctionRights(group, {}, {1001, 1002}, {member});
    EXPECT_EQ(RightsOf(member), RightsOf(group));
    EXPECT_EQ(Scalar("select count(*) from GL_GnQx where UserID=" + std::to_string(member) +
                     " and GnID in (1001, 1002)"),
              "0");
    EXPECT_EQ(RightsOf(member, "GL_Qxkz"), "1");
    EXPECT_EQ(Scalar("select rtrim(KzQx) from GL_Czy where ID=" + std::to_string(member)), "0");
}

TEST_F(OperatorStore, AFailedAgreementSendsNoCopies) {
    const int group = store_.AddGroup("会计组", "", 0);
    const int member = store_.AddOperator("王五", "p", group);
    // The member has just copied the group, so one count serves for both.
    const std::string before = RightsOf(member);
    // Created after the setup, so that it hits only the agreement, at its first delete from
    // GL_GnQx.
    Ok("create trigger t_refuse on GL_GnQx for delete as\n"
       "raiserror('refused', 16, 1)\nrollback transaction");
    EXPECT_THROW(store_.AgreeFunctionRights(group, {}, {1001}, {member}), std::exception);
    EXPECT_EQ(RightsOf(group), before);
    EXPECT_EQ(RightsOf(member), before);
}

TEST_F(OperatorStore, DeletingTheLastMemberFreesTheGroup) {
    const int group = store_.AddGroup("会计组", "", 0);
    const int first = store_.AddOperator("王五", "p", group);
    // Two members are needed to see the mark survive the first deletion and fall with the second.
    const int second = store_.AddOperator("赵六", "p", group);
    Ok("insert into GL_Qxkz values (" + std::to_string(first) + ", '0', '01')");
    store_.DeleteOperator(first);
    EXPECT_EQ(Scalar("select syzt from GL_Czy where ID=" + std::to_string(group)), "1");
    EXPECT_EQ(RightsOf(first), "0");
    EXPECT_EQ(RightsOf(first, "GL_Qxkz"), "0");
    store_.DeleteOperator(second);
    EXPECT_EQ(Scalar("select syzt from GL_Czy where ID=" + std::to_string(group)), "0");
}

TEST_F(OperatorStore, AWorkGroupNeverLogsIn) {
    // Even a group row that holds the hash of a password is refused: only operators log in.
    const int group = store_.AddGroup("会计组", "", 0);
    Ok("update GL_Czy set password=(select password from GL_Czy where ID=1) where ID=" +
       std::to_string(group));
    EXPECT_FALSE(InProcessClient("会计组", testsupport::TempAccountSet::AdminPassword).LoggedIn());
    EXPECT_FALSE(InProcessClient("会计组", "            ").LoggedIn());
}

}  // namespace
}  // namespace common
