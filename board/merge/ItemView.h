#pragma once

#include "board/merge/IMergeModel.h"
#include "framework/common/bases/IconView.h"
#include "platform/di/Types.h"
#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/render/Text.h"

#include <memory>
#include <string>

namespace Quillmoor::Fablegrove::Merge {

// The icon and name of a catalogue item, shown by id outside the board cells.
class ItemView : public Platform::Engine::ComponentT<ItemView, Common::IconView> {
public:
    void Init(std::shared_ptr<IMergeModel> mergeModel) { _mergeModel = std::move(mergeModel); }
    using InjectMethods = Platform::Di::Extend<Common::IconView::InjectMethods, &ItemView::Init>;

    // Set by whoever builds the view's template; may be absent.
    Platform::Engine::Ref<Platform::Render::Text> NameText;

    const std::shared_ptr<IMergeModel>& MergeModel() const { return _mergeModel; }

    // Clears the icon, then shows the icon and the name of the item's configuration. An empty id, or one
    // without configuration (logged by the model), leaves no icon and the name as it was.
    virtual void SetData(const std::string& itemId);

private:
    std::shared_ptr<IMergeModel> _mergeModel;
};

} // namespace Quillmoor::Fablegrove::Merge
