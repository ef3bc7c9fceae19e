// What follows from a case's output and angle in the units users read: the mass
// output at a bulk density, the output per screw revolution, the angle in degrees.
#pragma once

namespace feedzone {

// Whether a bulk density in g/cm3 can turn outputs into masses: finite and above 0.
bool UsableBulkDensity(double bulkDensity);

// Turns cm3/s at a bulk density in g/cm3 into kg/h.
double MassOutput(double volumetricOutput, double bulkDensity);

// Turns kg/h back into cm3/s; infinite or 0 only where the exact value lies
// beyond the range of doubles.
double VolumetricOutput(double massOutput, double bulkDensity);

// Turns cm3/s at a screw speed in rpm into cm3 per revolution.
double OutputPerRevolution(double volumetricOutput, double screwSpeed);

// An angle in degrees, as the results show the conveying angle.
double Degrees(double radians);

} // namespace feedzone
