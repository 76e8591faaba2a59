// The services' hot paths: patching the design tables with a language's texts (every
// language switch, a few thousand lines) and one request through the serial channel (every
// gateway request; the channel must cost nothing next to the network).
#include <benchmark/benchmark.h>

#include <memory>
#include <optional>
#include <string>

#include "app/application_component.h"
#include "app/g.h"
#include "app/game_component.h"
#include "app/services/localization_manager.h"
#include "core/record_declaration.h"
#include "data/data_table.h"
#include "data/table_type.h"
#include "platform/ui/headless_driver.h"
#include "platform/ui/node.h"
#include "protocol/communicator.h"
#include "protocol/message/pq_enter_shop.h"
#include "protocol/message/pr_login.h"
#include "protocol/sign_up_result.h"

namespace {

// A row with two single texts and a list of texts, so the patch text can address both kinds of
// field. The names given in Members must match the keys in the JSON that BM_PatchTable writes.
struct BenchRow : qel::DataTable<BenchRow> {
    int32_t Id = 0;
    std::string Name;
    std::string Desc;
    std::vector<std::string> Lines;

    static auto Members() {
        return qel::DeclareRecord<BenchRow>("Bench.BenchRow", qel::Member("Id", &BenchRow::Id),
                                            qel::Member("Name", &BenchRow::Name), qel::Member("Desc", &BenchRow::Desc),
                                            qel::Member("Lines", &BenchRow::Lines));
    }
};

// Builds a table and a matching patch text, both outside the timed loop. A patch line has three
// parts split by tabs: the path of the field, the original text and the translation. Row 0 gets
// the id 1000, so its first line starts with BenchRowTable.1000.Name.
void BM_PatchTable(benchmark::State& state) {
    const int rows = static_cast<int>(state.range(0));
    std::string json = "[";
    std::string text;
    for (int i = 0; i < rows; ++i) {
        const std::string id = std::to_string(1000 + i);
        if (i > 0) json += ',';
        json += R"({"Id":)";
        json += id;
        json += R"(,"Name":"이름","Desc":"설명","Lines":["가"]})";
        text += "BenchRowTable." + id + ".Name\t이름\tName of the row " + id + "\n";
        // The doubled backslash puts a backslash and the letter n into the text, so the
        // description stays on one patch line; a real line break here would split it in two.
        text += "BenchRowTable." + id + ".Desc\t설명\tA longer description\\nwith a line break\n";
        // Both lines carry the same path and differ in the original text, which is what tells list
        // entries apart. The row's list holds just the first of the two originals.
        text += "BenchRowTable." + id + ".Lines\t가\tFirst\nBenchRowTable." + id + ".Lines\t나\tSecond\n";
    }
    json += "]";
    const qel::TableType& type = qel::TableType::Of<BenchRow>();
    auto table = type.NewTable();
    type.LoadTableFromData(*table, std::any(json), /*delayedLoad=*/false);
    // The table is not reloaded between iterations, so from the second one on PatchTable gets a
    // table it has already been through.
    for (auto _ : state) benchmark::DoNotOptimize(qel::LocalizationManager::PatchTable(*table, text));
    // Four patch lines are written per row (Name, Desc and two for Lines), so 1,000 rows count as
    // 4,000 items per iteration.
    state.SetItemsProcessed(state.iterations() * rows * 4);
}
BENCHMARK(BM_PatchTable)->Arg(1000);

// Stands in for the network: SendRequest sets the reply and finishes without awaiting anything, so
// what is left to measure is the channel's own work.
class InstantCommunicator final : public qel::ICommunicator {
  public:
    std::string name = "Bench";
    const std::string& EndPointName() const override { return name; }
    void SetPacketSender(std::shared_ptr<qel::IPacketSender>) override {}
    qel::platform::Task<qel::SignUpResult> SignUp() override { co_return qel::SignUpResult::Failure("not used"); }
    qel::platform::Task<void> SendRequest(qel::ICall& call) override {
        call.SetReply(qel::Pellan::Core::Message::Reply(1, reply));
        co_return;
    }
    // Built once and shared by all calls, which keeps the cost of making a reply out of the loop.
    qel::Pellan::Core::Message::MessagePtr reply =
        std::make_shared<qel::Vrel::PellanSupport::GameCommon::Message::PrLogin>();
};

void BM_ChannelSendOneRequest(benchmark::State& state) {
    qel::platform::ui::HeadlessDriver ui;
    auto& root = qel::platform::ui::Node::Create("Globals");
    auto& app = root.AddComponent<qel::ApplicationComponent>();
    auto& game = root.AddComponent<qel::GameComponent>();
    InstantCommunicator comm;
    qel::G::SetApplicationComponent(&app);
    qel::G::SetGameComponent(&game);
    qel::G::SetComm(&comm);
    game.SetLoginToken("token");
    const auto message = std::make_shared<qel::Vrel::PellanSupport::GameCommon::Message::PqEnterShop>();
    for (auto _ : state) {
        // A call carries its own reply, so a new one is made per iteration, while the request
        // message is shared.
        auto call = std::make_shared<qel::Communicator::Call>(message, std::nullopt, 10);
        // The frames stepped until the task is done are part of the measured time; a task that is
        // already done steps none.
        qel::platform::Task<void> sending = qel::G::ChannelSend(call);
        while (!sending.IsDone()) ui.StepFrames(1);
        benchmark::DoNotOptimize(call->Reply());
    }
    // G was given the address of the local comm, so it is cleared before that object goes out of
    // scope.
    qel::G::Clear();
}
BENCHMARK(BM_ChannelSendOneRequest);

}  // namespace

// Defines main for the bench program, so it may appear in just one of the files linked together.
BENCHMARK_MAIN();
