/*
 * Checks how JsonHelper writes records as JSON and reads them back: exact text, defaults, type
 * tags, converters, error messages and binary documents. Each sample type describes itself through
 * a static Members(), and that declaration decides the names, order and defaults seen in the text.
 * The fixture first registers types with the shared JsonSerializationBinder, which the tagged
 * shapes depend on. Tests that need other settings change a copy and pass it along, so the
 * helper's own settings stay as they are for the other tests.
 */
#include "core/json_helper.h"

#include <gtest/gtest.h>

#include <any>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/errors.h"
#include "base/ordered_dictionary.h"
#include "support/bson_builder.h"

namespace qel::json_helper_test {

enum class Element : int32_t { None = 0, Fire = 1, Water = 2 };
// Picked by overload on the argument's type; the value passed is not used. An enumerator left out
// of this list would have no name to be written with.
constexpr auto EnumMembers(Element) {
    return std::to_array<EnumMember<Element>>(
        {{Element::None, "None"}, {Element::Fire, "Fire"}, {Element::Water, "Water"}});
}

// Each member is a single bit, so the numbers 0 to 7 can all be spelled with these names. A number
// with a higher bit, such as 9, cannot.
enum class Traits : uint32_t { None = 0, Swift = 1, Heavy = 2, Shiny = 4 };
constexpr auto EnumMembers(Traits) {
    return std::to_array<EnumMember<Traits>>(
        {{Traits::None, "None"}, {Traits::Swift, "Swift"}, {Traits::Heavy, "Heavy"}, {Traits::Shiny, "Shiny"}});
}
// Marks the type as a set of bits, so combined values are written as names joined by ", ". Element
// has no such overload and is treated as a plain choice.
constexpr bool IsFlagsEnum(Traits) {
    return true;
}
constexpr Traits operator|(Traits a, Traits b) {
    return static_cast<Traits>(static_cast<uint32_t>(a) | static_cast<uint32_t>(b));
}

struct Stats {
    int Hp = 0;
    int Attack = 0;

    friend bool operator==(const Stats&, const Stats&) = default;
    static auto Members() {
        return DeclareRecord<Stats>("Qel.Tests.Helper.Stats", Member("Hp", &Stats::Hp),
                                    Member("Attack", &Stats::Attack));
    }
};

// A polymorphic place: only the registered shapes may stand in it.
struct IShape {
    virtual ~IShape() = default;
    // Being abstract, the type cannot be created by itself, so a reader needs a tag or a converter
    // to learn which shape to make.
    virtual double Area() const = 0;
    static auto Members() { return DeclareRecord<IShape>("Qel.Tests.Helper.IShape"); }
};

struct Circle : IShape {
    double Radius = 0;
    // Area() is not declared in Members(), so it does not show up in the text.
    double Area() const override { return 3 * Radius * Radius; }
    static auto Members() {
        return DeclareRecord<Circle>("Qel.Tests.Helper.Circle", Base<IShape>(), Member("Radius", &Circle::Radius));
    }
};

struct Square : IShape {
    int Side = 0;
    double Area() const override { return Side * Side; }
    static auto Members() {
        return DeclareRecord<Square>("Qel.Tests.Helper.Square", Base<IShape>(), Member("Side", &Square::Side));
    }
};

// Declares the base but is never registered.
struct Hexagon : IShape {
    double Area() const override { return 0; }
    static auto Members() { return DeclareRecord<Hexagon>("Qel.Tests.Helper.Hexagon", Base<IShape>()); }
};

// The sample row: how a table record declares itself.
class SampleRow {
  public:
    int Id = 0;
    std::string Name;
    // The 1 appears twice on purpose of agreement: here for new rows, and as Default(1) below for
    // the reader and writer. With both equal, an untouched weight is left out of the text and
    // comes back as 1.
    int Weight = 1;
    Element Kind = Element::None;
    Traits Flags = Traits::None;
    float Chance = 0;
    // An optional can hold "" and null as two different values; Name, a plain string, turns null
    // into "".
    std::optional<std::string> Note;
    std::vector<int> Values;
    OrderedDictionary<int, Stats> Levels;
    Stats Base;
    std::shared_ptr<IShape> Shape;
    DateTime Since;
    std::vector<uint8_t> Blob;

    int Secret() const { return _secret; }
    void SetSecret(int value) { _secret = value; }
    int Total() const { return Base.Hp + Base.Attack; }

    static auto Members() {
        // The order of this list is the order of the written text. Being inside the class, it may
        // name the private _secret. Total has a getter and no setter, so it is written but not
        // read.
        return DeclareRecord<SampleRow>(
            "Qel.Tests.Helper.SampleRow", Member("Id", &SampleRow::Id), Member("Name", &SampleRow::Name),
            Member("Weight", &SampleRow::Weight).Default(1), Member("Kind", &SampleRow::Kind),
            Member("Flags", &SampleRow::Flags), Member("Chance", &SampleRow::Chance), Member("Note", &SampleRow::Note),
            Member("Values", &SampleRow::Values), Member("Levels", &SampleRow::Levels),
            Member("Base", &SampleRow::Base), Member("Shape", &SampleRow::Shape), Member("Since", &SampleRow::Since),
            Member("Blob", &SampleRow::Blob), Member("_secret", &SampleRow::_secret),
            Property("Total", &SampleRow::Total));
    }

  private:
    int _secret = 0;
};

class JsonHelperTest : public ::testing::Test {
  protected:
    // Runs once, before the first test of the suite. Stats is no IShape but is registered too,
    // which lets a test tell a known type in the wrong place from an unknown one. Hexagon is left
    // out, so both reading and writing it as a shape must fail.
    static void SetUpTestSuite() {
        auto& binder = JsonSerializationBinder::Instance();
        binder.Register<Stats>("Qel.Tests.Helper");
        binder.Register<Circle>("Qel.Tests.Helper");
        binder.Register<Square>("Qel.Tests.Helper");
    }

    // Gives every stored member except Note a value that differs from its default, so all of them
    // appear in the text. The second level is an all-zero Stats, which shows how an empty record
    // inside a dictionary is written.
    static SampleRow FilledRow() {
        SampleRow row;
        row.Id = 3;
        row.Name = "검";
        row.Weight = 2;
        row.Kind = Element::Fire;
        row.Flags = Traits::Swift | Traits::Shiny;
        // Not exactly representable in binary: widened to double it would print as
        // 0.10000000149..., while the expected text is the short 0.1.
        row.Chance = 0.1f;
        row.Values = {1, 2};
        row.Levels.Add(1, Stats{5, 0});
        row.Levels.Add(2, Stats{});
        row.Base = Stats{0, 7};
        auto circle = std::make_shared<Circle>();
        circle->Radius = 2.5;
        row.Shape = circle;
        row.Since = DateTime(2024, 3, 1, 9, 0, 0, DateTimeKind::Utc);
        row.Blob = {1, 2};
        row.SetSecret(4);
        return row;
    }
};

TEST_F(JsonHelperTest, WritesCompactTextWithoutDefaults) {
    EXPECT_EQ(JsonHelper::SerializeObject(SampleRow{}), R"({"Base":{}})")
        << "a record held by value is always written, its zero members are not";
    // Flags 1 | 4 become "Swift, Shiny", and the bytes 1 and 2 become Base64 text. Total is 0 + 7.
    // Level 2 stays as {} because dropping it would lose its key, and the empty Note does not
    // appear.
    EXPECT_EQ(JsonHelper::SerializeObject(FilledRow()),
              R"({"Id":3,"Name":"검","Weight":2,"Kind":"Fire","Flags":"Swift, Shiny","Chance":0.1,"Values":[1,2],)"
              R"("Levels":{"1":{"Hp":5},"2":{}},"Base":{"Attack":7},"Shape":{"$type":"Circle","Radius":2.5},)"
              R"("Since":"2024-03-01T09:00:00Z","Blob":"AQI=","_secret":4,"Total":7})");
}

TEST_F(JsonHelperTest, ReadsBackWhatItWrites) {
    const SampleRow row = FilledRow();
    const auto back = JsonHelper::DeserializeObject<SampleRow>(JsonHelper::SerializeObject(row));
    // Equal texts alone would not reveal a member lost in both directions, so the lines below also
    // look at single values.
    EXPECT_EQ(JsonHelper::SerializeObject(back), JsonHelper::SerializeObject(row));
    EXPECT_EQ(back.Name, "검");
    EXPECT_EQ(back.Flags, Traits::Swift | Traits::Shiny);
    EXPECT_FLOAT_EQ(back.Chance, 0.1f);
    EXPECT_EQ(back.Levels.At(1), (Stats{5, 0}));
    EXPECT_EQ(back.Since.Kind(), DateTimeKind::Utc);
    EXPECT_EQ(back.Secret(), 4) << "private members are members too";
    const auto* circle = dynamic_cast<const Circle*>(back.Shape.get());
    ASSERT_NE(circle, nullptr);
    EXPECT_EQ(circle->Radius, 2.5);
}

TEST_F(JsonHelperTest, AbsentMembersTakeTheirDeclaredDefault) {
    const auto row = JsonHelper::DeserializeObject<SampleRow>(R"({"Id":3})");
    EXPECT_EQ(row.Id, 3);
    EXPECT_EQ(row.Weight, 1) << "declared default";
    EXPECT_EQ(row.Kind, Element::None);
    EXPECT_EQ(row.Note, std::nullopt);
    EXPECT_EQ(row.Shape, nullptr);
    // Without a declared default, absence means zero even where the constructor says otherwise.
    struct Counter {
        // The reader overwrites this 9 with 0 when Count is absent, and the writer compares with 0
        // as well, so a fresh Counter is written as 9.
        int Count = 9;
        static auto Members() {
            return DeclareRecord<Counter>("Qel.Tests.Helper.Counter", Member("Count", &Counter::Count));
        }
    };
    EXPECT_EQ(JsonHelper::DeserializeObject<Counter>("{}").Count, 0);
    EXPECT_EQ(JsonHelper::SerializeObject(Counter{}), R"({"Count":9})");
    // Null members read as their empty forms; "" and null stay apart where the type keeps them apart.
    const auto nulls = JsonHelper::DeserializeObject<SampleRow>(R"({"Name":null,"Note":"","Values":null,"Base":null})");
    EXPECT_EQ(nulls.Name, "");
    EXPECT_EQ(nulls.Note, std::optional<std::string>(""));
    EXPECT_TRUE(nulls.Values.empty());
    EXPECT_EQ(nulls.Base, Stats{});
}

TEST_F(JsonHelperTest, TypeTagsOnlyWhereTheTypeDiffersFromThePlace) {
    auto square = std::make_shared<Square>();
    square->Side = 4;
    // At the root no tag is written, whatever the pointer's declared type.
    EXPECT_EQ(JsonHelper::SerializeObject(std::shared_ptr<IShape>(square)), R"({"Side":4})");
    std::vector<std::shared_ptr<IShape>> shapes = {square, nullptr};
    // The null element is written, since leaving it out would shift the positions of those after
    // it.
    EXPECT_EQ(JsonHelper::SerializeObject(shapes), R"([{"$type":"Square","Side":4},null])");
    // A pointer declared as the type it holds writes none.
    struct Holder {
        std::shared_ptr<Square> Exact;
        std::shared_ptr<IShape> Any;
        static auto Members() {
            return DeclareRecord<Holder>("Qel.Tests.Helper.Holder", Member("Exact", &Holder::Exact),
                                         Member("Any", &Holder::Any));
        }
    };
    // One square stands in both members. Its declared type, not the object, decides about the tag,
    // and meeting the same object twice side by side does not count as a loop.
    EXPECT_EQ(JsonHelper::SerializeObject(Holder{square, square}),
              R"({"Exact":{"Side":4},"Any":{"$type":"Square","Side":4}})");
    // Without tags (a settings copy with tags off) the members alone are written.
    JsonSerializerSettings plain = JsonHelper::SerializerSettings();
    plain.TypeNames = TypeNameHandling::None;
    EXPECT_EQ(JsonHelper::SerializeObject(Holder{square, square}, Formatting::None, &plain),
              R"({"Exact":{"Side":4},"Any":{"Side":4}})");

    // Three forms of tag are accepted: the short name alone, the full name with the registered
    // module, and the short name with a GameCommon. module.
    const auto read = JsonHelper::DeserializeObject<std::vector<std::shared_ptr<IShape>>>(
        R"([{"$type":"Circle","Radius":1},{"$type":"Qel.Tests.Helper.Square, Qel.Tests.Helper","Side":2},{"$type":"Square, GameCommon.Data","Side":3}])");
    ASSERT_EQ(read.size(), 3u);
    EXPECT_NE(dynamic_cast<const Circle*>(read[0].get()), nullptr);
    EXPECT_EQ(dynamic_cast<const Square&>(*read[2]).Side, 3) << "a GameCommon. module part is dropped";
}

TEST_F(JsonHelperTest, TagsFromOutsideResolveOnlyToTypesRegisteredForThePlace) {
    using Shapes = std::vector<std::shared_ptr<IShape>>;
    // A module part makes the lookup strict: "Square, Qel.Tests.Helper" fails because that module
    // knows the type by its full name, though "Square" alone is found. Stats is found as well and
    // fails only because it is not an IShape.
    const struct {
        const char* text;
        const char* message;
    } cases[] = {
        {R"([{"$type":"Rectangle"}])", "'Rectangle' was not resolved"},
        {R"([{"$type":"Stats","Hp":1}])", "'Qel.Tests.Helper.Stats' is not compatible with 'IShape'"},
        {R"([{"$type":"Hexagon"}])", "'Hexagon' was not resolved"},
        {R"([{"Radius":1}])", "interface or abstract class"},
        {R"([{"$type":"Square, Qel.Nowhere"}])", "Could not load assembly 'Qel.Nowhere'."},
        {R"([{"$type":"Square, Qel.Tests.Helper"}])", "Could not find type 'Square' in assembly 'Qel.Tests.Helper'."},
        {R"([{"$type":5}])", "\"$type\" must be a text"},
    };
    for (const auto& c : cases) {
        try {
            JsonHelper::DeserializeObject<Shapes>(c.text);
            // Reached only if the read succeeded; without it, a wrongly accepted text would pass
            // unnoticed.
            ADD_FAILURE() << c.text << " was read";
        } catch (const JsonSerializationError& e) {
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << c.text << ": " << e.what();
        }
    }
    // A tag on a place of a plain record must name that record.
    EXPECT_THROW(JsonHelper::DeserializeObject<SampleRow>(R"({"Base":{"$type":"Circle"}})"), JsonSerializationError);
    EXPECT_EQ(JsonHelper::DeserializeObject<SampleRow>(R"({"Base":{"$type":"Stats","Hp":2}})").Base.Hp, 2);
    // An unregistered type cannot be written into a polymorphic place either.
    EXPECT_THROW(JsonHelper::SerializeObject(Shapes{std::make_shared<Hexagon>()}), JsonSerializationError);
}

TEST_F(JsonHelperTest, EnumerationsByName) {
    struct Tagged {
        Element Kind = Element::None;
        Traits Flags = Traits::None;
        static auto Members() {
            return DeclareRecord<Tagged>("Qel.Tests.Helper.Tagged", Member("Kind", &Tagged::Kind),
                                         Member("Flags", &Tagged::Flags));
        }
    };
    // A value that the names cannot fully express is written as a number. 7 is no Element, and 9
    // is 8 + 1 with no name for 8, so the whole flag value becomes 9 instead of a partial list.
    // Element::None is zero and is left out.
    const struct {
        Element kind;
        Traits flags;
        const char* text;
    } written[] = {
        {Element::Water, Traits::Heavy, R"({"Kind":"Water","Flags":"Heavy"})"},
        {static_cast<Element>(7), Traits::Swift | Traits::Heavy | Traits::Shiny,
         R"({"Kind":7,"Flags":"Swift, Heavy, Shiny"})"},
        {Element::None, static_cast<Traits>(9), R"({"Flags":9})"},
    };
    for (const auto& c : written) EXPECT_EQ(JsonHelper::SerializeObject(Tagged{c.kind, c.flags}), c.text);

    // Names may come in any order and in any letter case. Numbers work too, with 5 read as 1 | 4,
    // and so do digits inside a text.
    const struct {
        const char* text;
        Element kind;
        Traits flags;
    } read[] = {
        {R"({"Kind":"Water","Flags":"Heavy, Swift"})", Element::Water, Traits::Heavy | Traits::Swift},
        {R"({"Kind":"water","Flags":"shiny"})", Element::Water, Traits::Shiny},
        {R"({"Kind":2,"Flags":5})", Element::Water, Traits::Swift | Traits::Shiny},
        {R"({"Kind":"2","Flags":"0"})", Element::Water, Traits::None},
    };
    for (const auto& c : read) {
        const auto value = JsonHelper::DeserializeObject<Tagged>(c.text);
        EXPECT_EQ(value.Kind, c.kind) << c.text;
        EXPECT_EQ(value.Flags, c.flags) << c.text;
    }
    // An unknown name and a number with a fraction are errors; neither falls back to None or gets
    // rounded.
    EXPECT_THROW(JsonHelper::DeserializeObject<Tagged>(R"({"Kind":"Earth"})"), JsonSerializationError);
    EXPECT_THROW(JsonHelper::DeserializeObject<Tagged>(R"({"Kind":1.5})"), JsonSerializationError);
}

TEST_F(JsonHelperTest, PopulateSetsOnlyTheMembersPresent) {
    SampleRow row = FilledRow();
    // The row starts with Base {0, 7}. The patch names only Hp, so Attack keeps its 7, while
    // Values goes from {1, 2} to {5} without merging.
    JsonHelper::PopulateObject(R"({"Name":"patched","Base":{"Hp":9},"Values":[5]})", row);
    EXPECT_EQ(row.Name, "patched");
    EXPECT_EQ(row.Weight, 2) << "absent: kept, not reset to its default";
    EXPECT_EQ(row.Base, (Stats{9, 7})) << "a nested record is populated in place";
    EXPECT_EQ(row.Values, std::vector<int>{5}) << "containers are replaced";
    EXPECT_NE(row.Shape, nullptr);

    // A shared row is never changed in place: the patch lands on a copy.
    auto shared = std::make_shared<const Stats>(Stats{1, 2});
    // A second owner of the same object: it must still see {1, 2} after the call has pointed
    // shared at the patched copy {3, 2}.
    const auto before = shared;
    JsonHelper::PopulateObject(R"({"Hp":3})", shared);
    EXPECT_EQ(*shared, (Stats{3, 2}));
    EXPECT_EQ(*before, (Stats{1, 2}));
}

TEST_F(JsonHelperTest, ReadFailuresNameThePath) {
    // Each message is a fragment looked up in the full error text. In a path, list positions count
    // from zero and dictionary keys form steps of their own, so the "x" is Values[1] and the bad
    // Hp lies at Levels.1.Hp. 3000000000 is a whole number but exceeds the int maximum of
    // 2147483647.
    const struct {
        const char* text;
        const char* message;
    } cases[] = {
        {R"({"Values":[1,"x"]})", "Path 'Values[1]'"},
        {R"({"Levels":{"1":{"Hp":true}}})", "Path 'Levels.1.Hp'"},
        {R"({"Levels":{"one":{}}})", "Path 'Levels.one'"},
        {R"({"Id":3000000000})", "out of the range"},
        {R"({"Id":1.5})", "expected an integer"},
        {R"({"Since":"yesterday"})", "Path 'Since'"},
        {R"({"Blob":"not base64!"})", "not Base64"},
        {"null", "null cannot be read"},
        {"[]", "expected an object"},
        {R"({"Id":1,})", "JSON: "},
        {"", "JSON: "},
    };
    for (const auto& c : cases) {
        try {
            JsonHelper::DeserializeObject<SampleRow>(c.text);
            ADD_FAILURE() << c.text << " was read";
        } catch (const JsonSerializationError& e) {
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << c.text << ": " << e.what();
        }
    }
    // Lenient where the original reader was: digits in a text, unknown members, comments, member case.
    const auto row = JsonHelper::DeserializeObject<SampleRow>("{\"id\":\"42\", /* c */ \"Unknown\":[1] // x\n}");
    EXPECT_EQ(row.Id, 42);
}

TEST_F(JsonHelperTest, NestingIsLimited) {
    struct Node {
        std::shared_ptr<Node> Next;
        static auto Members() { return DeclareRecord<Node>("Qel.Tests.Helper.Node", Member("Next", &Node::Next)); }
    };
    // Builds 40 objects inside one another with null at the centre. Together with the 70 below,
    // this places the limit somewhere between the two without fixing its exact value.
    std::string deep;
    for (int i = 0; i < 40; ++i) deep += R"({"Next":)";
    deep += "null";
    for (int i = 0; i < 40; ++i) deep += "}";
    EXPECT_NO_THROW(JsonHelper::DeserializeObject<Node>(deep));
    std::string deeper;
    for (int i = 0; i < 70; ++i) deeper += R"({"Next":)";
    deeper += "null";
    for (int i = 0; i < 70; ++i) deeper += "}";
    EXPECT_THROW(JsonHelper::DeserializeObject<Node>(deeper), JsonSerializationError);

    // A member leading back to an object being written is left out.
    auto loop = std::make_shared<Node>();
    loop->Next = loop;
    // The object is already being written when Next leads back to it, so the member is dropped and
    // the writer neither recurses without end nor throws.
    EXPECT_EQ(JsonHelper::SerializeObject(*loop), "{}");
    // Breaks the cycle of shared pointers; otherwise the node would keep itself alive and never be
    // freed.
    loop->Next = nullptr;
    // A record held by value at the start of its owner shares the owner's address, but is no loop.
    struct Wrapper {
        // As the first member it begins at offset 0, so the loop check cannot go by the address
        // alone: owner and member differ only in type.
        Stats First;
        static auto Members() {
            return DeclareRecord<Wrapper>("Qel.Tests.Helper.Wrapper", Member("First", &Wrapper::First));
        }
    };
    EXPECT_EQ(JsonHelper::SerializeObject(Wrapper{Stats{1, 0}}), R"({"First":{"Hp":1}})");
}

// A converter named by the type itself, like the goods text form: "C:5", or no coin.
struct Coin {
    int Amount = 0;
    // Only declared here, because its body creates a CoinConverter, which in turn needs Coin to be
    // complete. Its return type is deduced, so the definition has to come before the first use.
    static auto Members();
};
// Handles the whole optional, not just the Coin inside, so it also decides how an absent coin is
// written and read.
class CoinConverter final : public JsonConverterOf<std::optional<Coin>> {
  protected:
    void Read(const Json& token, std::optional<Coin>& value, JsonSerializer&) const override {
        // The shortest valid text is "C:" and one digit, so anything under three characters, ""
        // included, means no coin. For "C:7" the first two characters are skipped and 7 is read.
        if (!token.is_string() || token.get<std::string>().size() < 3) {
            value.reset();
            return;
        }
        value = Coin{std::stoi(token.get<std::string>().substr(2))};
    }
    Json Write(const std::optional<Coin>& value, JsonSerializer&) const override {
        // No coin becomes a JSON null. As a list element that null is written; as a member it is
        // left out of the record.
        return value ? Json("C:" + std::to_string(value->Amount)) : Json();
    }
};
inline auto Coin::Members() {
    // The converter belongs to the type, so members and list elements of optional<Coin> use it
    // without naming it themselves.
    return DeclareRecord<Coin>("Qel.Tests.Helper.Coin", UseConverter(std::make_shared<CoinConverter>()),
                               Member("Amount", &Coin::Amount));
}

// A member's own converter.
class UpperCase final : public JsonConverterOf<std::string> {
  protected:
    void Read(const Json& token, std::string& value, JsonSerializer&) const override {
        value = token.get<std::string>();
        // The step through unsigned char is required: std::toupper is undefined for negative
        // values, which a plain char can hold.
        for (char& c : value) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    }
    Json Write(const std::string& value, JsonSerializer&) const override { return "~" + value; }
};

// A settings converter that picks the shape by its keys, as the script converters do, and cannot write.
class ShapeByKey final : public JsonConverterOf<std::shared_ptr<IShape>> {
  public:
    bool CanWrite() const override { return false; }

  protected:
    void Read(const Json& token, std::shared_ptr<IShape>& value, JsonSerializer& serializer) const override {
        if (token.contains("Side")) {
            auto square = std::make_shared<Square>();
            // Fills a Square that already exists, so the text needs no tag to say which shape it
            // is.
            serializer.Populate(token, *square);
            value = square;
        } else {
            value.reset();
        }
    }
};

// Brings the three ways to attach a converter together: by the type for Main and Spare, by the
// member for Label, and by the settings for Shape.
struct Purse {
    std::optional<Coin> Main;
    std::vector<std::optional<Coin>> Spare;
    std::string Label;
    std::shared_ptr<IShape> Shape;
    static auto Members() {
        return DeclareRecord<Purse>(
            "Qel.Tests.Helper.Purse", Member("Main", &Purse::Main), Member("Spare", &Purse::Spare),
            Member("Label", &Purse::Label).Converter(std::make_shared<UpperCase>()), Member("Shape", &Purse::Shape));
    }
};

TEST_F(JsonHelperTest, ConvertersTakeTheirPlaces) {
    Purse purse;
    purse.Main = Coin{5};
    purse.Spare = {Coin{1}, std::nullopt};
    purse.Label = "gold";
    // The empty second coin keeps its place in the list as null, while the null Shape is dropped
    // from the record.
    EXPECT_EQ(JsonHelper::SerializeObject(purse), R"({"Main":"C:5","Spare":["C:1",null],"Label":"~gold"})");
    // "" is too short to be a coin and gives an empty optional, yet it still counts as an element,
    // so Spare has two.
    const auto back = JsonHelper::DeserializeObject<Purse>(R"({"Main":"C:7","Spare":["","C:2"],"Label":"ab"})");
    ASSERT_TRUE(back.Main.has_value());
    EXPECT_EQ(back.Main->Amount, 7);
    EXPECT_EQ(back.Spare.size(), 2u);
    EXPECT_FALSE(back.Spare[0].has_value());
    EXPECT_EQ(back.Label, "AB");

    // Callers extend the reader's converter list; the writer's stays as it was.
    JsonSerializerSettings reader = JsonHelper::DeserializerSettings();
    reader.Converters.push_back(std::make_shared<ShapeByKey>());
    // The shape carries no tag, so without the added converter this text could not be read into an
    // IShape place.
    const auto shaped = JsonHelper::DeserializeObject<Purse>(R"({"Shape":{"Side":3}})", &reader);
    ASSERT_NE(dynamic_cast<const Square*>(shaped.Shape.get()), nullptr);
    EXPECT_EQ(dynamic_cast<const Square&>(*shaped.Shape).Side, 3);
    // ShapeByKey looks only for "Side" and sets the pointer to null otherwise, so a circle's
    // members give no shape and no error.
    EXPECT_EQ(JsonHelper::DeserializeObject<Purse>(R"({"Shape":{"Radius":3}})", &reader).Shape, nullptr);
    // It cannot write, so the place is written by the binder's own rules.
    JsonSerializerSettings writer = JsonHelper::SerializerSettings();
    writer.Converters.push_back(std::make_shared<ShapeByKey>());
    EXPECT_EQ(JsonHelper::SerializeObject(shaped, Formatting::None, &writer),
              R"({"Shape":{"$type":"Square","Side":3}})");
}

TEST_F(JsonHelperTest, ComputedMembersAreWrittenButNotRead) {
    SampleRow row;
    row.Base = Stats{2, 3};
    EXPECT_NE(JsonHelper::SerializeObject(row).find(R"("Total":5)"), std::string::npos);
    // A copy of the settings, so switching computed members off affects only the calls it is
    // passed to.
    JsonSerializerSettings writableOnly = JsonHelper::SerializerSettings();
    writableOnly.WritableMembersOnly = true;
    EXPECT_EQ(JsonHelper::SerializeObject(row, Formatting::None, &writableOnly).find("Total"), std::string::npos);
    // The 99 is accepted and ignored. Base stays at zero, so the sum computed afterwards is 0.
    EXPECT_EQ(JsonHelper::DeserializeObject<SampleRow>(R"({"Total":99})").Total(), 0);

    // A property with a setter reads through it.
    class Clamped {
      public:
        int Level() const { return _level; }
        // The cap makes the call visible: 42 arrives as 10 only if the reader goes through the
        // setter and does not write the field directly.
        void SetLevel(int value) { _level = value > 10 ? 10 : value; }
        static auto Members() {
            return DeclareRecord<Clamped>("Qel.Tests.Helper.Clamped",
                                          Property("Level", &Clamped::Level, &Clamped::SetLevel));
        }

      private:
        int _level = 0;
    };
    EXPECT_EQ(JsonHelper::DeserializeObject<Clamped>(R"({"Level":42})").Level(), 10);
    EXPECT_EQ(JsonHelper::SerializeObject(JsonHelper::DeserializeObject<Clamped>(R"({"Level":3})")), R"({"Level":3})");
}

TEST(JsonHelperRemoveLineCommentTest, RemovesOnlyALeadingCommentLine) {
    // White space before the comment is removed with it, and the line feed that ends the comment
    // stays, so "  // comment\\r\\n" leaves "\\n". Only one comment line goes, and without a line
    // feed the text is returned unchanged. The bytes E3 80 80 are the UTF-8 form of the wide space
    // U+3000, which counts as white space too.
    const struct {
        const char* text;
        const char* result;
    } cases[] = {
        {"  // comment\r\n{\"a\":1}", "\n{\"a\":1}"},
        {"\n\n//x\n[1]", "\n[1]"},
        {"//one\n//two\n[]", "\n//two\n[]"},
        {"[1] // later\n", "[1] // later\n"},
        {"// no line feed", "// no line feed"},
        {"\xE3\x80\x80//wide space\n[]", "\n[]"},
        {"/ / not\n[]", "/ / not\n[]"},
        {"", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(JsonHelper::RemoveLineComment(c.text), c.result) << c.text;
}

TEST_F(JsonHelperTest, DataIsTextBytesOrNothing) {
    // An empty std::any, or one holding neither text nor bytes, gives the default value of the
    // requested type instead of an error. Even the 3.5 is not converted to an int; the result is
    // 0.
    EXPECT_EQ(JsonHelper::DeserializeObjectFromData<std::shared_ptr<Stats>>(std::any()), nullptr);
    EXPECT_EQ(JsonHelper::DeserializeObjectFromData<std::shared_ptr<Stats>>(std::any(42)), nullptr);
    EXPECT_EQ(JsonHelper::DeserializeObjectFromData<int>(std::any(3.5)), 0);
    EXPECT_EQ(JsonHelper::DeserializeObjectFromData<Stats>(std::any(std::string("// header\n{\"Hp\":4}"))),
              (Stats{4, 0}));

    // Covers the binary value kinds next to their member types. BSON stores an array as a document
    // keyed "0", "1" and so on, and a date as milliseconds since 1970: 1709283600000 is 2024-03-01
    // 09:00 UTC. Attack arrives as a 64-bit number and must still fit into an int member.
    const auto bytes = BsonBuilder()
                           .Int32("Id", 7)
                           .String("Name", "뱀")
                           .Document("Base", BsonBuilder().Int32("Hp", 1).Int64("Attack", 2))
                           .Array("Values", BsonBuilder().Int32("0", 4).Int32("1", 5))
                           .UtcDateTime("Since", 1709283600000)
                           .Binary("Blob", {9, 8})
                           .Double("Chance", 0.5)
                           .Bytes();
    const auto row = JsonHelper::DeserializeObjectFromData<SampleRow>(std::any(bytes));
    EXPECT_EQ(row.Id, 7);
    EXPECT_EQ(row.Name, "뱀");
    EXPECT_EQ(row.Base, (Stats{1, 2}));
    EXPECT_EQ(row.Values, (std::vector<int>{4, 5}));
    EXPECT_EQ(row.Since, DateTime(2024, 3, 1, 9, 0, 0));
    EXPECT_EQ(row.Since.Kind(), DateTimeKind::Unspecified) << "dates from bytes have no kind";
    EXPECT_EQ(row.Blob, (std::vector<uint8_t>{9, 8}));
    EXPECT_EQ(row.Weight, 1);

    // An array type reads the root document as an array; a view of bytes works like the bytes.
    const auto list = BsonBuilder().Document("0", BsonBuilder().Int32("Hp", 1)).Document("1", BsonBuilder()).Bytes();
    const auto stats =
        JsonHelper::DeserializeObjectFromData<std::vector<Stats>>(std::any(std::span<const uint8_t>(list)));
    EXPECT_EQ(stats, (std::vector<Stats>{{1, 0}, {0, 0}}));
    // A BSON document starts with a four-byte length and ends with a zero byte, so three bytes
    // cannot be one.
    EXPECT_THROW(JsonHelper::DeserializeObjectFromData<Stats>(std::any(std::vector<uint8_t>{1, 2, 3})),
                 JsonSerializationError);

    // The updates build on each other: Attack 1 turns {5, 6} into {5, 1}, then Hp 2 gives {2, 1}.
    // Bytes and text alike touch only the members they name.
    Stats target{5, 6};
    JsonHelper::PopulateObjectFromData(std::any(BsonBuilder().Int32("Attack", 1).Bytes()), target);
    EXPECT_EQ(target, (Stats{5, 1}));
    JsonHelper::PopulateObjectFromData(std::any(std::string(R"({"Hp":2})")), target);
    EXPECT_EQ(target, (Stats{2, 1}));
    // Data that is empty or of another type leaves the target as it is; it is not reset to zero.
    JsonHelper::PopulateObjectFromData(std::any(), target);
    JsonHelper::PopulateObjectFromData(std::any(7), target);
    EXPECT_EQ(target, (Stats{2, 1}));
}

}  // namespace qel::json_helper_test
