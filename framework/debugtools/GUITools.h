#pragma once

#include "framework/debugtools/MethodName.h"

#include <functional>
#include <string>

// Draws a button labelled with the member function's name that calls it on `target` when pressed:
// FG_GUI_BUTTON_FOR_METHOD(*this, &EnvironmentMenu::UseLocalServer) is the button "UseLocalServer".
#define FG_GUI_BUTTON_FOR_METHOD(target, method)                                                                       \
    ::Quillmoor::Fablegrove::DebugTools::GUITools::AddButtonForMethod(                                                 \
        target, method, std::string(::Quillmoor::Fablegrove::DebugTools::MethodName(#method)))

namespace Quillmoor::Fablegrove::DebugTools {

// Buttons for immediate-mode menus (the environment menu of the first scene), drawn once per GUI pass.
class GUITools {
public:
    // Draws one button with the default layout and answers whether it was pressed in this pass.
    using ButtonDrawer = std::function<bool(const std::string& text)>;

    // Draws a button labelled `buttonText`; when it was pressed in this pass, calls `method`. Nothing for an
    // empty method. The label is required: C++ has no method names at run time (see the macro above).
    static void AddButtonForMethod(const std::function<void()>& method, const std::string& buttonText);

    template <class C>
    static void AddButtonForMethod(C& target, void (C::*method)(), const std::string& buttonText) {
        if (!method) {
            return;
        }
        AddButtonForMethod([&target, method] { (target.*method)(); }, buttonText);
    }

    // By default buttons are drawn by the engine's immediate GUI (Platform::Engine::Gui, drawn with the
    // debug overlay); outside its pass no button is pressed. Tests set a drawer of their own.
    // Returns the drawer it replaces; an empty drawer puts the default back.
    static ButtonDrawer SetButtonDrawer(ButtonDrawer drawer);
};

} // namespace Quillmoor::Fablegrove::DebugTools
