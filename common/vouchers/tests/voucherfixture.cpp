/*
 * Builds the ground that the voucher tests stand on: known master data in a temporary account set,
 * a server in this process, and the shared data module that talks to it. The constructor fills the
 * tables first, then logs in, then loads the parameters and sets the voucher profile. The
 * parameters and the profile are shared state outside the fixture, so they are set afresh for each
 * test. The two Store methods write rows by plain SQL, past the editor, so a test can start from a
 * voucher in a chosen state.
 */
#include "voucherfixture.h"

#include "acctserver/serversettings.h"
#include "common/session/glparams.h"
#include "common/vouchers/voucherprofile.h"
#include "platform/base/formatting.h"

namespace common::testing {

InProcessServer::InProcessServer(const std::string& name, const std::string& password) {
    acctserver::SetServerSettings({".", "sa", testsupport::TempAccountSet::SaPassword});
    // EXPECT is used because ASSERT returns from the function and cannot stand in a constructor; a
    // failed login is recorded and construction goes on.
    EXPECT_TRUE(module_.NewLogin(testsupport::TempAccountSet::Database));
    EXPECT_TRUE(module_.CheckOperator(name, password));
}

VoucherTest::VoucherTest() {
    // Each table is emptied before its rows go in, so only these codes exist. Accounts 102 and 521
    // have the children 10201 and 52101, which leaves the children as leaf accounts. The voucher
    // types 收 and 收款 begin alike on purpose of the numbering tests, which need them kept apart.
    Ok("delete from GL_KMXX\n"
       "insert into GL_KMXX (kmdm, gsdm, kmmc, kmlb, fzhs, fzsm, syzt) values "
       "('101', ' ', '现金', '1', '', '', '0')\n"
       "insert into GL_KMXX (kmdm, gsdm, kmmc, kmlb, fzhs, fzsm, syzt) values "
       "('102', ' ', '银行存款', '1', '', '', '0')\n"
       "insert into GL_KMXX (kmdm, gsdm, kmmc, kmlb, fzhs, fzsm, syzt) values "
       "('10201', ' ', '工行', '1', '', '', '0')\n"
       "insert into GL_KMXX (kmdm, gsdm, kmmc, kmlb, fzhs, fzsm, syzt) values "
       "('119', ' ', '其他应收款', '1', '02', '', '0')\n"
       "insert into GL_KMXX (kmdm, gsdm, kmmc, kmlb, fzhs, fzsm, syzt) values "
       "('165', ' ', '累计折旧', '1', '', '', '0')\n"
       "insert into GL_KMXX (kmdm, gsdm, kmmc, kmlb, fzhs, fzsm, syzt) values "
       "('521', ' ', '管理费用', '1', '', '', '0')\n"
       "insert into GL_KMXX (kmdm, gsdm, kmmc, kmlb, fzhs, fzsm, syzt) values "
       "('52101', ' ', '折旧费', '1', '0', '', '0')\n"
       "delete from PubBmxx\n"
       "insert into PubBmxx (bmdm, gsdm, bmmc, syzt) values ('01', ' ', '办公室', '0')\n"
       "insert into PubBmxx (bmdm, gsdm, bmmc, syzt) values ('02', ' ', '生产部', '0')\n"
       "insert into PubBmxx (bmdm, gsdm, bmmc, syzt) values ('0201', ' ', '一车间', '0')\n"
       "delete from PubZyxx\n"
       "insert into PubZyxx (zydm, gsdm, zyxm, bmdm, zylb, zw, syzt) values "
       "('001', ' ', '李四', '01', '', '', '0')\n"
       "update GL_ZTCS set ztkz='00000000000000000000000000000000000000000', pzygkz='', "
       "qykjqj='200101', ztlb='0', yspzkz='0', bwbjd=2\n"
       "delete from GL_PZLX\n"
       "insert into GL_PZLX (pzlxdm, gsdm, pzlxjc, pzlxmc, syzt) values "
       "('记账', ' ', '记账', '记账凭证', '0')\n"
       "insert into GL_PZLX (pzlxdm, gsdm, pzlxjc, pzlxmc, syzt) values "
       "('收', ' ', '收', '收款凭证', '0')\n"
       "insert into GL_PZLX (pzlxdm, gsdm, pzlxjc, pzlxmc, syzt) values "
       "('收款', ' ', '收款', '收款专用凭证', '0')");
    server_ = std::make_unique<InProcessServer>("系统管理员",
                                                testsupport::TempAccountSet::AdminPassword);
    // The data module gets a plain pointer to the server, so the server has to exist first and
    // outlive it.
    pub_ = std::make_unique<TDataModuleDataPubVexo>(server_.get());
    // Starting from default values drops what an earlier test changed, such as YearNumbering. The
    // business date is set before the load that follows.
    GLParams() = TGLParams();
    GLParams().BusinessDate = "20010315";
    LoadOperatorAndParameters(false);
    TVoucherProfile profile;
    profile.Source = "FA";
    profile.OperatorID = 1;
    profile.OperatorName = "系统管理员";
    profile.CanEdit = [] { return true; };
    profile.WidenAdministratorName = true;
    SetVoucherProfile(profile);
}

VoucherTest::~VoucherTest() {
    // The profile outlives the fixture, so it is emptied here for whatever runs next.
    SetVoucherProfile({});
    pub_.reset();
}

void VoucherTest::StoreHeader(const std::string& period, const std::string& number,
                              const std::string& date, int state, int preparer) {
    // The values are joined into the SQL unquoted, so none may contain a single quote. The date
    // serves as both voucher date and entry date, and the total pzje stays 0 whatever lines are
    // stored later.
    Ok("insert into GL_PZML (gsdm, kjqj, pzly, pzh, pzrq, fjzs, srID, sr, jsr, srrq, shrq, jzrq, "
       "zt, pzzy, pzje) values (' ', '" +
       period + "', 'FA', '" + number + "', '" + date + "', 0, " + std::to_string(preparer) +
       ", '系统管理', '', '" + date + "', '', '', " + std::to_string(state) + ", '', 0)");
}

void VoucherTest::StoreLine(const std::string& period, const std::string& number, int flh,
                            const std::string& summary, const std::string& account, bool debit,
                            double amount) {
    // Only the line is written; the header's total and summary are not touched. Rate 1, foreign
    // amount 0 and single blanks for department, partner and project make it a plain base-currency
    // line.
    Ok("insert into GL_PZNR (gsdm, kjqj, pzly, pzh, flh, zy, kmdm, wbdm, hl, jdbz, wbje, je, "
       "spz, wldrq, sl, dj, bmdm, wldm, xmdm) values (' ', '" +
       period + "', 'FA', '" + number + "', " + std::to_string(flh) + ", '" + summary + "', '" +
       account + "', ' ', 1, '" + (debit ? "借" : "贷") + "', 0, " + base::FloatToStr(amount) +
       ", '', '', 0, 0, ' ', ' ', ' ')");
}

}  // namespace common::testing
