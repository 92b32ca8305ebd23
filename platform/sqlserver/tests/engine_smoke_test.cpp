/*
 * Prints what a short run of statements gives, from a bare select to a catalog query, for a reader
 * to look over; the test asserts nothing about the output itself.
 */
#include "platform/sqlserver/tests/engine_fixture.h"

namespace sqlserver::testing {
namespace {

TEST_F(EngineTest, Smoke) {
    std::cout << Run("select 1 a, 'x' b, 12.50 c, null d") << std::endl;
    std::cout << Run("create table t (k int not null primary key, name char(8) null, amt numeric(10,2) null)") << std::endl;
    std::cout << Run("insert into t values (1, 'abc', 3) insert into t (k, name) values (2, '中文字符')") << std::endl;
    std::cout << Run("select * from t") << std::endl;
    std::cout << Run("update t set k = k + 1") << std::endl;
    std::cout << Run("select * from t where name = 'ABC'") << std::endl;
    // The update above moved keys 1 and 2 to 2 and 3, so key 2 is taken here.
    std::cout << Run("insert into t values (2, 'dup', 1)") << std::endl;
    std::cout << Run("select count(c.name) sl from syscolumns c,sysobjects f where f.name='t' and c.id=f.id and c.name='amt'") << std::endl;
}

}  // namespace
}  // namespace sqlserver::testing
