/*
 * Keeps one engine's pointer and key state and advances it once per input phase. Sources are
 * polled into a queue, the queue is consumed up to one press or release, the keys fed so far
 * become this frame's keys, and then the listeners run. The static queries only read what that
 * step left behind, so feeding an event changes none of their answers until the next input phase.
 */
#include "platform/ui/input.h"

#include <algorithm>
#include <deque>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/engine.h"
#include "platform/core/log.h"

namespace engine {
namespace {

struct Listener {
    uint64_t id;
    std::function<void()> call;
};

void RunInputPhase();

// The pointer state of one engine: a service, so a new engine starts with a released pointer
// and no sources or listeners of an old one.
struct State {
    static std::unique_ptr<State> CreateService(Engine& engine) {
        auto s = std::make_unique<State>();
        s->phase = SystemHook(engine, Phase::Input, [] { RunInputPhase(); });
        return s;
    }

    SystemHook phase;
    std::deque<PointerEvent> queue;
    std::vector<std::shared_ptr<PointerSource>> sources;
    std::vector<Listener> listeners;

    // held lasts across frames, while wentDown and wentUp are cleared at each input phase and are
    // never both true.
    bool held = false;
    bool wentDown = false;
    bool wentUp = false;
    glm::vec2 position{0.f};
    glm::vec2 previousPosition{0.f};
    // Collects what FeedKey is given until the next input phase swaps it into keysDown.
    std::vector<KeyCode> keysFed;
    std::vector<KeyCode> keysDown;  // this frame's
};

State& S() {
    return GetService<State>();
}

// Ids stay unique across engines, so a stale id can never remove a newer listener.
uint64_t lastListenerId = 0;

void ApplyQueued(State& s) {
    s.wentDown = s.wentUp = false;
    // Saved before any event is applied, so position minus previousPosition covers the whole
    // frame. With Down (10,10), Move (15,10) and Up (20,10) queued, the first frame stops at the
    // Down; the second takes the other two and has moved by (10,0).
    s.previousPosition = s.position;
    while (!s.queue.empty()) {
        const PointerEvent e = s.queue.front();
        s.queue.pop_front();
        s.position = e.position;
        if (e.type == PointerEventType::Down && !s.held) {
            s.held = s.wentDown = true;
            break;
        }
        if (e.type == PointerEventType::Up && s.held) {
            s.held = false;
            s.wentUp = true;
            break;
        }
    }
}

void RunInputPhase() {
    State& s = S();
    const auto sources = s.sources;  // a source may remove itself while polled
    for (const auto& source : sources) source->Poll();
    ApplyQueued(s);
    // Runs after polling, so a key that a source feeds in Poll counts in this frame, while one fed
    // by a listener waits for the next.
    s.keysDown.swap(s.keysFed);
    s.keysFed.clear();
    // Listeners may add or remove listeners while they run. The copy keeps the iteration valid, a
    // listener added now is first called in the next frame, and the id check skips one that an
    // earlier call has just removed.
    const auto listeners = s.listeners;
    for (const Listener& l : listeners) {
        const bool stillThere = std::any_of(s.listeners.begin(), s.listeners.end(),
                                            [&](const Listener& x) { return x.id == l.id; });
        if (stillThere) l.call();
    }
}

}  // namespace

bool Input::GetMouseButtonDown(int button) {
    return button == 0 && S().wentDown;
}
bool Input::GetMouseButton(int button) {
    return button == 0 && S().held;
}
bool Input::GetMouseButtonUp(int button) {
    return button == 0 && S().wentUp;
}
glm::vec2 Input::mousePosition() {
    return S().position;
}

int Input::touchCount() {
    const State& s = S();
    // held is already false in the frame of the release, so wentUp keeps the touch readable for
    // that last frame.
    return s.held || s.wentUp ? 1 : 0;
}

Touch Input::GetTouch(int index) {
    const State& s = S();
    if (index != 0 || touchCount() == 0) {
        Log::Error("Input::GetTouch(" + std::to_string(index) +
                   ") is out of range; touchCount is " + std::to_string(touchCount()) + ".");
        return {};
    }
    Touch t;
    t.position = s.position;
    t.deltaPosition = s.wentDown ? glm::vec2(0.f) : s.position - s.previousPosition;
    // A release that also moved the pointer reports Ended, not Moved; the movement is still in
    // deltaPosition.
    if (s.wentDown)
        t.phase = TouchPhase::Began;
    else if (s.wentUp)
        t.phase = TouchPhase::Ended;
    else
        t.phase = s.position != s.previousPosition ? TouchPhase::Moved : TouchPhase::Stationary;
    return t;
}

void Input::FeedPointer(const PointerEvent& event) {
    S().queue.push_back(event);
}

bool Input::GetKeyDown(KeyCode key) {
    const auto& down = S().keysDown;
    return std::find(down.begin(), down.end(), key) != down.end();
}

void Input::FeedKey(KeyCode key) {
    S().keysFed.push_back(key);
}

void Input::AddSource(std::shared_ptr<PointerSource> source) {
    if (!source) return;
    S().sources.push_back(std::move(source));
}

// Looks the state up without creating it and does nothing when there is none. AddSource does not
// check for duplicates, so every entry with this address goes.
void Input::RemoveSource(const PointerSource* source) {
    State* s = Engine::Exists() ? Engine::Current().services().Find<State>() : nullptr;
    if (!s) return;
    auto& sources = s->sources;
    sources.erase(std::remove_if(sources.begin(), sources.end(),
                                 [&](const auto& s) { return s.get() == source; }),
                  sources.end());
}

uint64_t Input::AddFrameListener(std::function<void()> listener) {
    // The counter is raised before use, so the first id is 1 and 0 never names a listener.
    S().listeners.push_back({++lastListenerId, std::move(listener)});
    return lastListenerId;
}

void Input::RemoveFrameListener(uint64_t id) {
    // Never makes the state: this runs from OnDisable while an engine is being torn down.
    State* s = Engine::Exists() ? Engine::Current().services().Find<State>() : nullptr;
    if (!s) return;
    auto& listeners = s->listeners;
    listeners.erase(std::remove_if(listeners.begin(), listeners.end(),
                                   [&](const Listener& l) { return l.id == id; }),
                    listeners.end());
}

}  // namespace engine
