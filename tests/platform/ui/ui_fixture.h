#pragma once
// A portrait canvas at the reference size (one canvas unit = one pixel) with an event system,
// helpers to place boxes, to drive the pointer a frame at a time, and a handler that records
// every pointer event it gets.
#include <glm/vec2.hpp>
#include <string>
#include <vector>

#include "platform/ui/ui.h"
#include "support/engine_fixture.h"

namespace ui_testing {

struct Received {
    std::string what;  // "<object>.<event>"
    engine::ui::PointerEventData data;
};

class PointerRecorder : public engine::Behaviour,
                        public engine::ui::IPointerDownHandler,
                        public engine::ui::IPointerUpHandler,
                        public engine::ui::IPointerClickHandler,
                        public engine::ui::IBeginDragHandler,
                        public engine::ui::IDragHandler,
                        public engine::ui::IEndDragHandler {
  public:
    std::vector<Received>* log = nullptr;

    void OnPointerDown(const engine::ui::PointerEventData& d) override { Add("down", d); }
    void OnPointerUp(const engine::ui::PointerEventData& d) override { Add("up", d); }
    void OnPointerClick(const engine::ui::PointerEventData& d) override { Add("click", d); }
    void OnBeginDrag(const engine::ui::PointerEventData& d) override { Add("begin", d); }
    void OnDrag(const engine::ui::PointerEventData& d) override { Add("drag", d); }
    void OnEndDrag(const engine::ui::PointerEventData& d) override { Add("end", d); }

  private:
    void Add(const char* what, const engine::ui::PointerEventData& d) {
        log->push_back({name() + "." + what, d});
    }
};

class UiTest : public testing_support::EngineTest {
  protected:
    UiTest() {
        engine::Screen::SetResolution(540, 960);
        canvas = engine::GameObject::Create("Canvas");
        canvas->AddComponent<engine::ui::Canvas>();
        engine::GameObject::Create("EventSystem")->AddComponent<engine::ui::EventSystem>();
    }
    ~UiTest() override {
        engine::Screen::SetResolution(engine::Screen::kDefaultWidth,
                                      engine::Screen::kDefaultHeight);
    }

  public:  // table cases reach the helpers from outside the fixture
    // A child of `parent` over (x, y, w, h) in canvas units from the parent's bottom-left.
    engine::GameObject* Box(const std::string& name, engine::GameObject* parent, float x, float y,
                            float w, float h) {
        auto* o = engine::GameObject::Create(name, parent->transform());
        auto* r = o->AddComponent<engine::ui::UIRect>();
        r->anchorMin = r->anchorMax = r->pivot = {0.f, 0.f};
        r->anchoredPosition = {x, y};
        r->sizeDelta = {w, h};
        return o;
    }
    engine::GameObject* ImageBox(const std::string& name, engine::GameObject* parent, float x,
                                 float y, float w, float h) {
        auto* o = Box(name, parent, x, y, w, h);
        o->AddComponent<engine::ui::Image>();
        return o;
    }
    PointerRecorder* Record(engine::GameObject* o) {
        auto* r = o->AddComponent<PointerRecorder>();
        r->log = &received;
        return r;
    }
    std::vector<std::string> Names() const {
        std::vector<std::string> names;
        for (const auto& r : received) names.push_back(r.what);
        return names;
    }

    // Each feeds one event and runs one frame.
    void Press(glm::vec2 p) { Feed(engine::PointerEventType::Down, p); }
    void MoveTo(glm::vec2 p) { Feed(engine::PointerEventType::Move, p); }
    void Release(glm::vec2 p) { Feed(engine::PointerEventType::Up, p); }
    void Feed(engine::PointerEventType type, glm::vec2 p) {
        engine::Input::FeedPointer({type, p});
        Step();
    }

    engine::GameObject* canvas = nullptr;
    std::vector<Received> received;
};

}  // namespace ui_testing
