/*
 * Sets up the data and connections the picker tests share. The constructor loads the rows, creates
 * a fixed-asset server module with the shared data module on it and a payroll module with two data
 * sets, then fills GLParams() and takes scope_ from them. GLParams() and the local data folder
 * outlive a test, so the destructor resets both.
 */
#include "pickerfixture.h"

#include "acctserver/serversettings.h"
#include "common/session/glparams.h"
#include "platform/bde/session.h"

namespace common::testing {

namespace {

// Department 03 belongs to company B, so a list that lost its company condition would show six
// departments instead of five.
constexpr const char* FixtureRows = R"(
insert into PubBmxx (bmdm, gsdm, bmmc) values ('01', ' ', '行政部')
insert into PubBmxx (bmdm, gsdm, bmmc) values ('0101', ' ', '办公室''甲')
insert into PubBmxx (bmdm, gsdm, bmmc) values ('0102', ' ', '财务科')
insert into PubBmxx (bmdm, gsdm, bmmc) values ('02', ' ', '生产部')
insert into PubBmxx (bmdm, gsdm, bmmc) values ('0201', ' ', '一车间')
insert into PubBmxx (bmdm, gsdm, bmmc) values ('03', 'B', '外公司部门')
insert into PubGszl (gsdm, gsmc, jym) values ('001', '总公司', 'ZGS')
insert into PubGszl (gsdm, gsmc, jym) values ('001001', '分公司', 'FGS')
insert into PubGszl (gsdm, gsmc, jym) values ('002', '合营公司', 'HY')
insert into GL_Fzxzl (lbdm, fzdm, gsdm, fzmc, zjm, f1, f2) values ('4', '001', ' ', '轿车', 'JC', '', '')
insert into GL_Fzxzl (lbdm, fzdm, gsdm, fzmc, zjm, f1, f2) values ('4', '001001', ' ', '桑车', 'SC', '', '')
insert into GL_Fzxzl (lbdm, fzdm, gsdm, fzmc, zjm, f1, f2) values ('5', '009', ' ', '别的辅项', 'BD', '', '')
insert into PubHlb (wbdm, hlrq, hl) values ('USD', '20010301', 8.27)
insert into PubHlb (wbdm, hlrq, hl) values ('JPY', '20010301', 0.07)
)";

}  // namespace

template <class Module>
InProcessServer<Module>::InProcessServer() {
    // A failed login is recorded with EXPECT, since the ASSERT macros cannot be used in a
    // constructor.
    acctserver::SetServerSettings({".", "sa", testsupport::TempAccountSet::SaPassword});
    EXPECT_TRUE(module_.NewLogin(testsupport::TempAccountSet::Database));
    EXPECT_TRUE(module_.CheckOperator("系统管理员", testsupport::TempAccountSet::AdminPassword));
}

PickerTest::PickerTest() {
    bde::TSession::SetLocalDataFolder(modules_.DataFolder());
    Ok(FixtureRows);
    server_ = std::make_unique<InProcessServer<acctserver::TFAQuery>>();
    // Takes the server's address, so server_ is created first; as the earlier member it is also
    // destroyed after pub_.
    pub_ = std::make_unique<TDataModuleDataPubVexo>(server_.get());
    payroll_ = std::make_unique<InProcessServer<acctserver::TRMGZServer5>>();
    BindToProvider(payrollPub_, payroll_.get(), "ProviderStaticPUB");
    BindToProvider(payrollTree_, payroll_.get(), "ProviderStaticPUB");
    GLParams() = TGLParams();
    GLParams().CompanyCode = " ";
    GLParams().CurrentPeriod = "200103";
    GLParams().CompanyCodeRule = "3-3";
    GLParams().CustomAuxKinds = "4";
    GLParams().CustomAuxRules[0] = "3-3";
    // The scope copies its values, so this must follow the assignments above; later changes to
    // GLParams() do not reach scope_.
    scope_ = GLPickerScope();
    // GLPickerScope leaves this rule empty.
    scope_.CategoryCodeRule = "2-1-1-2";
}

PickerTest::~PickerTest() {
    GLParams() = TGLParams();
    bde::TSession::SetLocalDataFolder({});
}

TPickerScope PickerTest::PayrollScope() {
    // Starting from a copy keeps the company, year and code rules and leaves scope_ itself
    // unchanged.
    TPickerScope scope = scope_;
    scope.Pub = &payrollPub_;
    scope.TreeSelect = &payrollTree_;
    scope.Payroll = true;
    scope.WageCategory = "01";
    scope.EmployeeTypeRule = "2-2";
    return scope;
}

std::vector<std::string> PickerTest::Texts() const {
    std::vector<std::string> texts;
    for (const auto& message : dialogs_.Messages()) texts.push_back(message.Text);
    return texts;
}

}  // namespace common::testing
