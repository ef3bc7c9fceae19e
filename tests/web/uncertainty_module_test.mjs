// The module's uncertainty export against the native feedzone-cli: the same
// samples for the same seed give the same counts and, within 1e-12 relative
// (the maths library of WebAssembly differs from glibc's in the last bit of a
// few arctangents and tangents), the same statistics; the band along a sweep is
// sweep --vary's; a range that cannot be drawn is refused in the CLI's words.
// Run as: node --no-experimental-fetch --test uncertainty_module_test.mjs, with
// FEEDZONE_MODULE (the page's feedzone.js) and FEEDZONE_CLI set.
import assert from 'node:assert/strict';
import { execFileSync, spawnSync } from 'node:child_process';
import { createRequire } from 'node:module';
import { before, test } from 'node:test';

const require = createRequire(import.meta.url);
const cli = process.env.FEEDZONE_CLI;
process.env.LC_ALL = 'C.UTF-8';
const RELATIVE_TOLERANCE = 1e-12;
const DEFAULTS = ['6.5', '1.4', '8.0', '6.5', '0.65', '52.0', '1000.0', '0.25', '0.75', '0.25'];
const FBA = 7;
const FBC = 8;
const FS = 9;

let core;

before(async () => {
  core = await require(process.env.FEEDZONE_MODULE)();
});

const ask = (request, progress = () => {}) => JSON.parse(core.uncertainty(JSON.stringify(request), progress));
const askBand = (request, progress = () => {}) => JSON.parse(core.uncertaintyBand(JSON.stringify(request), progress));

function assertClose(actual, expected, what) {
  if (expected === null) {
    assert.equal(actual, null, what);
    return;
  }
  assert.ok(Math.abs(actual - expected) <= RELATIVE_TOLERANCE * Math.abs(expected), `${what}: ${actual} != ${expected}`);
}

function assertSummaries(actual, expected) {
  for (const key of ['samples', 'seed', 'sobol', 'vary', 'completed', 'faulted', 'rejected', 'invalid', 'shares',
    'bulk_density']) {
    assert.deepEqual(actual[key], expected[key], key);
  }
  expected.cases.forEach((row, index) => {
    for (const [key, value] of Object.entries(row)) {
      assertClose(actual.cases[index][key], value, `case ${row.case} ${key}`);
    }
  });
}

// Ranges that reach every fate, a bulk density, and a held value the page reads with ",".
const RUNS = [
  { vary: [[FBC, '0.6', '0.9']], samples: '10000', seed: '1', options: [] },
  { vary: [[FBA, '0.1', '0.4'], [FBC, '-0.05', '0.9'], [FS, '0', '0.7']], samples: '5000', seed: '12345678901234567890',
    options: [] },
  { vary: [[FS, '0.1', '0.3']], samples: '3000', seed: '0', bulkDensity: '0.55', texts: { 5: '80,5' },
    options: ['--bulk-density', '0.55', '-N', '80.5'] },
];

test('the statistics are feedzone-cli uncertainty\'s', () => {
  for (const run of RUNS) {
    const texts = DEFAULTS.map((text, index) => (run.texts && run.texts[index]) || text);
    const answer = ask({
      texts, bulkDensity: run.bulkDensity || '', samples: run.samples, seed: run.seed, case: 2,
      vary: run.vary.map(([parameter, from, to]) => ({ parameter, from, to })),
    });
    assert.equal(answer.error, undefined, answer.error);
    const names = ['D', 'H', 'LD', 'S', 'b', 'N', 'PR', 'fba', 'fbc', 'fs'];
    const expected = JSON.parse(execFileSync(cli, ['uncertainty', '--format', 'json', '--samples', run.samples,
      '--seed', run.seed, ...run.options,
      ...run.vary.flatMap(([parameter, from, to]) => ['--vary', `${names[parameter]}=uniform:${from}:${to}`])]));
    assertSummaries(answer.summary, expected);
    const histogram = answer.histogram;
    assert.equal(histogram.counts.reduce((sum, count) => sum + count, 0), expected.completed);
    assertClose(histogram.p50, expected.cases[1].p50, 'histogram P50');
  }
});

test('the band along the sweep is sweep --vary\'s at the same points', () => {
  const reports = [];
  const answer = askBand({
    texts: DEFAULTS, bulkDensity: '', samples: '500', seed: '3', case: 1,
    vary: [{ parameter: FBC, from: '0.6', to: '0.9' }, { parameter: FS, from: '', to: '' }],
    sweep: { parameter: 5, from: '20', to: '100', steps: '1001', log: false },
  }, (done, total) => reports.push([done, total]));
  assert.equal(answer.band.x.length, 41);
  // Progress at least once per point, growing up to the whole.
  assert.ok(reports.length >= 41);
  assert.deepEqual(reports[reports.length - 1], [41 * 500, 41 * 500]);
  assert.ok(reports.every(([done, total], k) => total === 41 * 500 && (k === 0 || done >= reports[k - 1][0])));
  const records = execFileSync(cli, ['sweep', 'N', '20', '100', '41', '--vary', 'fbc=uniform:0.6:0.9', '--samples',
    '500', '--seed', '3']).toString().trim().split('\r\n').map((line) => line.split(','));
  const header = records[0];
  records.slice(1).forEach((record, point) => {
    assertClose(answer.band.x[point], Number(record[0]), 'x');
    for (let c = 0; c < 4; ++c) {
      for (const key of ['p5', 'p50', 'p95']) {
        assertClose(answer.band[key][c][point], Number(record[header.indexOf(`Q${c + 1}_${key}_cm3_per_s`)]),
          `Q${c + 1} ${key} at ${record[0]}`);
      }
    }
  });
  const swept = askBand({
    texts: DEFAULTS, samples: '100', seed: '1', vary: [{ parameter: FBC, from: '0.6', to: '0.9' }],
    sweep: { parameter: FBC, from: '0.5', to: '1', steps: '11', log: false },
  });
  assert.equal(swept.band, null);
});

test('refusals are feedzone-cli\'s words', () => {
  const refusals = [
    [[FBC, '0.9', '0.6'], 'fbc=uniform:0.9:0.6', 'vary-fbc-to'],
    [[FS, '-1', '0'], 'fs=uniform:-1:0', 'vary-fs-to'],
  ];
  for (const [[parameter, from, to], dist, field] of refusals) {
    const answer = ask({ texts: DEFAULTS, samples: '100', seed: '1', vary: [{ parameter, from, to }] });
    const native = spawnSync(cli, ['uncertainty', '--vary', dist]);
    assert.equal(native.status, 2);
    assert.equal(`feedzone-cli: ${answer.error}\n`, native.stderr.toString());
    assert.equal(answer.field, field);
  }
  assert.equal(ask({ texts: DEFAULTS, samples: '0', seed: '1', vary: [] }).field, 'samples');
  assert.equal(ask({ texts: DEFAULTS, samples: '10', seed: '-1', vary: [] }).field, 'seed');
  assert.equal(ask({ texts: DEFAULTS, samples: '10', seed: '1', vary: [{ parameter: FBC, from: '0.6', to: 'x' }] }).field,
    'vary-fbc-to');
});
