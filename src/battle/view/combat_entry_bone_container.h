#pragma once

// The three effect anchors (head, centre, weapon) of every fighter picture, keyed by the picture's image
// key. Stored as a JSON asset of our own form:
//
//   {"Bones": [{"Key": "knight", "Head": {"Position": [0, 1.2, 0], "Scale": [1, 1, 1]},
//               "Center": {...}, "Weapon": {...}}]}
//
//   auto bones = CombatEntryBoneContainer::FromJson(text);
//   const ICombatEntryBone& bone = (*bones)["knight"];   // Bone::Empty() for a picture without anchors

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "base/ordered_dictionary.h"

namespace qel {

struct CombatEntryPart {
    std::array<float, 3> Position{0, 0, 0};
    std::array<float, 3> Scale{1, 1, 1};
    friend bool operator==(const CombatEntryPart&, const CombatEntryPart&) = default;
};

class ICombatEntryBone {
  public:
    virtual ~ICombatEntryBone() = default;
    virtual const CombatEntryPart& Head() const = 0;
    virtual const CombatEntryPart& Center() const = 0;
    virtual const CombatEntryPart& Weapon() const = 0;

  protected:
    ICombatEntryBone() = default;
    ICombatEntryBone(const ICombatEntryBone&) = default;
    ICombatEntryBone& operator=(const ICombatEntryBone&) = default;
};

class ICombatEntryBoneContainer {
  public:
    virtual ~ICombatEntryBoneContainer() = default;
    // The bone of the image key, or the empty bone.
    virtual const ICombatEntryBone& operator[](std::string_view key) const = 0;

  protected:
    ICombatEntryBoneContainer() = default;
    ICombatEntryBoneContainer(const ICombatEntryBoneContainer&) = default;
    ICombatEntryBoneContainer& operator=(const ICombatEntryBoneContainer&) = default;
};

class CombatEntryBoneContainer final : public ICombatEntryBoneContainer {
  public:
    struct Bone final : ICombatEntryBone {
        std::string Key;
        CombatEntryPart HeadPart;
        CombatEntryPart CenterPart;
        CombatEntryPart WeaponPart;

        const CombatEntryPart& Head() const override { return HeadPart; }
        const CombatEntryPart& Center() const override { return CenterPart; }
        const CombatEntryPart& Weapon() const override { return WeaponPart; }

        // Position (0, 0, 0), scale (1, 1, 1).
        static const CombatEntryPart& I();
        // Key "" and three I parts.
        static const Bone& Empty();
    };

    // The game's asset of the anchors, by its name in the SObject category.
    static constexpr const char* kAssetName = "Battle/CombatEntryBoneContainer";

    const ICombatEntryBone& operator[](std::string_view key) const override;

    // Replaces any bone of the key. Authoring only: the game never calls it.
    void SetBone(const std::string& key, const CombatEntryPart& head, const CombatEntryPart& center,
                 const CombatEntryPart& weapon);
    size_t Count() const { return static_cast<size_t>(_map.Count()); }

    // The stored form: the bones in the map's order.
    std::string ToJson() const;
    // JsonSerializationError for a text that is not the stored form (a part with other than three
    // numbers, a bone without a text key). Without "Bones" the container is empty; a key given twice
    // keeps its last bone.
    static CombatEntryBoneContainer FromJson(std::string_view text);

  private:
    OrderedDictionary<std::string, Bone> _map;
};

}  // namespace qel
