#pragma once
// The grids' headers keep their captions' measured sizes for the whole process, at most this many.

namespace ormel::ui {

inline constexpr int kHeaderMeasuresLimit = 4096;
int HeaderMeasuresKept();

} // namespace ormel::ui
