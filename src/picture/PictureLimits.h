#pragma once

#include <cstdint>

// The largest picture block the file readers make: 1 GiB, far beyond the
// 4096 × 4096 pictures the transform can use. A file that declares a larger
// picture is refused before anything of that size is allocated.
inline constexpr std::uint64_t kMaxPictureBlockBytes = std::uint64_t{1} << 30;
