/*
 * Holds the current level's flasks and applies loads, pours, undos and added flasks to them,
 * counting booster uses. Each flask has a summary at the same index in _flaskCache, and the pour,
 * win and loss checks read only these summaries. So every change to _flasks must refresh the
 * summary before an event is raised, or listeners would see stale answers. SetConfig starts a run
 * by resetting the counters and loading a level; moving on and restarting work from the level
 * index it leaves.
 */
#include "games/potions/PotionsModel.h"

#include "games/common/BoosterUses.h"
#include "platform/core/Exceptions.h"
#include "platform/engine/Random.h"

#include <algorithm>

namespace Quillmoor::Fablegrove::Games::Potions {

const std::shared_ptr<const Potion>& PotionsModel::DefaultPotion() {
    // One shared object, since layers match by pointer: separate white potions would never group
    // or pour onto each other.
    static const std::shared_ptr<const Potion> potion = std::make_shared<const Potion>("white", "white");
    return potion;
}

std::int32_t PotionsModel::FreeUndoLeft() const {
    return _config ? Common::FreeUsesLeft(_config->FreeUndoUsesPerSession, _undoUsed) : 0;
}

std::int32_t PotionsModel::FreeRestartLeft() const {
    return _config ? Common::FreeUsesLeft(_config->FreeRestartUsesPerSession, _restartUsed) : 0;
}

std::int32_t PotionsModel::FreeAddFlaskLeft() const {
    return _config ? Common::FreeUsesLeft(_config->FreeAddFlaskUsesPerSession, _addFlaskUsed) : 0;
}

std::optional<Balance::CurrencyValue> PotionsModel::UndoPrice() const {
    return _config ? _config->UndoPrice : std::nullopt;
}

std::optional<Balance::CurrencyValue> PotionsModel::RestartPrice() const {
    return _config ? _config->RestartPrice : std::nullopt;
}

std::optional<Balance::CurrencyValue> PotionsModel::AddFlaskPrice() const {
    return _config ? _config->AddFlaskPrice : std::nullopt;
}

std::int32_t PotionsModel::MaxLevel() const {
    return _config ? static_cast<std::int32_t>(_config->Levels.size()) : 0;
}

void PotionsModel::SetConfig(std::shared_ptr<PotionsConfig> config, bool isBonusLevel) {
    // Checked before anything changes: a bonus run over no bonus levels has no level to start on.
    if (isBonusLevel && config && config->BonusLevels.empty()) {
        throw Platform::Core::InvalidOperationException("Potions, no bonus levels");
    }
    _config = std::move(config);
    _currentLevel = 0;
    _addedFlasks = 0;
    _undoUsed = 0;
    _restartUsed = 0;
    _addFlaskUsed = 0;
    if (isBonusLevel && _config) {
        // Must come before the draw: it replaces Levels, and MaxLevel counts that list. The check
        // at the top keeps the range from being empty.
        _config->SetBonusLevel(true);
        _currentLevel = Platform::Engine::Random::Range(0, MaxLevel());
    }
    // Runs for a null config too, which clears the field and still raises LevelLoaded.
    LoadLevel(_currentLevel);
}

void PotionsModel::LoadLevel(std::int32_t levelIndex) {
    const PotionsLevel* level = nullptr;
    if (_config && levelIndex >= 0 && levelIndex < MaxLevel()) {
        level = _config->Levels[static_cast<std::size_t>(levelIndex)].get();
    }
    _flasks.clear();
    _flaskCache.clear();
    // Old pours hold indexes and contents of the previous field; undoing one here would overwrite
    // flasks of the new level.
    _transactions.clear();
    const auto filled = level ? static_cast<std::int32_t>(level->Flasks.size()) : 0;
    // A negative count of empty flasks in the rules means none.
    const auto empty = level ? std::max(0, level->EmptyFlasks) : 0;
    // Filled flasks come first, then empty ones, then those added by booster: 5, 2 and 1 make 8,
    // and indexes 5 to 7 start empty. Without a level only the added flasks remain.
    const auto count = filled + empty + _addedFlasks;
    for (std::int32_t i = 0; i < count; ++i) {
        Flask flask;
        flask.reserve(MaxPotionsPerFlask);
        if (i < filled) {
            const auto& indexes = level->Flasks[static_cast<std::size_t>(i)];
            const auto layers = std::min(indexes.size(), static_cast<std::size_t>(MaxPotionsPerFlask));
            for (std::size_t layer = 0; layer < layers; ++layer) {
                flask.push_back(ResolvePotion(indexes[layer]));
            }
        }
        AppendFlask(std::move(flask));
    }
    LevelLoaded.Raise();
}

void PotionsModel::LoadNextLevel() {
    // On the last level nothing happens and no event is raised: with 3 levels, index 2 stays.
    if (!_config || _currentLevel + 1 >= MaxLevel()) {
        return;
    }
    ++_currentLevel;
    // The added flasks belong to one level, while the use counters run on through the whole run.
    _addedFlasks = 0;
    LoadLevel(_currentLevel);
}

void PotionsModel::RestartCurrentLevel() {
    // Counted before the load, so LevelLoaded listeners read the new number. _addedFlasks is left
    // alone, so flasks added in this level come back empty.
    ++_restartUsed;
    LoadLevel(_currentLevel);
}

bool PotionsModel::IsLevelWon() const {
    return std::none_of(_flaskCache.begin(), _flaskCache.end(), [](const FlaskSummary& summary) {
        // An empty flask (0) and a full one of a single potion (4) pass; three equal layers alone
        // still block the win, as the fourth is elsewhere or missing.
        return summary.TopGroup > 0 && summary.TopGroup < MaxPotionsPerFlask;
    });
}

// Tries each pair in both directions and stops at the first possible pour, useful or not. A solved
// field of full flasks without an empty one also gives true, so the win has to be asked first.
bool PotionsModel::IsLevelLost() const {
    const auto count = static_cast<std::int32_t>(_flasks.size());
    for (std::int32_t i = 0; i < count; ++i) {
        for (std::int32_t j = i + 1; j < count; ++j) {
            if (GetPourableAmount(i, j) > 0 || GetPourableAmount(j, i) > 0) {
                return false;
            }
        }
    }
    return true;
}

std::int32_t PotionsModel::GetPourableAmount(std::int32_t fromIndex, std::int32_t toIndex) const {
    if (!IsFlaskIndex(fromIndex) || !IsFlaskIndex(toIndex) || fromIndex == toIndex) {
        return 0;
    }
    const auto& from = _flaskCache[static_cast<std::size_t>(fromIndex)];
    const auto& to = _flaskCache[static_cast<std::size_t>(toIndex)];
    // A null top means an empty target, which takes any potion.
    if (to.TopPotion && to.TopPotion != from.TopPotion) {
        return 0;
    }
    // The top group moves whole or not at all: 3 layers do not go into 2 free places.
    if (from.TopGroup > to.FreePlaces) {
        return 0;
    }
    return from.TopGroup;
}

// Limits the amount but does not compare potions; whether the pour is legal is answered by
// GetPourableAmount.
void PotionsModel::Pour(std::int32_t fromIndex, std::int32_t toIndex, std::int32_t amount) {
    if (!IsFlaskIndex(fromIndex) || !IsFlaskIndex(toIndex) || fromIndex == toIndex) {
        return;
    }
    auto& from = _flasks[static_cast<std::size_t>(fromIndex)];
    auto& to = _flasks[static_cast<std::size_t>(toIndex)];
    const auto room = MaxPotionsPerFlask - static_cast<std::int32_t>(to.size());
    // Asking for 3 from a flask of 4 with room for 2 moves 2.
    const auto moved = std::min({amount, static_cast<std::int32_t>(from.size()), room});
    // A pour that moves nothing leaves no undo step and tells no one.
    if (moved <= 0) {
        return;
    }
    // Copies both flasks before any layer moves, so an undo can put them back without knowing the
    // amount.
    _transactions.push_back(PourTransaction{fromIndex, toIndex, from, to});
    for (std::int32_t i = 0; i < moved; ++i) {
        to.push_back(std::move(from.back()));
        from.pop_back();
    }
    UpdateSummary(fromIndex);
    UpdateSummary(toIndex);
    PotionPoured.Raise(fromIndex, toIndex);
}

void PotionsModel::UndoAction() {
    if (_transactions.empty()) {
        return;
    }
    // Counted only when there is a pour to take back.
    ++_undoUsed;
    auto transaction = std::move(_transactions.back());
    _transactions.pop_back();
    // The indexes still fit, because within a level flasks are only appended and a load clears the
    // pours. Undoing newest first makes each saved pair match the field it returns to.
    _flasks[static_cast<std::size_t>(transaction.FromIndex)] = std::move(transaction.FromFlask);
    _flasks[static_cast<std::size_t>(transaction.ToIndex)] = std::move(transaction.ToFlask);
    UpdateSummary(transaction.FromIndex);
    UpdateSummary(transaction.ToIndex);
    ActionUndone.Raise(transaction.FromIndex, transaction.ToIndex);
}

void PotionsModel::AddFlask() {
    // Two counts: this one lasts for the run and sets the free uses left, the next is for the
    // level and sizes its field on a restart.
    ++_addFlaskUsed;
    ++_addedFlasks;
    Flask flask;
    flask.reserve(MaxPotionsPerFlask);
    AppendFlask(std::move(flask));
    FlasksAdded.Raise();
}

void PotionsModel::AppendFlask(Flask flask) {
    _flasks.push_back(std::move(flask));
    // Grows in step with _flasks, as UpdateSummary writes to an entry that must already exist.
    _flaskCache.emplace_back();
    UpdateSummary(static_cast<std::int32_t>(_flasks.size()) - 1);
}

void PotionsModel::UpdateSummary(std::int32_t index) {
    const auto& flask = _flasks[static_cast<std::size_t>(index)];
    auto& summary = _flaskCache[static_cast<std::size_t>(index)];
    summary.FreePlaces = MaxPotionsPerFlask - static_cast<std::int32_t>(flask.size());
    summary.TopPotion = flask.empty() ? nullptr : flask.back();
    // Counts from the top down to the first different object: layers A, B, B give 2, and an empty
    // flask gives 0.
    summary.TopGroup = static_cast<std::int32_t>(
        std::find_if(flask.rbegin(), flask.rend(), [&summary](const auto& layer) { return layer != summary.TopPotion; }) -
        flask.rbegin());
}

// Needs a config, which LoadLevel ensures by calling it only for a level it found. A negative
// index, one past the end or a null entry gives the default potion, so no layer is null.
std::shared_ptr<const IPotion> PotionsModel::ResolvePotion(std::int32_t potionIndex) const {
    const auto& potions = _config->Potions();
    if (potionIndex >= 0 && static_cast<std::size_t>(potionIndex) < potions.size() && potions[static_cast<std::size_t>(potionIndex)]) {
        return potions[static_cast<std::size_t>(potionIndex)];
    }
    return DefaultPotion();
}

} // namespace Quillmoor::Fablegrove::Games::Potions
