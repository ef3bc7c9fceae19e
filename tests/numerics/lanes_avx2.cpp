// AVX2 with FMA instructions available (which -ffp-contract=off keeps unused): four lanes.
#define FEEDZONE_NUMERICS_TARGET avx2
#define FEEDZONE_LANE_BYTES 32
#include "tests/numerics/lanes_isa.inc"
