#pragma once

#include "framework/common/bases/AProjectContextMonoInstaller.h"
#include "platform/engine/Component.h"

namespace Quillmoor::Fablegrove::Kafka {

// Production contexts only: the topic factory and the event-stream sink.
class KafkaMonoInstaller final
    : public Platform::Engine::ComponentT<KafkaMonoInstaller, Common::AProjectContextMonoInstaller> {
public:
    static void Install(Platform::Di::DiContainer& container);

protected:
    void InstallProductionBindings() override { Install(Container()); }
};

} // namespace Quillmoor::Fablegrove::Kafka
