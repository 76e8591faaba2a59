/*
 * Finds a sprite container by category name. Each Item call goes through Lookup, after the first
 * call has copied the public container pointers into a map.
 */
#include "ui/asset_containers.h"

namespace qel {

namespace {

std::shared_ptr<SpriteContainer> Lookup(const OrderedDictionary<std::string, std::shared_ptr<SpriteContainer>>& map,
                                        std::string_view name) {
    if (const auto* found = map.Find(std::string(name))) return *found;
    return nullptr;
}

}  // namespace

std::shared_ptr<SpriteContainer> IconContainerMap::Item(std::string_view name) {
    // The map keeps the pointers as they are now, so the fields must be set before the first call;
    // a field assigned later is not seen here. One still null gives the same answer as an unknown
    // name.
    if (!_map) {
        _map.emplace();
        _map->Set("Character", Character);
        _map->Set("Value", Value);
        _map->Set("Emblem", Emblem);
        _map->Set("Item", IconItem);
        _map->Set("Skill", Skill);
        _map->Set("StatusEffect", StatusEffect);
    }
    return Lookup(*_map, name);
}

std::shared_ptr<SpriteContainer> IllustContainerMap::Item(std::string_view name) {
    if (!_map) {
        _map.emplace();
        _map->Set("Bg", Bg);
        _map->Set("Character", Character);
        _map->Set("Monster", Monster);
        _map->Set("StageEvent", StageEvent);
    }
    return Lookup(*_map, name);
}

}  // namespace qel
