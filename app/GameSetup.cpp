#include "GameSetup.h"

#include "flow/orchestration/OrchestrationDebugger.h"
#include "flow/orchestration/OrchestrationMonoInstaller.h"
#include "framework/analytics/AnalyticsMonoInstaller.h"
#include "framework/common/CommonMonoInstaller.h"
#include "framework/common/LoggerDebugger.h"
#include "framework/common/ProjectContextSettings.h"
#include "framework/customtime/CustomTimeMonoInstaller.h"
#include "platform/di/Context.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Scene.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/Templates.h"

namespace Fablegrove::App {

using namespace Quillmoor::Fablegrove;
using Platform::Engine::GameObject;

namespace {

// The process-wide context: every project installer and the debug components of the framework.
std::shared_ptr<GameObject> BuildProjectContext() {
    auto root = GameObject::CreateDetached("ProjectContext");
    root->AddComponent<Platform::Di::ProjectContext>();
    root->AddComponent<Common::CommonMonoInstaller>();
    root->AddComponent<Analytics::AnalyticsMonoInstaller>();
    root->AddComponent<CustomTime::CustomTimeMonoInstaller>();
    root->AddComponent<Orchestration::OrchestrationMonoInstaller>();
    auto& debug = GameObject::Create("Debug", *root);
    debug.AddComponent<Common::LoggerDebugger>();
    debug.AddComponent<Orchestration::OrchestrationDebugger>();
    return root;
}

void BuildStartScene(Platform::Engine::Scene&) {
    auto& settings = GameObject::Create("ProjectContextSettings");
    settings.AddComponent<Common::ProjectContextSettings>().IsProductionProjectContextRequired = true;
}

void BuildMainScene(Platform::Engine::Scene&) { GameObject::Create("Lobby"); }

} // namespace

void RegisterTemplatesAndScenes() {
    Platform::Engine::Templates::Register(Platform::Di::ContextRuntime::DefaultProjectContextAddress,
                                          &BuildProjectContext);
    Platform::Engine::SceneManager::RegisterScene(StartScene, &BuildStartScene);
    Platform::Engine::SceneManager::RegisterScene(MainScene, &BuildMainScene);
}

} // namespace Fablegrove::App
