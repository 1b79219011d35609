/*
 * Performs the log-in call and spreads its reply over the game's models. LogInAsync starts
 * LogInCoreAsync in the service's scope; that builds the request from the device and the current
 * user, awaits the reply and passes it to HandOver. HandOver first checks the strings it cannot do
 * without and only then changes other services, one after another and with no rollback.
 */
#include "startup/login/LogInService.h"

#include "board/merge/MergeModel.h"
#include "board/scenario/IScenarioService.h"
#include "builder/builder/BuilderService.h"
#include "economy/balance/BalanceModel.h"
#include "flow/network/ApiRequestService.h"
#include "flow/swrve/SwrveService.h"
#include "flow/user/UserModel.h"
#include "flow/user/UserService.h"
#include "framework/common/extensions/SystemInfoTools.h"
#include "framework/common/extensions/VersionTools.h"
#include "framework/logging/LogManager.h"
#include "quests/books/IBookService.h"

namespace Quillmoor::Fablegrove::LogIn {

using Common::SystemInfoTools;
using Platform::Tasks::CancellationToken;
using Platform::Tasks::Task;

namespace {
// A member the rest of the game cannot do without: absent or empty, the log-in fails.
const std::string& Required(const std::optional<std::string>& value, const char* name) {
    if (!value || value->empty()) {
        throw Network::ReplyFormatException(std::string("The log-in reply has no \"") + name + "\"");
    }
    // The reference points into the reply, so the reply has to outlive it; LogInCoreAsync keeps it
    // in a local until HandOver returns.
    return *value;
}
} // namespace

LogInService::LogInService(std::shared_ptr<Network::ApiRequestService> apiRequestService,
                           std::shared_ptr<Balance::BalanceModel> balanceModel,
                           std::shared_ptr<Books::IBookService> bookService,
                           std::shared_ptr<Builder::BuilderService> builderService,
                           std::shared_ptr<Merge::MergeModel> mergeModel,
                           std::shared_ptr<Scenario::IScenarioService> scenarioService,
                           std::shared_ptr<Swrve::SwrveService> swrveService,
                           std::shared_ptr<User::UserService> userService, std::shared_ptr<User::UserModel> userModel)
    : _log(LogManager::GetLogger(LogChannels::LogIn)), _apiRequestService(std::move(apiRequestService)),
      _balanceModel(std::move(balanceModel)), _bookService(std::move(bookService)),
      _builderService(std::move(builderService)), _mergeModel(std::move(mergeModel)),
      _scenarioService(std::move(scenarioService)), _swrveService(std::move(swrveService)),
      _userService(std::move(userService)), _userModel(std::move(userModel)) {}

LogInRequest LogInService::BuildRequest() const {
    LogInRequest request;
    const auto platformDeviceId = SystemInfoTools::PlatformDeviceId();
    // When the platform's id is not valid, DeviceId and LocalDeviceId are both filled from
    // SystemInfoTools::DeviceId().
    request.DeviceId =
        SystemInfoTools::IsValidSystemId(platformDeviceId) ? platformDeviceId : SystemInfoTools::DeviceId();
    request.LocalPlayerId = _userModel->User().Id();
    request.LocalDeviceId = SystemInfoTools::DeviceId();
    // An ad id that is not valid leaves the field without a value; the bad id itself is not sent.
    if (const auto adId = SystemInfoTools::PlatformAdId(); SystemInfoTools::IsValidSystemId(adId)) {
        request.PlatformAdId = adId;
    }
    request.Platform = SystemInfoTools::Platform();
    request.SwrveId = _swrveService->UserId();
    request.Version = Common::VersionTools::MajorMinorPatchVersions();
    return request;
}

Task<> LogInService::LogInAsync(CancellationToken cancellationToken) {
    return Scope().Start(&LogInService::LogInCoreAsync, this, std::move(cancellationToken));
}

Task<> LogInService::LogInCoreAsync(CancellationToken cancellationToken) {
    const auto request = BuildRequest();
    // The request is a named local so that it stays alive in the coroutine's frame until the reply
    // has arrived.
    auto send = _apiRequestService->SendApiRequestWithReplyAsync<LogInRequest, LogInResponse>(
        LogInApiPath, request, std::move(cancellationToken), Network::HttpMethod::Post, Common::UnlimitedRetries);
    const auto response = co_await send;
    HandOver(response);
}

void LogInService::HandOver(const LogInResponse& response) {
    // All three are checked before the first change: a reply with both tokens but an empty
    // playerId throws here, and the tokens in use stay as they were.
    const auto& token = Required(response.Token, "token");
    const auto& refreshToken = Required(response.RefreshToken, "refreshToken");
    const auto& playerId = Required(response.PlayerId, "playerId");

    _apiRequestService->SetToken(token, refreshToken);
    auto& user = _userModel->User();
    // Has to come before SetId, since the test is about the id from before this log-in. It holds
    // even when the server returns the same id.
    if (user.Id()) {
        _userService->ClearLocalUserId();
    }
    user.SetId(playerId);
    _log.Info("Logged in as player " + playerId);

    // A throw from here on leaves the earlier steps in place: if the merge model rejects its
    // configuration, the tokens, player id, balance and seed are already the new ones.
    _balanceModel->SetBalanceConfig(response.BalanceConfig);
    _balanceModel->UpdateBalanceState(response.BalanceState, true);
    _scenarioService->SetSeed(response.Seed);
    _mergeModel->UpdateConfig(response.MergeConfig);
    // Two overloads, chosen by type: the list of books first, then the active book.
    _bookService->UpdateData(response.Books);
    _bookService->UpdateData(response.ActiveBook);
    _builderService->UpdateData(response.BuilderConfig, response.BuilderState);
}

} // namespace Quillmoor::Fablegrove::LogIn
