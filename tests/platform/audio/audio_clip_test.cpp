#include <SDL_mixer.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <thread>

#include "audio_fixture.h"
#include "platform/core/application.h"

using namespace engine;
using audio_testing::WavBytes;

namespace {

class AudioClipTest : public testing_support::EngineTest {
  protected:
    AudioClipTest() { Resources::ClearCache(); }
    ~AudioClipTest() override {
        Resources::ClearCache();
        Application::SetHeadless(true);
    }
    // A sound file in a resources folder of the test's own.
    void Put(const std::string& name, const std::vector<uint8_t>& bytes) {
        Resources::SetRoot(dataDir().path());
        std::ofstream(dataDir().path() / name, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    }
    // Warnings logged since the last call.
    int NewWarnings() {
        const auto& entries = log().Entries();
        int n = 0;
        for (size_t i = seen_; i < entries.size(); ++i) n += entries[i].level == LogLevel::Warning;
        seen_ = entries.size();
        return n;
    }
    bool NewLogContains(const std::string& text) const {
        const auto& entries = log().Entries();
        for (size_t i = seen_; i < entries.size(); ++i)
            if (entries[i].message.find(text) != std::string::npos) return true;
        return false;
    }
    size_t seen_ = 0;
};

std::vector<uint8_t> Bytes(const std::string& text) {
    return {text.begin(), text.end()};
}

// One Ogg page: header, segment table, payload (the checksum is not checked by the reader).
std::vector<uint8_t> OggPage(uint64_t granule, const std::vector<uint8_t>& payload) {
    std::vector<uint8_t> p = Bytes("OggS");
    p.push_back(0);
    p.push_back(0);
    for (int i = 0; i < 8; ++i) p.push_back(static_cast<uint8_t>(granule >> (8 * i)));
    p.insert(p.end(), 12, 0);  // serial, sequence, checksum
    p.push_back(1);
    p.push_back(static_cast<uint8_t>(payload.size()));
    p.insert(p.end(), payload.begin(), payload.end());
    return p;
}

// An identification header (2 channels, 44100 Hz) and a last page at 3 s of samples: the
// reader's view of an Ogg Vorbis file, with no audio a decoder could use.
std::vector<uint8_t> OggShell() {
    std::vector<uint8_t> id = {1, 'v', 'o', 'r', 'b', 'i', 's', 0, 0, 0, 0, 2};
    const uint32_t rate = 44100;
    for (int i = 0; i < 4; ++i) id.push_back(static_cast<uint8_t>(rate >> (8 * i)));
    id.insert(id.end(), 14, 0);
    auto b = OggPage(0, id);
    auto last = OggPage(3 * 44100, {0, 0, 0, 0});
    b.insert(b.end(), last.begin(), last.end());
    return b;
}

TEST_F(AudioClipTest, ReadsLengthAndFormatFromTheHeader) {
    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
        float length;
        int frequency;
        int channels;
    };
    const Case cases[] = {
        {"mono.wav", WavBytes(0.75, 8000, 1), 0.75f, 8000, 1},
        {"stereo.wav", WavBytes(2.0, 22050, 2), 2.0f, 22050, 2},
        {"shell.ogg", OggShell(), 3.0f, 44100, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Put(c.name, c.bytes);
        const std::string path = std::string(c.name).substr(0, std::string(c.name).find('.'));
        auto clip = AudioClip::Load(path);
        ASSERT_NE(clip, nullptr);
        EXPECT_NEAR(clip->length(), c.length, 1e-4);
        EXPECT_EQ(clip->frequency(), c.frequency);
        EXPECT_EQ(clip->channels(), c.channels);
        EXPECT_EQ(clip->chunk(), nullptr) << "a headless run decodes nothing";
    }
    EXPECT_EQ(NewWarnings(), 0);
}

TEST_F(AudioClipTest, MissingOrCorruptFilesWarnAndGiveNoClip) {
    auto truncated = WavBytes(1.0);
    truncated.resize(40);
    auto badFormat = WavBytes(1.0);
    badFormat[20] = 0x99;  // an encoding no reader knows
    struct Case {
        const char* file;
        std::vector<uint8_t> bytes;
    };
    const Case cases[] = {
        {"text.wav", Bytes("not a sound at all")},
        {"truncated.wav", truncated},
        {"format.wav", badFormat},
        {"empty.wav", {}},
        {"pageonly.ogg", OggPage(0, Bytes("garbage"))},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        Put(c.file, c.bytes);
        const std::string path = std::string(c.file).substr(0, std::string(c.file).find('.'));
        EXPECT_EQ(AudioClip::Load(path), nullptr);
        EXPECT_TRUE(NewLogContains("\"" + path + "\""));
        EXPECT_EQ(NewWarnings(), 1);
    }
    EXPECT_EQ(AudioClip::Load("Sounds/NoSuchSound"), nullptr);
    EXPECT_TRUE(NewLogContains("no sound at \"Sounds/NoSuchSound\""));
    EXPECT_EQ(NewWarnings(), 1);
}

TEST_F(AudioClipTest, ShippedSoundsAreSmallMonoClips) {
    const char* names[] = {"GameSplash",    "MenusMusic",           "GamePlayMusic",
                           "LevelComplete", "LevelFailed",          "ButtonPressed",
                           "CountDown",     "VirtualItemPurchased", "CurrencyItemPurchase",
                           "BulletHit",     "BulletShoot"};
    for (const char* name : names) {
        SCOPED_TRACE(name);
        auto clip = AudioClip::Load(std::string("Sounds/") + name);
        ASSERT_NE(clip, nullptr);
        EXPECT_EQ(clip->frequency(), 22050);
        EXPECT_EQ(clip->channels(), 1);
        EXPECT_GT(clip->length(), 0.05f);
        EXPECT_LT(clip->length(), 8.f);
    }
    EXPECT_GE(AudioClip::Load("Sounds/MenusMusic")->length(), 3.f) << "a loop, not a sting";
}

// A window run on SDL's dummy driver: clips decode for the device and sources reach it.
TEST_F(AudioClipTest, WindowRunDecodesAndPlaysOnTheDevice) {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    Application::SetHeadless(false);
    Put("tone.wav", WavBytes(20.0));  // long enough that a stalled test never sees it end
    Put("shell.ogg", OggShell());
    auto tone = AudioClip::Load("tone");
    ASSERT_NE(tone, nullptr);
    // Decoded on its own thread from the load on: the first play finds it done.
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!tone->ready() && std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    EXPECT_TRUE(tone->ready()) << "no decode before the first play";
    ASSERT_NE(tone->chunk(), nullptr) << "device: " << SDL_GetError();
    // A clip dropped while it decodes frees what the decode made (the sanitizers' leak check).
    AudioClip::Load("tone").reset();

    auto* source = audio_testing::MakeSource(tone);
    source->Play();
    EXPECT_EQ(Mix_Playing(-1), 1);
    source->Pause();
    EXPECT_EQ(Mix_Paused(-1), 1);
    source->UnPause();
    source->PlayOneShot(tone);
    EXPECT_EQ(Mix_Playing(-1), 2);
    source->Stop();
    EXPECT_EQ(Mix_Playing(-1), 0);

    // The header reads, the decoder refuses the empty stream: silence and one warning.
    auto shell = AudioClip::Load("shell");
    ASSERT_NE(shell, nullptr);
    NewWarnings();
    EXPECT_EQ(shell->chunk(), nullptr);
    EXPECT_EQ(shell->chunk(), nullptr);
    EXPECT_EQ(NewWarnings(), 1);
    source->clip = shell;
    source->Play();
    EXPECT_TRUE(source->isPlaying()) << "the position runs on, silently";
    EXPECT_EQ(Mix_Playing(-1), 0);
}

}  // namespace
