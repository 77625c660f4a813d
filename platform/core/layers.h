/*
 * Combines layer names into a bit mask by looking up each name's number and setting that bit.
 */
#pragma once
// Named layers 0..31 and masks over them.
#include <string>

namespace engine {

class LayerMask {
  public:
    static void Define(int layer, const std::string& name);
    static int NameToLayer(const std::string& name);  // -1 when unknown
    static std::string LayerToName(int layer);
    template <class... Names>
    static int GetMask(const Names&... names) {
        int mask = 0;
        ((mask |= Bit(NameToLayer(names))), ...);
        return mask;
    }
    static constexpr int Everything = ~0;

  private:
    // An unknown name arrives as -1 and adds no bits; "Water", layer 4, adds 16.
    static int Bit(int layer) { return layer < 0 || layer > 31 ? 0 : (1 << layer); }
};

}  // namespace engine
