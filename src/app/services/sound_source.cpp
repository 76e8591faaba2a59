/*
 * Wraps an audio source in a component that stops with its node, and registers node templates that
 * create it.
 */
#include "app/services/sound_source.h"

#include "platform/ui/node.h"
#include "platform/ui/object_template.h"

namespace qel {

SoundSource::SoundSource(std::string clip, float volume, bool loop)
    : _source(std::make_unique<platform::AudioSource>(clip)), _baseVolume(volume) {
    _source->SetClip(std::move(clip));
    _source->SetVolume(volume);
    _source->SetLoop(loop);
    // Read back so that the base volume is what the source really holds.
    _baseVolume = _source->Volume();
}

void SoundSource::RegisterTemplate(const std::string& address, float volume, bool loop,
                                   platform::TemplateRegistry& registry) {
    // "Audio/Bgm/BGM_Title" gives the clip "BGM_Title"; an address without a slash is used whole.
    const size_t slash = address.rfind('/');
    std::string clip = slash == std::string::npos ? address : address.substr(slash + 1);
    platform::ui::NodeTemplates::Register(
        address, [clip, volume, loop](platform::ui::Node& root) { root.AddComponent<SoundSource>(clip, volume, loop); },
        registry);
}

void SoundSource::OnDisable() {
    _source->Stop();
}

}  // namespace qel
