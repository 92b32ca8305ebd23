/*
 * Calls a data module directly in the same process, with no socket between, to check its own
 * dispatch: finding providers and methods by name, passing arguments in and out, refusing requests
 * before login, and creation through the registry. TFakeModule supplies the providers and methods,
 * and passing true to it gives a module that refuses requests such as ProviderSelect until
 * LoginOperator succeeds. Each test builds its own modules, so read position, login and log carry
 * over only between the steps of one test, and the order of those steps matters.
 */
#include "platform/multitier/remotedatamodule.h"

#include <gtest/gtest.h>

#include "platform/multitier/tests/fakemodule.h"

namespace {

using data::Variant;
using multitier::ELoginRequired;
using multitier::EProviderError;
using multitier_test::TFakeModule;

// E must be named by the caller, while F is deduced. An exception of an unrelated type passes
// through and fails the test.
template <class E, class F>
std::string MessageOf(F f) {
    try {
        f();
    } catch (const E& e) {
        return e.Message();
    }
    // Returned when nothing was thrown, so a missing error shows up as a text mismatch.
    return "(no error)";
}

TEST(RemoteDataModule, ProvidersAreFoundByTheirExactName) {
    TFakeModule module;
    EXPECT_EQ(module.AS_DataRequest("ProviderSelect", Variant("x")), Variant("echo:x"));
    // Differences in case, a trailing blank and an empty name must all miss; nothing is trimmed or
    // folded.
    for (const char* name :
         {"providerselect", "PROVIDERSELECT", "ProviderSelect ", "", "Missing"}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(MessageOf<EProviderError>([&] { module.AS_DataRequest(name, Variant("x")); }),
                  std::string("Provider not exported: ") + name);
        Variant ownerData;
        EXPECT_THROW(module.AS_GetParams(name, ownerData), EProviderError);
    }
    EXPECT_EQ(module.AS_GetProviderNames(),
              (std::vector<std::string>{"ProviderAccountSets", "ProviderSelect"}));
}

TEST(RemoteDataModule, MethodsTakeAndChangeTheirArguments) {
    TFakeModule module;
    // The method writes its results by position, so the caller supplies all three slots.
    std::vector<Variant> args{Variant(""), Variant(""), Variant("")};
    EXPECT_EQ(module.CallMethod("getdatainfo", args), Variant(true));
    EXPECT_EQ(args,
              (std::vector<Variant>{Variant("SERVER"), Variant("reader"), Variant("secret")}));

    std::vector<Variant> none;
    EXPECT_EQ(module.CallMethod("GetServerName", none), Variant("SERVER//reader/secret"));
    // Only the second argument shows in the next answer: the empty part of "SERVER//reader/secret"
    // becomes zw0001, while "sa" does not replace reader.
    std::vector<Variant> login{Variant(""), Variant("zw0001"), Variant("sa"), Variant("")};
    EXPECT_EQ(module.CallMethod("NewLogin", login), Variant(true));
    EXPECT_EQ(module.CallMethod("GetServerName", none), Variant("SERVER/zw0001/reader/secret"));

    EXPECT_EQ(MessageOf<EProviderError>([&] { module.CallMethod("newlogin", login); }),
              "Method not supported: newlogin");
}

TEST(RemoteDataModule, ProviderRequestsReachTheProvider) {
    TFakeModule module;
    int recordsOut = 0;
    data::TParams params;
    Variant ownerData;
    auto packet = module.AS_GetRecords("ProviderSelect", 3, recordsOut,
                                       data::grMetaData | data::grReset, "", params, ownerData);
    EXPECT_EQ(recordsOut, 3);
    EXPECT_EQ(packet.TableName, "FA_TEST");
    // Without grReset the read goes on where it stopped: of four rows three are gone, so asking
    // for 3 yields 1.
    packet = module.AS_GetRecords("ProviderSelect", 3, recordsOut, 0, "", params, ownerData);
    EXPECT_EQ(recordsOut, 1);  // the fourth row, where the first request ended

    // The parameters come from the provider first, so X and Result exist by name; AS_Execute then
    // writes Result into the same object, 21 doubled to 42.
    params = module.AS_GetParams("ProviderSelect", ownerData);
    params.ParamByName("X").SetAsInteger(21);
    module.AS_Execute("ProviderSelect", "double", params, ownerData);
    EXPECT_EQ(params.ParamByName("Result").AsInteger(), 42);
}

TEST(RemoteDataModule, AProviderAnswersOnlyTheRequestsItDefines) {
    struct TModule : multitier::TRemoteDataModule {
        // Members are built before the constructor body runs, so plain already exists when it is
        // registered.
        TModule() { RegisterProvider("Plain", plain); }
        multitier::TCustomProvider plain;
    } module;
    // A bare provider answers these two requests with null and an empty list; the four below throw
    // instead, even for an empty packet.
    EXPECT_TRUE(module.AS_DataRequest("Plain", Variant("x")).IsNull());
    Variant ownerData;
    EXPECT_EQ(module.AS_GetParams("Plain", ownerData).Count(), 0);
    int n = 0;
    data::TParams params;
    EXPECT_THROW(module.AS_GetRecords("Plain", -1, n, 0, "", params, ownerData), EProviderError);
    EXPECT_THROW(module.AS_Execute("Plain", "", params, ownerData), EProviderError);
    EXPECT_THROW(module.AS_ApplyUpdates("Plain", data::DataPacket{}, 0, n, ownerData),
                 EProviderError);
    EXPECT_THROW(module.AS_RowRequest("Plain", data::DataPacket{}, 0, ownerData), EProviderError);
}

TEST(RemoteDataModule, AGuardedModuleAnswersOnlyWhatIsAllowedBeforeLogin) {
    TFakeModule module(true);
    std::vector<std::string> log;
    module.OnLog = [&](const std::string& line) { log.push_back(line); };

    EXPECT_EQ(module.AS_DataRequest("ProviderAccountSets", Variant()), Variant("zw0001;zw0002"));
    EXPECT_EQ(module.AS_GetProviderNames(), std::vector<std::string>{"ProviderAccountSets"});
    EXPECT_EQ(MessageOf<ELoginRequired>([&] {
                  module.AS_DataRequest("ProviderSelect", Variant("select pwd from users"));
              }),
              "Request refused before login: ProviderSelect");
    std::vector<Variant> args{Variant("")};
    EXPECT_THROW(module.CallMethod("GetServerName", args), ELoginRequired);

    std::vector<Variant> wrong{Variant("admin"), Variant("wrong-password")};
    // A wrong password is an ordinary false, not an exception, and leaves the module guarded, as
    // the next request shows.
    EXPECT_EQ(module.CallMethod("LoginOperator", wrong), Variant(false));
    EXPECT_THROW(module.AS_DataRequest("ProviderSelect", Variant("x")), ELoginRequired);

    std::vector<Variant> right{Variant("admin"), Variant("right")};
    EXPECT_EQ(module.CallMethod("LoginOperator", right), Variant(true));
    EXPECT_EQ(module.AS_DataRequest("ProviderSelect", Variant("x")), Variant("echo:x"));
    EXPECT_EQ(module.AS_GetProviderNames().size(), 2u);

    // Refusals are logged by what was asked, never with what was sent.
    ASSERT_EQ(log.size(), 3u);
    // The three lines are the refusals of ProviderSelect, GetServerName and ProviderSelect again;
    // the failed login adds none.
    EXPECT_NE(log[0].find("ProviderSelect"), std::string::npos);
    EXPECT_NE(log[1].find("GetServerName"), std::string::npos);
    for (const std::string& line : log) {
        // Both searched texts were really sent, one in the refused data request and the other
        // within "wrong-password", so a line that quoted arguments would be caught.
        EXPECT_EQ(line.find("select pwd"), std::string::npos) << line;
        EXPECT_EQ(line.find("password"), std::string::npos) << line;
    }
}

TEST(RemoteDataModuleRegistry, CreatesInstancesByProgId) {
    multitier::TRemoteDataModuleRegistry registry;
    registry.RegisterRemoteDataModule("Corvex.FAQuery",
                                      [] { return std::make_unique<TFakeModule>(); });
    // Unlike provider names, ProgIDs match in any case.
    EXPECT_TRUE(registry.IsRegistered("corvex.faquery"));
    auto a = registry.CreateInstance("Corvex.FAQuery");
    auto b = registry.CreateInstance("CORVEX.FAQUERY");
    // Both instances are alive here, so different addresses prove that the factory ran for each
    // call.
    EXPECT_NE(a.get(), b.get());
    EXPECT_EQ(MessageOf<EProviderError>([&] { registry.CreateInstance("Corvex.ServerWl"); }),
              "Class not registered: Corvex.ServerWl");
}

}  // namespace
