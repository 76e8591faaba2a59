/*
 * Checks the table of clip lengths and then how AudioSource and AudioSink use it. Sources pass
 * their plays and stops to a sink, which records them as events; what still sounds follows from
 * the start time, the clip's registered length and the sink's clock. Most tests move that clock by
 * hand, so the end of a sound can be checked to the tenth of a second. The last one lets a frame
 * loop supply the time.
 */
#include <gtest/gtest.h>

#include "base/errors.h"
#include "platform/audio/audio_clip_table.h"
#include "platform/audio/audio_sink.h"
#include "platform/audio/audio_source.h"
#include "platform/log.h"
#include "platform/task/frame_loop.h"

namespace qel::platform {
namespace {

using Kind = AudioEvent::Kind;

TEST(AudioClipTableTest, TextGivesLengthsAndSkipsCommentsAndBlankLines) {
    AudioClipTable table;
    std::string error;
    // The text mixes both kinds of line end, a tab, and spaces before and after an entry; three
    // entries must come out of it.
    ASSERT_TRUE(table.LoadText("# clip lengths\r\nSFX_GetGem 1.25\r\n\n  BGM_Title\t90 \nSFX_BT_Attacked1 0\n", error))
        << error;
    EXPECT_EQ(table.Count(), 3u);
    EXPECT_EQ(table.Length("SFX_GetGem"), 1.25);
    EXPECT_EQ(table.Length("BGM_Title"), 90.0);
    // A length of 0 is a valid entry and differs from an unknown clip, which gives no value.
    EXPECT_EQ(table.Length("SFX_BT_Attacked1"), 0.0);
    EXPECT_EQ(table.Length("SFX_Missing"), std::nullopt);
}

TEST(AudioClipTableTest, BadTextFailsWholeAndNamesTheLine) {
    // Every text has a good first line and a bad second one; in the last, the fault is a repeated
    // name. Since loading is all or nothing, A must not appear and the earlier entry must stay,
    // which keeps the count at 1.
    for (const std::string_view bad : {"A 1\nB", "A 1\nB 1 2", "A 1\nB x", "A 1\nB -1", "A 1\nB NaN", "A 1\nB Infinity",
                                       "A 1\nB 1.5s", "A 1\nA 2"}) {
        SCOPED_TRACE(bad);
        AudioClipTable table;
        table.Register("Kept", 3);
        std::string error;
        EXPECT_FALSE(table.LoadText(bad, error));
        EXPECT_NE(error.find("line 2"), std::string::npos) << error;
        EXPECT_EQ(table.Count(), 1u);
        EXPECT_EQ(table.Length("A"), std::nullopt);
    }
    AudioClipTable table;
    EXPECT_THROW(table.Register("A", -0.5), ArgumentOutOfRangeError);
}

class AudioSourceTest : public ::testing::Test {
  protected:
    // The sink calls this each time it needs the time, so a change to now takes effect at once
    // with no further call.
    AudioSourceTest() : sink([this] { return now; }) {
        sink.Clips().Register("BGM_Title", 10);
        sink.Clips().Register("SFX_GetGem", 1);
        sink.Clips().Register("SFX_Long", 3);
    }

    double now = 100;
    AudioSink sink;
};

TEST_F(AudioSourceTest, ClipPlaysForItsLengthAndStopEndsIt) {
    AudioSource source("Bgm", sink);
    source.SetClip("BGM_Title");
    source.SetVolume(1.5f);
    // A volume above 1 is cut to 1.
    EXPECT_EQ(source.Volume(), 1.0f);
    source.SetVolume(0.8f);
    EXPECT_FALSE(source.IsPlaying());
    source.Play();
    now += 9.9;
    EXPECT_TRUE(source.IsPlaying());
    // The clip started at 100 and lasts 10, so at 110 it is over: the end itself no longer counts
    // as playing.
    now += 0.1;
    EXPECT_FALSE(source.IsPlaying());

    source.Play();  // from the beginning again
    now += 5;
    // Starts again at 115, so the clip runs to 125 and still sounds at 124. Without the restart it
    // would have ended at 120.
    source.Play();
    now += 9;
    EXPECT_TRUE(source.IsPlaying());
    source.Stop();
    EXPECT_FALSE(source.IsPlaying());
    source.Stop();  // nothing sounds: not recorded again

    // Running out at 110 leaves no event, and the second Stop adds none, so three plays and one
    // stop remain. Each event keeps the volume that was set when it happened.
    std::vector<std::tuple<Kind, std::string, float, double>> seen;
    for (const auto& e : sink.Record()) seen.emplace_back(e.kind, e.clip, e.volume, e.time);
    EXPECT_EQ(seen, (std::vector<std::tuple<Kind, std::string, float, double>>{{Kind::Play, "BGM_Title", 0.8f, 100},
                                                                               {Kind::Play, "BGM_Title", 0.8f, 110},
                                                                               {Kind::Play, "BGM_Title", 0.8f, 115},
                                                                               {Kind::Stop, "BGM_Title", 0.8f, 124}}));
}

TEST_F(AudioSourceTest, LoopingPlaysUntilStoppedOrUntilTheEndOfItsPass) {
    AudioSource music("Bgm", sink);
    music.SetClip("BGM_Title");
    music.SetLoop(true);
    music.Play();
    now += 1000;
    EXPECT_TRUE(music.IsPlaying());
    now += 4;  // 4 s into the 101st pass
    // Only the current pass is played out. With 4 of its 10 seconds gone, 6 remain: it sounds
    // after 5.9 and ends at 6.
    music.SetLoop(false);
    now += 5.9;
    EXPECT_TRUE(music.IsPlaying());
    now += 0.1;
    EXPECT_FALSE(music.IsPlaying());
}

TEST_F(AudioSourceTest, OneShotsOverlapAndAnotherClipStopsOnlyTheMainClip) {
    AudioSource sfx("Sfx", sink);
    sfx.SetVolume(0.5f);
    sfx.PlayOneShot("SFX_Long");
    now += 0.5;
    sfx.PlayOneShot("SFX_GetGem", 2.0f);
    // The long clip lasts from 100 to 103 and the short one from 100.5 to 101.5. They are listed
    // in the order they began, and each ends by its own length.
    EXPECT_EQ(sfx.OneShotsPlaying(), (std::vector<std::string>{"SFX_Long", "SFX_GetGem"}));
    now += 1;
    EXPECT_EQ(sfx.OneShotsPlaying(), std::vector<std::string>{"SFX_Long"});
    EXPECT_TRUE(sfx.IsPlaying());
    now += 1.5;
    EXPECT_FALSE(sfx.IsPlaying());
    EXPECT_EQ(sink.Record().back().volume, 1.0f);  // 0.5 times the scale of 2

    sfx.SetClip("BGM_Title");
    sfx.Play();
    sfx.PlayOneShot("SFX_Long");
    // Setting a different clip ends the main one at once, while the one-shot goes on; that is why
    // IsClipPlaying and IsPlaying differ here.
    sfx.SetClip("SFX_GetGem");
    EXPECT_FALSE(sfx.IsClipPlaying());
    EXPECT_TRUE(sfx.IsPlaying());
    // Unlike the change of clip, Stop ends the one-shots too.
    sfx.Stop();
    EXPECT_FALSE(sfx.IsPlaying());
    EXPECT_EQ(sink.Record().back().kind, Kind::Stop);
}

TEST_F(AudioSourceTest, ClipWithoutLengthPlaysForNoTimeAndIsReportedOnce) {
    AudioSource sfx("Sfx", sink);
    LogCapture log;
    sfx.PlayOneShot("SFX_Unknown");
    sfx.PlayOneShot("SFX_Unknown");
    EXPECT_FALSE(sfx.IsPlaying());
    // Two plays of the same unknown clip give one warning, though both are recorded.
    EXPECT_EQ(log.Texts(LogOutput::Warning).size(), 1u);
    EXPECT_EQ(sink.Record().size(), 2u);  // it was still played

    sfx.Play();  // no clip set
    EXPECT_EQ(sink.Record().size(), 2u);
}

TEST_F(AudioSourceTest, RecordKeepsTheLatestEventsAndNowPlayingListsWhatSounds) {
    // The record holds 3 events. One play and four one-shots number 1 to 5, so 3, 4 and 5 are
    // kept.
    AudioSink small([this] { return now; }, 3);
    small.Clips().Register("BGM_Title", 10);
    small.Clips().Register("SFX_GetGem", 1);
    AudioSource music("Bgm", small);
    AudioSource sfx("Sfx", small);
    music.SetClip("BGM_Title");
    music.Play();
    for (int i = 0; i < 4; ++i) sfx.PlayOneShot("SFX_GetGem");
    ASSERT_EQ(small.Record().size(), 3u);
    EXPECT_EQ(small.Record().front().sequence, 3u);
    EXPECT_EQ(small.LastSequence(), 5u);
    using S = AudioSink::Sounding;
    // The music is still listed although its event has already left the record, so this list
    // cannot be built from the record alone.
    EXPECT_EQ(small.NowPlaying(), (std::vector<S>{{"Bgm", "BGM_Title"},
                                                  {"Sfx", "SFX_GetGem"},
                                                  {"Sfx", "SFX_GetGem"},
                                                  {"Sfx", "SFX_GetGem"},
                                                  {"Sfx", "SFX_GetGem"}}));
    now += 1;
    EXPECT_EQ(small.NowPlaying(), (std::vector<S>{{"Bgm", "BGM_Title"}}));
}

TEST(AudioSinkTest, WithoutClockSoundsFollowTheFrameLoopsRealTime) {
    FrameLoop loop;
    FrameLoop::Scope loopScope(loop);
    AudioSink sink;
    sink.Clips().Register("SFX_GetGem", 0.5);
    AudioSource sfx("Sfx", sink);
    // Two frames of 0.25 s make up the clip's 0.5 s in real time. In scaled time only 0.05 s would
    // have passed and the sound would still be on.
    loop.SetTimeScale(0.1);  // game time crawls; audio does not
    sfx.PlayOneShot("SFX_GetGem");
    loop.RunFrames(1, 0.25);
    EXPECT_TRUE(sfx.IsPlaying());
    loop.RunFrames(1, 0.25);
    EXPECT_FALSE(sfx.IsPlaying());
}

}  // namespace
}  // namespace qel::platform
