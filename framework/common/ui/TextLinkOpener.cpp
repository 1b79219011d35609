/*
 * Turns a click on a text label into an opened web address: the label gives the link under the
 * pointer, IsOpenableUrl filters it, and the platform opens it. Clicks do nothing until both the
 * camera and the text are set.
 */
#include "framework/common/ui/TextLinkOpener.h"

#include "platform/core/OpenUrl.h"
#include "platform/engine/Camera.h"
#include "platform/render/Text.h"
#include "platform/ui/EventData.h"

#include <algorithm>
#include <cctype>

namespace Quillmoor::Fablegrove::Common {

namespace {

bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
    return text.size() >= prefix.size() && std::equal(prefix.begin(), prefix.end(), text.begin(), [](char a, char b) {
               // The casts matter because std::tolower is undefined for negative values, which a
               // plain char can hold for non-ASCII bytes.
               return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
           });
}

} // namespace

void TextLinkOpener::Init(std::shared_ptr<Platform::Engine::Camera> camera) {
    _camera = std::move(camera);
}

void TextLinkOpener::Awake() {
    _text = GetComponent<Platform::Render::Text>();
}

bool TextLinkOpener::IsOpenableUrl(std::string_view url) {
    std::string_view rest;
    if (StartsWithNoCase(url, "https://")) {
        rest = url.substr(8);
    } else if (StartsWithNoCase(url, "http://")) {
        rest = url.substr(7);
    } else {
        return false;
    }
    if (rest.empty() || rest.front() == '/') {
        return false;
    }
    return std::none_of(url.begin(), url.end(), [](char c) {
        const auto byte = static_cast<unsigned char>(c);
        // Refuses space, the control codes below it and DEL anywhere in the address; bytes above
        // 0x7f pass.
        return byte <= 0x20 || byte == 0x7f;
    });
}

void TextLinkOpener::OnPointerClick(Platform::Ui::PointerEventData& eventData) {
    auto* text = _text.Get();
    if (!_camera || !text) {
        return;
    }
    const auto link = text->LinkAt(eventData.Position);
    if (link.empty() || !IsOpenableUrl(link)) {
        return;
    }
    Platform::Core::OpenUrl(link);
}

} // namespace Quillmoor::Fablegrove::Common
