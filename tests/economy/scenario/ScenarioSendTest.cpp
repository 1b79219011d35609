// The validation exchange of the operation log against a scripted game server.
#include "economy/scenario/ScenarioService.h"
#include "platform/core/TimeSpan.h"
#include "platform/json/JsonBinding.h"
#include "platform/tasks/Outcome.h"
#include "platform/tasks/Waits.h"
#include "tests/economy/scenario/ScenarioServiceFixture.h"

#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Quillmoor::Fablegrove::Scenario::Testing {
namespace {

using Balance::CurrencyType;
using Network::Testing::Reply;
using Platform::Core::TimeSpan;
using Platform::Tasks::CancellationTokenSource;
using Platform::Tasks::Task;

constexpr const char* Failure = R"({"error":"no"})";
// The transport tries a send five times before it fails.
constexpr int Attempts = 5;

class ScenarioSendTest : public ScenarioServiceTest {
protected:
    ScenarioSendTest() {
        // The tests measure against this start: two items on cells 0 and 1, 40 Energy and 5 Hard.
        Begin(500, {{0, MakeItem("flower_1")}, {1, MakeItem("flower_2")}});
        balance->UpdateBalanceState(BalanceOf(40, 5), true);
    }

    static Balance::BalanceState BalanceOf(std::int64_t energy, std::int64_t hard) {
        Balance::BalanceState state;
        state.CurrencyStates[CurrencyType::Energy].SetValue(energy);
        state.CurrencyStates[CurrencyType::Hard].SetValue(hard);
        return state;
    }
    // The last reply in the list also answers every request after it, so a single 500 is enough to
    // fail all tries of a send.
    void Answer(std::vector<Reply> replies) { server.Script(ValidatePath, std::move(replies)); }
    // A send that fails, then `next` for every later request.
    void FailOnce(Reply next) {
        // Five failures use up the tries of the first send; the sixth entry then answers the next
        // send and those after it.
        std::vector<Reply> replies(Attempts, Reply{.status = 500, .body = Failure});
        replies.push_back(std::move(next));
        Answer(std::move(replies));
    }
    // How many different batches reached the server (the transport repeats a failed request as it was).
    std::size_t Batches() const {
        // Only neighbouring bodies are compared: five tries of one batch followed by another batch
        // count as 2. Two equal batches in a row would count as one.
        std::vector<std::string> bodies;
        for (const auto& request : server.RequestsTo(ValidatePath)) {
            if (bodies.empty() || bodies.back() != request.body) {
                bodies.push_back(request.body);
            }
        }
        return bodies.size();
    }
    // Three moves of the item on cell 0 along the top row: a full buffer.
    void RecordThree(std::int32_t from = 0) {
        // From 0 the moves are 0 to 1, 1 to 2 and 2 to 3. From 3 they go on with 3 to 4, so a
        // second call continues where the first left the item.
        for (std::int32_t i = 0; i < 3; ++i) {
            RecordMove(from + i, from + i + 1);
        }
    }
};

// The lobby's answer to a failed unforced send: the book switch waits for the operation log's forced
// send, and the active book then comes back and replaces the board.
Task<> ReloadActiveBook(ScenarioService* scenario, Merge::MergeModel* model,
                        Platform::Testing::LoopbackHttpServer* server, std::vector<std::string>* seen) {
    // The number of requests before the forced send is kept to tell afterwards whether it sent
    // anything.
    const auto before = server->RequestsTo(ValidatePath).size();
    // This runs as part of handling the failed send. If it waited for that handling to finish,
    // each would wait for the other and the reload would never end.
    co_await scenario->ForceFlushAllAsync({});
    seen->push_back(std::string("forced send: ") + (scenario->IsSending() ? "a send runs" : "no send runs") + ", " +
                    (server->RequestsTo(ValidatePath).size() == before ? "nothing sent" : "sent"));
    // Lets a frame pass, so the new board arrives after the forced send has returned and not
    // within the same step.
    co_await Platform::Tasks::NextFrame();
    ReplaceBoard(*model, {{4, MakeItem("flower_2")}});
    seen->push_back("book applied");
}

TEST_F(ScenarioSendTest, AFullBufferSendsItsThreeAndWhatComesMeanwhileGoesWithTheNextBatch) {
    // The delay keeps the first send open long enough for two more operations to be recorded.
    Answer({Reply{.body = "{}", .delayMilliseconds = 300}});
    RecordThree();
    ASSERT_TRUE(RunUntil([&] { return server.RequestsTo(ValidatePath).size() == 1; }));
    // Moves the item on from cell 3 to 9 while the first batch is under way, so the fields can
    // show which moment each batch describes.
    RecordMove(3, 9);
    RecordMove(0, 2);
    WaitWhileSending();
    EXPECT_EQ(scenario->Buffer().size(), 2u) << "the fourth and fifth wait for the next batch";

    // The sixth operation fills the buffer to three again and so starts the second send.
    RecordMove(9, 10);
    WaitWhileSending();
    const auto sent = Sent();
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(Ids(sent[0]), (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(Ids(sent[1]), (std::vector<int>{4, 5, 6}));
    EXPECT_EQ(sent[0]["startField"]["0"]["id"], "flower_1");
    EXPECT_TRUE(sent[0]["endField"].contains("3")) << "the board when the first send started";
    EXPECT_FALSE(sent[0]["endField"].contains("9"));
    // Batches join without a gap: the second starts from the board the first ended with, not from
    // the board at the time of its own first operation.
    EXPECT_EQ(sent[1]["startField"], sent[0]["endField"]);
    EXPECT_TRUE(sent[1]["endField"].contains("10"));
    EXPECT_EQ(server.RequestsTo(ValidatePath)[0].method, "PATCH");
    EXPECT_TRUE(scenario->Buffer().empty());
}

TEST_F(ScenarioSendTest, APauseSendsWhatWaitsAndNothingWhenNothingDoes) {
    // A pause with an empty buffer sends nothing. Nor does the return from it, although one
    // operation is waiting by then.
    pause->AppPaused.Raise(true);
    RecordMove(0, 5);
    pause->AppPaused.Raise(false);
    StepFrames(5, Tick);
    EXPECT_TRUE(server.RequestsTo(ValidatePath).empty());

    // One operation is not a full buffer, so this send is due to the pause alone.
    pause->AppPaused.Raise(true);
    WaitWhileSending();
    ASSERT_EQ(Sent().size(), 1u);
    EXPECT_EQ(Ids(Sent()[0]), std::vector<int>{1});
}

TEST_F(ScenarioSendTest, TheReplysBalanceAndBagCountFromTheSendsStart) {
    Answer({Reply{.body = R"({"balance":{"updateTime":"2026-03-01T13:00:00Z","currencyStates":{
                              "energy":{"value":7},"hard":{"value":99}}},
                              "inventory":{"items":[{"id":"multiplier","count":2}]},
                              "fieldState":{"20":{"id":"flower_2"}}})",
                  .delayMilliseconds = 200},
            Reply{.body = R"({"startedGame":"potions"})"}});
    // The clock is read before the third move starts the send; the reply's values are expected to
    // carry this time and not its own 13:00.
    const auto sendStart = clock->now;
    RecordThree();
    // Spent after the send started: newer than the reply, so it stays.
    clock->now = sendStart + TimeSpan::FromSeconds(2);
    balance->AdjustCurrencyValue(CurrencyType::Energy, -1);
    WaitWhileSending();

    // Each currency is judged by its own time. Energy was changed two seconds after the start, so
    // 40 - 1 = 39 stays and the 7 is dropped; Hard was not touched and takes 99.
    EXPECT_EQ(balance->GetCurrencyValue(CurrencyType::Energy), 39);
    EXPECT_EQ(balance->GetCurrencyValue(CurrencyType::Hard), 99);
    EXPECT_EQ(balance->CurrencyStates()->at(CurrencyType::Hard).UpdateTime(), sendStart);
    ASSERT_EQ(bag->Items().size(), 1u);
    EXPECT_EQ(bag->Items()[0]->Id(), "multiplier");
    EXPECT_EQ(bag->UpdateTime(), sendStart);
    EXPECT_FALSE(model->FieldState()->contains(20)) << "the reply's board is not read";

    // A reply without them leaves both as they are.
    RecordThree(3);
    WaitWhileSending();
    EXPECT_EQ(balance->GetCurrencyValue(CurrencyType::Hard), 99);
    EXPECT_EQ(bag->Items().size(), 1u);
    EXPECT_EQ(restarts, 0);
}

TEST_F(ScenarioSendTest, AFailedForcedSendRestartsTheGameAndTheWaitStillEnds) {
    // One scripted 500 is repeated for all five tries, which carry the same body and therefore
    // make one batch.
    Answer({Reply{.status = 500, .body = Failure}});
    RecordMove(0, 5);
    auto forced = scenario->ForceFlushAllAsync({});
    Finish(forced);
    // The kind of send decides what a failure leads to: a forced one restarts the game, an
    // unforced one reloads the book and enters the merge field.
    EXPECT_EQ(restarts, 1);
    EXPECT_EQ(dialogs.size(), 1u) << "one error dialog, no retry";
    EXPECT_EQ(Batches(), 1u);
    EXPECT_EQ(navigation->mergeFieldEntries, 0);
    EXPECT_EQ(scenario->Buffer().size(), 1u) << "a failed send confirms nothing";
    EXPECT_EQ(log.Count("[Exception] [Scenario]"), 1u);
}

TEST_F(ScenarioSendTest, AFailedUnforcedSendReloadsTheBookWhoseOwnForcedSendSendsNothing) {
    FailOnce(Reply{.body = "{}"});
    std::vector<std::string> seen;
    // The handler notes "reload" before it starts the coroutine, so the list records the order of
    // the whole exchange.
    auto reload = scenario->BookReloadedAsync.Subscribe([&] {
        seen.push_back("reload");
        return ReloadActiveBook(scenario.get(), model.get(), &server, &seen);
    });
    RecordThree();
    // Entering the merge field is the last step after the reload, so the list is complete at this
    // point.
    ASSERT_TRUE(RunUntil([&] { return navigation->mergeFieldEntries == 1; }));

    EXPECT_EQ(seen, (std::vector<std::string>{"reload", "forced send: no send runs, nothing sent", "book applied"}));
    // The forced send inside the reload added no batch, although three operations were still in
    // the buffer then.
    EXPECT_EQ(Batches(), 1u);
    EXPECT_EQ(dialogs.size(), 1u);
    EXPECT_EQ(restarts, 0);
    EXPECT_TRUE(scenario->Buffer().empty()) << "the book's board dropped them";
    EXPECT_EQ(scenario->NextOperationId(), 1) << "and their ids are given out again";
    EXPECT_EQ(log.Count("Field updated while buffer is not empty, dropping 3 operations"), 1u);

    // Once the reload is over, a forced send sends again.
    RecordMove(4, 5);
    Finish(scenario->ForceFlushAllAsync({}));
    ASSERT_EQ(Batches(), 2u);
    // The dropped operations had ids 1 to 3. Numbering starts again at 1, and the start field is
    // the board the reload put in place.
    EXPECT_EQ(Ids(Sent().back()), std::vector<int>{1});
    EXPECT_EQ(Sent().back()["startField"]["4"]["id"], "flower_2");
}

TEST_F(ScenarioSendTest, OnlyOneSendRunsAndItKeepsItsOwnFailureHandling) {
    // The delay keeps the send open while the other requests below come in.
    Answer({Reply{.status = 500, .body = Failure, .delayMilliseconds = 300}});
    auto reload = scenario->BookReloadedAsync.Subscribe([] { return Platform::Tasks::CompletedTask(); });
    RecordThree();
    // The full buffer has already started an unforced send. A forced flush, an unforced one and a
    // pause arriving now must neither start a second send nor turn the running one into a forced
    // one, which would restart the game on failure.
    scenario->Flush(true);
    scenario->Flush(false);
    pause->AppPaused.Raise(true);
    ASSERT_TRUE(RunUntil([&] { return navigation->mergeFieldEntries == 1; }));
    EXPECT_EQ(dialogs.size(), 1u) << "one send failed";
    EXPECT_EQ(restarts, 0) << "the unforced send reloads the book, whoever asked meanwhile";
}

TEST_F(ScenarioSendTest, ABoardReplacementCancelsTheRunningSendSilently) {
    // The reply carries 99 Hard, so a balance still at 5 shows that a cancelled send applies
    // nothing.
    Answer({Reply{.body = R"({"balance":{"currencyStates":{"hard":{"value":99}}}})", .delayMilliseconds = 300}});
    RecordThree();
    ASSERT_TRUE(RunUntil([&] { return server.RequestsTo(ValidatePath).size() == 1; }));
    // Starts waiting while the send is running. The replacement below ends that send and empties
    // the buffer, so the wait has to finish without a send of its own.
    auto forced = scenario->ForceFlushAllAsync({});
    ReplaceBoard(*model, {});
    RunUntilDone(forced);
    EXPECT_TRUE(forced.IsCompletedSuccessfully()) << "the waiter found nothing left to send";
    EXPECT_FALSE(scenario->IsSending());
    // Goes on for a while so that a late reply or another request would have a chance to show.
    StepFrames(20, Tick);
    EXPECT_EQ(balance->GetCurrencyValue(CurrencyType::Hard), 5);
    EXPECT_EQ(server.RequestsTo(ValidatePath).size(), 1u);
    EXPECT_EQ(restarts, 0);
    EXPECT_EQ(navigation->mergeFieldEntries, 0);
    EXPECT_EQ(log.Count("[Exception] [Scenario]"), 0u);
}

TEST_F(ScenarioSendTest, AnEmptyReplyIsAFailedSend) {
    // A reply of "{}" confirms a send, but a reply without any text does not.
    Answer({Reply{.body = ""}});
    // This reload ends at once and leaves the board alone, so the unconfirmed operations remain in
    // the buffer.
    auto reload = scenario->BookReloadedAsync.Subscribe([] { return Platform::Tasks::CompletedTask(); });
    RecordThree();
    ASSERT_TRUE(RunUntil([&] { return navigation->mergeFieldEntries == 1; }));
    EXPECT_EQ(scenario->Buffer().size(), 3u) << "nothing was confirmed";
    EXPECT_EQ(dialogs.size(), 1u);
}

TEST_F(ScenarioSendTest, ABonusLevelLaunchAnswersFromTheLatestSuccessfulReply) {
    struct Case {
        const char* name;
        Reply reply;
        bool started;
    };
    // The rows build on each other, since they run in order on one service: the third is true only
    // because the second left a successful reply behind. Sorting or removing rows changes the
    // results.
    const std::vector<Case> cases = {
        {"no reply yet, the send fails", Reply{.status = 500, .body = Failure}, false},
        {"the game started", Reply{.body = R"({"startedGame":"potions"})"}, true},
        {"the send fails, the earlier reply stands", Reply{.status = 500, .body = Failure}, true},
        {"another game", Reply{.body = R"({"startedGame":"orangery"})"}, false},
        {"none", Reply{.body = "{}"}, false},
    };
    int failures = 0;
    for (const auto& c : cases) {
        Answer({c.reply});
        // Each failed send adds one restart, so the expected totals over the five rows are 1, 1,
        // 2, 2 and 2.
        failures += c.reply.status == 500 ? 1 : 0;
        auto launch = scenario->LaunchGameBonusLevelAsync("potions", 2, "potions", {});
        RunUntilDone(launch);
        ASSERT_TRUE(launch.IsCompletedSuccessfully()) << c.name;
        EXPECT_EQ(launch.Result(), c.started) << c.name;
        EXPECT_EQ(restarts, failures) << c.name;
        // Operations of a failed send may still stand at the front of the batch, so the launch is
        // looked up as the last entry of the latest one.
        EXPECT_EQ(Sent().back()["scenario"].back()["payload"],
                  Platform::Json::Parse(R"({"from":2,"itemId":"potions"})"))
            << c.name;
    }

    CancellationTokenSource cancel;
    // The delay keeps the reply away, so the launch is cancelled while its send is still under
    // way.
    Answer({Reply{.body = R"({"startedGame":"potions"})", .delayMilliseconds = 500}});
    auto launch = scenario->LaunchGameBonusLevelAsync("potions", 2, "potions", cancel.Token());
    cancel.Cancel();
    RunUntilDone(launch);
    EXPECT_FALSE(launch.Result()) << "a cancelled launch";
    EXPECT_TRUE(scenario->IsSending()) << "the wait ended, not the send";
}

TEST_F(ScenarioSendTest, AQuestDeliveryHandsOnTheLatestSuccessfulReply) {
    std::vector<std::string> answers;
    // Tells apart a missing result, a result without a book and a result with one, which gives the
    // id of the book.
    const auto record = [&](std::shared_ptr<const Quest::IProgressQuestResult> result) {
        answers.push_back(!result          ? "nothing"
                          : result->Book() ? result->Book()->Id()
                                           : "no book");
    };
    // Waits until the callback has added an answer, so deliveries do not overlap. A failed
    // assertion leaves only this lambda, but the comparison of all answers below would still show
    // the gap.
    const auto deliver = [&](Reply reply) {
        Answer({std::move(reply)});
        const auto before = answers.size();
        scenario->ProgressQuest(3, 1, "flower_2", {}, record);
        ASSERT_TRUE(RunUntil([&] { return answers.size() > before; }));
    };
    deliver(Reply{.status = 500, .body = Failure});
    deliver(Reply{.body = R"({"quests":[{"id":3}],"book":{"id":"meadow","progress":2}})"});
    deliver(Reply{.status = 500, .body = Failure});
    // The first failure has no earlier reply to fall back on; the second hands on the book of the
    // success before it.
    EXPECT_EQ(answers, (std::vector<std::string>{"nothing", "meadow", "meadow"}));
    EXPECT_EQ(restarts, 2);

    // A cancelled delivery hands on nothing and logs nothing.
    const auto exceptions = log.Count("[Exception] [Scenario]");
    Answer({Reply{.body = "{}", .delayMilliseconds = 500}});
    CancellationTokenSource cancel;
    scenario->ProgressQuest(3, 1, "flower_2", cancel.Token(), record);
    cancel.Cancel();
    // The last answer before this was "meadow", and no frame is stepped in between, so the
    // callback must have run by the time Cancel returns.
    EXPECT_EQ(answers.back(), "nothing");
    EXPECT_EQ(log.Count("[Exception] [Scenario]"), exceptions);
}

} // namespace
} // namespace Quillmoor::Fablegrove::Scenario::Testing
