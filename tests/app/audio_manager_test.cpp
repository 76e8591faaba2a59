/*
 * Checks music, sound effects and typewriter clicks against a sink that records what is played.
 * AudioManager turns a clip name into an address through the asset policy, has the source made by
 * the loader and keeps it under the clip's name. Loading and fading take frames, so a test steps
 * the loop until a source exists or a fade is over. The Switches object is shared with the code
 * under test; after changing it, a test calls the matching update method for AudioManager to
 * follow.
 */
#include "app/services/audio_manager.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/services/typewriter_sfx.h"
#include "app_fixture.h"
#include "platform/ui/node.h"

namespace qel {
namespace {

using platform::AudioEvent;
using platform::ui::Node;

struct Switches final : IAudioConfig {
    bool bgm = true;
    bool sfx = true;
    bool BGM() const override { return bgm; }
    bool SFX() const override { return sfx; }
};

class AudioManagerTest : public testing::AppTest {
  protected:
    AudioManagerTest() {
        ui.SetFrameSeconds(0.1);
        // The prefix turns the clip name BGM_A into Audio/Bgm/BGM_A, the address under which its
        // template is registered just below.
        AssetPolicy::Load(R"([{"Category": "Bgm", "KeyPrefix": "Audio/Bgm/", "KeySuffix": ""},
                              {"Category": "Sfx", "KeyPrefix": "Audio/Sfx/", "KeySuffix": ""}])");
        // The three music volumes differ, so a source left at another one's volume, or at a
        // half-faded one, is noticed.
        SoundSource::RegisterTemplate("Audio/Bgm/BGM_A", 0.8f, /*loop=*/true, templates);
        SoundSource::RegisterTemplate("Audio/Bgm/BGM_B", 1.0f, /*loop=*/true, templates);
        SoundSource::RegisterTemplate("Audio/Bgm/BGM_C", 0.6f, /*loop=*/true, templates);
        SoundSource::RegisterTemplate("Audio/Sfx/SFX_GetGem", 1.0f, /*loop=*/false, templates);
        // Lengths are in seconds. Music lasts longer than the fades in these tests, while the
        // effect ends soon enough for a test to wait for it.
        sink.Clips().Register("BGM_A", 100);
        sink.Clips().Register("BGM_B", 100);
        sink.Clips().Register("BGM_C", 100);
        sink.Clips().Register("SFX_GetGem", 0.5);
        Node& node = Node::Create("Managers");
        auto& resources = node.AddComponent<ResourceManager>(&loader);
        audio = &node.AddComponent<AudioManager>(&resources);
        audio->SetAudioConfig(switches);
        audio->ApplyAudioConfig();
    }

    // Plays a clip and waits for its source to be made.
    void Play(const std::string& clip, bool withFade) {
        audio->PlayBGM(clip, withFade);
        // BgmSource stays null until the source has been loaded. VolumeOf follows that pointer
        // without a check, so a clip must go through here first.
        ASSERT_TRUE(ui.StepUntil([&] { return audio->BgmSource(clip) != nullptr; }, 5));
    }
    float VolumeOf(const std::string& clip) const { return audio->BgmSource(clip)->Source().Volume(); }
    // Counts over the whole record, so the number grows during a test. The match is on the
    // source's name, which need not be the clip's.
    size_t PlaysOf(const std::string& source) const {
        size_t count = 0;
        for (const auto& event : sink.Record()) {
            if (event.source == source && event.kind == AudioEvent::Kind::Play) ++count;
        }
        return count;
    }

    std::shared_ptr<Switches> switches = std::make_shared<Switches>();
    AudioManager* audio = nullptr;
};

TEST_F(AudioManagerTest, ACrossFadeMeetsHalfwayAndEndsWithTheOldSourceBackAtItsVolume) {
    Play("BGM_A", false);
    EXPECT_EQ(audio->CurrentBGM(), "BGM_A");
    EXPECT_TRUE(audio->BgmSource("BGM_A")->Source().IsClipPlaying());

    Play("BGM_B", true);
    // When BGM_B has risen to half of its 1.0, BGM_A must have sunk to half of its 0.8, which is
    // 0.4. The small tolerance allows for rounding in the steps of the fade.
    ASSERT_TRUE(ui.StepUntil([&] { return VolumeOf("BGM_B") >= 0.5f - 1e-4f; }, 20));
    EXPECT_NEAR(VolumeOf("BGM_B"), 0.5f, 1e-4f);
    EXPECT_NEAR(VolumeOf("BGM_A"), 0.4f, 1e-4f);
    EXPECT_EQ(audio->CurrentSource(), audio->BgmSource("BGM_A")) << "the switch happens at the end";

    ASSERT_TRUE(ui.StepUntil([&] { return !audio->IsFading(); }, 40));
    SoundSource* a = audio->BgmSource("BGM_A");
    EXPECT_EQ(audio->CurrentSource(), audio->BgmSource("BGM_B"));
    EXPECT_FLOAT_EQ(VolumeOf("BGM_B"), 1.0f);
    EXPECT_FALSE(a->Source().IsPlaying());
    EXPECT_FALSE(a->GetNode().ActiveSelf());
    // The stopped source gets its full volume back, so playing it again doesn't start from the
    // silence the fade ended in.
    EXPECT_FLOAT_EQ(a->Source().Volume(), 0.8f);
}

TEST_F(AudioManagerTest, OverlappingFadesRunOneAtATimeAndLeaveEverySourceAtItsBaseVolume) {
    Play("BGM_A", false);
    Play("BGM_B", true);
    ui.StepSeconds(0.3);
    Play("BGM_C", true);  // while A -> B still runs
    ui.StepSeconds(0.3);
    // The fades now in line are A to B, B to C and C to A, so BGM_A must be current at the end and
    // the other two inactive. IsFading stays true until the whole line is done.
    audio->PlayBGM("BGM_A", true);  // cached now: queued behind the others
    ASSERT_TRUE(ui.StepUntil([&] { return !audio->IsFading(); }, 100));
    EXPECT_EQ(audio->CurrentSource(), audio->BgmSource("BGM_A"));
    EXPECT_FLOAT_EQ(VolumeOf("BGM_A"), 0.8f);
    EXPECT_FLOAT_EQ(VolumeOf("BGM_B"), 1.0f);
    EXPECT_FLOAT_EQ(VolumeOf("BGM_C"), 0.6f);
    EXPECT_FALSE(audio->BgmSource("BGM_B")->GetNode().ActiveSelf());
    EXPECT_FALSE(audio->BgmSource("BGM_C")->GetNode().ActiveSelf());
}

TEST_F(AudioManagerTest, MusicSwitchesAndRepeats) {
    // With no music current, a fade starts the music at once.
    Play("BGM_A", true);
    // There is nothing to fade out, so the request for a fade is passed over and the source plays
    // right away.
    EXPECT_FALSE(audio->IsFading());
    EXPECT_EQ(audio->CurrentSource(), audio->BgmSource("BGM_A"));
    EXPECT_EQ(PlaysOf("BGM_A"), 1u);

    audio->PlayBGM("BGM_A", true);  // the same cached clip: nothing changes
    ui.StepFrames(2);
    EXPECT_EQ(PlaysOf("BGM_A"), 1u);

    switches->bgm = false;
    audio->UpdateBGMState();
    EXPECT_FALSE(audio->BgmSource("BGM_A")->Source().IsPlaying());
    Play("BGM_B", false);  // recorded as current while music is off, not played
    EXPECT_EQ(PlaysOf("BGM_B"), 0u);
    // Remembering BGM_B although it is silent matters for the next step: switching music on must
    // start BGM_B and not the earlier BGM_A.
    EXPECT_EQ(audio->CurrentSource(), audio->BgmSource("BGM_B"));

    switches->bgm = true;
    audio->UpdateBGMState();
    EXPECT_EQ(PlaysOf("BGM_B"), 1u);
    EXPECT_TRUE(audio->BgmSource("BGM_B")->Source().IsClipPlaying());

    // Off and on again counts as a second play, which takes the number for BGM_B from 1 to 2.
    audio->SetBgmOn(false);
    audio->SetBgmOn(true);  // restarts from the beginning
    EXPECT_EQ(PlaysOf("BGM_B"), 2u);

    audio->PlayBGM("../BGM_A", false);  // a name that leaves its folder plays nothing
    ui.StepFrames(2);
    EXPECT_EQ(audio->CurrentBGM(), "BGM_B");
}

TEST_F(AudioManagerTest, SoundEffectsPlayOnceWhenOnAndTheirSourcesGoInactiveAfterwards) {
    switches->sfx = false;
    audio->UpdateSFXState();
    audio->PlaySFX("SFX_GetGem");
    ui.StepFrames(2);
    // While effects are off, a request doesn't even load a source.
    EXPECT_EQ(audio->SfxSource("SFX_GetGem"), nullptr);

    switches->sfx = true;
    audio->UpdateSFXState();
    AudioSfxRequest request("SFX_GetGem");
    audio->SetSfxRequests({&request});
    request.Raise();
    ASSERT_TRUE(ui.StepUntil([&] { return audio->SfxSource("SFX_GetGem") != nullptr; }, 5));
    SoundSource* source = audio->SfxSource("SFX_GetGem");
    EXPECT_EQ(source->Source().OneShotsPlaying(), std::vector<std::string>{"SFX_GetGem"});
    EXPECT_TRUE(source->GetNode().ActiveSelf());
    // 0.7 s outlasts the 0.5 s clip, so by now the source must have finished and its node gone
    // inactive.
    ui.StepSeconds(0.7);
    EXPECT_FALSE(source->GetNode().ActiveSelf());
    // The manager was given a pointer to a local request, so it has to let go of it before the
    // test returns.
    audio->SetSfxRequests({});
}

TEST_F(AudioManagerTest, RequestChannelsCallTheLaterListenerFirst) {
    struct Recorder final : IAudioSfxResponse {
        std::vector<std::string>* log;
        std::string name;
        void OnRequest(const std::string& clip) override { log->push_back(name + ":" + clip); }
    };
    std::vector<std::string> log;
    Recorder first{};
    first.log = &log;
    first.name = "first";
    Recorder second{};
    second.log = &log;
    second.name = "second";
    AudioSfxRequest request("SFX_Click");
    request.RegisterListener(&first);
    request.RegisterListener(&second);
    request.Raise();
    EXPECT_EQ(log, (std::vector<std::string>{"second:SFX_Click", "first:SFX_Click"}));
    // A request made without a clip calls no listener, so the log keeps its two entries.
    AudioSfxRequest empty;
    empty.RegisterListener(&first);
    empty.Raise();
    EXPECT_EQ(log.size(), 2u);
}

TEST_F(AudioManagerTest, TypewriterClicksKeepTheirSpacingOnGameTime) {
    auto& clicks = Node::Create("Text").AddComponent<TypewriterSFX>();
    clicks.SetAudioConfig(switches);
    clicks.SetSounds({"Click0", "Click1", "Click2"});
    clicks.SetRandomSequence(false);
    sink.Clips().Register("Click0", 0.01);
    sink.Clips().Register("Click1", 0.01);
    sink.Clips().Register("Click2", 0.01);
    // The fixture's 0.1 s frames are longer than the spacing to be measured; with 0.01 s, the
    // clicks can be placed at 0.05 s and 0.08 s.
    ui.SetFrameSeconds(0.01);
    ui.StepFrames(1);

    const auto clickCount = [&] { return PlaysOf("TypewriterSFX"); };
    clicks.OnCharacter(U'가');
    ui.StepFrames(5);  // 0.05 s later
    // This click comes too early and is dropped. It doesn't restart the spacing either: the next
    // one, just 0.03 s later but 0.08 s after the first, is played.
    clicks.OnCharacter(U'나');
    EXPECT_EQ(clickCount(), 1u);
    ui.StepFrames(3);  // 0.08 s after the first click
    clicks.OnCharacter(U'다');
    EXPECT_EQ(clickCount(), 2u);

    // In order, the clips cycle 0, 1, 2, 0.
    std::vector<int> indices;
    // ClipIndex is read before each click and names the clip that comes next. Two clicks have
    // played so far, using 0 and 1, so the list starts with 2. Ten frames are 0.1 s, enough for
    // every click to count.
    for (int i = 0; i < 4; ++i) {
        indices.push_back(clicks.ClipIndex());
        ui.StepFrames(10);
        clicks.OnCharacter(U'라');
    }
    EXPECT_EQ(indices, (std::vector<int>{2, 0, 1, 2}));

    switches->sfx = false;
    // Waits out the spacing first, so that the silence can only come from the switch. No update
    // call is needed: the clicks look at the switch themselves.
    ui.StepFrames(10);
    const size_t before = clickCount();
    clicks.OnCharacter(U'마');
    EXPECT_EQ(clickCount(), before);
}

}  // namespace
}  // namespace qel
