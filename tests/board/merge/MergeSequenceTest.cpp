/*
 * Checks how an ItemGroup works out its merge sequence while it is read from JSON. The tests write
 * rules as recipe and result pairs, GroupOf turns them into the text of a group, and deserializing
 * that text already fills MergeSequence(), so there is no separate build call. The second test
 * covers a sequence given in the text, absent rules and a null rule.
 */
#include "board/merge/ItemGroup.h"
#include "platform/json/Json.h"

#include <gtest/gtest.h>
#include <string>
#include <utility>
#include <vector>

namespace Quillmoor::Fablegrove::Merge {
namespace {

using Ids = std::vector<std::string>;
// recipe, result id ("" for a rule without a result)
using Rules = std::vector<std::pair<std::string, std::string>>;

// Ids go into the text unescaped, so a quote or backslash in one would break the JSON. The extra
// text lands before "mergeRules" and must be empty or end with a comma.
ItemGroup GroupOf(const Rules& rules, const std::string& extra = {}) {
    std::string text;
    for (const auto& [recipe, result] : rules) {
        if (!text.empty()) {
            text += ",";
        }
        text.append(R"({"recipe":")").append(recipe).append("\"");
        // A rule without a result loses the whole key instead of getting an empty id: {"t2", ""}
        // becomes {"recipe":"t2"}.
        if (!result.empty()) {
            text.append(R"(,"result":{"id":")").append(result).append("\"}");
        }
        text += "}";
    }
    return Platform::Json::Deserialize<ItemGroup>(R"({"id":"g",)" + extra + R"("mergeRules":[)" + text + "]}");
}

TEST(MergeSequenceTest, TheChainThroughTheFirstRuleIsWorkedOutWhenAGroupIsRead) {
    struct Case {
        const char* name;
        Rules rules;
        Ids expected;
    };
    // The expected lists start from the first rule, grow backwards, then forwards, and take no id
    // twice. In the circle of three the first rule gives t2, t3; t1 goes in front, and t3 is
    // already there, so the walk ends with t1, t2, t3. Walking forwards first would give t2, t3,
    // t1.
    const std::vector<Case> cases = {
        {"one rule", {{"t1", "t2"}}, {"t1", "t2"}},
        {"the first rule in mid-chain", {{"t2", "t3"}, {"t3", "t4"}, {"t1", "t2"}}, {"t1", "t2", "t3", "t4"}},
        {"rules off the chain add nothing", {{"t1", "t2"}, {"x1", "x2"}, {"t2", "t3"}}, {"t1", "t2", "t3"}},
        {"of two rules for one recipe the first leads on",
         {{"t1", "t2"}, {"t2", "t3"}, {"t2", "t9"}},
         {"t1", "t2", "t3"}},
        {"of two rules for one result the first leads back",
         {{"t2", "t3"}, {"a", "t2"}, {"b", "t2"}},
         {"a", "t2", "t3"}},
        {"a circle of two", {{"t1", "t2"}, {"t2", "t1"}}, {"t1", "t2"}},
        {"a circle of three entered in mid-chain", {{"t2", "t3"}, {"t3", "t1"}, {"t1", "t2"}}, {"t1", "t2", "t3"}},
        {"a rule making its own recipe", {{"t1", "t1"}}, {"t1"}},
        {"the walk on stops at a rule without a result", {{"t1", "t2"}, {"t2", ""}}, {"t1", "t2"}},
        {"a first rule without a result", {{"t1", ""}}, {"t1"}},
        {"no rules", {}, {}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(GroupOf(c.rules).MergeSequence(), c.expected) << c.name;
    }
}

TEST(MergeSequenceTest, ASequenceInTheTextIsReplacedAndMissingRulesGiveNone) {
    EXPECT_EQ(GroupOf({{"t1", "t2"}}, R"("mergeSequence":["x","y","z"],)").MergeSequence(), (Ids{"t1", "t2"}));

    const auto without = Platform::Json::Deserialize<ItemGroup>(R"({"id":"g","mergeSequence":["x"]})");
    EXPECT_FALSE(without.Rules().has_value());
    EXPECT_TRUE(without.MergeSequence().empty());
    EXPECT_TRUE(without.MergeRules().empty());

    // The null still counts as a rule, hence the size of 2, and the walk does not skip it to start
    // from t1.
    const auto withNull = Platform::Json::Deserialize<ItemGroup>(R"({"id":"g","mergeRules":[null,{"recipe":"t1"}]})");
    EXPECT_TRUE(withNull.MergeSequence().empty()) << "the first rule is empty";
    EXPECT_EQ(withNull.MergeRules().size(), 2u);
}

} // namespace
} // namespace Quillmoor::Fablegrove::Merge
