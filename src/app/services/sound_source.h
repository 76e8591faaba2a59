#pragma once

// A sound-source object: the component a music or sound-effect template carries. It keeps
// the volume it was made with as its base volume, so a fade always returns it to that level
// whatever fades ran before. Deactivating its node stops it.
//
//   SoundSource::RegisterTemplate("Audio/Bgm/BGM_Title", 0.8f, /*loop=*/true);

#include <memory>
#include <string>

#include "platform/assets/template_registry.h"
#include "platform/audio/audio_source.h"
#include "platform/ui/component.h"

namespace qel {

class SoundSource final : public platform::ui::Component {
  public:
    // clip: the clip it plays (a template's clip is named after the template).
    SoundSource(std::string clip, float volume, bool loop);

    // Registers a node template at address whose root carries a SoundSource playing the
    // address's last part as its clip.
    static void RegisterTemplate(const std::string& address, float volume, bool loop,
                                 platform::TemplateRegistry& registry = platform::TemplateRegistry::Shared());

    platform::AudioSource& Source() { return *_source; }
    const platform::AudioSource& Source() const { return *_source; }
    const std::string& ClipName() const { return _source->Clip(); }
    float BaseVolume() const { return _baseVolume; }

  protected:
    void OnDisable() override;

  private:
    std::unique_ptr<platform::AudioSource> _source;
    float _baseVolume;
};

}  // namespace qel
