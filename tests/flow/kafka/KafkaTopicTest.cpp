/*
 * Drives topics, and then the whole service, against the fake proxy and compares three views: the
 * posts the proxy recorded, the buffer file on disk and the captured log. Frames are stepped by
 * hand, so flush intervals, retry waits and timeouts pass without waiting for them in real time,
 * while the HTTP exchange itself runs over real sockets. Most tests follow one pattern: script the
 * answers, append records, settle, then compare sequence numbers.
 */
#include "flow/environment/EnvironmentConfig.h"
#include "flow/kafka/KafkaMonoInstaller.h"
#include "flow/kafka/KafkaService.h"
#include "flow/kafka/KafkaTopic.h"
#include "framework/analytics/AnalyticsEvent.h"
#include "framework/common/extensions/ExpBackoffTools.h"
#include "framework/common/storage/DefaultJsonSerializer.h"
#include "framework/common/storage/LocalStorage.h"
#include "framework/logging/LogManager.h"
#include "platform/di/DiContainer.h"
#include "platform/net/HttpClient.h"
#include "tests/flow/kafka/FakeRestProxy.h"
#include "tests/framework/fakes/StorageFiles.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TempDataFolder.h"

#include <chrono>
#include <fstream>
#include <gtest/gtest.h>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace Quillmoor::Fablegrove::Kafka::Testing {
namespace {

using Json = nlohmann::ordered_json;

// Replaces the settings held by a static class, so the last call counts for services built
// afterwards.
void ApplyEnvironment(const std::string& apiEndpoint, const std::string& kafkaEndpoint) {
    Environment::EnvironmentSettings settings;
    settings.ApiEndpoint = apiEndpoint;
    settings.KafkaEndpoint = kafkaEndpoint;
    Environment::EnvironmentConfig::Apply(settings);
}
using Response = FakeRestProxy::Response;

// Topics against the fake proxy, on the frame clock: frames of Tick seconds, waiting on the sockets only
// while a post is in flight. Retry waits have no jitter.
class KafkaTopicTest : public Platform::Testing::EngineTest {
protected:
    static constexpr double Tick = 0.05;

    KafkaTopicTest() {
        // The jitter source is static. It is fixed at zero so that the waits can be checked
        // against exact numbers, and the destructor resets it so that later tests are not
        // affected.
        Common::ExpBackoffTools::SetJitterSource([](int, int) { return 0; });
        storage->Initialize();
    }
    ~KafkaTopicTest() override {
        // Topics that a test has already disposed are disposed again here, so Dispose has to
        // accept a second call.
        for (auto& topic : topics) {
            topic->Dispose();
        }
        Common::ExpBackoffTools::SetJitterSource({});
    }

    KafkaTopic& Events() {
        // The events topic is buffered in a file, posts by batch size or elapsed time, and has no
        // retries: failed records wait for a later append.
        return Make({proxy.TopicsUrl() + "events", KafkaService::BatchSize,
                     Platform::Core::TimeSpan::FromSeconds(KafkaService::FlushFrequency),
                     std::string(KafkaService::EventsBufferKey), 0});
    }
    KafkaTopic& Users() {
        // The users topic has no batch size, no interval and no buffer file, but does retry.
        return Make({proxy.TopicsUrl() + "users", 0, Platform::Core::TimeSpan::Zero, std::nullopt,
                     KafkaService::UserRetryCount});
    }
    KafkaTopic& Make(KafkaTopic::Config config) {
        // Held by pointer, so the returned reference stays valid when another topic is added, and
        // a disposed topic lives until the fixture ends.
        topics.push_back(std::make_unique<KafkaTopic>(std::move(config), LogManager::GetLogger(LogChannels::Kafka),
                                                      serializer, storage, client));
        return *topics.back();
    }

    static Analytics::AnalyticsProperties Record(int seq) { return {{"Seq", seq}, {"Event", "Tick"}}; }
    static std::vector<int> Seqs(const std::vector<Json>& records) {
        std::vector<int> seqs;
        for (const auto& record : records) {
            // A record without a number shows up as -1 and so breaks the comparison.
            seqs.push_back(record.value("Seq", -1));
        }
        return seqs;
    }
    // Both ends are included: Range(1, 9) has nine entries.
    static std::vector<int> Range(int first, int last) {
        std::vector<int> seqs;
        for (int i = first; i <= last; ++i) {
            seqs.push_back(i);
        }
        return seqs;
    }
    std::vector<int> PostSeqs(const std::string& topic, std::size_t index) const {
        const auto posts = proxy.Posts(topic);
        // The index counts failed posts as well. A post that never came gives an empty list, so
        // the comparison fails instead of reading out of bounds.
        return index < posts.size() ? Seqs(posts[index].records) : std::vector<int>{};
    }

    // The records of the buffer file, in order; none when there is no file or it is no list of records.
    std::optional<std::vector<int>> FileSeqs() const {
        // A missing or unreadable file and an empty list are different results: comparing with an
        // empty vector also proves that the file exists and parses.
        const auto text = Fablegrove::Testing::ReadStorageFile(KafkaService::EventsBufferKey);
        if (!text) {
            return std::nullopt;
        }
        const auto json = Json::parse(*text, nullptr, false);
        if (!json.is_array()) {
            return std::nullopt;
        }
        std::vector<Json> values;
        for (const auto& entry : json) {
            values.push_back(entry.at("value"));
        }
        return Seqs(values);
    }

    // Two limits apply: a number of frames, by default 2000 or 100 seconds of frame time, and 20
    // seconds of real time. Waiting on sockets only while a post is in flight gives the server
    // threads time to answer, and lets idle frames run at full speed. A condition that already
    // holds steps no frame, and one met on the last frame still counts.
    template <class F>
    bool RunUntil(F done, int maxFrames = 2000) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        for (int i = 0; i < maxFrames && !done() && std::chrono::steady_clock::now() < deadline; ++i) {
            client->WaitForActivity(client->InFlightCount() > 0 ? 20 : 0);
            Step(Tick);
        }
        return done();
    }
    // Until no post is in flight or waiting on the topic.
    bool Settle(const KafkaTopic& topic) {
        // Both conditions are needed: during a retry wait nothing is in flight, yet the topic is
        // still flushing.
        return RunUntil([&] { return !topic.IsFlushing() && client->InFlightCount() == 0; });
    }

    // Members are destroyed in reverse order, so the topics go first, while the storage, client,
    // proxy and data folder they work with still exist.
    Platform::Testing::TempDataFolder data;
    Platform::Testing::LogCapture log;
    FakeRestProxy proxy;
    std::shared_ptr<Platform::Net::HttpClient> client = std::make_shared<Platform::Net::HttpClient>();
    std::shared_ptr<Common::IJsonSerializer> serializer = std::make_shared<Common::DefaultJsonSerializer>();
    std::shared_ptr<Common::LocalStorage> storage = std::make_shared<Common::LocalStorage>(serializer);
    std::vector<std::unique_ptr<KafkaTopic>> topics;
};

TEST_F(KafkaTopicTest, TheFirstEventIsPostedAtOnceInTheProxyFormatAndLeavesAnEmptyFile) {
    auto& events = Events();
    events.Append({{"Seq", 1}, {"Name", "a \"quoted\" text"}, {"Event", "AppLoaded"}});
    // No frame has been stepped yet, so the append itself must have written the file.
    ASSERT_EQ(FileSeqs(), std::vector<int>{1}) << "kept in the file before it is posted";
    ASSERT_TRUE(Settle(events));

    const auto requests = proxy.server.RequestsTo("/topics/events");
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].method, "POST");
    EXPECT_EQ(requests[0].Header("content-type"), KafkaTopic::ContentType);
    EXPECT_FALSE(requests[0].HasHeader("authorization"));
    // Compared as text, which also fixes the order of the fields and the escaping of the quotes.
    EXPECT_EQ(requests[0].body, R"({"records":[{"value":{"Seq":1,"Name":"a \"quoted\" text","Event":"AppLoaded"}}]})");
    // The proxy answers 415 to any content type but its own constant, so 200 shows that the
    // topic's constant agrees with it.
    EXPECT_EQ(proxy.Posts("events")[0].status, 200);
    EXPECT_EQ(FileSeqs(), std::vector<int>{}) << "an empty list once everything is delivered";
    EXPECT_EQ(events.BufferedCount(), 0u);
    EXPECT_EQ(log.Count(Platform::Core::ConsoleLevel::Error), 0u);
}

TEST_F(KafkaTopicTest, WithinFiveSecondsTheTenthEventStartsAPostWithAllTen) {
    auto& events = Events();
    events.Append(Record(0));
    ASSERT_TRUE(Settle(events));
    for (int seq = 1; seq <= 9; ++seq) {
        events.Append(Record(seq));
    }
    ASSERT_TRUE(Settle(events));
    // The first post was that of event 0. Nine records are below the batch size of ten, and the
    // five seconds since that post have not passed.
    EXPECT_EQ(proxy.PostCount("events"), 1u) << "nine wait";
    EXPECT_EQ(FileSeqs(), Range(1, 9));

    events.Append(Record(10));
    ASSERT_TRUE(Settle(events));
    ASSERT_EQ(proxy.PostCount("events"), 2u);
    EXPECT_EQ(PostSeqs("events", 1), Range(1, 10));
    EXPECT_EQ(FileSeqs(), std::vector<int>{});

    // Five seconds after the last post began, one event goes out by itself.
    StepFrames(static_cast<int>(KafkaService::FlushFrequency / Tick), Tick);
    // 5 seconds in frames of 0.05 are 100 frames. The interval alone sends nothing; this append
    // does.
    events.Append(Record(11));
    ASSERT_TRUE(Settle(events));
    ASSERT_EQ(proxy.PostCount("events"), 3u);
    EXPECT_EQ(PostSeqs("events", 2), std::vector<int>{11});
}

TEST_F(KafkaTopicTest, AppendsDuringAPostLeadToExactlyOneMorePostWithEverythingNew) {
    proxy.Script("events", {Response{.kind = Response::Kind::Hold}});
    auto& events = Events();
    events.Append(Record(0));
    // The hold is reached only once the post has arrived at the proxy, so the appends below surely
    // come during it.
    ASSERT_TRUE(RunUntil([&] { return proxy.WaitingCount() == 1; }));
    // Enough for two more batches while the first post waits for its answer.
    for (int seq = 1; seq <= 25; ++seq) {
        events.Append(Record(seq));
    }
    StepFrames(3, Tick);
    // Asks the server, because a held post is not yet among the recorded ones.
    EXPECT_EQ(proxy.server.RequestsTo("/topics/events").size(), 1u) << "one post at a time";

    proxy.ReleaseHeld();
    ASSERT_TRUE(Settle(events));
    ASSERT_EQ(proxy.PostCount("events"), 2u);
    EXPECT_EQ(PostSeqs("events", 0), std::vector<int>{0});
    // The batch size of ten is a threshold for posting, not a limit on a post: all 25 go out
    // together.
    EXPECT_EQ(PostSeqs("events", 1), Range(1, 25));
    EXPECT_EQ(FileSeqs(), std::vector<int>{});
}

TEST_F(KafkaTopicTest, AFailedEventsPostKeepsItsRecordsForTheNextPost) {
    struct Case {
        const char* name;
        Response response;
        const char* logged;
    };
    const Case cases[] = {
        {"server error", Response{.kind = Response::Kind::Fail, .status = 500}, "status 500"},
        {"proxy unavailable", Response{.kind = Response::Kind::Fail, .status = 503}, "status 503"},
        {"no answer", Response{.kind = Response::Kind::Hang}, "within 10000 ms"},
    };
    // The numbering runs on through the cases, three events each: 0 to 2, 3 to 5, 6 to 8. Each
    // case ends with an empty file, so the next topic has no old records to post at its start.
    int seq = 0;
    for (const auto& c : cases) {
        // Each message is expected exactly once per case, so earlier ones must not be counted.
        log.Clear();
        proxy.Script("events", {c.response});
        const auto posted = proxy.PostCount("events");
        auto& events = Events();
        const int first = seq;
        events.Append(Record(seq++));
        events.Append(Record(seq++));
        // The proxy records the post before the client sees the answer, so this only marks its
        // arrival; Settle below waits for the topic to deal with the failure.
        ASSERT_TRUE(RunUntil([&] { return proxy.PostCount("events") == posted + 1; })) << c.name;
        // A hanging post holds the topic until its limit, on the frame clock.
        for (int i = 0; c.response.kind == Response::Kind::Hang && i < 11 && events.IsFlushing(); ++i) {
            Step(1.0);
        }
        ASSERT_TRUE(Settle(events)) << c.name;
        const auto before = proxy.PostCount("events");
        EXPECT_EQ(log.Count(c.logged), 1u) << c.name;
        EXPECT_EQ(events.BufferedCount(), 2u) << c.name << ": nothing lost";
        EXPECT_EQ(FileSeqs(), Range(first, first + 1)) << c.name;

        // No retry of the events topic: the next post comes with the first append five seconds later.
        StepFrames(static_cast<int>(KafkaService::FlushFrequency / Tick), Tick);
        EXPECT_EQ(proxy.PostCount("events"), before) << c.name;
        // This append starts the next post, which takes the two kept records along.
        events.Append(Record(seq++));
        ASSERT_TRUE(Settle(events)) << c.name;
        ASSERT_EQ(proxy.PostCount("events"), before + 1) << c.name;
        EXPECT_EQ(PostSeqs("events", before), Range(first, first + 2)) << c.name << ": old and new together";
        EXPECT_EQ(FileSeqs(), std::vector<int>{}) << c.name;
        // The next case opens a topic on the same buffer file, so this one must let go of it
        // first.
        events.Dispose();
    }
}

TEST_F(KafkaTopicTest, RecordsTheProxyDidNotStoreStayAndRefusedOnesAreDropped) {
    // In the second post, the second record may be sent again (code 2) and the third can never be stored
    // (code 1).
    proxy.Script("events", {Response{}, Response{.recordErrors = {{1, 2}, {2, 1}}}});
    // The second post holds events 1 to 10, so index 1 is event 2 and index 2 is event 3. The
    // proxy stores the other eight; event 2 stays in the file and event 3 is gone.
    auto& events = Events();
    events.Append(Record(0));
    ASSERT_TRUE(Settle(events));
    for (int seq = 1; seq <= 10; ++seq) {
        events.Append(Record(seq));
    }
    ASSERT_TRUE(Settle(events));
    ASSERT_EQ(proxy.PostCount("events"), 2u);
    EXPECT_EQ(PostSeqs("events", 1), Range(1, 10));
    EXPECT_EQ(FileSeqs(), std::vector<int>{2}) << "only the record to send again";
    EXPECT_EQ(log.Count("were not stored and are sent again"), 1u);
    EXPECT_EQ(log.Count("Record refused by"), 1u);

    StepFrames(static_cast<int>(KafkaService::FlushFrequency / Tick), Tick);
    events.Append(Record(11));
    ASSERT_TRUE(Settle(events));
    EXPECT_EQ(PostSeqs("events", 2), (std::vector<int>{2, 11}));
    // Event 2 comes after 10 because it was stored with the third post, and event 3 is missing.
    EXPECT_EQ(Seqs(proxy.Stored("events")), (std::vector<int>{0, 1, 4, 5, 6, 7, 8, 9, 10, 2, 11}));
    EXPECT_EQ(FileSeqs(), std::vector<int>{});
}

TEST_F(KafkaTopicTest, UsersArePostedAtOnceAndTriedSixTimesWithGrowingWaits) {
    proxy.Script("users", std::vector<Response>(6, Response{.kind = Response::Kind::Fail}));
    auto& users = Users();
    users.Append({{"UserId", "p-1"}});
    ASSERT_TRUE(RunUntil([&] { return proxy.PostCount("users") == 1; }));
    std::vector<std::int64_t> sentAt{engine.RealtimeNs()};
    // Each round may take 400 frames, which is 20 seconds and so longer than the longest wait of
    // 10. The time is taken in the frame in which the proxy is seen to have the post.
    while (sentAt.size() < 6 && RunUntil([&] { return proxy.PostCount("users") > sentAt.size(); }, 400)) {
        sentAt.push_back(engine.RealtimeNs());
    }
    ASSERT_EQ(sentAt.size(), 6u);
    // Each wait is one and a half times the one before: 2000, 3000, 4500, 6750. The next would be
    // 10125 and is capped at 10000.
    const std::int64_t waits[] = {2000, 3000, 4500, 6750, 10000};
    for (std::size_t i = 0; i < 5; ++i) {
        const auto waitedMs = (sentAt[i + 1] - sentAt[i]) / 1'000'000;
        EXPECT_GE(waitedMs, waits[i]) << i;
        // The 300 ms are six frames of slack for the answer to come back and the next post to
        // arrive.
        EXPECT_LE(waitedMs, waits[i] + 300) << i;
    }
    // Then the record waits for the next user record, and both go in one post.
    StepFrames(400, Tick);
    // Twenty more seconds bring no seventh post, so the retries are used up.
    EXPECT_EQ(proxy.PostCount("users"), 6u);
    EXPECT_EQ(users.BufferedCount(), 1u);
    users.Append({{"UserId", "p-2"}});
    ASSERT_TRUE(Settle(users));
    ASSERT_EQ(proxy.PostCount("users"), 7u);
    EXPECT_EQ(proxy.Posts("users")[6].records, (std::vector<Json>{{{"UserId", "p-1"}}, {{"UserId", "p-2"}}}));
    EXPECT_FALSE(Fablegrove::Testing::ReadStorageFile(KafkaService::EventsBufferKey)) << "users stay in memory";
}

TEST_F(KafkaTopicTest, AUserAppendedDuringARetryWaitRidesTheRetryAndNoEmptyPostFollows) {
    proxy.Script("users", {Response{.kind = Response::Kind::Fail}});
    auto& users = Users();
    users.Append({{"UserId", "p-1"}});
    // Nothing in flight after the first post means that its failure has reached the client and the
    // topic is in its retry wait.
    ASSERT_TRUE(RunUntil([&] { return proxy.PostCount("users") == 1 && client->InFlightCount() == 0; }));
    users.Append({{"UserId", "p-2"}});
    ASSERT_TRUE(Settle(users));
    StepFrames(200, Tick);
    // A post with an empty list would be refused with 422 but still recorded, so it would show in
    // this count.
    ASSERT_EQ(proxy.PostCount("users"), 2u) << "the retry, and no post of an empty batch after it";
    EXPECT_EQ(proxy.Posts("users")[1].records.size(), 2u);
    EXPECT_EQ(proxy.server.RequestCount(), 2u);
}

TEST_F(KafkaTopicTest, RecordsLeftInTheFileArePostedAtStartBeforeNewEvents) {
    {
        auto& before = Events();
        proxy.Script("events", {Response{.kind = Response::Kind::Fail}});
        before.Append(Record(1));
        before.Append(Record(2));
        ASSERT_TRUE(Settle(before));
        // Stands for the end of a run: the records stay in the file, and the topic is closed
        // before another one reads it.
        before.Dispose();
    }
    ASSERT_EQ(FileSeqs(), Range(1, 2));

    // The next run posts the old records at once, before any new event; one that comes meanwhile waits for
    // the next post.
    proxy.Script("events", {Response{.kind = Response::Kind::Hold}});
    // The hold is scripted before this topic exists, since it posts the old records without
    // waiting for an append.
    auto& after = Events();
    ASSERT_TRUE(RunUntil([&] { return proxy.WaitingCount() == 1; }));
    after.Append(Record(3));
    proxy.ReleaseHeld();
    ASSERT_TRUE(Settle(after));
    ASSERT_EQ(proxy.PostCount("events"), 2u);
    EXPECT_EQ(PostSeqs("events", 1), Range(1, 2));
    // Event 3 came less than five seconds after the post began and is alone, so it stays in the
    // file when the post is answered.
    EXPECT_EQ(FileSeqs(), std::vector<int>{3});

    StepFrames(static_cast<int>(KafkaService::FlushFrequency / Tick), Tick);
    after.Append(Record(4));
    ASSERT_TRUE(Settle(after));
    EXPECT_EQ(PostSeqs("events", 2), Range(3, 4));
    EXPECT_EQ(FileSeqs(), std::vector<int>{});
}

TEST_F(KafkaTopicTest, AnUnreadableBufferFileIsLoggedAndStartsEmpty) {
    std::filesystem::create_directories(Common::LocalStorage::StorageFolderPath());
    // The stream is a temporary, closed at the end of this statement, so the cut-off list is on
    // disk before the topic reads it.
    std::ofstream(Common::LocalStorage::GetFilePath(KafkaService::EventsBufferKey)) << "[{\"value\": ";
    auto& events = Events();
    StepFrames(3, Tick);
    EXPECT_EQ(proxy.server.RequestCount(), 0u);
    EXPECT_EQ(log.Count(Platform::Core::ConsoleLevel::Error), 1u);
    events.Append(Record(1));
    ASSERT_TRUE(Settle(events));
    EXPECT_EQ(PostSeqs("events", 0), std::vector<int>{1});
    // The broken content has been replaced by a valid list.
    EXPECT_EQ(FileSeqs(), std::vector<int>{});
}

TEST_F(KafkaTopicTest, DisposingEndsAPostUnderWayQuietlyAndKeepsTheFile) {
    proxy.Script("events", {Response{.kind = Response::Kind::Hang}});
    auto& events = Events();
    events.Append(Record(1));
    // Makes sure that Dispose meets a post that has reached the proxy and not one still to be
    // sent.
    ASSERT_TRUE(RunUntil([&] { return proxy.WaitingCount() == 1; }));
    events.Dispose();
    StepFrames(3, Tick);
    EXPECT_EQ(client->InFlightCount(), 0u);
    EXPECT_EQ(log.Count(Platform::Core::ConsoleLevel::Error), 0u);
    // The proxy never confirmed the record, so it has to be there for the next run.
    EXPECT_EQ(FileSeqs(), std::vector<int>{1});
}

// The sink as the project context binds it.
class KafkaServiceTest : public KafkaTopicTest {
protected:
    KafkaServiceTest() {
        // Set before the container builds and initializes the service, so that its topics point at
        // this proxy.
        ApplyEnvironment(proxy.server.Url("/api/"), proxy.TopicsUrl());
        // The fixture's own instances are bound, so the file and in-flight checks of the base
        // class watch the objects the service uses.
        container.Bind<Common::IJsonSerializer>().FromInstance(serializer).AsSingle();
        container.Bind<Common::ILocalStorage>().FromInstance(storage).AsSingle();
        container.Bind<Platform::Net::HttpClient>().FromInstance(client).AsSingle();
        KafkaMonoInstaller::Install(container);
        container.ResolveRoots();
        container.Initialize();
        // Looked up through the tracer interface, as a consumer would; the cast gives null if the
        // first tracer is of another type, which the first test checks.
        service = std::dynamic_pointer_cast<KafkaService>(container.ResolveAll<Analytics::IAnalyticsTracer>().at(0));
    }
    // Runs before the base destructor, while the client, storage and proxy are alive. The
    // service's topics are not in the `topics` list, so the base class does not dispose them.
    ~KafkaServiceTest() override { container.Dispose(); }

    bool SettleBoth() {
        return RunUntil([&] {
            return !service->UserTopic()->IsFlushing() && !service->EventTopic()->IsFlushing() &&
                   client->InFlightCount() == 0;
        });
    }

    Platform::Di::DiContainer container;
    std::shared_ptr<KafkaService> service;
};

TEST_F(KafkaServiceTest, UserGoesToUsersAsItIsAndEveryOtherEventToEventsWithItsName) {
    ASSERT_NE(service, nullptr);
    EXPECT_EQ(service->UserTopic()->TopicConfig().Uri, proxy.server.Url("/topics/users"));
    EXPECT_EQ(service->EventTopic()->TopicConfig().Uri, proxy.server.Url("/topics/events"));

    int energy = 7;
    // Energy is a callable that reads the variable by reference. Changing it to 8 after sending,
    // but before the post settles, shows whether the value was taken at the time of the call.
    Analytics::AnalyticsProperties loaded{{"TS", "2026-03-01T12:00:00.000Z"}, {"Energy", [&] { return energy; }}};
    const Analytics::AnalyticsEvent appLoaded("AppLoaded", loaded);
    service->SendEvent(Analytics::AnalyticsEvent("User", {{"UserId", "p-1"}, {"TS", "t"}}));
    service->SendEvent(appLoaded);
    energy = 8;
    ASSERT_TRUE(SettleBoth());

    ASSERT_EQ(proxy.PostCount("users"), 1u);
    // A user record gets no "Event" field, unlike the one below. Ordered JSON compares the order
    // of fields too, so the event name must come last there.
    EXPECT_EQ(proxy.Posts("users")[0].records[0], (Json{{"UserId", "p-1"}, {"TS", "t"}}));
    ASSERT_EQ(proxy.PostCount("events"), 1u);
    EXPECT_EQ(proxy.Posts("events")[0].records[0],
              (Json{{"TS", "2026-03-01T12:00:00.000Z"}, {"Energy", 7}, {"Event", "AppLoaded"}}))
        << "values as they were when the event was sent";
    // The name was added to a copy: the event still has its own two properties.
    EXPECT_EQ(appLoaded.Properties().size(), 2u) << "the core's map is not changed";
    EXPECT_EQ(FileSeqs(), std::vector<int>{});
}

TEST_F(KafkaServiceTest, WithoutAProxyAddressNothingIsStreamed) {
    ApplyEnvironment(proxy.server.Url("/api/"), "");
    // A second service is needed because the fixture's own was initialized with the proxy's
    // address. It is not owned by the container, so the test initializes and disposes it.
    KafkaService quiet(container.Resolve<KafkaTopic::Factory>());
    quiet.Initialize();
    EXPECT_EQ(log.Count("No event-stream address"), 1u);
    quiet.SendEvent(Analytics::AnalyticsEvent("AppLoaded", Analytics::AnalyticsProperties{}));
    // Gives a post the frames it would need to go out before the requests are counted.
    StepFrames(3, Tick);
    EXPECT_EQ(proxy.server.RequestCount(), 0u);
    quiet.Dispose();
}

} // namespace
} // namespace Quillmoor::Fablegrove::Kafka::Testing
