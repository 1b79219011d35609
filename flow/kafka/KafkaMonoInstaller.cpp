/*
 * Binds the factory that makes topics from a config and a log, and one shared KafkaService under
 * its interfaces.
 */
#include "flow/kafka/KafkaMonoInstaller.h"

#include "flow/kafka/KafkaService.h"
#include "platform/di/DiContainer.h"

namespace Quillmoor::Fablegrove::Kafka {

void KafkaMonoInstaller::Install(Platform::Di::DiContainer& container) {
    Platform::Di::BindFactory<KafkaTopic, KafkaTopic::Config, Log>(container);
    container.BindInterfacesTo<KafkaService>().AsSingle();
}

} // namespace Quillmoor::Fablegrove::Kafka
