#include "framework/debugtools/GUITools.h"

#include "platform/engine/ImmediateGui.h"

#include <utility>

namespace Quillmoor::Fablegrove::DebugTools {

namespace {

GUITools::ButtonDrawer& Drawer() {
    static GUITools::ButtonDrawer drawer;
    return drawer;
}

} // namespace

void GUITools::AddButtonForMethod(const std::function<void()>& method, const std::string& buttonText) {
    if (!method) {
        return;
    }
    // A copy: the drawer may replace itself while it draws. Without one, the engine's immediate GUI draws.
    const auto drawer = Drawer();
    const bool pressed = drawer ? drawer(buttonText) : Platform::Engine::Gui::Button(buttonText);
    if (pressed) {
        method();
    }
}

GUITools::ButtonDrawer GUITools::SetButtonDrawer(ButtonDrawer drawer) {
    return std::exchange(Drawer(), std::move(drawer));
}

} // namespace Quillmoor::Fablegrove::DebugTools
