#pragma once

// A sound-effect request channel: dialogs and buttons raise it to ask for their sound
// without knowing the audio manager, which listens on every channel it is configured with.

#include <string>
#include <vector>

namespace qel {

class IAudioSfxResponse {
  public:
    virtual ~IAudioSfxResponse() = default;
    virtual void OnRequest(const std::string& clip) = 0;
};

class AudioSfxRequest {
  public:
    AudioSfxRequest() = default;
    // templateName: the sound-source template, whose name is the clip name; empty for none.
    explicit AudioSfxRequest(std::string templateName) : _template(std::move(templateName)) {}

    const std::string& TemplateName() const { return _template; }
    const std::string& Name() const { return _template; }

    // No duplicate check.
    void RegisterListener(IAudioSfxResponse* listener) { _listeners.push_back(listener); }
    // Removes the first registration.
    void UnregisterListener(IAudioSfxResponse* listener) {
        for (auto it = _listeners.begin(); it != _listeners.end(); ++it) {
            if (*it == listener) {
                _listeners.erase(it);
                return;
            }
        }
    }

    // Last registered first; nothing without a template. A listener may unregister while called.
    void Raise() {
        if (_template.empty()) return;
        const std::vector<IAudioSfxResponse*> snapshot = _listeners;
        for (auto it = snapshot.rbegin(); it != snapshot.rend(); ++it) (*it)->OnRequest(_template);
    }

  private:
    std::string _template;
    std::vector<IAudioSfxResponse*> _listeners;
};

}  // namespace qel
