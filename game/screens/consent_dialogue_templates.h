#pragma once
// The two consent dialog templates, portrait and landscape: a dimmed screen under a rounded
// card with the title, the privacy-policy switch and its link, the consent switch, and the
// close and accept buttons, bound to the dialog's operations.
#include "kit/shared/enums.h"

namespace engine {
class GameObject;
}

// Registers "Quillmark/Adloom/Privacy/Templates/Consent-Dialogue (Landscape)" and
// "... (Portrait)".
void RegisterConsentDialogueTemplates();

// One fresh dialog, built inactive (it is shown by being activated).
engine::GameObject* BuildConsentDialogue(Quillmark::Shared::Orientation orientation);
