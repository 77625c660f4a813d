/*
 * Drives the settings screen's two volume sliders against the game's sound controller, mixer and
 * save file. A volume lives in four places here: the slider, the mixer parameter, the SaveData
 * record in memory and the file on disk. Moving a slider reaches the mixer only; SaveSettings()
 * carries the slider values to the record and the file, while DiscardSettings() takes the mixer
 * back to the record. The constructor brings all but the sliders to the same stored volumes, and
 * opening the screen sets the sliders.
 */
#include <string>

#include "game/screens/screen_canvas.h"
#include "game/screens/settings_screen.h"
#include "game/sound_controller_object.h"
#include "kit/menu/lumo_game_settings.h"
#include "kit/save/save_system.h"
#include "platform/data/json_mapper.h"
#include "support/kit_fixture.h"

using Quillmark::Lumora::Generic::Lumo_GameSettings;
using Quillmark::Lumora::Generic::Lumo_SaveSystem;
using Quillmark::Lumora::Generic::Lumo_SFXController;
using Quillmark::Lumora::Generic::SaveData;
using testing_support::ReadText;

namespace {

// The two differ from each other and from the 0.9 and 0.1 the tests set, so a mixed-up channel or
// a missed update shows.
constexpr float kStoredMusic = 0.3f;
constexpr float kStoredSFX = 0.6f;

// The game's settings screen and sound controller, with volumes the player saved earlier.
class GameSettingsTest : public testing_support::KitTest {
  protected:
    GameSettingsTest() {
        {
            // The inner braces end the build scope before the first Step().
            engine::Engine::BuildScope scope;
            sound = BuildSoundController();
            settings = screens::BuildSettingsScreen(screens::CreateScreenCanvas("Menu", 0));
        }
        Step();  // the controller initialises the game and puts the stored volumes on the mixer
        SaveData::Instance->MusicVolume = kStoredMusic;
        SaveData::Instance->SFXVolume = kStoredSFX;
        Lumo_SaveSystem::SaveProgress();
        // The Step() above put the earlier volumes on the mixer, so the new ones have to be loaded
        // again.
        sound->LoadDefaultVolumes();
    }
    void Open() {
        settings->gameObject()->SetActive(true);
        Step();
    }
    bool IsOpen() const { return settings->gameObject()->activeSelf(); }
    float Mixer(const char* parameter) const {
        // -1 lies outside the sliders' range of 0 to 1, so a failed lookup cannot pass for a
        // volume.
        float value = -1;
        EXPECT_TRUE(sound->SoundMixer->GetFloat(parameter, value));
        return value;
    }
    float Saved(const char* field) const { return SaveFile()[field].get<float>(); }

    Lumo_SFXController* sound = nullptr;
    Lumo_GameSettings* settings = nullptr;
};

TEST_F(GameSettingsTest, OpensOnTheStoredVolumesAndMovesTheMixerAtOnce) {
    Open();
    EXPECT_FLOAT_EQ(settings->MusicSlider->value(), kStoredMusic);
    EXPECT_FLOAT_EQ(settings->SFXSlider->value(), kStoredSFX);
    EXPECT_FLOAT_EQ(settings->MusicSlider->minValue(), 0.f);
    EXPECT_FLOAT_EQ(settings->MusicSlider->maxValue(), 1.f);

    settings->MusicSlider->SetValue(0.9f);
    EXPECT_FLOAT_EQ(Mixer("MusicVolume"), 0.9f);
    EXPECT_FLOAT_EQ(Mixer("SFXVolume"), kStoredSFX) << "each slider drives its own parameter";
    settings->SFXSlider->SetValue(0.1f);
    EXPECT_FLOAT_EQ(Mixer("SFXVolume"), 0.1f);
    EXPECT_FLOAT_EQ(Mixer("MusicVolume"), 0.9f);
    // The parameter must also reach the group's gain, not just read back from the mixer.
    EXPECT_FLOAT_EQ(sound->SoundMixer->FindGroup("Music")->gain(), 0.9f);

    EXPECT_FLOAT_EQ(SaveData::Instance->MusicVolume, kStoredMusic) << "a move stores nothing";
    EXPECT_FLOAT_EQ(Saved("MusicVolume"), kStoredMusic);
}

// Save keeps what the sliders say, on disk and on the mixer; Discard puts the stored volumes
// back on both. Either closes the screen, and it opens again on what is stored.
TEST_F(GameSettingsTest, SaveStoresTheSlidersAndDiscardRestoresTheStoredVolumes) {
    struct Case {
        bool save;         // or discard
        float music, sfx;  // stored, on the mixer and on the sliders afterwards
    };
    for (const Case& c : {Case{true, 0.9f, 0.1f}, Case{false, kStoredMusic, kStoredSFX}}) {
        SCOPED_TRACE(c.save ? "save" : "discard");
        // Each round starts from the stored pair again, because the save round leaves 0.9 and 0.1
        // behind.
        SaveData::Instance->MusicVolume = kStoredMusic;
        SaveData::Instance->SFXVolume = kStoredSFX;
        Lumo_SaveSystem::SaveProgress();
        sound->LoadDefaultVolumes();
        Open();
        settings->MusicSlider->SetValue(0.9f);
        settings->SFXSlider->SetValue(0.1f);

        if (c.save)
            settings->SaveSettings();
        else
            settings->DiscardSettings();
        EXPECT_FALSE(IsOpen());
        EXPECT_FLOAT_EQ(Saved("MusicVolume"), c.music);
        EXPECT_FLOAT_EQ(Saved("SFXVolume"), c.sfx);
        EXPECT_FLOAT_EQ(SaveData::Instance->MusicVolume, c.music);
        EXPECT_FLOAT_EQ(SaveData::Instance->SFXVolume, c.sfx);
        EXPECT_FLOAT_EQ(Mixer("MusicVolume"), c.music);
        EXPECT_FLOAT_EQ(Mixer("SFXVolume"), c.sfx);

        Open();
        EXPECT_FLOAT_EQ(settings->MusicSlider->value(), c.music);
        EXPECT_FLOAT_EQ(settings->SFXSlider->value(), c.sfx);
        // Closed by hand so that the next round's Open() activates the screen anew and refills its
        // sliders.
        settings->gameObject()->SetActive(false);
        Step();
    }
}

}  // namespace
