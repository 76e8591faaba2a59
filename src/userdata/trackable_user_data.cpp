/*
 * Declares the tracked properties of the user record and routes each setter through them.
 * PropertyList binds a name to the interface's getter and setter, and PropertyTable resolves those
 * names once so that a setter need not search for its own. Each setter then passes its descriptor,
 * its field and the new value to SetTracked.
 */
#include "userdata/trackable_user_data.h"

#include <utility>

namespace qel::Vrel::PellanSupport::GameCommon::Model {

const TrackedPropertyTable<IUserData>& TrackableUserData::PropertyList() {
    // The interface's virtual methods are bound here, so a value stored through a descriptor
    // reaches the overriding setter and takes the same tracked path as a direct call.
    static const TrackedPropertyTable<IUserData> table([](auto& t) {
        using Text = std::optional<std::string>;
        t.template Add<Text>("Tag", &IUserData::Tag, &IUserData::SetTag);
        t.template Add<UserPermission>("Permission", &IUserData::Permission, &IUserData::SetPermission);
        t.template Add<DateTime>("RegisterTime", &IUserData::RegisterTime, &IUserData::SetRegisterTime);
        t.template Add<Text>("Name", &IUserData::Name, &IUserData::SetName);
        t.template Add<int32_t>("GemCash", &IUserData::GemCash, &IUserData::SetGemCash);
        t.template Add<int32_t>("GemEvent", &IUserData::GemEvent, &IUserData::SetGemEvent);
        t.template Add<int32_t>("FateLevel", &IUserData::FateLevel, &IUserData::SetFateLevel);
    });
    return table;
}

const TrackableUserData::Properties& TrackableUserData::PropertyTable() {
    // Fields are filled by position, so the At calls must follow the order in Properties. All of
    // them have one type: a swapped GemCash and GemEvent would compile and record changes under
    // the wrong property.
    static const Properties properties{
        PropertyList().At("Tag"),       PropertyList().At("Permission"), PropertyList().At("RegisterTime"),
        PropertyList().At("Name"),      PropertyList().At("GemCash"),    PropertyList().At("GemEvent"),
        PropertyList().At("FateLevel"),
    };
    return properties;
}

void TrackableUserData::SetTag(std::optional<std::string> value) {
    SetTracked(PropertyTable().Tag, _tag, std::move(value));
}
void TrackableUserData::SetPermission(UserPermission value) {
    SetTracked(PropertyTable().Permission, _permission, value);
}
void TrackableUserData::SetRegisterTime(DateTime value) {
    SetTracked(PropertyTable().RegisterTime, _registerTime, value);
}
void TrackableUserData::SetName(std::optional<std::string> value) {
    SetTracked(PropertyTable().Name, _name, std::move(value));
}
void TrackableUserData::SetGemCash(int32_t value) {
    SetTracked(PropertyTable().GemCash, _gemCash, value);
}
void TrackableUserData::SetGemEvent(int32_t value) {
    SetTracked(PropertyTable().GemEvent, _gemEvent, value);
}
void TrackableUserData::SetFateLevel(int32_t value) {
    SetTracked(PropertyTable().FateLevel, _fateLevel, value);
}

}  // namespace qel::Vrel::PellanSupport::GameCommon::Model
