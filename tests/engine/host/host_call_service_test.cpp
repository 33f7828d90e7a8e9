// The host-call service over the desktop host: lookups, calls of each result kind, fallbacks and
// the native method table.
#include "engine/host/host_call_service.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "engine/base/log.h"
#include "engine/host/desktop_host.h"

namespace engine {
namespace {

// Each test puts a fresh desktop host into the shared call service, registers lambdas in it as
// static methods, then looks them up or calls them by class path, name and signature. Typed calls
// answer with an optional, and void calls with a bool, so a missed lookup, a refused argument or a
// wrong result kind shows as empty or false. Native methods go the other way: they are registered
// in the service itself and called by class and name alone. The service outlives each test, so the
// fixture clears its host and native table afterwards.
class HostCallServiceTest : public ::testing::Test {
protected:
    void SetUp() override {
        host = std::make_shared<DesktopHost>();
        service().setHost(host);
    }
    void TearDown() override {
        service().setHost(nullptr);
        // The native handlers capture locals of the test body by reference, so they must not stay
        // callable once the body has returned.
        service().unregisterNativeMethods("Game/Callbacks");
    }
    static HostCallService& service() { return HostCallService::getInstance(); }

    // Shared with the service from SetUp on, so a method registered here later in a test is still
    // found by the service's lookups.
    std::shared_ptr<DesktopHost> host;
};

TEST_F(HostCallServiceTest, CallsEachResultKindWithItsArguments) {
    std::vector<std::pair<std::string, int32_t>> seen;
    host->registerStaticMethod("App/Main", "report", "(Ljava/lang/String;I)V", [&](const HostArguments& a) {
        seen.emplace_back(a.getString(0), a.getInt(1));
        return HostValue{};
    });
    host->registerStaticMethod("App/Main", "ready", "()Z", [](const HostArguments&) { return HostValue{true}; });
    host->registerStaticMethod("App/Main", "rate", "()I", [](const HostArguments&) { return HostValue{int32_t{7}}; });
    // 5000000000 * 2 = 10000000000 does not fit in 32 bits, so narrowing the long to an int
    // anywhere on the way in or out would change the result.
    host->registerStaticMethod("App/Main", "score", "(JI)J", [](const HostArguments& a) {
        return HostValue{a.getLong(0) * a.getInt(1)};
    });

    EXPECT_TRUE(service().callStaticVoidMethod("App/Main", "report", "(Ljava/lang/String;I)V",
                                               {std::string("E_RETRY_BUTTON"), int32_t{4}}));
    // An ASSERT, because the next lines index the first entry and would read past the end if the
    // method had not run exactly once.
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].first, "E_RETRY_BUTTON");
    EXPECT_EQ(seen[0].second, 4);
    EXPECT_EQ(service().callStaticBooleanMethod("App/Main", "ready", "()Z"), std::optional<bool>(true));
    EXPECT_EQ(service().callStaticIntMethod("App/Main", "rate", "()I"), std::optional<int32_t>(7));
    EXPECT_EQ(service().callStaticLongMethod("App/Main", "score", "(JI)J", {int64_t{5000000000}, int32_t{2}}),
              std::optional<int64_t>(10000000000));
}

struct MissCase {
    const char* classPath;
    const char* name;
    const char* signature;
    // A piece of the expected error text, not the whole message.
    const char* reason;
};

class HostLookupMiss : public HostCallServiceTest, public ::testing::WithParamInterface<MissCase> {};

TEST_P(HostLookupMiss, SaysWhyAndCallsNothing) {
    int calls = 0;
    // The one method that exists. Each case differs from it in a single part, so the reason given
    // can be tied to that part.
    host->registerStaticMethod("App/Main", "rate", "()I", [&](const HostArguments&) {
        ++calls;
        return HostValue{int32_t{7}};
    });
    const MissCase& c = GetParam();
    HostMethodLookup lookup = service().findStaticMethod(c.classPath, c.name, c.signature);
    EXPECT_FALSE(lookup);
    EXPECT_NE(lookup.error.find(c.reason), std::string::npos) << lookup.error;
    // The call repeats the failed lookup: it has to come back empty rather than with a default
    // such as 0, which a caller could take for a real answer.
    EXPECT_EQ(service().callStaticIntMethod(c.classPath, c.name, c.signature), std::nullopt);
    EXPECT_EQ(calls, 0);
}

// The reason narrows with the part that failed: an unknown class, a name the class lacks, then a
// known name with another signature. The last two fail on the descriptor: "()" has no result type
// and does not parse, while the View parameter parses but is a kind that cannot be passed.
INSTANTIATE_TEST_SUITE_P(Misses, HostLookupMiss,
                         ::testing::Values(MissCase{"App/Other", "rate", "()I", "no class App/Other"},
                                           MissCase{"App/Main", "rates", "()I", "no static method rates in"},
                                           MissCase{"App/Main", "rate", "()J", "no static method rate()J"},
                                           MissCase{"App/Main", "rate", "()", "bad signature"},
                                           MissCase{"App/Main", "rate", "(Landroid/View;)I", "cannot be passed"}));

TEST_F(HostCallServiceTest, NoHostMeansEveryCallFallsBack) {
    host->registerStaticMethod("App/Main", "ready", "()Z", [](const HostArguments&) { return HostValue{true}; });
    // Only the service lets go of the host. The fixture still holds it with "ready" registered, so
    // the fallback comes from the absent host and not from a missing method.
    service().setHost(nullptr);
    EXPECT_EQ(service().findStaticMethod("App/Main", "ready", "()Z").error, "no host");
    EXPECT_EQ(service().callStaticBooleanMethod("App/Main", "ready", "()Z"), std::nullopt);
}

TEST_F(HostCallServiceTest, RefusesMismatchedResultKindsAndArguments) {
    int calls = 0;
    host->registerStaticMethod("App/Main", "ping", "(I)V", [&](const HostArguments&) {
        ++calls;
        return HostValue{};
    });
    host->registerStaticMethod("App/Main", "liar", "()Z", [&](const HostArguments&) {
        ++calls;
        return HostValue{int32_t{1}};  // not the boolean its signature promises
    });
    // These three calls are stopped before the method runs, which the count of 0 proves: a boolean
    // asked of a void method, a long given for an int, and no argument where one is needed.
    EXPECT_EQ(service().callStaticBooleanMethod("App/Main", "ping", "(I)V", {int32_t{1}}), std::nullopt);
    EXPECT_FALSE(service().callStaticVoidMethod("App/Main", "ping", "(I)V", {int64_t{1}}));
    EXPECT_FALSE(service().callStaticVoidMethod("App/Main", "ping", "(I)V"));
    EXPECT_EQ(calls, 0);
    // A wrong answer can only be noticed after the method has run, so the count rises to 1
    // although the result is dropped.
    EXPECT_EQ(service().callStaticBooleanMethod("App/Main", "liar", "()Z"), std::nullopt);
    EXPECT_EQ(calls, 1);
}

// A host that could not make the call (its method threw, say) answers nothing and has said why
// itself: the caller falls back, and the service does not report it as a wrong answer.
TEST_F(HostCallServiceTest, AMethodThatGaveNoAnswerFallsBackQuietly) {
    // An empty value for an int result means no answer, unlike the int that "liar" gives for a
    // boolean.
    host->registerStaticMethod("App/Main", "count", "()I", [](const HostArguments&) { return HostValue{}; });
    std::vector<LogLevel> levels;
    setLogSink([&](LogLevel level, const std::string&) { levels.push_back(level); });
    const LogLevel before = getLogLevel();
    // Lowered so that messages below the error level also reach the sink; otherwise the check that
    // something was logged could fail.
    setLogLevel(LogLevel::Debug);
    EXPECT_EQ(service().callStaticIntMethod("App/Main", "count", "()I"), std::nullopt);
    setLogLevel(before);
    // The sink holds a reference to the local vector, so it has to be replaced before the test
    // returns.
    setLogSink({});
    EXPECT_FALSE(levels.empty());
    EXPECT_EQ(std::count(levels.begin(), levels.end(), LogLevel::Error), 0);
}

TEST_F(HostCallServiceTest, TextsArriveAsValidUtf8) {
    std::string received;
    host->registerStaticMethod("App/Main", "share", "(Ljava/lang/String;)V", [&](const HostArguments& a) {
        received = a.getString(0);
        return HostValue{};
    });
    // The literal is split because 5 is a hex digit and would otherwise be read as part of the
    // \xFF escape. The bad byte does not fail the call; it arrives as U+FFFD, the bytes EF BF BD.
    EXPECT_TRUE(service().callStaticVoidMethod("App/Main", "share", "(Ljava/lang/String;)V",
                                               {std::string("ステージ\xFF" "5")}));
    EXPECT_EQ(received, "ステージ\xEF\xBF\xBD" "5");
}

TEST_F(HostCallServiceTest, RegistrationRejectsBadSignaturesAndReplacesHandlers) {
    EXPECT_FALSE(host->registerStaticMethod("App/Main", "x", "(Q)V", [](const HostArguments&) { return HostValue{}; }));
    EXPECT_FALSE(host->hasStaticMethod("App/Main", "x", "(Q)V"));
    host->registerStaticMethod("App/Main", "rate", "()I", [](const HostArguments&) { return HostValue{int32_t{1}}; });
    host->registerStaticMethod("App/Main", "rate", "()I", [](const HostArguments&) { return HostValue{int32_t{2}}; });
    // One entry, not two: the second registration took the place of the first, and the refused
    // "(Q)V" left nothing behind.
    EXPECT_EQ(host->getStaticMethodCount(), 1u);
    EXPECT_EQ(service().callStaticIntMethod("App/Main", "rate", "()I"), std::optional<int32_t>(2));
    EXPECT_TRUE(host->unregisterStaticMethod("App/Main", "rate", "()I"));
    EXPECT_EQ(service().callStaticIntMethod("App/Main", "rate", "()I"), std::nullopt);
}

TEST_F(HostCallServiceTest, NativeMethodsAreCalledByClassAndName) {
    std::vector<int32_t> results;
    ASSERT_TRUE(service().registerNativeMethod("Game/Callbacks", "videoDone", "(I)V", [&](std::span<const HostValue> a) {
        // std::get throws if the value holds another kind, and a[0] needs an argument to be there,
        // so the handler relies on the service having checked both against "(I)V".
        results.push_back(std::get<int32_t>(a[0]));
        return HostValue{};
    }));
    service().registerNativeMethod("Game/Callbacks", "width", "()F",
                                   [](std::span<const HostValue>) { return HostValue{320.0f}; });

    // A void method still yields an engaged optional around an empty value, which tells a call
    // that was made from one that was not.
    EXPECT_TRUE(service().callNativeMethod("Game/Callbacks", "videoDone", {int32_t{1}}).has_value());
    EXPECT_TRUE(service().callNativeMethod("Game/Callbacks", "videoDone", {int32_t{0}}).has_value());
    EXPECT_EQ(results, (std::vector<int32_t>{1, 0}));
    EXPECT_EQ(std::get<float>(*service().callNativeMethod("Game/Callbacks", "width")), 320.0f);

    EXPECT_FALSE(service().callNativeMethod("Game/Callbacks", "videoDone", {true}).has_value());
    EXPECT_FALSE(service().callNativeMethod("Game/Callbacks", "missing").has_value());
    EXPECT_EQ(results.size(), 2u);

    // Takes out all the methods of the class at once, "width" included, without naming them.
    service().unregisterNativeMethods("Game/Callbacks");
    EXPECT_FALSE(service().callNativeMethod("Game/Callbacks", "width").has_value());
}

}  // namespace
}  // namespace engine
