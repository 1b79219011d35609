#pragma once

// Records shaped like the game's wire records, shared by the JSON tests. They live in a nested namespace on
// purpose: field lists, enum names and subtype lists must work away from the binding's own namespace.

#include "platform/core/DateTime.h"
#include "platform/core/OrderedMap.h"
#include "platform/core/TimeSpan.h"
#include "platform/json/Json.h"

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

namespace JsonTestModel::Wire {

enum class CurrencyType { Energy, Hard, Star, Token, Dust };
FG_JSON_ENUM(CurrencyType, Energy, Hard, Star, Token, Dust)

// Values that are not 0..n-1 and names the camel-case rule changes in different ways.
enum class ScoreKind { HighScore = 3, LowScore = 7, UIState = 9, ID = -2 };
FG_JSON_ENUM(ScoreKind, HighScore, LowScore, UIState, ID)

struct ItemValue {
    std::string Id;
    int Count = 0;
    FG_JSON_FIELDS(ItemValue, FG_FIELD(Id), FG_FIELD(Count))
};

struct Reward {
    virtual ~Reward() = default;
    std::string Type = "Reward";
    int Amount = 0;
    FG_JSON_FIELDS(Reward, FG_FIELD_NAMED(Type, "Type"), FG_FIELD(Amount))
};

struct CurrencyReward : Reward {
    CurrencyReward() { Type = "CurrencyReward"; }
    CurrencyType Currency = CurrencyType::Energy;
    FG_JSON_FIELDS_WITH_BASE(CurrencyReward, Reward, FG_FIELD(Currency))
};

struct ItemReward : Reward {
    ItemReward() { Type = "ItemReward"; }
    std::vector<ItemValue> Items;
    FG_JSON_FIELDS_WITH_BASE(ItemReward, Reward, FG_FIELD(Items))
};

FG_JSON_SUBTYPES(Reward, CurrencyReward, ItemReward)

struct PlayerState {
    std::string PlayerId;
    int Count = 0;
    std::optional<std::string> Nickname; // null on the wire: absent stays absent
    CurrencyType Kind = CurrencyType::Energy;
    std::string TypeName; // written under the explicit name "Type"
    int Cell = -1;        // left out while -1
    std::vector<ItemValue> Items;
    // Qualified: an unqualified `Reward` after this member would change meaning inside the class.
    std::shared_ptr<Wire::Reward> Reward;
    Platform::Core::OrderedMap<std::string, int> Counters; // keys written unchanged
    FG_JSON_FIELDS(PlayerState, FG_FIELD(PlayerId), FG_FIELD(Count), FG_FIELD(Nickname), FG_FIELD(Kind),
                   FG_FIELD_NAMED(TypeName, "Type"), FG_FIELD_OMIT(Cell, -1), FG_FIELD(Items), FG_FIELD(Reward),
                   FG_FIELD(Counters))
};

// One member per supported scalar kind, for the scalar tables.
struct Scalars {
    bool Flag = false;
    std::int8_t Small = 0;
    std::uint8_t Byte = 0;
    std::int64_t Big = 0;
    std::uint64_t Huge = 0;
    int Int = 0;
    float Single = 0;
    double Double = 0;
    std::string Text = "default";
    ScoreKind Score = ScoreKind::LowScore;
    Platform::Core::DateTime When;
    Platform::Core::TimeSpan Span;
    FG_JSON_FIELDS(Scalars, FG_FIELD(Flag), FG_FIELD(Small), FG_FIELD(Byte), FG_FIELD(Big), FG_FIELD(Huge),
                   FG_FIELD(Int), FG_FIELD(Single), FG_FIELD(Double), FG_FIELD(Text), FG_FIELD(Score), FG_FIELD(When),
                   FG_FIELD(Span))
};

// Containers with non-empty defaults, to see what a null or a missing member does to them.
struct Containers {
    std::vector<int> Numbers{1, 2};
    std::map<std::string, int> ByName{{"a", 1}};
    std::unordered_map<int, std::string> ById;
    std::map<ScoreKind, int> ByScore;
    Platform::Core::OrderedMap<std::uint16_t, bool> ByPort;
    std::optional<int> Maybe = 5;
    std::shared_ptr<ItemValue> Item = std::make_shared<ItemValue>();
    std::vector<std::optional<int>> Holes;
    std::map<std::string, std::optional<std::string>> Notes;
    std::vector<std::vector<ItemValue>> Grid;
    std::vector<bool> Bits;
    FG_JSON_FIELDS(Containers, FG_FIELD(Numbers), FG_FIELD(ByName), FG_FIELD(ById), FG_FIELD(ByScore), FG_FIELD(ByPort),
                   FG_FIELD(Maybe), FG_FIELD(Item), FG_FIELD(Holes), FG_FIELD(Notes), FG_FIELD(Grid), FG_FIELD(Bits))
};

// The board payload style: every member omitted at its default.
struct BoardOperation {
    std::string Operation;
    int FromCell = -1;
    int ToCell = -1;
    std::string ItemId;
    CurrencyType Currency = CurrencyType::Energy;
    double Weight = 1.5;
    FG_JSON_FIELDS(BoardOperation, FG_FIELD_OMIT(Operation, ""), FG_FIELD_OMIT(FromCell, -1), FG_FIELD_OMIT(ToCell, -1),
                   FG_FIELD_NAMED_OMIT(ItemId, "item", ""), FG_FIELD_OMIT(Currency, CurrencyType::Energy),
                   FG_FIELD_OMIT(Weight, 1.5))
};

// Field lists may be private.
class Sealed {
public:
    Sealed() = default;
    Sealed(int secret, std::string label) : _secret(secret), _label(std::move(label)) {}
    int Secret() const { return _secret; }
    const std::string& Label() const { return _label; }

private:
    int _secret = 0;
    std::string _label;
    FG_JSON_FIELDS(Sealed, FG_FIELD_NAMED(_secret, "secret"), FG_FIELD_NAMED(_label, "label"))
};

// An enum declared inside its record.
struct Tile {
    enum class Layer { Ground, Overlay };
    FG_JSON_NESTED_ENUM(Layer, Ground, Overlay)
    Layer Where = Layer::Ground;
    FG_JSON_FIELDS(Tile, FG_FIELD(Where))
};

} // namespace JsonTestModel::Wire
