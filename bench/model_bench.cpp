// The model part of one run, the checked evaluation of one parameter set, beside
// its floor: the same geometry and four cases, the same operations in the same
// order in plain double arithmetic without any check, each trigonometric value and
// each term the cases share computed once. Below both lies what no evaluation with
// these numbers can skip: the C library's calls alone, one by one.
#include "model/parameter_table.h"
#include "run/evaluation.h"

#include <benchmark/benchmark.h>

#include <array>
#include <cmath>
#include <cstddef>
#include <initializer_list>
#include <numbers>

namespace {

using feedzone::OperatingParameters;

void BM_Model(benchmark::State& state)
{
    OperatingParameters params = feedzone::kDefaultParameters;
    for (auto _ : state) {
        benchmark::DoNotOptimize(params);
        benchmark::DoNotOptimize(feedzone::EvaluateParameterSet(params));
    }
}
BENCHMARK(BM_Model);

std::array<double, 4> PlainOutputs(const OperatingParameters& p)
{
    constexpr double pi = std::numbers::pi;
    const double D = p.BarrelDiameter;
    const double H = p.ChannelHeight;
    const double S = p.ScrewPitch;
    const double D_m = D - H;
    const double D_s = D - 2.0 * H;
    const double theta_b = std::atan(S / (pi * D));
    const double theta_m = std::atan(S / (pi * D_m));
    const double theta_s = std::atan(S / (pi * D_s));
    const double sin_b = std::sin(theta_b);
    const double cos_b = std::cos(theta_b);
    const double tan_b = std::tan(theta_b);
    const double sin_m = std::sin(theta_m);
    const double cos_m = std::cos(theta_m);
    const double sin_s = std::sin(theta_s);
    const double cos_s = std::cos(theta_s);
    const double e = p.FlightWidthAxial * cos_b;
    const double n = p.ScrewSpeed / 60.0;
    const double W_b = S * cos_b - e;
    const double W_m = S * cos_m - e;
    const double W_s = S * cos_s - e;
    const double K = (D_m / D) * (sin_m + p.ScrewFriction * cos_m) / (cos_m - p.ScrewFriction * sin_m);
    const double Z_b = S * p.LengthToDiameter / sin_b;

    const auto friction = [&](double length, double bracket) {
        return sin_b * (length * p.ScrewFriction) / (W_b * p.BarrelFrictionCircum) * bracket;
    };
    const double meanBracket = cos_m * (D_m / D) / sin_m + K;
    const double rootBracket = cos_s * (D_s / D) / sin_s + K;
    const double fullFlight = friction(2.0 * H, meanBracket);
    const double root = friction(W_s, rootBracket);
    const double pressure =
        std::log(p.PressureRatio) * (sin_m * (W_m * H) / (W_b * Z_b * p.BarrelFrictionCircum)) * meanBracket;
    const double B = K * p.BarrelFrictionAxial / p.BarrelFrictionCircum;
    const double channelAndFlight = W_m + e;

    const std::array<double, 4> sums{fullFlight + root + pressure, 0.0 + root + 0.0,
                                     friction(H, meanBracket) + root + 0.0, fullFlight + root + 0.0};
    std::array<double, 4> outputs{};
    for (std::size_t i = 0; i < sums.size(); ++i) {
        const double M = sums[i];
        const double bSquaredPlusOne = B * B + 1.0;
        const double X = (std::sqrt(bSquaredPlusOne - M * M) - B * M) / bSquaredPlusOne;
        const double tanPhi = std::tan(std::atan(X / std::sqrt(1.0 - X * X)));
        const double product = tan_b * tanPhi * (pi * pi) * n * H * D * (D - H);
        outputs[i] = product / (tan_b + tanPhi) * W_m / channelAndFlight;
    }
    return outputs;
}

void BM_ModelFloor(benchmark::State& state)
{
    OperatingParameters params = feedzone::kDefaultParameters;
    for (auto _ : state) {
        benchmark::DoNotOptimize(params);
        benchmark::DoNotOptimize(PlainOutputs(params));
    }
}
BENCHMARK(BM_ModelFloor);

// The arguments of the library calls of one set, taken from its evaluation:
// the tangents of the three helix angles, the pressure ratio and the tangents
// of the four cases' phi.
struct LibraryArguments {
    std::array<double, 3> helixTangents{};
    double pressureRatio = 0.0;
    std::array<double, 4> angleTangents{};
};

LibraryArguments ArgumentsOf(const OperatingParameters& p)
{
    const feedzone::Evaluation evaluation = feedzone::EvaluateParameterSet(p);
    const feedzone::ChannelGeometry& geometry = evaluation.geometry.value();
    LibraryArguments arguments;
    arguments.helixTangents = {std::tan(geometry.theta_b), std::tan(geometry.theta_m), std::tan(geometry.theta_s)};
    arguments.pressureRatio = p.PressureRatio;
    for (std::size_t i = 0; i < arguments.angleTangents.size(); ++i) {
        arguments.angleTangents[i] = std::tan(evaluation.cases[i].result.phi);
    }
    return arguments;
}

// The model's nineteen atan, sin, cos, tan and log calls of one set (the three
// helix angles, their sines and cosines, tan theta_b, ln PR, and each case's phi
// and tan phi), with nothing else: scalar calls to the same library are what
// keep the numbers of feedzone-cli, the window and the Python module equal to
// the last bit.
void BM_ModelLibraryCalls(benchmark::State& state)
{
    LibraryArguments arguments = ArgumentsOf(feedzone::kDefaultParameters);
    for (auto _ : state) {
        benchmark::DoNotOptimize(arguments);
        const double theta_b = std::atan(arguments.helixTangents[0]);
        double sum = std::sin(theta_b) + std::cos(theta_b) + std::tan(theta_b);
        for (const double tangent : {arguments.helixTangents[1], arguments.helixTangents[2]}) {
            const double theta = std::atan(tangent);
            sum += std::sin(theta) + std::cos(theta);
        }
        sum += std::log(arguments.pressureRatio);
        for (const double tangent : arguments.angleTangents) {
            sum += std::tan(std::atan(tangent));
        }
        benchmark::DoNotOptimize(sum);
    }
}
BENCHMARK(BM_ModelLibraryCalls);

} // namespace
