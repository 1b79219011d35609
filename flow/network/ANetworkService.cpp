/*
 * Gives a real network service its logger on the shared network channel.
 */
#include "flow/network/ANetworkService.h"

#include "framework/logging/LogManager.h"

namespace Quillmoor::Fablegrove::Network {

ANetworkService::ANetworkService() : _log(LogManager::GetLogger(LogChannels::Network)) {}

} // namespace Quillmoor::Fablegrove::Network
