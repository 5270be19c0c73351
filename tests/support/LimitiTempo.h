// Time and processor limits of the tests that time the program are the plain build's;
// under the sanitizers, which check every memory access, they are this many times wider.
#pragma once

namespace LimitiTempo {

#ifdef GSK_SANITIZERS
inline constexpr double LENTEZZA = 4;
#else
inline constexpr double LENTEZZA = 1;
#endif

}  // namespace LimitiTempo
