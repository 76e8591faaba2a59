#pragma once

// What the tracker resolvers know of tracked types, which C++ cannot learn by reflection:
// - tracked records, with their record interface (TrackablePoco registers each record type);
// - tracked composites, with their composite interface and the module that declares it;
// - the three generic containers (each instantiation registers itself);
// - tracker types, with a way to make a new empty one.
//
// A composite and its tracker are registered by the model that declares them:
//
//   TrackableTypeRegistry::RegisterTracker<TrackableUserContextTracker>();
//   TrackableTypeRegistry::RegisterContainer<TrackableUserContext>(
//       TypeInfo::Of<IUserContext>("Vrel.PellanSupport.GameCommon.Model.IUserContext"), ModelModule());
//
// where ModelModule() lists TypeInfo::Of<TrackableUserContextTracker>(
// "Vrel.PellanSupport.GameCommon.Model.TrackableUserContextTracker") among its types.
// Registration may run on any thread; the registry locks.

#include <functional>
#include <memory>
#include <optional>
#include <typeindex>
#include <typeinfo>
#include <utility>

#include "core/type_info.h"
#include "core/type_module.h"
#include "userdata/i_tracker.h"

namespace qel {

class TrackableTypeRegistry {
  public:
    using TrackerFactory = std::function<std::shared_ptr<ITracker>()>;

    struct PocoEntry {
        std::type_index Interface;
        std::type_index Tracker;
    };

    struct ContainerEntry {
        TypeInfo Interface;
        const TypeModule* Module;
    };

    template <class Tracker>
    static void RegisterTracker() {
        AddTracker(typeid(Tracker), [] { return std::shared_ptr<ITracker>(std::make_shared<Tracker>()); });
    }

    // A tracked record type, its record interface and the default tracker of that interface
    // (TrackablePoco registers each record type it is the base of).
    template <class Record, class Interface, class Tracker>
    static void RegisterPoco() {
        RegisterTracker<Tracker>();
        AddPoco(typeid(Record), PocoEntry{typeid(Interface), typeid(Tracker)});
    }

    // A tracked composite; the module must outlive the registry (a static one).
    template <class Composite>
    static void RegisterContainer(TypeInfo compositeInterface, const TypeModule& module) {
        AddContainer(typeid(Composite), ContainerEntry{std::move(compositeInterface), &module});
    }

    // An instantiation of one of the generic containers and its tracker instantiation.
    template <class Container, class Tracker>
    static void RegisterGenericContainer() {
        RegisterTracker<Tracker>();
        AddGenericContainer(typeid(Container), typeid(Tracker));
    }

    static std::optional<PocoEntry> FindPoco(std::type_index record);
    static std::optional<ContainerEntry> FindContainer(std::type_index composite);
    static std::optional<std::type_index> FindGenericTracker(std::type_index container);
    // Null when the type has no registered way to be made.
    static TrackerFactory FindTrackerFactory(std::type_index tracker);

  private:
    static void AddPoco(std::type_index record, PocoEntry entry);
    static void AddTracker(std::type_index tracker, TrackerFactory factory);
    static void AddContainer(std::type_index composite, ContainerEntry entry);
    static void AddGenericContainer(std::type_index container, std::type_index tracker);
};

}  // namespace qel
