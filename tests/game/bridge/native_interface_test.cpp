// Every outgoing bridge call reaches the host method named by its class path, name and signature,
// with its arguments, and falls back to nothing / false / 0 when the host lacks that method.
#include "game/bridge/native_interface.h"

#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <tuple>

#include "engine/host/host_signature.h"
#include "game/bridge/host_calls.h"

#include "engine/host/desktop_host.h"
#include "engine/host/host_call_service.h"

namespace pelmora::bridge {
namespace {

using engine::HostValue;

// Runs one table of bridge calls through two parameterised tests, once with a matching handler on
// the host and once without. A row names the host method, holds a lambda that makes the call and
// wraps its result as a HostValue, and says what should arrive and come back, so a new bridge
// function is covered by adding a row. The same table is compared with the list from hostCalls(),
// so the two have to grow together. Functions that answer by themselves have no row and are tested
// at the end.
struct Operation {
    const char* label;
    const char* classPath;
    const char* method;
    const char* signature;
    std::function<HostValue()> call;  // calls the bridge function, answers its result
    std::vector<HostValue> arguments;   // what the host must receive
    HostValue hostAnswer;               // what the registered handler answers
    HostValue fallback;                 // the result with no handler
};

// GoogleTest finds this through the argument's namespace; without it, a failing case would be
// printed as the raw bytes of the struct.
void PrintTo(const Operation& op, std::ostream* os) { *os << op.label; }

// Stands for "no result". The lambdas of void functions answer it too, so that every row can be
// compared in the same way.
HostValue none() { return HostValue{}; }
HostValue s(const char* t) { return HostValue{std::string(t)}; }
// The parameter types of these helpers fix the kind of value held. Values of different kinds are
// never equal, so l(42) differs from i(42), and an argument sent with the wrong width is noticed.
HostValue i(int32_t v) { return HostValue{v}; }
HostValue l(int64_t v) { return HostValue{v}; }
HostValue b(bool v) { return HostValue{v}; }

// Two class paths serve the whole table: the calls about rewarded videos use V and all others use
// P.
const char* const P = "Pelmora/Pelmora";
const char* const V = "Incentive/IncentiveActivity";

std::vector<Operation> operations() {
    // Wherever a call has a result, the handler's answer differs from the fallback, such as 3
    // against 0, or else a call that never arrived could pass for one that did. The 9000000000 for
    // launchTwitter does not fit into 32 bits, so it would show a value cut short on its way.
    return {
        {"showVideoAdColony", V, "showVideoAdColony", "()V", [] { showVideoAdColony(); return none(); }, {}, none(), none()},
        {"showVideoUnityAd", V, "showVideoUnityAd", "()Z", [] { return b(showVideoUnityAd()); }, {}, b(true), b(false)},
        {"isEnableShowUnityAd", V, "isEnableShowUnityAd", "()Z", [] { return b(isEnableShowUnityAd()); }, {}, b(true), b(false)},
        {"getIncentiveRate_AC", V, "getIncentiveRate_AC", "()I", [] { return i(getIncentiveRate_AC()); }, {}, i(3), i(0)},
        {"getIncentiveRate_UA", V, "getIncentiveRate_UA", "()I", [] { return i(getIncentiveRate_UA()); }, {}, i(5), i(0)},
        {"getVideoAdFrequency", V, "getVideoAdFrequency", "()I", [] { return i(getVideoAdFrequency()); }, {}, i(4), i(0)},
        {"setWindowSize", P, "setWindowSize", "(FF)V", [] { setWindowSize(320.0f, 569.0f); return none(); },
         {HostValue{320.0f}, HostValue{569.0f}}, none(), none()},
        {"onSceneEnter", P, "onSceneEnter", "(I)V", [] { onSceneEnter(6); return none(); }, {i(6)}, none(), none()},
        {"rankingShowLeaderBoard", P, "rankingShowLeaderBoard", "(I)V", [] { rankingShowLeaderBoard(1); return none(); }, {i(1)}, none(), none()},
        {"rankingReportScore", P, "rankingReportScore", "(JI)V", [] { rankingReportScore(int64_t{42}, 1); return none(); },
         {l(42), i(1)}, none(), none()},
        {"launchWebView", P, "launchWebView", "(Ljava/lang/String;)V", [] { launchWebView("tamelo_appinfo"); return none(); },
         {s("tamelo_appinfo")}, none(), none()},
        {"addWebViewJNI", P, "addWebView", "(Ljava/lang/String;)V", [] { addWebViewJNI("page"); return none(); }, {s("page")}, none(), none()},
        {"closeWebViewJNI", P, "closeWebView", "()V", [] { closeWebViewJNI(); return none(); }, {}, none(), none()},
        {"launchTwitter", P, "launchTwitter", "(IJLjava/lang/String;)V", [] { launchTwitter(2, int64_t{9000000000}, "hi"); return none(); },
         {i(2), l(9000000000), s("hi")}, none(), none()},
        {"launchTwitterWithMessage", P, "launchTwitterWithMessage", "(Ljava/lang/String;)V",
         [] { launchTwitterWithMessage("ステージ5 クリア!"); return none(); }, {s("ステージ5 クリア!")}, none(), none()},
        {"launchTwitterWithImage", P, "launchTwitterWithImage", "(Ljava/lang/String;Ljava/lang/String;)V",
         [] { launchTwitterWithImage("msg", "shot.png"); return none(); }, {s("msg"), s("shot.png")}, none(), none()},
        {"oauthLaunchTwitterWithMessage", P, "oauthLaunchTwitterWithMessage", "(Ljava/lang/String;)V",
         [] { oauthLaunchTwitterWithMessage("m"); return none(); }, {s("m")}, none(), none()},
        {"oauthLaunchTwitterWithImage", P, "oauthLaunchTwitterWithImage", "(Ljava/lang/String;Ljava/lang/String;)V",
         [] { oauthLaunchTwitterWithImage("m", "img"); return none(); }, {s("m"), s("img")}, none(), none()},
        {"showReviewPopup", P, "showReviewPopup", "()V", [] { showReviewPopup(); return none(); }, {}, none(), none()},
        {"reportFlurryWithGameCount", P, "reportFlurryWithGameCount", "(I)V", [] { reportFlurryWithGameCount(12); return none(); },
         {i(12)}, none(), none()},
        {"reportFlurryWithEvent", P, "reportFlurryWithEvent", "(Ljava/lang/String;)V",
         [] { reportFlurryWithEvent("T_GAME_START"); return none(); }, {s("T_GAME_START")}, none(), none()},
        {"showWallAd", P, "showWallAd", "()V", [] { showWallAd(); return none(); }, {}, none(), none()},
        {"showInterstitialAdWithCount", P, "showOptionalAd", "(I)V", [] { showInterstitialAdWithCount(7); return none(); },
         {i(7)}, none(), none()},
        {"showInterstitialAdEveryTime", P, "showOptionalAdRank", "()V", [] { showInterstitialAdEveryTime(); return none(); }, {}, none(), none()},
        {"showExitAd", P, "showExitAd", "()V", [] { showExitAd(); return none(); }, {}, none(), none()},
        {"showFelloLocalNotification", P, "showFelloLocalNotification", "(Ljava/lang/String;ILjava/lang/String;)V",
         [] { showFelloLocalNotification("come back", 3600, "daily"); return none(); }, {s("come back"), i(3600), s("daily")}, none(), none()},
        {"cancelFelloLocalNotification", P, "cancelFelloLocalNotification", "(Ljava/lang/String;)V",
         [] { cancelFelloLocalNotification("daily"); return none(); }, {s("daily")}, none(), none()},
        {"showIndicator", P, "showIndicator", "()V", [] { showIndicator(); return none(); }, {}, none(), none()},
        {"hideIndicator", P, "hideIndicator", "()V", [] { hideIndicator(); return none(); }, {}, none(), none()},
        {"showHintAlert", P, "showHintAlert", "(Ljava/lang/String;I)V", [] { showHintAlert("hint", 3); return none(); },
         {s("hint"), i(3)}, none(), none()},
        {"showPopAdInterstitialWithTag", P, "showPopAdInterstitialWithTag", "(Ljava/lang/String;)V",
         [] { showPopAdInterstitialWithTag("tag1"); return none(); }, {s("tag1")}, none(), none()},
        {"showPopAdReviewRequestWithTag", P, "showPopAdReviewRequestWithTag", "(Ljava/lang/String;)Z",
         [] { return b(showPopAdReviewRequestWithTag("tag2")); }, {s("tag2")}, b(true), b(false)},
        {"getIsConnected", P, "getIsConnected", "()Z", [] { return b(getIsConnected()); }, {}, b(true), b(false)},
    };
}

// Each case gets a new host, so a handler registered in one cannot answer in the next. The
// handlers refer to locals of the test body, and taking the host out of the service afterwards
// keeps later bridge calls from reaching them.
class BridgeOperation : public ::testing::TestWithParam<Operation> {
protected:
    void SetUp() override {
        host = std::make_shared<engine::DesktopHost>();
        engine::HostCallService::getInstance().setHost(host);
    }
    void TearDown() override { engine::HostCallService::getInstance().setHost(nullptr); }

    std::shared_ptr<engine::DesktopHost> host;
};

TEST_P(BridgeOperation, ReachesItsHandlerWithItsArguments) {
    const Operation& op = GetParam();
    int calls = 0;
    std::vector<HostValue> received;
    // A refused registration stops the test here, before the call below could look like one to a
    // missing method.
    ASSERT_TRUE(host->registerStaticMethod(op.classPath, op.method, op.signature, [&](const engine::HostArguments& a) {
        ++calls;
        // The values are collected for a comparison after the call, when the handler's argument
        // object is no longer at hand.
        for (size_t k = 0; k < a.size(); ++k) received.push_back(a.at(k));
        return op.hostAnswer;
    }));
    // For void functions both sides are the empty value, so there the count of 1 below is what
    // proves that the handler ran.
    EXPECT_EQ(op.call(), op.hostAnswer);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(received, op.arguments);
}

TEST_P(BridgeOperation, FallsBackWhenTheHostLacksIt) {
    const Operation& op = GetParam();
    int calls = 0;
    // The same name under a wrong signature and in the wrong class must not be taken for it.
    const auto count = [&](const engine::HostArguments&) {
        ++calls;
        return op.hostAnswer;
    };
    // No row has the signature (D)V, so this entry is wrong for each of them. Together with the
    // one in another class it shows that the method name alone is not enough for a match.
    host->registerStaticMethod(op.classPath, op.method, "(D)V", count);
    host->registerStaticMethod("Pelmora/Other", op.method, op.signature, count);
    EXPECT_EQ(op.call(), op.fallback);
    EXPECT_EQ(calls, 0);

    // Having no host at all must give the same result as a host without the method.
    engine::HostCallService::getInstance().setHost(nullptr);
    EXPECT_EQ(op.call(), op.fallback);
}

// The label becomes part of the test's name, so it must be unique in the table and made of
// letters, digits and underscores only.
INSTANTIATE_TEST_SUITE_P(AllOperations, BridgeOperation, ::testing::ValuesIn(operations()),
                         [](const auto& info) { return std::string(info.param.label); });

// The list a host checks its classes against is exactly the calls the functions above make, each
// once, each with a signature that can be called.
TEST(HostCallList, IsEveryOperationOnce) {
    using Key = std::tuple<std::string, std::string, std::string>;
    // The key is class path, method and signature together, so one method under two signatures
    // would count as two entries, and the order of either list does not matter.
    std::set<Key> expected;
    for (const Operation& op : operations()) expected.insert({op.classPath, op.method, op.signature});
    std::set<Key> listed;
    for (const HostCall& call : hostCalls()) {
        // insert reports false for a key that is already there. This catches a repeated entry,
        // which the comparison of the two sets at the end would hide.
        EXPECT_TRUE(listed.insert({call.classPath, call.method, call.signature}).second) << call.method << " twice";
        // Parsing can fail, so its result is tested before isCallable is asked of it.
        const auto signature = engine::HostSignature::parse(call.signature);
        EXPECT_TRUE(signature && signature->isCallable()) << call.method << call.signature;
    }
    // Works in both directions: a table row that the list lacks fails, and so does a listed call
    // without a row.
    EXPECT_EQ(listed, expected);
}

TEST(BridgeLocalAnswers, NeverAskTheHost) {
    auto host = std::make_shared<engine::DesktopHost>();
    engine::HostCallService::getInstance().setHost(host);
    int calls = 0;
    // The handlers answer the opposite of what is expected below: true where false is due, 9 for
    // 0, and false for true. A function that did ask the host would be noticed by its result as
    // well as by the count.
    const auto yes = [&](const engine::HostArguments&) {
        ++calls;
        return HostValue{true};
    };
    host->registerStaticMethod(V, "showVideoAdMaio", "()Z", yes);
    host->registerStaticMethod(V, "isEnableShowMaio", "()Z", yes);
    host->registerStaticMethod(V, "getIncentiveRate_MA", "()I", [&](const engine::HostArguments&) {
        ++calls;
        return HostValue{int32_t{9}};
    });
    host->registerStaticMethod(P, "getIsNeedToDisplay", "()Z", [&](const engine::HostArguments&) {
        ++calls;
        return HostValue{false};
    });
    EXPECT_FALSE(showVideoAdMaio());
    EXPECT_FALSE(isEnableShowMaio());
    EXPECT_EQ(getIncentiveRate_MA(), 0);
    EXPECT_TRUE(getIsNeedToDisplay());
    EXPECT_EQ(calls, 0);
    engine::HostCallService::getInstance().setHost(nullptr);
    // Without a host the answer is still true, whereas a boolean call that had fallen back would
    // give false.
    EXPECT_TRUE(getIsNeedToDisplay());
}

}  // namespace
}  // namespace pelmora::bridge
