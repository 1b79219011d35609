#include "tools/localserver/World.h"

#include <chrono>

namespace Fablegrove::LocalServer {

namespace {
// Long enough that a session outlives any play; a restarted server forgets them anyway.
constexpr auto RefreshLifetime = std::chrono::hours(24 * 30);
} // namespace

World::World(const std::filesystem::path& dataDir, const std::filesystem::path& assetsDir,
             Sessions::Clock::duration tokenLifetime)
    : assets(assetsDir), players(dataDir), sessions(tokenLifetime, RefreshLifetime),
      balance(BalanceRules::Load(Asset("server/balance.json"))),
      boardConfig(BoardConfig::Load(Asset("board/merge_config.json"))),
      books(BookShelf::Load(Asset("server/books.json"), boardConfig)) {}

} // namespace Fablegrove::LocalServer
