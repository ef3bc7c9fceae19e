// SSE2, the baseline of x86-64: two lanes.
#define FEEDZONE_NUMERICS_TARGET sse2
#define FEEDZONE_LANE_BYTES 16
#include "tests/numerics/lanes_isa.inc"
