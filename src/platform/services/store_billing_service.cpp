#include "platform/services/store_billing_service.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <random>
#include <sstream>

#include "base/errors.h"
#include "platform/config.h"
#include "platform/json/json.h"
#include "platform/log.h"
#include "platform/services/signed_code.h"
#include "platform/task/awaitables.h"
#include "platform/task/frame_loop.h"
#include "platform/ui/button.h"
#include "platform/ui/node.h"
#include "platform/ui/panel.h"
#include "platform/ui/text.h"

namespace qel::platform {

namespace {

std::string RandomHex(size_t digits) {
    static std::mt19937_64 engine{std::random_device{}()};
    static constexpr char kHex[] = "0123456789abcdef";
    std::string text;
    for (size_t i = 0; i < digits; ++i) text += kHex[engine() & 15];
    return text;
}

json::Json ToJson(const StoreBillingService::Purchase& p) {
    json::Json j = json::Json::object();
    j["productId"] = p.productId;
    j["storeId"] = p.storeId;
    j["orderId"] = p.orderId;
    j["transactionId"] = p.transactionId;
    j["receiptJson"] = p.receiptJson;
    j["signature"] = p.signature;
    j["price"] = p.price;
    j["currency"] = p.currency;
    j["purchaseState"] = p.purchaseState;
    return j;
}

StoreBillingService::Purchase FromJson(const json::Json& j) {
    StoreBillingService::Purchase p;
    p.productId = j.at("productId").get<std::string>();
    p.storeId = j.at("storeId").get<std::string>();
    p.orderId = j.at("orderId").get<std::string>();
    p.transactionId = j.value("transactionId", std::string());
    p.receiptJson = j.at("receiptJson").get<std::string>();
    p.signature = j.at("signature").get<std::string>();
    p.price = j.value("price", 0.0);
    p.currency = j.value("currency", std::string());
    p.purchaseState = j.value("purchaseState", 0);
    return p;
}

std::string PriceText(const std::string& currency, double price) {
    std::ostringstream out;
    out << currency << ' ' << static_cast<long long>(price);
    return out.str();
}

Task<void> AfterRealSeconds(double seconds, std::function<void()> action) {
    co_await RealSeconds(seconds);
    action();
}

}  // namespace

std::optional<StoreBillingService::Behaviour> StoreBillingService::ParseBehaviour(std::string_view text) {
    if (text == "success") return Behaviour::Success;
    if (text == "cancel") return Behaviour::Cancel;
    if (text == "fail") return Behaviour::Fail;
    if (text == "late") return Behaviour::Late;
    return std::nullopt;
}

StoreBillingService::Options StoreBillingService::OptionsFromConfig(const Config& config) {
    Options options;
    const auto file = config.GetString("store.file");
    options.file = file && !file->empty() ? std::filesystem::path(*file)
                                          : DataDirectory(config) / "store_purchases.json";
    const auto secret = services::SigningSecret(config, services::SignedPurpose::StoreReceipt);
    options.secret = secret.value_or("");
    options.currency = config.GetString("store.currency", "KRW");
    const std::string behaviour = config.GetString("store.behaviour", "success");
    const auto parsed = ParseBehaviour(behaviour);
    if (!parsed) throw ArgumentError("store.behaviour: unknown behaviour \"" + behaviour + "\"");
    options.behaviour = *parsed;
    options.lateSeconds = config.GetDouble("store.lateSeconds", 2);
    if (config.GetBool("store.confirm", false)) options.confirm = PanelConfirm();
    return options;
}

StoreBillingService::Confirm StoreBillingService::PanelConfirm() {
    return [](const Product& product, std::function<void(bool)> answer) {
        ui::Node& panel = ui::Node::Create("StorePanel");
        panel.AddComponent<ui::Panel>();
        panel.AddChild("Product").AddComponent<ui::Text>(product.storeId);
        panel.AddChild("Price").AddComponent<ui::Text>(product.priceText);
        auto answered = std::make_shared<bool>(false);
        auto button = [&panel, answered, answer](const char* name, const char* label, bool yes) {
            ui::Node& node = panel.AddChild(name);
            node.AddComponent<ui::Text>(label);
            ui::WeakRef<ui::Node> root = &panel;
            node.AddComponent<ui::Button>().AddClickListener([root, answered, answer, yes] {
                if (*answered) return;
                *answered = true;
                if (ui::Node* shown = root.Get()) shown->Destroy();
                answer(yes);
            });
        };
        button("Yes", "예", true);
        button("No", "아니요", false);
    };
}

StoreBillingService::StoreBillingService(Options options, FrameLoop* loop) : _options(std::move(options)), _loop(loop) {}

StoreBillingService::~StoreBillingService() {
    *_alive = false;
    _tasks.StopAllTasks();
}

void StoreBillingService::Post(std::function<void()> callback) {
    FrameLoop& loop = _loop != nullptr ? *_loop : FrameLoop::Current();
    loop.Post([alive = std::weak_ptr<bool>(_alive), callback = std::move(callback)] {
        if (auto live = alive.lock(); live && *live) callback();
    });
}

StoreBillingService::Product StoreBillingService::MakeProduct(const ProductDefinition& definition) const {
    return Product{definition.id, definition.storeId, definition.price, PriceText(_options.currency, definition.price),
                   _options.currency, true};
}

void StoreBillingService::Initialize(const std::vector<ProductDefinition>& catalogue, Listener listener) {
    _listener = std::move(listener);
    _products.clear();
    for (const auto& definition : catalogue) {
        if (!FindProduct(definition.id)) _products.push_back(MakeProduct(definition));
    }
    std::string problem;
    if (_options.secret.size() < services::kMinimumSecretLength) {
        problem = "no store secret is configured";
    } else {
        try {
            _pending = ReadPendingFile(_options.file);
        } catch (const std::exception& error) {
            problem = error.what();
        }
    }
    if (!problem.empty()) {
        _initialized = false;
        Post([this, problem] {
            if (_listener.onInitializeFailed) _listener.onInitializeFailed(FailureReason::Unknown, problem);
        });
        return;
    }
    _initialized = true;
    Post([this] {
        if (_listener.onInitialized) _listener.onInitialized();
        // A real store hands pending purchases over again once the game listens.
        for (const Purchase& purchase : _pending) {
            if (_listener.onPurchased) _listener.onPurchased(purchase);
        }
    });
}

const StoreBillingService::Product* StoreBillingService::FindProduct(const std::string& id) const {
    for (const auto& product : _products) {
        if (product.id == id) return &product;
    }
    return nullptr;
}

void StoreBillingService::FetchAdditionalProducts(const std::vector<ProductDefinition>& definitions,
                                                  std::function<void()> onSuccess,
                                                  std::function<void(FailureReason, const std::string&)> onFailure) {
    if (!_initialized) {
        Post([onFailure] {
            if (onFailure) onFailure(FailureReason::Unknown, "not initialised");
        });
        return;
    }
    for (const auto& definition : definitions) {
        if (!FindProduct(definition.id)) _products.push_back(MakeProduct(definition));
    }
    Post([onSuccess] {
        if (onSuccess) onSuccess();
    });
}

StoreBillingService::Purchase StoreBillingService::MakePurchase(const Product& product) {
    Purchase purchase;
    purchase.productId = product.id;
    purchase.storeId = product.storeId;
    purchase.orderId = "GPA." + RandomHex(4) + "-" + RandomHex(4) + "-" + RandomHex(4) + "-" + RandomHex(5);
    purchase.transactionId = purchase.orderId;
    purchase.price = product.price;
    purchase.currency = product.currency;
    const auto now = std::chrono::duration_cast<std::chrono::milliseconds>(
                         std::chrono::system_clock::now().time_since_epoch())
                         .count();
    services::ReceiptClaims claims{purchase.orderId, product.storeId, now, 0, RandomHex(32)};
    purchase.receiptJson = services::ReceiptPayload(claims);
    purchase.signature = services::Sign(services::SignedPurpose::StoreReceipt, purchase.receiptJson, _options.secret);
    return purchase;
}

void StoreBillingService::Deliver(const Purchase& purchase) {
    auto pending = _pending;
    std::erase_if(pending, [&](const Purchase& p) { return p.productId == purchase.productId; });
    pending.push_back(purchase);
    // Kept before the game hears of it, so a purchase paid is never lost to a crash.
    if (!Save(pending)) {
        Post([this, id = purchase.productId] {
            if (_listener.onPurchaseFailed)
                _listener.onPurchaseFailed(id, FailureReason::Unknown, "the store could not record the purchase");
        });
        return;
    }
    _pending = std::move(pending);
    Post([this, purchase] {
        if (_listener.onPurchased) _listener.onPurchased(purchase);
    });
}

void StoreBillingService::Decide(const Product& product) {
    switch (_options.behaviour) {
        case Behaviour::Success:
            Deliver(MakePurchase(product));
            break;
        case Behaviour::Cancel:
            Post([this, id = product.id] {
                if (_listener.onPurchaseFailed) _listener.onPurchaseFailed(id, FailureReason::UserCancelled, "");
            });
            break;
        case Behaviour::Fail:
            Post([this, id = product.id] {
                if (_listener.onPurchaseFailed) _listener.onPurchaseFailed(id, FailureReason::PaymentDeclined, "");
            });
            break;
        case Behaviour::Late: {
            const Purchase purchase = MakePurchase(product);
            StartTask(_tasks, AfterRealSeconds(_options.lateSeconds, [this, purchase] { Deliver(purchase); }));
            break;
        }
    }
}

void StoreBillingService::InitiatePurchase(const std::string& productId) {
    const Product* product = _initialized ? FindProduct(productId) : nullptr;
    if (product == nullptr || !product->availableToPurchase) {
        Post([this, productId] {
            if (_listener.onPurchaseFailed)
                _listener.onPurchaseFailed(productId, FailureReason::ProductUnavailable, "");
        });
        return;
    }
    // A product still pending is not sold twice; it comes back as the earlier purchase.
    for (const Purchase& purchase : _pending) {
        if (purchase.productId == productId) {
            Post([this, purchase] {
                if (_listener.onPurchased) _listener.onPurchased(purchase);
            });
            return;
        }
    }
    if (_options.confirm) {
        const Product copy = *product;
        _options.confirm(copy, [this, alive = std::weak_ptr<bool>(_alive), copy](bool yes) {
            if (auto live = alive.lock(); !live || !*live) return;
            if (yes) {
                Decide(copy);
            } else {
                Post([this, id = copy.id] {
                    if (_listener.onPurchaseFailed) _listener.onPurchaseFailed(id, FailureReason::UserCancelled, "");
                });
            }
        });
        return;
    }
    Decide(*product);
}

bool StoreBillingService::ConfirmPendingPurchase(const std::string& productId) {
    auto pending = _pending;
    const auto removed = std::erase_if(pending, [&](const Purchase& p) { return p.productId == productId; });
    if (removed == 0) return false;
    if (!Save(pending)) return false;
    _pending = std::move(pending);
    return true;
}

std::vector<StoreBillingService::Purchase> StoreBillingService::ReadPendingFile(const std::filesystem::path& file) {
    std::error_code error;
    if (!std::filesystem::exists(file, error)) return {};
    std::ifstream in(file, std::ios::binary);
    if (!in) throw Error("StoreBillingService: cannot read " + file.string());
    std::stringstream text;
    text << in.rdbuf();
    std::vector<Purchase> pending;
    try {
        const json::Json list = json::Parse(text.str());
        for (const auto& item : list.at("pending")) pending.push_back(FromJson(item));
    } catch (const std::exception& e) {
        throw Error("StoreBillingService: " + file.string() + " is not a purchase file: " + e.what());
    }
    return pending;
}

bool StoreBillingService::Save(const std::vector<Purchase>& pending) const {
    json::Json list = json::Json::array();
    for (const auto& purchase : pending) list.push_back(ToJson(purchase));
    json::Json root = json::Json::object();
    root["pending"] = std::move(list);
    const std::string text = json::Dump(root);

    std::error_code error;
    if (const auto dir = _options.file.parent_path(); !dir.empty()) std::filesystem::create_directories(dir, error);
    const std::filesystem::path temporary = _options.file.string() + ".tmp";
    const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0) {
        Log::Error("StoreBillingService: cannot write " + temporary.string());
        return false;
    }
    ::fchmod(fd, 0600);
    size_t written = 0;
    while (written < text.size()) {
        const ssize_t n = ::write(fd, text.data() + written, text.size() - written);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        written += static_cast<size_t>(n);
    }
    const bool ok = written == text.size() && ::fsync(fd) == 0;
    ::close(fd);
    if (!ok || std::rename(temporary.c_str(), _options.file.c_str()) != 0) {
        Log::Error("StoreBillingService: cannot write " + _options.file.string());
        std::filesystem::remove(temporary, error);
        return false;
    }
    return true;
}

}  // namespace qel::platform
