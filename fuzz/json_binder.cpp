// Outside JSON and BSON read through the binder into a sample record (nested records, a polymorphic
// place, maps, enums, dates, bytes): reading must never crash, fail only with the binder's error, and
// whatever it reads must write and read back to the same text. The first byte picks the form: even for
// JSON text, odd for BSON.
#include <any>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/errors.h"
#include "base/ordered_dictionary.h"
#include "core/json_helper.h"

namespace {

using namespace qel;

// Declares a family of records whose Members() lists describe their fields to the binder, then
// binds each input into Sample, the root that reaches the others. The entry point registers Blade
// once, wraps the bytes in a std::any, binds them and compares two serialised texts. Only the
// first bind may be refused: the round trip runs outside the try, so an exception there ends the
// process.
enum class Element : int32_t { None = 0, Fire = 1, Water = 2 };
constexpr auto EnumMembers(Element) {
    return std::to_array<EnumMember<Element>>(
        {{Element::None, "None"}, {Element::Fire, "Fire"}, {Element::Water, "Water"}});
}
enum class Bits : uint8_t { None = 0, A = 1, B = 2, C = 4 };
constexpr auto EnumMembers(Bits) {
    return std::to_array<EnumMember<Bits>>({{Bits::None, "None"}, {Bits::A, "A"}, {Bits::B, "B"}, {Bits::C, "C"}});
}
// Marks Bits as combinable, so a value such as 3 (A with B) is meaningful although the member list
// has no name for it.
constexpr bool IsFlagsEnum(Bits) {
    return true;
}

struct Part {
    virtual ~Part() = default;
    int Weight = 0;
    static auto Members() { return DeclareRecord<Part>("Fuzz.Part", Member("Weight", &Part::Weight)); }
};
struct Blade : Part {
    double Edge = 0;
    std::optional<std::string> Rune;
    static auto Members() {
        return DeclareRecord<Blade>("Fuzz.Blade", Base<Part>(), Member("Edge", &Blade::Edge),
                                    Member("Rune", &Blade::Rune));
    }
};
struct Node {
    std::string Name;
    // A node holds nodes of its own type, so the input decides how deep the tree goes.
    std::vector<std::shared_ptr<Node>> Children;
    static auto Members() {
        return DeclareRecord<Node>("Fuzz.Node", Member("Name", &Node::Name), Member("Children", &Node::Children));
    }
};

struct Sample {
    // Starts at 0 while Members() declares 7 as the default, so the round trip also covers a
    // member whose two defaults differ.
    int Id = 0;
    int64_t Big = 0;
    uint8_t Small = 0;
    bool On = false;
    float Chance = 0;
    std::string Name;
    std::optional<std::string> Note;
    Element Kind = Element::None;
    Bits Flags = Bits::None;
    std::vector<int> Values;
    OrderedDictionary<int, Part> Parts;
    std::map<std::string, std::vector<std::string>> Tags;
    std::shared_ptr<Part> Main;
    std::vector<std::shared_ptr<const Part>> Spares;
    std::shared_ptr<Node> Tree;
    DateTime When;
    TimeSpan Span;
    std::vector<uint8_t> Blob;
    Json Extra;
    static auto Members() {
        return DeclareRecord<Sample>(
            "Fuzz.Sample", Member("Id", &Sample::Id).Default(7), Member("Big", &Sample::Big),
            Member("Small", &Sample::Small), Member("On", &Sample::On), Member("Chance", &Sample::Chance),
            Member("Name", &Sample::Name), Member("Note", &Sample::Note), Member("Kind", &Sample::Kind),
            Member("Flags", &Sample::Flags), Member("Values", &Sample::Values), Member("Parts", &Sample::Parts),
            Member("Tags", &Sample::Tags), Member("Main", &Sample::Main), Member("Spares", &Sample::Spares),
            Member("Tree", &Sample::Tree), Member("When", &Sample::When), Member("Span", &Sample::Span),
            Member("Blob", &Sample::Blob), Member("Extra", &Sample::Extra));
    }
};

bool Registered() {
    JsonSerializationBinder::Instance().Register<Blade>("Fuzz");
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // The static initialiser runs on the first call only, which puts the registration before any
    // bind and does not repeat it for later inputs.
    static const bool registered = Registered();
    (void)registered;
    if (size == 0) return 0;
    std::any input;
    // The held type, string or byte vector, carries the chosen form to the binder. The selector
    // byte is left out, so a one-byte input gives an empty payload.
    if ((data[0] & 1) == 0) {
        input = std::string(reinterpret_cast<const char*>(data + 1), size - 1);
    } else {
        input = std::vector<uint8_t>(data + 1, data + size);
    }
    Sample sample;
    try {
        // Any other exception type passes the catch below and ends the run as a failure.
        sample = JsonHelper::DeserializeObjectFromData<Sample>(input);
    } catch (const JsonSerializationError&) {
        return 0;
    }
    const std::string text = JsonHelper::SerializeObject(sample);
    // Texts are compared because Sample holds shared pointers, whose equality would compare
    // addresses and not contents.
    const std::string again = JsonHelper::SerializeObject(JsonHelper::DeserializeObject<Sample>(text));
    if (again != text) std::abort();
    return 0;
}
