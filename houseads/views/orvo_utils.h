#pragma once
// The store-style rating every house ad shows. It is drawn at random on each fill: the
// catalogue carries no rating.
#include <string>

namespace Quillmark::OrvoAds {

class OrvoUtils {
  public:
    // Uniform in [0.85, 0.95], both ends included: the star bar's fill amount.
    static float GetAppRatingFill();
    // "(1.0K)" to "(99.9K)": a count drawn from [1000, 100000) in thousands, truncated to one
    // decimal.
    static std::string GetAppRatingValue();
    // The label of a count n: 1999 gives "(1.9K)".
    static std::string FormatRatingValue(int n);
};

}  // namespace Quillmark::OrvoAds
