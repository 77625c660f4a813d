#pragma once
// The pieces the gameplay screen's dialogs share: a dimmed full-screen frame holding a card with
// a round badge on its top edge, and the dialogs' buttons.
#include <functional>
#include <glm/vec2.hpp>
#include <string>

#include "platform/core/component.h"
#include "platform/core/game_object.h"
#include "platform/ui/ui_factory.h"

namespace screens {

struct DialogFrame {
    engine::GameObject* root = nullptr;  // stretched over the screen; hide it to close
    engine::GameObject* card = nullptr;
};

// `root` named `name` under `parent`: a blocker that keeps touches off the level, the card of
// `cardSize` raised `lift` units above the centre, and a badge circle of `accent` showing
// `icon` (of resources/UI/Icons) on the card's top edge.
DialogFrame BuildDialogFrame(engine::GameObject* parent, const std::string& name,
                             glm::vec2 cardSize, float lift, engine::ui::Color accent,
                             const std::string& icon);

// A text button in the game's style. `sound` plays the button sound before `onClick`; buttons
// whose handler plays it itself leave it off.
engine::ui::ButtonWidget CreateDialogButton(engine::GameObject* parent, const std::string& name,
                                            const engine::ui::Layout& layout,
                                            engine::ui::Color color, const std::string& text,
                                            int fontSize, bool sound,
                                            std::function<void()> onClick);
// A round icon button with the same choice of sound.
engine::ui::ButtonWidget CreateDialogIconButton(engine::GameObject* parent, const std::string& name,
                                                const engine::ui::Layout& layout,
                                                engine::ui::Color color, const std::string& icon,
                                                bool sound, std::function<void()> onClick);

// Draws a sliced image (a pill) as wide as its fill amount of its parent, so a progress bar keeps
// its rounded ends at every fill; empty, it is not drawn. Put it on the image's object.
class FillByWidth : public engine::Behaviour {
  public:
    void LateUpdate() override;
};

// A title line of a dialog card, `top` units down from its top edge.
engine::ui::Text* CreateCardTitle(engine::GameObject* card, const std::string& name, float top,
                                  const std::string& text, engine::ui::Color color);

}  // namespace screens
