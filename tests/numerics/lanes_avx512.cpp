// AVX-512: eight lanes.
#define FEEDZONE_NUMERICS_TARGET avx512
#define FEEDZONE_LANE_BYTES 64
#include "tests/numerics/lanes_isa.inc"
