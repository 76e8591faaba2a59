#pragma once

// The typed containers of the design data. A sprite is its key (what an Image shows).

#include <memory>
#include <string>

#include "data/grade_type.h"
#include "ui/asset_container.h"
#include "ui/color_preset.h"

namespace qel {

using Sprite = std::string;

using ISpriteContainer = IAssetContainer<std::string, Sprite>;
class SpriteContainer : public AssetContainer<std::string, Sprite> {};

using IColorContainer = IAssetContainer<std::string, ColorPreset>;
class ColorContainer : public AssetContainer<std::string, ColorPreset> {};

template <class TAsset>
using IGradeTypeAssetContainer = IAssetContainer<GameCommon::Data::GradeType, TAsset>;
template <class TAsset>
class GradeTypeAssetContainer : public AssetContainer<GameCommon::Data::GradeType, TAsset> {};
using IGradeTypeSpriteContainer = IGradeTypeAssetContainer<Sprite>;
class GradeTypeSpriteContainer : public GradeTypeAssetContainer<Sprite> {};
using IGradeTypeColorContainer = IGradeTypeAssetContainer<ColorPreset>;
class GradeTypeColorContainer : public GradeTypeAssetContainer<ColorPreset> {};

template <class TAsset>
using IIntTypeAssetContainer = IAssetContainer<int, TAsset>;
template <class TAsset>
class IntTypeAssetContainer : public AssetContainer<int, TAsset> {};
using IIntTypeColorContainer = IIntTypeAssetContainer<ColorPreset>;
class IntTypeColorContainer : public IntTypeAssetContainer<ColorPreset> {};

// The picture containers by category name, for cards (icons) and stage-event images
// (illustrations). Names are case-sensitive; the map is made on first use and kept.
class IconContainerMap {
  public:
    std::shared_ptr<SpriteContainer> Character, Value, Emblem, IconItem, Skill, StatusEffect;

    // "Character", "Value", "Emblem", "Item", "Skill" or "StatusEffect"; none otherwise.
    std::shared_ptr<SpriteContainer> Item(std::string_view name);

  private:
    std::optional<OrderedDictionary<std::string, std::shared_ptr<SpriteContainer>>> _map;
};

class IllustContainerMap {
  public:
    std::shared_ptr<SpriteContainer> Bg, Character, Monster, StageEvent;

    // "Bg", "Character", "Monster" or "StageEvent"; none otherwise.
    std::shared_ptr<SpriteContainer> Item(std::string_view name);

  private:
    std::optional<OrderedDictionary<std::string, std::shared_ptr<SpriteContainer>>> _map;
};

}  // namespace qel
