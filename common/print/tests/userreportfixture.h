/*
 * Gives the user report tests a database filled by one script, and a second connection logged in
 * as the report user. SetUp runs the script, grants the login its rights and then opens the report
 * connection under that login, so statements sent through it run with the rights a report has.
 * Contents reads the tables back as one text, which a test can compare before and after a
 * statement.
 */
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "common/print/userreports/reportlogin.h"
#include "common/print/userreports/userreportconnection.h"
#include "testsupport/accountset/tempaccountset.h"
#include "testsupport/vcl/scripteddialogs.h"

namespace common {

// The account set with the dictionary and report tables and two asset tables, and a report
// login that the report connection uses.
class UserReports : public testsupport::TempAccountSetTest {
protected:
    // The amounts are chosen for their sums: class 02 holds 12000.10 + 3500.10 = 15500.20 and
    // class 01 the single 1000000.10. The dictionary lists gddm, gdmc and yz of FA_KP but not lbdm
    // or sl, and it ties a column to its table through sysdm and bdm.
    void SetUp() override {
        // The report tables as the fixed-asset module makes them, a small dictionary over
        // two asset tables of a few columns, and the report login.
        Ok("create table UsersTables (sysdm char(2) not null, bdm smallint not null, "
           "bywm char(25) not null, bzwm char(30) not null, bz varchar(80) null)\n"
           "create table UsersColumns (sysdm char(2) not null, bdm smallint not null, "
           "Lywm char(25) not null, Lzwm char(30) not null, bz varchar(50) null)\n"
           "create table Reports (sysdm char(2) not null, gsdm char(12) not null, "
           "zbdm smallint not null, zbmc char(40) not null, zbpt char(40) not null, "
           "Expwhere varchar(100) null)\n"
           "create table RepColumns (sysdm char(2) not null, gsdm char(12) not null, "
           "zbdm smallint not null, ColNo smallint not null, ColName char(10) not null, "
           "Caption char(30) not null, expression varchar(80) not null, "
           "Sort char(1) not null default '0', collect char(1) not null default '0', "
           "Bxs char(1) not null default '0', xFontName char(30) null, xFontSize int null, "
           "xFontColor int null, xFontEffect smallint null default 0, "
           "DataTypePro smallint null default 0, DataWidth smallint null default 20, "
           "DataDec smallint null default 0, Alignment smallint null default 0, "
           "primary key (sysdm, gsdm, zbdm, ColNo))\n"
           "create table FA_KP (gddm char(10), gdmc varchar(40), lbdm char(4), yz money, "
           "sl numeric(12,3))\n"
           "create table FA_Gdlb (lbdm char(4), lbmc varchar(20))\n"
           "insert UsersTables values ('FA', 1, 'FA_KP', '固定资产卡片表', null)\n"
           "insert UsersTables values ('FA', 2, 'FA_Gdlb', '固定资产类别', null)\n"
           "insert UsersColumns values ('FA', 1, 'gddm', '资产编码', null)\n"
           "insert UsersColumns values ('FA', 1, 'gdmc', '资产名称', null)\n"
           "insert UsersColumns values ('FA', 1, 'yz', '原值', null)\n"
           "insert UsersColumns values ('FA', 2, 'lbmc', '类别名称', null)\n"
           "insert Reports values ('FA', '01', 1, '资产表', '资产表', null)\n"
           "insert FA_Gdlb values ('01', '房屋')\n"
           "insert FA_Gdlb values ('02', '设备')\n"
           "insert FA_KP values ('0001', '办公楼', '01', 1000000.10, 1)\n"
           "insert FA_KP values ('0002', '电脑', '02', 12000.10, 2.5)\n"
           "insert FA_KP values ('0003', '打印机', '02', 3500.10, 1)\n"
           "exec sp_addlogin 'zdy', 'zdy-secret', 'zw0001'");
        // The grants name the login and both asset tables, so they must follow the script that
        // makes them. The first name carries trailing blanks, as a value read from a char column
        // does.
        Ok(ReportLoginGrants("zdy", {"FA_KP     ", "FA_Gdlb"}));
        connection = std::make_unique<TUserReportConnection>();
        // Opened last, because the login must exist and hold its rights by then.
        connection->Open(testsupport::TempAccountSet::Database, "zdy", "zdy-secret");
    }
    // What the tables hold, to see that nothing changed.
    std::string Contents() {
        // The count shows whether a statement managed to make an object named Copy.
        return Run(
            "select * from FA_KP select * from FA_Gdlb select * from Reports "
            "select count(*) from sysobjects where name = 'Copy'");
    }
    // A test may reset this when the code it drives opens a connection itself.
    std::unique_ptr<TUserReportConnection> connection;
    // Answers the dialogs that the code under test opens and keeps their messages for checking.
    testsupport::ScriptedDialogs dialogs;
};

}  // namespace common
