/*
 * Keeps one process-wide table of 32 layer names in which the index is the layer number and an
 * empty string marks a slot without a name; out-of-range numbers are ignored or give an empty
 * name.
 */
#include "platform/core/layers.h"

#include <array>

namespace engine {
namespace {
std::array<std::string, 32>& Names() {
    static std::array<std::string, 32> names = [] {
        std::array<std::string, 32> n;
        n[0] = "Default";
        n[1] = "TransparentFX";
        n[2] = "Ignore Raycast";
        n[4] = "Water";
        n[5] = "UI";
        return n;
    }();
    return names;
}
}  // namespace

void LayerMask::Define(int layer, const std::string& name) {
    if (layer >= 0 && layer < 32) Names()[layer] = name;
}

int LayerMask::NameToLayer(const std::string& name) {
    auto& n = Names();
    // The lowest index wins when two layers share a name. Without the empty check, "" would match
    // the first unnamed slot, such as 3.
    for (int i = 0; i < 32; ++i)
        if (!name.empty() && n[i] == name) return i;
    return -1;
}

std::string LayerMask::LayerToName(int layer) {
    return layer >= 0 && layer < 32 ? Names()[layer] : std::string();
}

}  // namespace engine
