/*
 * Builds one table of the message types and answers lookups in it by C++ type, by name or as a
 * whole list. Each Add call pairs a class with its id and with functions that create, read, write
 * and convert it, chosen at compile time in plain or session form. Callers find an entry first and
 * then call its functions, which cast the MessageBase they get to the entry's class without a
 * check, so entry and message must match. The table is built on first use and is constant from
 * then on, so the pointers handed out stay valid.
 */
#include "protocol/message_catalogue.h"

#include <memory>
#include <string>
#include <type_traits>
#include <unordered_map>
#include <vector>

#include "base/errors.h"
#include "base/format.h"
#include "protocol/detail/message_json_fields.h"
#include "protocol/message/pc_first.h"
#include "protocol/message/pc_user_context_change.h"
#include "protocol/message/pc_user_context_overwrite.h"
#include "protocol/message/pq_apply_play_log_context_change.h"
#include "protocol/message/pq_buy_cash_product.h"
#include "protocol/message/pq_buy_cash_product_finish.h"
#include "protocol/message/pq_buy_cash_product_prepare.h"
#include "protocol/message/pq_buy_shop_product.h"
#include "protocol/message/pq_enter_shop.h"
#include "protocol/message/pq_login.h"
#include "protocol/message/pq_prepare_watching_ad.h"
#include "protocol/message/pq_receive_ad_reward.h"
#include "protocol/message/pq_refresh_reward.h"
#include "protocol/message/pq_refresh_reward_with_ad.h"
#include "protocol/message/pr_buy_cash_product.h"
#include "protocol/message/pr_buy_cash_product_prepare.h"
#include "protocol/message/pr_buy_shop_product.h"
#include "protocol/message/pr_login.h"
#include "protocol/message/pr_receive_ad_reward.h"
#include "protocol/message/session_message_base.h"

namespace qel {
namespace {

namespace gcm = Vrel::PellanSupport::GameCommon::Message;
using Pellan::Core::Message::MessageBase;
using Pellan::Core::Message::MessagePtr;
using platform::json::Json;
using platform::wire::WireReader;
using platform::wire::WireType;
using platform::wire::WireWriter;

const MessageCatalogue::Entry& EntryOf(const MessageBase& message);

std::string FullName(std::string_view name) {
    return std::string(MessageCatalogue::MessageNamespace) + "." + std::string(name);
}

// Finds the request class that owns an include field. Null means the number belongs to none, which
// ReadSession treats as an unknown field to skip.
const MessageCatalogue::Entry* FindByInclude(int field) {
    for (const auto& entry : MessageCatalogue::Entries()) {
        if (entry.IncludeField == field) return &entry;
    }
    return nullptr;
}

// A session request: its own fields inside its include field, then the login token.
template <class T>
void WriteSession(const GameCommonSerializer& model, WireWriter& writer, const MessageBase& message) {
    const auto& value = static_cast<const T&>(message);
    // For PqEnterShop this opens field 2001, puts UcHash in it, closes it and then writes
    // LoginToken as field 1 beside it.
    const auto mark = writer.BeginMessage(T::IncludeField);
    model.Serialize(value, writer);
    writer.EndMessage(mark);
    proto::WriteString(writer, 1, value.LoginToken);
}

// Takes the token and the include field in either order; what does not appear in the bytes leaves
// its members untouched.
template <class T>
void ReadSession(const GameCommonSerializer& model, WireReader& reader, MessageBase& message) {
    auto& value = static_cast<T&>(message);
    while (const auto tag = reader.ReadTag()) {
        if (tag->Field == 1) {
            value.LoginToken = proto::ReadString(*tag, reader);
        } else if (tag->Field == T::IncludeField) {
            platform::wire::RequireWireType(*tag, WireType::LengthDelimited);
            // This reader covers just the include field's content, so a field 1 in there is the
            // class's own and is not taken for the login token.
            WireReader own = reader.ReadMessage();
            model.Deserialize(own, value);
        } else if (const auto* other = FindByInclude(tag->Field)) {
            // Bytes of a different request must not be skipped like an unknown field, which would
            // leave a record with nothing read: field 1002 met while reading a PqEnterShop ends
            // here.
            proto::FailRead(Format("the include field {0} of {1} is not that of {2}", tag->Field, other->Type->Name(),
                                   EntryOf(message).Type->Name()));
        } else {
            reader.SkipField(tag->Type);
        }
    }
}

template <class T>
void WritePlain(const GameCommonSerializer& model, WireWriter& writer, const MessageBase& message) {
    model.Serialize(static_cast<const T&>(message), writer);
}

template <class T>
void ReadPlain(const GameCommonSerializer& model, WireReader& reader, MessageBase& message) {
    model.Deserialize(reader, static_cast<T&>(message));
}

template <class T>
Json ToJson(const MessageBase& message) {
    const auto& value = static_cast<const T&>(message);
    Json out = Json::object();
    out["$type"] = std::string(EntryOf(message).Type->Name());
    // T::Fields() hides the base's list, so the base part is converted through a cast of its own.
    // On equal keys the later update wins.
    if constexpr (std::is_base_of_v<gcm::SessionMessageBase, T>) {
        out.update(detail::RecordToJson(static_cast<const gcm::SessionMessageBase&>(value)));
    }
    out.update(detail::RecordToJson(value));
    return out;
}

template <class T>
void FromJson(const Json& json, MessageBase& message) {
    auto& value = static_cast<T&>(message);
    const std::string name(EntryOf(message).Type->Name());
    if (!json.is_object()) detail::FailMessageJson(name, "", "expected an object");
    if constexpr (std::is_base_of_v<gcm::SessionMessageBase, T>) {
        // A copy, as the token is removed from it before T's own fields are read; the input stays
        // unchanged. Without a LoginToken member the message keeps the token it had.
        Json own = json;
        if (const auto token = own.find("LoginToken"); token != own.end()) {
            // Read before the erase, which invalidates the iterator.
            detail::FieldFromJson(*token, value.LoginToken, name, "LoginToken");
            own.erase(token);
        }
        detail::RecordFromJson(own, value, name);
    } else {
        detail::RecordFromJson(json, value, name);
    }
}

struct Catalogue {
    TypeModule module{"GameCommon.Message"};
    std::vector<MessageCatalogue::Entry> entries;
    std::unordered_map<std::type_index, size_t> byType;

    // Appends to the module and to entries together, because the constructor later joins the two
    // by index. Type stays unset until then.
    template <class T>
    void Add(std::string_view name, int32_t id) {
        module.Add(TypeInfo::Of<T>(FullName(name), TypeAliasAttribute{id}));
        MessageCatalogue::Entry entry;
        entry.Id = id;
        entry.Create = [] { return MessagePtr(std::make_shared<T>()); };
        entry.ToJson = &ToJson<T>;
        entry.FromJson = &FromJson<T>;
        if constexpr (std::is_base_of_v<gcm::SessionMessageBase, T>) {
            entry.IncludeField = T::IncludeField;
            entry.Write = &WriteSession<T>;
            entry.Read = &ReadSession<T>;
        } else {
            entry.Write = &WritePlain<T>;
            entry.Read = &ReadPlain<T>;
        }
        entries.push_back(entry);
    }

    Catalogue() {
        module.Add(TypeInfo::Of<gcm::SessionMessageBase>(FullName("SessionMessageBase")));
        // A placeholder for SessionMessageBase, the first type of the module. Without it PcFirst
        // would get the base's type and each later entry its predecessor's.
        entries.push_back(MessageCatalogue::Entry{});
        Add<gcm::PcFirst>("PcFirst", 1);
        Add<gcm::PcUserContextOverwrite>("PcUserContextOverwrite", 1295442);
        Add<gcm::PcUserContextChange>("PcUserContextChange", 2069777);
        Add<gcm::PqLogin>("PqLogin", 209070);
        Add<gcm::PrLogin>("PrLogin", 1595727);
        Add<gcm::PqPrepareWatchingAd>("PqPrepareWatchingAd", 1551006);
        Add<gcm::PqApplyPlayLogContextChange>("PqApplyPlayLogContextChange", 1058718);
        Add<gcm::PqRefreshReward>("PqRefreshReward", 780425);
        Add<gcm::PqRefreshRewardWithAd>("PqRefreshRewardWithAd", 173578);
        Add<gcm::PqEnterShop>("PqEnterShop", 1510829);
        Add<gcm::PqBuyCashProductPrepare>("PqBuyCashProductPrepare", 1389748);
        Add<gcm::PrBuyCashProductPrepare>("PrBuyCashProductPrepare", 98133);
        Add<gcm::PqBuyCashProductFinish>("PqBuyCashProductFinish", 1492870);
        Add<gcm::PqBuyShopProduct>("PqBuyShopProduct", 1576512);
        Add<gcm::PrBuyShopProduct>("PrBuyShopProduct", 2063361);
        Add<gcm::PqBuyCashProduct>("PqBuyCashProduct", 384837);
        Add<gcm::PrBuyCashProduct>("PrBuyCashProduct", 871686);
        Add<gcm::PqReceiveAdReward>("PqReceiveAdReward", 1010946);
        Add<gcm::PrReceiveAdReward>("PrReceiveAdReward", 299747);
        // The module's list no longer grows, so its elements stay where they are.
        const auto types = module.Types();
        for (size_t i = 0; i < entries.size(); ++i) {
            entries[i].Type = &types[i];
            byType.emplace(types[i].Index(), i);
        }
    }
};

// Built on the first call; the language guarantees a single initialization even with several
// threads. The constructor must not call Find or EntryOf, as these come back here.
const Catalogue& Instance() {
    static const Catalogue catalogue;
    return catalogue;
}

// For code that cannot go on without an entry: throws where Find returns null.
const MessageCatalogue::Entry& EntryOf(const MessageBase& message) {
    const auto* entry = MessageCatalogue::Find(typeid(message));
    if (entry == nullptr) {
        throw InvalidOperationError("GameCommonSerializer: " + detail::DotQualifiedName(typeid(message)) +
                                    " is not a message of the model");
    }
    return *entry;
}

}  // namespace

const TypeModule& MessageCatalogue::Module() {
    return Instance().module;
}

std::span<const MessageCatalogue::Entry> MessageCatalogue::Entries() {
    return Instance().entries;
}

// Matches the exact type and does not look at base classes; null when it is not registered.
const MessageCatalogue::Entry* MessageCatalogue::Find(std::type_index type) {
    const auto& catalogue = Instance();
    const auto found = catalogue.byType.find(type);
    return found == catalogue.byType.end() ? nullptr : &catalogue.entries[found->second];
}

// Compares the names one by one, with case. SessionMessageBase is found too, and gives the
// placeholder entry.
const MessageCatalogue::Entry* MessageCatalogue::FindByName(std::string_view name) {
    for (const auto& entry : Instance().entries) {
        if (entry.Type->Name() == name) return &entry;
    }
    return nullptr;
}

namespace detail {

// Throws in both cases. An empty member means the whole record, as in "PqLogin: expected an
// object"; with a member the text starts like "PqEnterShop.LoginToken: ".
void FailMessageJson(std::string_view record, std::string_view member, std::string_view what) {
    if (member.empty()) throw JsonSerializationError(Format("{0}: {1}", record, what));
    throw JsonSerializationError(Format("{0}.{1}: {2}", record, member, what));
}

}  // namespace detail

}  // namespace qel
