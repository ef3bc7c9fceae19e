// The page's longest run in WebAssembly under Node beside feedzone-cli's for
// the same request, each round in turn so that both see the same load: 100 000
// samples of f_bc uniform from 0.6 to 0.9 (the statistics and the histogram),
// and their band along a sweep of N from 20 to 100 rpm in 41 points (a run of
// the samples per point, as feedzone-cli sweep --vary computes it). The
// module's time includes its JSON request and answer; feedzone-cli's its start.
// Usage: node --no-experimental-fetch uncertainty_bench.mjs FEEDZONE_JS FEEDZONE_CLI
import { execFileSync } from 'node:child_process';
import { createRequire } from 'node:module';

const require = createRequire(import.meta.url);
const [moduleFile, cli] = process.argv.slice(2);
const ROUNDS = 3;
const SAMPLES = '100000';
const DEFAULTS = ['6.5', '1.4', '8.0', '6.5', '0.65', '52.0', '1000.0', '0.25', '0.75', '0.25'];
const VARY = 'fbc=uniform:0.6:0.9';

const core = await require(moduleFile)();
const request = {
  texts: DEFAULTS, bulkDensity: '', vary: [{ parameter: 8, from: '0.6', to: '0.9' }], samples: SAMPLES, seed: '1',
  case: 1, sweep: { parameter: 5, from: '20', to: '100', steps: '41', log: false },
};

const seconds = (run) => {
  const start = process.hrtime.bigint();
  run();
  return Number(process.hrtime.bigint() - start) / 1e9;
};
const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];
const runs = {
  statistics: {
    wasm: () => core.uncertainty(JSON.stringify(request), () => {}),
    native: () => execFileSync(cli, ['uncertainty', '--vary', VARY, '--samples', SAMPLES, '--format', 'json']),
  },
  band: {
    wasm: () => core.uncertaintyBand(JSON.stringify(request), () => {}),
    native: () => execFileSync(cli, ['sweep', 'N', '20', '100', '41', '--vary', VARY, '--samples', SAMPLES]),
  },
};
for (const [name, { wasm, native }] of Object.entries(runs)) {
  const times = { wasm: [], native: [] };
  for (let round = 0; round < ROUNDS; ++round) {
    times.wasm.push(seconds(wasm));
    times.native.push(seconds(native));
  }
  const ratio = median(times.wasm) / median(times.native);
  console.log(`${name} of ${SAMPLES} samples: WebAssembly ${median(times.wasm).toFixed(3)} s, ` +
    `feedzone-cli ${median(times.native).toFixed(3)} s (medians of ${ROUNDS}); ratio ${ratio.toFixed(2)} (the bound is 3)`);
}
