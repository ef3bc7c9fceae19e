// One evaluation in WebAssembly: a million parameter sets through the module's
// batch evaluation (EvaluateParameterSet for each, as BM_EvaluateBatch takes
// them, the copies in and out included), five rounds, beside the native
// BM_Model of feedzone_bench run in between, so that both see the same load.
// Usage: node --no-experimental-fetch model_bench.mjs FEEDZONE_JS FEEDZONE_BENCH
import { execFileSync } from 'node:child_process';
import { createRequire } from 'node:module';

const require = createRequire(import.meta.url);
const [moduleFile, nativeBench] = process.argv.slice(2);
const SETS = 1_000_000;
const ROUNDS = 5;
const DEFAULTS = [6.5, 1.4, 8.0, 6.5, 0.65, 52.0, 1000.0, 0.25, 0.75, 0.25];

const core = await require(moduleFile)();
// The defaults with the screw speed stepped from 10 to 120 rpm, as the native batch benchmark has them.
const sets = new Float64Array(SETS * DEFAULTS.length);
for (let i = 0; i < SETS; ++i) {
  sets.set(DEFAULTS, i * DEFAULTS.length);
  sets[i * DEFAULTS.length + 5] = 10 + (110 * i) / (SETS - 1);
}

const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];
const wasm = [];
const native = [];
for (let round = 0; round < ROUNDS; ++round) {
  const start = process.hrtime.bigint();
  core.evaluateSets(sets, false);
  wasm.push(Number(process.hrtime.bigint() - start) / SETS);
  const report = JSON.parse(execFileSync(nativeBench,
    ['--benchmark_filter=^BM_Model$', '--benchmark_format=json', '--benchmark_min_time=0.5'], { encoding: 'utf8' }));
  native.push(report.benchmarks[0].real_time);
}
const ratio = median(wasm) / median(native);
console.log(`WebAssembly, one evaluation (median of ${ROUNDS} rounds of ${SETS} sets): ${median(wasm).toFixed(0)} ns`);
console.log(`native BM_Model (median of ${ROUNDS} runs): ${median(native).toFixed(0)} ns`);
console.log(`ratio ${ratio.toFixed(2)} (the bound is 3)`);
