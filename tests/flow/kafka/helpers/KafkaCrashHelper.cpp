// Streams events to a proxy for as long as it runs, for the crash test to kill at any moment. Every event is
// reported on stdout ("<seq>\n", unbuffered) once the sink has taken it, that is once the buffer file holds it.
//
//     fg_helper_KafkaCrashHelper <data folder> <proxy topics address> <first seq>
#include "flow/environment/EnvironmentConfig.h"
#include "flow/kafka/KafkaMonoInstaller.h"
#include "flow/kafka/KafkaService.h"
#include "framework/analytics/AnalyticsEvent.h"
#include "framework/common/storage/DefaultJsonSerializer.h"
#include "framework/common/storage/LocalStorage.h"
#include "platform/core/Console.h"
#include "platform/di/DiContainer.h"
#include "platform/engine/Application.h"
#include "platform/engine/Engine.h"
#include "platform/net/HttpClient.h"

#include <chrono>
#include <cstdio>
#include <memory>
#include <string>
#include <unistd.h>

using namespace Quillmoor::Fablegrove;

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: %s <data folder> <proxy topics address> <first seq>\n", argv[0]);
        return 2;
    }
    Platform::Core::Console::SetSink([](Platform::Core::ConsoleLevel, std::string_view) {});
    Platform::Engine::Application::SetPersistentDataPath(argv[1]);
    Environment::EnvironmentSettings settings;
    settings.ApiEndpoint = "http://127.0.0.1:1/";
    settings.KafkaEndpoint = argv[2];
    Environment::EnvironmentConfig::Apply(settings);
    int seq = std::stoi(argv[3]);

    Platform::Engine::Engine engine;
    auto serializer = std::make_shared<Common::DefaultJsonSerializer>();
    auto storage = std::make_shared<Common::LocalStorage>(serializer);
    auto client = std::make_shared<Platform::Net::HttpClient>();
    Platform::Di::DiContainer container;
    container.Bind<Common::IJsonSerializer>().FromInstance(serializer).AsSingle();
    container.BindInterfacesTo<Common::LocalStorage>().FromInstance(storage).AsSingle();
    container.Bind<Platform::Net::HttpClient>().FromInstance(client).AsSingle();
    Kafka::KafkaMonoInstaller::Install(container);
    container.ResolveRoots();
    container.Initialize();
    auto tracer = container.ResolveAll<Analytics::IAnalyticsTracer>().at(0);

    auto last = std::chrono::steady_clock::now();
    while (true) {
        tracer->SendEvent(Analytics::AnalyticsEvent("Tick", Analytics::AnalyticsProperties{{"Seq", seq}}));
        const auto line = std::to_string(seq) + "\n";
        if (::write(STDOUT_FILENO, line.data(), line.size()) < 0) {
            return 1;
        }
        ++seq;
        client->WaitForActivity(1);
        const auto now = std::chrono::steady_clock::now();
        engine.Step(std::chrono::duration<double>(now - last).count());
        last = now;
    }
}
