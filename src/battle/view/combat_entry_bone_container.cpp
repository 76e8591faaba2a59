/*
 * Keeps the head, centre and weapon anchors of fighter pictures and moves them to and from their
 * JSON asset. FromJson checks the text and fills a container through SetBone, and ToJson writes
 * the same property names back. A lookup by image key always yields a usable bone, because an
 * unknown key falls back to a shared neutral one. Bad input surfaces as an exception while
 * loading, not later during a lookup.
 */
#include "battle/view/combat_entry_bone_container.h"

#include "base/errors.h"
#include "platform/json/json.h"

namespace qel {

namespace {

using platform::json::Json;

Json PartToJson(const CombatEntryPart& part) {
    return Json{{"Position", {part.Position[0], part.Position[1], part.Position[2]}},
                {"Scale", {part.Scale[0], part.Scale[1], part.Scale[2]}}};
}

// A missing vector takes the caller's default, but one that is present must be an array of exactly
// three numbers. An explicit null therefore throws here, while ReadPart accepts null for a whole
// part.
std::array<float, 3> ReadVector(const Json& part, const char* name, const std::array<float, 3>& absent) {
    const auto found = part.find(name);
    if (found == part.end()) return absent;
    if (!found->is_array() || found->size() != 3)
        throw JsonSerializationError(std::string("CombatEntryBoneContainer: ") + name + " needs three numbers");
    std::array<float, 3> vector{};
    for (size_t i = 0; i < 3; ++i) {
        if (!(*found)[i].is_number())
            throw JsonSerializationError(std::string("CombatEntryBoneContainer: ") + name + " needs three numbers");
        vector[i] = (*found)[i].get<float>();
    }
    return vector;
}

// A missing or null part becomes the identity part. A partial one is filled per vector:
// {"Position": [0, 1.2, 0]} alone gives that position with scale (1, 1, 1).
CombatEntryPart ReadPart(const Json& bone, const char* name) {
    const auto found = bone.find(name);
    if (found == bone.end() || found->is_null()) return CombatEntryBoneContainer::Bone::I();
    if (!found->is_object())
        throw JsonSerializationError(std::string("CombatEntryBoneContainer: ") + name + " is not an object");
    return {ReadVector(*found, "Position", {0, 0, 0}), ReadVector(*found, "Scale", {1, 1, 1})};
}

}  // namespace

const CombatEntryPart& CombatEntryBoneContainer::Bone::I() {
    static const CombatEntryPart identity;
    return identity;
}

const CombatEntryBoneContainer::Bone& CombatEntryBoneContainer::Bone::Empty() {
    // Static, so the reference handed out for any unknown key stays valid after the lookup and is
    // shared by all containers.
    static const Bone empty;
    return empty;
}

// The result refers into the map or to the shared empty bone. CombatEntryView keeps its address,
// so the container has to outlive that use.
const ICombatEntryBone& CombatEntryBoneContainer::operator[](std::string_view key) const {
    const Bone* bone = _map.Find(std::string(key));
    return bone != nullptr ? static_cast<const ICombatEntryBone&>(*bone) : Bone::Empty();
}

void CombatEntryBoneContainer::SetBone(const std::string& key, const CombatEntryPart& head,
                                       const CombatEntryPart& center, const CombatEntryPart& weapon) {
    Bone bone;
    bone.Key = key;
    bone.HeadPart = head;
    bone.CenterPart = center;
    bone.WeaponPart = weapon;
    _map.Set(key, std::move(bone));
}

std::string CombatEntryBoneContainer::ToJson() const {
    Json bones = Json::array();
    for (const auto& [key, bone] : _map) {
        bones.push_back(Json{{"Key", bone.Key},
                             {"Head", PartToJson(bone.HeadPart)},
                             {"Center", PartToJson(bone.CenterPart)},
                             {"Weapon", PartToJson(bone.WeaponPart)}});
    }
    return platform::json::Dump(Json{{"Bones", bones}}, platform::json::Formatting::Indented);
}

// The container is local until the end, so one malformed bone discards the whole load and the
// caller never sees half of it.
CombatEntryBoneContainer CombatEntryBoneContainer::FromJson(std::string_view text) {
    const Json document = platform::json::Parse(text);
    if (!document.is_object()) throw JsonSerializationError("CombatEntryBoneContainer: the asset is not an object");
    CombatEntryBoneContainer container;
    const auto bones = document.find("Bones");
    if (bones == document.end() || bones->is_null()) return container;
    if (!bones->is_array()) throw JsonSerializationError("CombatEntryBoneContainer: Bones is not an array");
    for (const Json& bone : *bones) {
        if (!bone.is_object() || !bone.contains("Key") || !bone["Key"].is_string())
            throw JsonSerializationError("CombatEntryBoneContainer: a bone without a key");
        container.SetBone(bone["Key"].get<std::string>(), ReadPart(bone, "Head"), ReadPart(bone, "Center"),
                          ReadPart(bone, "Weapon"));
    }
    return container;
}

}  // namespace qel
