/*
 * Kills a helper process again and again while it appends events and posts them to a fake proxy,
 * then checks that no reported event is missing. The runs share one data folder and one proxy, and
 * each run continues the numbering of the one before, so a number identifies an event across the
 * whole test. Events come back through a pipe from the helper's standard output. At the end, the
 * reported numbers are compared with those the proxy stored and those left in the buffer file.
 */
#include "flow/kafka/KafkaService.h"
#include "framework/common/storage/LocalStorage.h"
#include "tests/flow/kafka/FakeRestProxy.h"
#include "tests/support/TempDataFolder.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iostream>
#include <map>
#include <poll.h>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace Quillmoor::Fablegrove::Kafka::Testing {
namespace {

using Response = FakeRestProxy::Response;

// One run of the helper: started on the data folder, killed with SIGKILL at a random moment after its first
// event. Returns the events it reported as taken.
class HelperRun {
public:
    HelperRun(const std::string& dataFolder, const std::string& topicsUrl, int firstSeq) {
        int fds[2];
        if (::pipe(fds) != 0) {
            throw std::runtime_error("pipe failed");
        }
        // Built before the fork: the proxy's server threads run in this process, and in the child
        // of a multithreaded process only async-signal-safe calls are allowed until exec, which
        // rules out allocating a string there.
        const auto first = std::to_string(firstSeq);
        _pid = ::fork();
        if (_pid == 0) {
            ::dup2(fds[1], STDOUT_FILENO);
            ::close(fds[0]);
            ::close(fds[1]);
            ::execl(FG_HELPER_KAFKACRASHHELPER, FG_HELPER_KAFKACRASHHELPER, dataFolder.c_str(), topicsUrl.c_str(),
                    first.c_str(), static_cast<char*>(nullptr));
            ::_exit(127);
        }
        ::close(fds[1]);
        // The parent has closed its own write end, so reads report end of file once the helper is
        // dead. Otherwise the draining loop in Kill would block forever.
        _out = fds[0];
    }
    ~HelperRun() {
        if (_pid > 0) {
            Kill();
        }
        if (_out >= 0) {
            ::close(_out);
        }
    }

    // Reads what the helper reports for up to `milliseconds`, or until it has reported `untilCount` events.
    void Read(int milliseconds, std::size_t untilCount = SIZE_MAX) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
        // The count is checked between chunks, so one read can bring in more events than asked
        // for.
        while (_seqs.size() < untilCount) {
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline -
                                                                                    std::chrono::steady_clock::now());
            if (left.count() <= 0) {
                return;
            }
            pollfd wait{_out, POLLIN, 0};
            // A timeout, a poll error and end of file all just end the reading; the caller judges
            // by the events collected.
            if (::poll(&wait, 1, static_cast<int>(left.count())) <= 0 || !ReadAvailable()) {
                return;
            }
        }
    }

    // SIGKILL, then everything it wrote before it died.
    void Kill() {
        ::kill(_pid, SIGKILL);
        int status = 0;
        ::waitpid(_pid, &status, 0);
        // The process has been reaped and its id may be reused, so the destructor must not signal
        // it again. What it wrote is still in the pipe and is drained below.
        _pid = -1;
        while (ReadAvailable()) {
        }
    }

    const std::vector<int>& Seqs() const { return _seqs; }

private:
    bool ReadAvailable() {
        char buffer[4096];
        const auto count = ::read(_out, buffer, sizeof buffer);
        if (count <= 0) {
            return false;
        }
        // A chunk can end in the middle of a number, so text is kept until its newline arrives:
        // "41\n4" then "2\n" gives 41 and 42. A tail without a newline at the kill is not counted
        // as reported.
        _pending.append(buffer, static_cast<std::size_t>(count));
        std::size_t end = 0;
        while ((end = _pending.find('\n')) != std::string::npos) {
            _seqs.push_back(std::stoi(_pending.substr(0, end)));
            _pending.erase(0, end + 1);
        }
        return true;
    }

    pid_t _pid = -1;
    int _out = -1;
    std::string _pending;
    std::vector<int> _seqs;
};

// The seqs of the buffer file; a file that is not a list of records fails the test.
std::vector<int> ReadBufferFile(const std::filesystem::path& file, int run) {
    std::ifstream in(file);
    // No file counts as no records rather than a failure.
    if (!in) {
        return {};
    }
    std::stringstream text;
    text << in.rdbuf();
    const auto json = nlohmann::ordered_json::parse(text.str(), nullptr, false);
    EXPECT_TRUE(json.is_array()) << "run " << run << ": the buffer file does not parse:\n" << text.str();
    std::vector<int> seqs;
    if (!json.is_array()) {
        return seqs;
    }
    for (const auto& entry : json) {
        // The order of the checks matters: indexing a const JSON object with a missing key is
        // undefined, so `contains` comes first.
        const bool record = entry.is_object() && entry.contains("value") && entry["value"].contains("Seq") &&
                            entry["value"].value("Event", "") == "Tick";
        EXPECT_TRUE(record) << "run " << run << ": not a record: " << entry.dump();
        if (record) {
            seqs.push_back(entry["value"]["Seq"].get<int>());
        }
    }
    return seqs;
}

// A folder that does not exist yet sets the error code and counts as zero.
std::size_t WriteTemporaries(const std::filesystem::path& folder) {
    std::size_t count = 0;
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
        count += entry.path().extension() == ".tmp" ? 1 : 0;
    }
    return count;
}

// The event sink killed 100 times at random points while it appends and posts: every event it took is
// delivered or still in the file (duplicates are allowed), and the file always parses.
TEST(KafkaCrashTest, KilledAtRandomPointsItLosesNoEventAndItsFileAlwaysParses) {
    constexpr int Runs = 100;
    Platform::Testing::TempDataFolder data;
    const auto storage = data.Path() / Common::LocalStorage::FileStorageFolder;
    const auto bufferFile = storage / KafkaService::EventsBufferKey;

    // The seed is printed with the results so that the random choices can be repeated.
    const auto seed = std::random_device{}();
    std::mt19937 random(seed);
    FakeRestProxy proxy;
    // Slow and sometimes failing answers, so that kills land before, during and after posts.
    proxy.SetPolicy([answers = std::mt19937(seed + 1)]() mutable {
        // Delays run from 0 to 24 ms, and about one answer in five is a failure that stores
        // nothing. The generator belongs to the policy, which runs on server threads under the
        // proxy's lock, apart from the one the test thread uses for kill times.
        Response response;
        response.delayMilliseconds = static_cast<int>(answers() % 25);
        if (answers() % 5 == 0) {
            response.kind = Response::Kind::Fail;
        }
        return response;
    });

    std::set<int> taken;
    int nextSeq = 0;
    for (int run = 0; run < Runs; ++run) {
        HelperRun helper(data.Path().string(), proxy.TopicsUrl(), nextSeq);
        // Waiting for the first event, for up to ten seconds, keeps a slow process start from
        // using up the random time before the kill, which is 0 to 119 ms.
        helper.Read(10'000, 1);
        ASSERT_FALSE(helper.Seqs().empty()) << "run " << run << ": the helper reported nothing";
        helper.Read(static_cast<int>(random() % 120));
        helper.Kill();
        for (const int seq : helper.Seqs()) {
            taken.insert(seq);
        }
        nextSeq = helper.Seqs().back() + 1;
        // Called for its checks alone: the file must parse after every kill, not only at the end.
        ReadBufferFile(bufferFile, run);
        // The latest kill may have interrupted a write and left one temporary; a second would have
        // survived from an earlier run.
        ASSERT_LE(WriteTemporaries(storage), 1u) << "run " << run << ": temporaries of killed runs are cleared";
        // The checks in ReadBufferFile do not end the test, so the loop stops here at the first
        // bad file, before another run changes it.
        if (HasFailure()) {
            break;
        }
    }

    std::map<int, int> delivered;
    for (const auto& value : proxy.Stored("events")) {
        ++delivered[value.at("Seq").get<int>()];
    }
    const auto left = ReadBufferFile(bufferFile, Runs);
    const std::set<int> kept(left.begin(), left.end());
    std::size_t lost = 0;
    std::size_t duplicates = 0;
    for (const int seq : taken) {
        // An event may be both delivered and still in the file, when the kill came between the
        // proxy storing it and the helper removing it. Only one found in neither place is lost.
        if (!delivered.contains(seq) && !kept.contains(seq)) {
            ++lost;
            ADD_FAILURE() << "event " << seq << " was lost";
        }
    }
    for (const auto& [seq, count] : delivered) {
        // Counts the extra deliveries: an event stored three times adds two.
        duplicates += static_cast<std::size_t>(count - 1);
    }
    std::cout << "Kafka crash test (seed " << seed << "): " << Runs << " runs, " << taken.size() << " events, "
              << lost << " lost, " << duplicates << " delivered twice or more, " << kept.size()
              << " still in the file, " << proxy.PostCount("events") << " posts\n";
    RecordProperty("events", static_cast<int>(taken.size()));
    RecordProperty("lost", static_cast<int>(lost));
    RecordProperty("duplicates", static_cast<int>(duplicates));
    EXPECT_EQ(lost, 0u);
    // Every run reports at least one event, so a total above the number of runs shows that some
    // run got past its first.
    EXPECT_GT(taken.size(), static_cast<std::size_t>(Runs));
}

} // namespace
} // namespace Quillmoor::Fablegrove::Kafka::Testing
