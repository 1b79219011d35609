/*
 * Checks how JSON text becomes records: which members match which fields, which scalar forms are
 * accepted, what null does to each kind of field, and what the error messages say. Most tests are
 * tables whose rows hold a text and either a check on the result or the exact message expected.
 * Deserialize parses the text, fills a default value and runs the record's after-read hook if it
 * has one. Errors carry a path that starts at $ for the root and grows with each member and index,
 * so the tables compare whole messages.
 */
#include "JsonTestModel.h"
#include "platform/core/Exceptions.h"
#include "platform/json/JsonBinding.h"

#include <cmath>
#include <functional>
#include <gtest/gtest.h>
#include <limits>

namespace {

using namespace JsonTestModel::Wire;
using Platform::Core::DateTime;
using Platform::Core::DateTimeKind;
using Platform::Core::TimeSpan;
using Platform::Json::Deserialize;
using Platform::Json::FromJson;
using Platform::Json::JsonException;
using Platform::Json::JsonValue;

// The message of the JsonException `read` throws, or a note that it threw something else or nothing.
std::string ErrorOf(const std::function<void()>& read) {
    // The handler for JsonException stands before the general one, because the first matching
    // handler is taken and only the second adds the prefix.
    try {
        read();
    } catch (const JsonException& error) {
        return error.what();
    } catch (const std::exception& error) {
        // The prefix keeps a foreign exception from passing as a JSON error with the same text;
        // the hook test at the end relies on it.
        return std::string("not a JsonException: ") + error.what();
    }
    return "no error";
}

// The type has to be named by the caller since it appears only inside the body; the value read is
// thrown away because only the message matters.
template <class T>
std::string ReadError(const std::string& text) {
    return ErrorOf([&] { (void)Deserialize<T>(text); });
}

// Two fields whose names differ in case alone, so a match that ignores case is ambiguous and the
// order of the rules becomes visible.
struct Clash {
    int Value = 0;
    int Other = 0;
    FG_JSON_FIELDS(Clash, FG_FIELD(Value), FG_FIELD_NAMED(Other, "VALUE"))
};

TEST(JsonRead, MembersMatchExactlyBeforeIgnoringCase) {
    struct Case {
        const char* json;
        int value;
        int other;
    };
    // An exact match is settled first, and a text member claimed that way is not offered to
    // another field. In the row with VALUE 5 and value 6, Other takes 5 by its exact name and
    // Value gets 6.
    const Case cases[] = {
        {R"({"Value":1})", 1, 0},           // declared name
        {R"({"value":2})", 2, 0},           // the camel-case form we write
        {R"({"vALUE":3})", 3, 0},           // any case: the first member that matches
        {R"({"VALUE":4})", 0, 4},           // exact match wins over an earlier case-insensitive one
        {R"({"VALUE":5,"value":6})", 6, 5}, // each text member goes to its own field
        {R"({"value":1,"Value":7})", 7, 0}, // the last of two spellings wins
    };
    for (const Case& c : cases) {
        const Clash clash = Deserialize<Clash>(c.json);
        EXPECT_EQ(clash.Value, c.value) << c.json;
        EXPECT_EQ(clash.Other, c.other) << c.json;
    }
}

TEST(JsonRead, MissingMembersKeepDefaultsAndUnknownOnesAreIgnored) {
    // COUNT still reaches the count field because case is ignored, while the unknown array and
    // object are skipped whole with whatever they contain.
    const PlayerState state = Deserialize<PlayerState>(R"({"bogus":[1,2],"COUNT":2,"extra":{"x":null}})");
    EXPECT_EQ(state.Count, 2);
    // From here on the values are the record's own defaults, as the text says nothing about these
    // members.
    EXPECT_EQ(state.Cell, -1);
    EXPECT_EQ(state.Kind, CurrencyType::Energy);
    EXPECT_FALSE(state.Nickname.has_value());
    EXPECT_EQ(state.Reward, nullptr);

    // Reading into an existing value only touches the members the text has.
    PlayerState existing;
    // Set to values that differ from the defaults, so that resetting the record before the read
    // would be noticed.
    existing.PlayerId = "keep";
    existing.Cell = 9;
    // FromJson fills the caller's object in place, where Deserialize returns a new one. The member
    // called type in the text belongs to the field TypeName.
    FromJson(JsonValue::parse(R"({"count":4,"type":"T"})"), existing);
    EXPECT_EQ(existing.PlayerId, "keep");
    EXPECT_EQ(existing.Cell, 9);
    EXPECT_EQ(existing.Count, 4);
    EXPECT_EQ(existing.TypeName, "T");
}

TEST(JsonRead, AcceptedScalarForms) {
    struct Case {
        const char* json;
        // A predicate instead of an expected record, so that a row tests only the field it is
        // about.
        std::function<bool(const Scalars&)> check;
    };
    // Numbers may come as strings, and a whole number may be written as a fraction or with an
    // exponent: 5.0 gives 5 and -1e2 gives -100. The 64-bit limits must arrive exactly, which a
    // detour through double would not allow. Text fields take numbers and booleans as their
    // spelling, and null leaves their default. Enums accept a name in any case, a number, or a
    // number in a string.
    const Case cases[] = {
        {R"({"flag":true})", [](const Scalars& s) { return s.Flag; }},
        {R"({"flag":"TRUE"})", [](const Scalars& s) { return s.Flag; }},
        {R"({"small":-128,"byte":255})", [](const Scalars& s) { return s.Small == -128 && s.Byte == 255; }},
        {R"({"big":-9223372036854775808})",
         [](const Scalars& s) { return s.Big == std::numeric_limits<std::int64_t>::min(); }},
        {R"({"huge":18446744073709551615})",
         [](const Scalars& s) { return s.Huge == std::numeric_limits<std::uint64_t>::max(); }},
        {R"({"int":5.0})", [](const Scalars& s) { return s.Int == 5; }},
        {R"({"int":-1e2})", [](const Scalars& s) { return s.Int == -100; }},
        {R"({"int":"42"})", [](const Scalars& s) { return s.Int == 42; }},
        {R"({"int":"-7"})", [](const Scalars& s) { return s.Int == -7; }},
        {R"({"huge":"18446744073709551615"})",
         [](const Scalars& s) { return s.Huge == std::numeric_limits<std::uint64_t>::max(); }},
        {R"({"single":0.1})", [](const Scalars& s) { return s.Single == 0.1f; }},
        {R"({"single":3,"double":"2.5"})", [](const Scalars& s) { return s.Single == 3.0f && s.Double == 2.5; }},
        {R"({"double":"NaN"})", [](const Scalars& s) { return std::isnan(s.Double); }},
        {R"({"double":18446744073709551615})", [](const Scalars& s) { return s.Double == 18446744073709551615.0; }},
        {R"({"text":"t"})", [](const Scalars& s) { return s.Text == "t"; }},
        {R"({"text":5})", [](const Scalars& s) { return s.Text == "5"; }},
        {R"({"text":false})", [](const Scalars& s) { return s.Text == "false"; }},
        {R"({"text":null})", [](const Scalars& s) { return s.Text == "default"; }},
        {R"({"score":"highScore"})", [](const Scalars& s) { return s.Score == ScoreKind::HighScore; }},
        {R"({"score":"HIGHSCORE"})", [](const Scalars& s) { return s.Score == ScoreKind::HighScore; }},
        {R"({"score":"HighScore"})", [](const Scalars& s) { return s.Score == ScoreKind::HighScore; }},
        {R"({"score":3})", [](const Scalars& s) { return s.Score == ScoreKind::HighScore; }},
        {R"({"score":"9"})", [](const Scalars& s) { return s.Score == ScoreKind::UIState; }},
        {R"({"score":9.0})", [](const Scalars& s) { return s.Score == ScoreKind::UIState; }},
        {R"({"score":"uiState"})", [](const Scalars& s) { return s.Score == ScoreKind::UIState; }},
        {R"({"score":-2})", [](const Scalars& s) { return s.Score == ScoreKind::ID; }},
        {R"({"when":"2020-01-02T03:04:05Z"})",
         [](const Scalars& s) {
             // The kind is checked on its own because the trailing Z has to yield Utc, not just
             // the right clock time.
             return s.When == DateTime(2020, 1, 2, 3, 4, 5) && s.When.Kind() == DateTimeKind::Utc;
         }},
        {R"({"when":"0001-01-01T00:00:00"})", [](const Scalars& s) { return s.When == DateTime::MinValue; }},
        {R"({"span":"1.02:03:04.5"})", [](const Scalars& s) { return s.Span == TimeSpan(1, 2, 3, 4, 500); }},
    };
    for (const Case& c : cases) {
        // A new record for each row keeps values of an earlier row from satisfying a later check.
        Scalars scalars;
        // A throw here ends the test, since checking a record that was not read would only add
        // misleading failures.
        ASSERT_NO_THROW(scalars = Deserialize<Scalars>(c.json)) << c.json;
        EXPECT_TRUE(c.check(scalars)) << c.json;
    }
}

TEST(JsonRead, RejectedScalarsNameTheMember) {
    struct Case {
        const char* json;
        const char* message;
    };
    // Range errors sit just past the limits: 128 is one more than int8 holds, 256 one more than
    // uint8, and 9223372036854775808 one more than int64. A numeric string is converted first and
    // then checked like a number, so "300000000000" is reported as out of range and not as text.
    // For an enum, the number 4 is an unknown value but the string "4" an unknown name. Null is
    // refused by these fields, unlike the text field above.
    const Case cases[] = {
        {R"({"flag":null})", "$.flag: expected a boolean, got null"},
        {R"({"flag":1})", "$.flag: expected a boolean, got number"},
        {R"({"flag":"yes"})", R"($.flag: expected a boolean, got string "yes")"},
        {R"({"small":128})", "$.small: value 128 is out of range for int8"},
        {R"({"byte":-1})", "$.byte: value -1 is out of range for uint8"},
        {R"({"byte":256})", "$.byte: value 256 is out of range for uint8"},
        {R"({"big":9223372036854775808})", "$.big: value 9223372036854775808 is out of range for int64"},
        {R"({"huge":-1})", "$.huge: value -1 is out of range for uint64"},
        {R"({"huge":1e20})", "$.huge: value 1e+20 is out of range for uint64"},
        {R"({"int":"300000000000"})", "$.int: value 300000000000 is out of range for int32"},
        {R"({"int":5.5})", "$.int: expected an integer, got 5.5"},
        {R"({"int":"abc"})", R"($.int: expected a number, got string "abc")"},
        {R"({"int":null})", "$.int: expected a number, got null"},
        {R"({"int":[]})", "$.int: expected a number, got array"},
        {R"({"single":1e39})", "$.single: value 1e+39 is out of range for float"},
        {R"({"double":null})", "$.double: expected a number, got null"},
        {R"({"text":{}})", "$.text: expected a string, got object"},
        {R"({"score":"Gold"})", R"($.score: unknown ScoreKind name "Gold")"},
        {R"({"score":4})", "$.score: unknown ScoreKind value 4"},
        {R"({"score":"4"})", R"($.score: unknown ScoreKind name "4")"},
        {R"({"score":null})", "$.score: expected a ScoreKind name or number, got null"},
        {R"({"score":true})", "$.score: expected a ScoreKind name or number, got boolean"},
        {R"({"score":3.5})", "$.score: expected an integer, got 3.5"},
        {R"({"when":"2020-02-30"})", R"($.when: "2020-02-30" is not an ISO 8601 date)"},
        {R"({"when":null})", "$.when: expected an ISO 8601 date string, got null"},
        {R"({"span":"x"})", R"($.span: "x" is not a time span)"},
        {R"({"span":10})", "$.span: expected a time span string, got number"},
    };
    for (const Case& c : cases) {
        // Compares the whole message, so a change of wording in the reader has to be repeated in
        // this table.
        EXPECT_EQ(ReadError<Scalars>(c.json), c.message) << c.json;
    }
}

TEST(JsonRead, NullsAndContainers) {
    struct Case {
        const char* json;
        std::function<bool(const Containers&)> check;
    };
    // Null leaves a list or map at its default but clears an optional or a pointer. A list or map
    // that is present replaces the default content instead of adding to it, so reading [3] over
    // the default 1, 2 gives just 3.
    const Case cases[] = {
        {R"({"numbers":null})",
         [](const Containers& c) {
             // These are the record's default elements, which null must not remove; the row after
             // it shows that an empty array does.
             return c.Numbers == std::vector<int>{1, 2};
         }},
        {R"({"numbers":[]})", [](const Containers& c) { return c.Numbers.empty(); }},
        {R"({"numbers":[3]})", [](const Containers& c) { return c.Numbers == std::vector<int>{3}; }}, // replaced
        {R"({"byName":null})", [](const Containers& c) { return c.ByName.at("a") == 1; }},
        {R"({"byName":{"b":2}})", [](const Containers& c) { return c.ByName.size() == 1 && c.ByName.at("b") == 2; }},
        {R"({"maybe":null})", [](const Containers& c) { return !c.Maybe.has_value(); }},
        {R"({"maybe":8})", [](const Containers& c) { return c.Maybe == 8; }},
        {R"({"item":null})", [](const Containers& c) { return c.Item == nullptr; }},
        {R"({"item":{"count":2}})", [](const Containers& c) { return c.Item && c.Item->Count == 2; }},
        {R"({"holes":[1,null,3]})",
         [](const Containers& c) {
             // Null is a valid element here because the elements are optional. It keeps its place,
             // so 3 stays at index 2.
             return c.Holes == std::vector<std::optional<int>>{1, std::nullopt, 3};
         }},
        {R"({"notes":{"a":null,"b":"x"}})",
         [](const Containers& c) { return c.Notes.size() == 2 && !c.Notes.at("a") && c.Notes.at("b") == "x"; }},
        {R"({"byId":{"1":"a","-3":"b"}})",
         [](const Containers& c) { return c.ById.size() == 2 && c.ById.at(1) == "a" && c.ById.at(-3) == "b"; }},
        {R"({"byScore":{"highscore":1,"7":2,"UIState":3}})",
         [](const Containers& c) {
             // Enum keys follow the same rules as enum values: a name in any case or a number in a
             // string, here 7 for LowScore.
             return c.ByScore.size() == 3 && c.ByScore.at(ScoreKind::HighScore) == 1 &&
                    c.ByScore.at(ScoreKind::LowScore) == 2 && c.ByScore.at(ScoreKind::UIState) == 3;
         }},
        {R"({"byPort":{"8080":true,"0":false}})",
         [](const Containers& c) {
             // Port 8080 has to come first although 0 is the smaller key, so code that walks this
             // map must not expect ascending order.
             return c.ByPort.size() == 2 && c.ByPort.begin()->first == 8080 && c.ByPort.at(0) == false;
         }},
        {R"({"grid":[[],[{"id":"x"}]]})",
         [](const Containers& c) { return c.Grid.size() == 2 && c.Grid[1].at(0).Id == "x"; }},
        {R"({"bits":[true,false,true]})",
         [](const Containers& c) {
             // std::vector<bool> hands out proxy objects instead of references to bool, so its
             // elements cannot be filled in place as those of other vectors can.
             return c.Bits == std::vector<bool>{true, false, true};
         }},
    };
    for (const Case& c : cases) {
        Containers containers;
        // Ends the test on a throw, as the check below needs a record that was read completely.
        ASSERT_NO_THROW(containers = Deserialize<Containers>(c.json)) << c.json;
        EXPECT_TRUE(c.check(containers)) << c.json;
    }
}

TEST(JsonRead, ContainerErrorsNameThePath) {
    struct Case {
        // The rows read different record types, so each wraps its own call; the type could not be
        // held in a plain table field.
        std::function<std::string()> read;
        const char* message;
    };
    // Indexes count from zero and member names appear as the text spells them, so ITEMS stays in
    // capitals. Keys that are not plain identifiers go into brackets and quotes, such as ['a b']
    // or ['70000'], while x is added after a dot. Bad map keys are reported like bad values: 70000
    // is beyond the uint16 limit of 65535, and -1 is below zero.
    const Case cases[] = {
        {[] { return ReadError<PlayerState>(R"({"items":[{"id":"a"},{"id":"b"},{"id":"c","count":null}]})"); },
         "$.items[2].count: expected a number, got null"},
        {[] { return ReadError<PlayerState>(R"({"ITEMS":[{"Count":"x"}]})"); },
         R"($.ITEMS[0].Count: expected a number, got string "x")"},
        {[] { return ReadError<PlayerState>(R"({"items":[null]})"); }, "$.items[0]: expected an object, got null"},
        {[] { return ReadError<PlayerState>(R"({"items":[{},"x"]})"); }, "$.items[1]: expected an object, got string"},
        {[] { return ReadError<Containers>(R"({"item":5})"); }, "$.item: expected an object, got number"},
        {[] { return ReadError<PlayerState>(R"({"items":{}})"); }, "$.items: expected an array, got object"},
        {[] { return ReadError<PlayerState>(R"({"counters":[]})"); }, "$.counters: expected an object, got array"},
        {[] { return ReadError<PlayerState>(R"({"counters":{"a b":"x"}})"); },
         R"($.counters['a b']: expected a number, got string "x")"},
        {[] { return ReadError<PlayerState>(R"({"reward":5})"); }, "$.reward: expected an object, got number"},
        {[] { return ReadError<Containers>(R"({"grid":[[],[{"count":true}]]})"); },
         "$.grid[1][0].count: expected a number, got boolean"},
        {[] { return ReadError<Containers>(R"({"byId":{"x":"a"}})"); }, R"($.byId.x: key "x" is not an integer)"},
        {[] { return ReadError<Containers>(R"({"byPort":{"70000":true}})"); },
         R"($.byPort['70000']: key "70000" is out of range for uint16)"},
        {[] { return ReadError<Containers>(R"({"byPort":{"-1":true}})"); },
         R"($.byPort['-1']: key "-1" is out of range for uint16)"},
        {[] { return ReadError<Containers>(R"({"byScore":{"Gold":1}})"); },
         R"($.byScore.Gold: unknown ScoreKind key "Gold")"},
        {[] { return ReadError<Containers>(R"({"maybe":"many"})"); },
         R"($.maybe: expected a number, got string "many")"},
        {[] { return ReadError<PlayerState>("[]"); }, "$: expected an object, got array"},
        {[] { return ReadError<PlayerState>("null"); }, "$: expected an object, got null"},
        {[] { return ReadError<std::vector<ItemValue>>(R"([{},{"id":{}}])"); },
         "$[1].id: expected a string, got object"},
    };
    // The message alone identifies the row, because each one expects a different path or reason.
    for (const Case& c : cases) {
        EXPECT_EQ(c.read(), c.message);
    }
}

TEST(JsonRead, MalformedTextIsAJsonExceptionNeverACrash) {
    // Ten thousand open brackets would exhaust the stack of a parser that recurses without a
    // limit, so this must end in an exception.
    const std::string deep(10'000, '[');
    // Balanced brackets, so the depth is the only thing wrong with this text. It lies one level
    // above the limit and the next one exactly on it.
    const std::string tooDeep = std::string(513, '[') + std::string(513, ']');
    const std::string deepButFine = std::string(512, '[') + std::string(512, ']');
    // In the ordinary literal, \xFF is a single byte that is not valid UTF-8. In the raw literal
    // with playerId the same characters stay a backslash, an x and two letters, which is an escape
    // JSON does not have. Trailing commas, single quotes and comments are refused too.
    const std::string cases[] = {
        "",
        " ",
        "{",
        "nul",
        R"({"count":})",
        "[1,]",
        "\xFF",
        R"({"count":1} trailing)",
        R"({"playerId":"a\xFF"})",
        R"({"a":"\u12"})",
        "{'single':1}",
        deep,
        tooDeep,
        R"({"count":1,})",
        "/* comment */ {}",
    };
    for (const std::string& text : cases) {
        const std::string message = ReadError<PlayerState>(text);
        // Searching backwards from position 0 can match only at the start, so this tests for a
        // prefix. The root path shows that the text failed as a whole and not at a member. The
        // output is cut to 40 characters because one text is 10,000 long.
        EXPECT_EQ(message.rfind("$: ", 0), 0u) << text.substr(0, 40) << " -> " << message;
    }
    EXPECT_EQ(ReadError<PlayerState>("{"),
              "$: parse error at line 1, column 2: syntax error while parsing object key - unexpected end of input; "
              "expected string literal");
    // The message about depth, and not one about an array in place of an object, shows that
    // nesting is checked before the record is read.
    EXPECT_EQ(ReadError<PlayerState>(tooDeep), "$: nesting deeper than 512 levels");
    // Parse is used without a record type, since PlayerState would refuse an array however shallow
    // it is.
    EXPECT_NO_THROW(Platform::Json::Parse(deepButFine));
    // Brackets inside strings do not count as nesting.
    EXPECT_NO_THROW((void)Deserialize<PlayerState>(R"({"playerId":")" + deep + R"("})"));
}

TEST(JsonRead, TopLevelNullsAndNonRecords) {
    // At the top level null gives an empty pointer, optional or list, while a plain record refuses
    // it, as the container errors above show.
    EXPECT_EQ(Deserialize<std::shared_ptr<ItemValue>>("null"), nullptr);
    EXPECT_FALSE(Deserialize<std::optional<int>>("null").has_value());
    EXPECT_TRUE(Deserialize<std::vector<int>>("null").empty());
    EXPECT_EQ(Deserialize<std::vector<int>>("[1,2,3]"), (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(Deserialize<CurrencyType>(R"("STAR")"), CurrencyType::Star);
    // Reading into a JsonValue keeps the members in the order of the text: b stays before a and
    // nothing is sorted.
    EXPECT_EQ(Deserialize<JsonValue>(R"({"b":1,"a":2})").dump(), R"({"b":1,"a":2})");
    EXPECT_EQ(Deserialize<Tile>(R"({"where":"OVERLAY"})").Where, Tile::Layer::Overlay);
    const Sealed sealed = Deserialize<Sealed>(R"({"Secret":3,"label":"l"})");
    // The values are read back through member functions, so this also covers a record that does
    // not offer its data as plain fields.
    EXPECT_EQ(sealed.Secret(), 3);
    EXPECT_EQ(sealed.Label(), "l");
}

// ---- after-read hooks

struct CatalogueEntry {
    std::string Id;
    std::string Key; // derived, not on the wire
    // Counts the hook runs that succeeded. It is shared by all entries of the program run, so a
    // test has to reset it before it counts.
    static inline int Reads = 0;
    // Runs once the fields are filled, since it needs the id. The check comes before the other two
    // steps, so an entry that is refused neither gets a key nor counts as read.
    void OnJsonRead() {
        if (Id.empty()) {
            throw JsonException("an entry needs an id");
        }
        Key = "key:" + Id;
        ++Reads;
    }
    FG_JSON_FIELDS(CatalogueEntry, FG_FIELD(Id))
};

// Holds entries in a list, an optional and a map, so that the hook of a nested record is tested in
// each kind of container. ById and the flag are not listed as fields and come from the hook alone.
struct Catalogue {
    std::vector<CatalogueEntry> Entries;
    std::optional<CatalogueEntry> Featured;
    std::map<std::string, CatalogueEntry> Extra;
    std::map<std::string, std::size_t> ById; // the lookup table the hook builds
    bool EntriesWereReadFirst = false;
    // Builds the index from id to position, so the ids a and b give a to 0 and b to 1. It depends
    // on the entries being complete, hooks included, before the outer hook starts.
    void OnJsonRead() {
        // Starts afresh, because reading into an existing catalogue would otherwise meet its old
        // ids and report them as duplicates.
        ById.clear();
        EntriesWereReadFirst = true;
        for (std::size_t i = 0; i < Entries.size(); ++i) {
            // Key is filled only by the entry's own hook, so an empty one means that the outer
            // hook ran too early. Once false, the flag stays false for the rest of the loop.
            EntriesWereReadFirst = EntriesWereReadFirst && !Entries[i].Key.empty();
            // emplace does not overwrite an existing key but returns false in second, which is how
            // a repeated id is found.
            if (!ById.emplace(Entries[i].Id, i).second) {
                throw Platform::Core::ArgumentException("duplicate id " + Entries[i].Id);
            }
        }
    }
    FG_JSON_FIELDS(Catalogue, FG_FIELD(Entries), FG_FIELD(Featured), FG_FIELD(Extra))
};

TEST(JsonReadHook, RunsAfterEachRecordAtEveryLevel) {
    // The counter is static and may hold runs from other tests, whose order is not fixed.
    CatalogueEntry::Reads = 0;
    const Catalogue catalogue =
        Deserialize<Catalogue>(R"({"entries":[{"id":"a"},{"id":"b"}],"featured":{"id":"f"},"extra":{"x":{"id":"e"}}})");
    // Two entries in the list, the featured one and one in the map make four runs, so no hook is
    // skipped or run twice.
    EXPECT_EQ(CatalogueEntry::Reads, 4);
    EXPECT_TRUE(catalogue.EntriesWereReadFirst);
    EXPECT_EQ(catalogue.ById.at("b"), 1u);
    EXPECT_EQ(catalogue.Featured->Key, "key:f");
    EXPECT_EQ(catalogue.Extra.at("x").Key, "key:e");
}

TEST(JsonReadHook, FailuresPropagate) {
    // The hook's own exception type comes through unchanged...
    EXPECT_THROW((void)Deserialize<Catalogue>(R"({"entries":[{"id":"a"},{"id":"a"}]})"),
                 Platform::Core::ArgumentException);
    // The text after the prefix is the hook's own message without a path, since only a
    // JsonException is given one.
    EXPECT_EQ(ErrorOf([] { (void)Deserialize<Catalogue>(R"({"entries":[{"id":"a"},{"id":"a"}]})"); }),
              "not a JsonException: duplicate id a");
    // ...and a JsonException thrown by a hook gets the path of the record that failed.
    EXPECT_EQ(ReadError<Catalogue>(R"({"entries":[{"id":"a"},{}]})"), "$.entries[1]: an entry needs an id");
}

} // namespace
