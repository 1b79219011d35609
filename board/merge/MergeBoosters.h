#pragma once

#include "board/merge/IMergeBooster.h"
#include "board/merge/MergeModel.h"
#include "framework/analytics/IAnalyticsService.h"
#include "framework/logging/Log.h"
#include "platform/di/Types.h"

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <utility>

namespace Quillmoor::Fablegrove::Merge {

// Base of the boosters: each changes the board itself and raises the board's events for the cells it
// touched; one that refuses leaves the board as it was.
class AMergeBooster : public IMergeBooster {
public:
    using Interfaces = Platform::Di::Types<IMergeBooster>;

    void Init(std::shared_ptr<Analytics::IAnalyticsService> analyticsService, std::shared_ptr<MergeModel> mergeModel) {
        _analyticsService = std::move(analyticsService);
        _mergeModel = std::move(mergeModel);
    }
    using InjectMethods = Platform::Di::Methods<&AMergeBooster::Init>;

protected:
    Analytics::IAnalyticsService& AnalyticsService() const { return *_analyticsService; }
    MergeModel& Model() const { return *_mergeModel; }
    // The item on a cell of the board; null for an empty cell or one off the board.
    std::shared_ptr<IItemState> ItemAt(std::int32_t cell) const;

private:
    std::shared_ptr<Analytics::IAnalyticsService> _analyticsService;
    std::shared_ptr<MergeModel> _mergeModel;
};

// A copy of the plain item it is dropped on, in its own place.
class MultiplierBooster final : public AMergeBooster {
public:
    bool TryApply(std::int32_t fromCell, std::int32_t toCell, std::optional<CellList>& affected) override;
    const std::string& Id() const override;
    const std::string& InfoDialog() const override;
};

// Splits the plain item it is dropped on into two items one tier lower: one in the item's place, one in
// its own.
class SeparatorBooster final : public AMergeBooster {
public:
    bool TryApply(std::int32_t fromCell, std::int32_t toCell, std::optional<CellList>& affected) override;
    const std::string& Id() const override;
    const std::string& InfoDialog() const override;
};

// Unlocks the locked items and lowers the blockers in an area around its target (the target cell may be
// empty), and is used up when it purified anything.
class APurifierBooster : public AMergeBooster {
public:
    // A column step (dx) and a row step (dy); dy 1 is the next row down the cell numbering.
    using Offset = std::pair<std::int32_t, std::int32_t>;

    APurifierBooster();

    bool TryApply(std::int32_t fromCell, std::int32_t toCell, std::optional<CellList>& affected) override;
    const std::string& InfoDialog() const override;

protected:
    // The cells it looks at, relative to the target, in the order it purifies them.
    virtual std::span<const Offset> AffectedOffsets() const = 0;

private:
    Offset Convert1Dto2D(std::int32_t index) const;
    std::int32_t Convert2Dto1D(Offset position) const;
    bool IsValid(Offset position) const;

    Log _log;
};

class Purifier0Booster final : public APurifierBooster {
public:
    const std::string& Id() const override;

protected:
    std::span<const Offset> AffectedOffsets() const override { return _offsets; }

private:
    static constexpr std::array<Offset, 1> _offsets{{{0, 0}}};
};

class Purifier1Booster final : public APurifierBooster {
public:
    const std::string& Id() const override;

protected:
    std::span<const Offset> AffectedOffsets() const override { return _offsets; }

private:
    static constexpr std::array<Offset, 5> _offsets{{{0, 0}, {-1, 0}, {1, 0}, {0, -1}, {0, 1}}};
};

class Purifier2Booster final : public APurifierBooster {
public:
    const std::string& Id() const override;

protected:
    std::span<const Offset> AffectedOffsets() const override { return _offsets; }

private:
    static constexpr Offset leftDown{-1, -1};
    static constexpr Offset leftUp{-1, 1};
    static constexpr Offset rightDown{1, -1};
    static constexpr Offset rightUp{1, 1};
    static constexpr std::array<Offset, 9> _offsets{
        {leftDown, {-1, 0}, leftUp, {0, -1}, {0, 0}, {0, 1}, rightDown, {1, 0}, rightUp}};
};

} // namespace Quillmoor::Fablegrove::Merge
