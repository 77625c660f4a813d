#pragma once
// Reordering of the rotation lists. The generator is seeded by the caller and has its own state,
// so the same seed gives the same order on every run and every machine, and shuffling never
// moves the engine's own random sequence.
#include <cstdint>
#include <utility>

#include "platform/core/random.h"

namespace Quillmark::OrvoAds {

template <class List>
void Swap(List& list, int i, int j) {
    using std::swap;
    swap(list[i], list[j]);
}

// Fisher-Yates from the front: position i takes an element drawn from i to the end.
template <class List>
void Shuffle(List& list, int32_t seed) {
    engine::RandomStream random(static_cast<uint64_t>(static_cast<uint32_t>(seed)));
    const int count = static_cast<int>(list.size());
    for (int i = 0; i < count; ++i) Swap(list, i, random.Range(i, count));
}

}  // namespace Quillmark::OrvoAds
