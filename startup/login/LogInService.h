#pragma once

#include "framework/common/bases/AService.h"
#include "framework/logging/Log.h"
#include "platform/di/Types.h"
#include "platform/tasks/CancellationToken.h"
#include "platform/tasks/Task.h"
#include "startup/login/LogInRecords.h"

#include <memory>

namespace Quillmoor::Fablegrove::Network {
class ApiRequestService;
}
namespace Quillmoor::Fablegrove::Balance {
class BalanceModel;
}
namespace Quillmoor::Fablegrove::Books {
class IBookService;
}
namespace Quillmoor::Fablegrove::Builder {
class BuilderService;
}
namespace Quillmoor::Fablegrove::Merge {
class MergeModel;
}
namespace Quillmoor::Fablegrove::Scenario {
class IScenarioService;
}
namespace Quillmoor::Fablegrove::Swrve {
class SwrveService;
}
namespace Quillmoor::Fablegrove::User {
class UserService;
class UserModel;
} // namespace Quillmoor::Fablegrove::User

namespace Quillmoor::Fablegrove::LogIn {

// Logs the player in and hands what the reply carries to its owners, in this order: the tokens, the
// player id, the balance configuration and the server's balance (forced), the board seed, the board
// configuration, the bookshelf, the active book and the builder.
class LogInService final : public Common::AService {
public:
    using Interfaces = Platform::Di::Types<Platform::Di::IInitializable, Platform::Di::IDisposable>;
    using Inject = Platform::Di::Types<Network::ApiRequestService, Balance::BalanceModel, Books::IBookService,
                                       Builder::BuilderService, Merge::MergeModel, Scenario::IScenarioService,
                                       Swrve::SwrveService, User::UserService, User::UserModel>;

    static constexpr const char* LogInApiPath = "login";

    LogInService(std::shared_ptr<Network::ApiRequestService> apiRequestService,
                 std::shared_ptr<Balance::BalanceModel> balanceModel, std::shared_ptr<Books::IBookService> bookService,
                 std::shared_ptr<Builder::BuilderService> builderService, std::shared_ptr<Merge::MergeModel> mergeModel,
                 std::shared_ptr<Scenario::IScenarioService> scenarioService,
                 std::shared_ptr<Swrve::SwrveService> swrveService, std::shared_ptr<User::UserService> userService,
                 std::shared_ptr<User::UserModel> userModel);

    // Sends the log-in until the server answers (through the error dialogs) and hands the reply over. A
    // reply without the tokens or the player id fails here, before anything is handed over; any failure of
    // a receiver ends the log-in with it and the later receivers get nothing.
    Platform::Tasks::Task<> LogInAsync(Platform::Tasks::CancellationToken cancellationToken);

    LogInRequest BuildRequest() const;

private:
    Platform::Tasks::Task<> LogInCoreAsync(Platform::Tasks::CancellationToken cancellationToken);
    void HandOver(const LogInResponse& response);

    Log _log;
    std::shared_ptr<Network::ApiRequestService> _apiRequestService;
    std::shared_ptr<Balance::BalanceModel> _balanceModel;
    std::shared_ptr<Books::IBookService> _bookService;
    std::shared_ptr<Builder::BuilderService> _builderService;
    std::shared_ptr<Merge::MergeModel> _mergeModel;
    std::shared_ptr<Scenario::IScenarioService> _scenarioService;
    std::shared_ptr<Swrve::SwrveService> _swrveService;
    std::shared_ptr<User::UserService> _userService;
    std::shared_ptr<User::UserModel> _userModel;
};

} // namespace Quillmoor::Fablegrove::LogIn
