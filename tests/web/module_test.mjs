// The WebAssembly module's exports against the native feedzone-cli: random
// parameter sets, the CLI's own sweeps, reports, limits and solutions. The
// maths library of WebAssembly is not glibc's: its arctangent, sine, cosine and
// tangent differ from glibc's in the last bit for a few percent of arguments.
// So every case's Q must lie within 1e-12 of the native value, relative, where
// the case's conveying angle lies at least a degree inside 0 to 90 degrees;
// nearer the edge of the physical range, where Q goes to zero, and beyond it,
// where Q passes through poles, those last bits are amplified, and Q must lie
// within 1e-9 there. Every status, text and report byte must be the same.
// Run as: node --no-experimental-fetch --test module_test.mjs, with
// FEEDZONE_MODULE (the page's feedzone.js) and FEEDZONE_CLI set.
import assert from 'node:assert/strict';
import { execFileSync, spawnSync } from 'node:child_process';
import { mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { createRequire } from 'node:module';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { after, before, describe, test } from 'node:test';

const require = createRequire(import.meta.url);
const cli = process.env.FEEDZONE_CLI;
// feedzone-cli writes its report with the locale's separator, the page with ".":
// every run of it here is pinned to a locale with "." unless a test says otherwise.
process.env.LC_ALL = 'C.UTF-8';
const RELATIVE_TOLERANCE = 1e-12;
const ILL_CONDITIONED_TOLERANCE = 1e-9;
const EDGE_DEGREES = 1;
const RANDOM_SETS = Number(process.env.FEEDZONE_RANDOM_SETS || 100000);
const NAMES = ['D', 'H', 'LD', 'S', 'b', 'N', 'PR', 'fba', 'fbc', 'fs'];
const DEFAULTS = ['6.5', '1.4', '8.0', '6.5', '0.65', '52.0', '1000.0', '0.25', '0.75', '0.25'];
const FAULTS = ['', 'division by zero', 'invalid operation', 'overflow'];

let core;
let folder;
let largestDifference = 0;
let largestIllConditioned = 0;

before(async () => {
  core = await require(process.env.FEEDZONE_MODULE)();
  folder = mkdtempSync(join(tmpdir(), 'feedzone-web-'));
});

after(() => {
  rmSync(folder, { recursive: true, force: true });
  console.log(`largest relative difference of Q from the native value: ${largestDifference}; ` +
    `within a degree of the edge of the physical range or beyond it: ${largestIllConditioned}`);
});

const ask = (name, request, ...more) => JSON.parse(core[name](JSON.stringify(request), ...more));
const map = (request) => core.map(JSON.stringify(request), () => {});

// RFC 4180 records of a CSV text.
function parseCsv(text) {
  const records = [];
  let record = [];
  let field = '';
  let quoted = false;
  for (let i = 0; i < text.length; ++i) {
    const character = text[i];
    if (quoted) {
      if (character === '"' && text[i + 1] === '"') {
        field += '"';
        ++i;
      } else if (character === '"') {
        quoted = false;
      } else {
        field += character;
      }
    } else if (character === '"') {
      quoted = true;
    } else if (character === ',') {
      record.push(field);
      field = '';
    } else if (character === '\r' || character === '\n') {
      if (character === '\r' && text[i + 1] === '\n') {
        ++i;
      }
      record.push(field);
      records.push(record);
      record = [];
      field = '';
    } else {
      field += character;
    }
  }
  return records;
}

function expectClose(actual, expected, what, illConditioned = false) {
  if (expected === 0) {
    assert.equal(actual, 0, what);
    return;
  }
  const difference = Math.abs(actual - expected) / Math.abs(expected);
  if (illConditioned) {
    largestIllConditioned = Math.max(largestIllConditioned, difference);
  } else {
    largestDifference = Math.max(largestDifference, difference);
  }
  const tolerance = illConditioned ? ILL_CONDITIONED_TOLERANCE : RELATIVE_TOLERANCE;
  assert.ok(difference <= tolerance, `${what}: ${actual} against ${expected}, ${difference} apart`);
}

// Fields of two CSV records: numbers within the tolerance, texts the same.
function expectSameRecord(actual, expected, what) {
  assert.equal(actual.length, expected.length, what);
  actual.forEach((field, index) => {
    const number = Number(expected[index]);
    if (expected[index] !== '' && Number.isFinite(number)) {
      expectClose(Number(field), number, `${what}, column ${index + 1}`);
    } else {
      assert.equal(field, expected[index], `${what}, column ${index + 1}`);
    }
  });
}

// A random number between low and high, evenly or evenly in the logarithm.
const between = (random, low, high) => low + (high - low) * random();
const logBetween = (random, low, high) => Math.exp(between(random, Math.log(low), Math.log(high)));

// Numbers evenly in [0, 1) from a seed (mulberry32).
function randomGenerator(seed) {
  let state = seed >>> 0;
  return () => {
    state = (state + 0x6d2b79f5) >>> 0;
    let t = state;
    t = Math.imul(t ^ (t >>> 15), t | 1);
    t ^= t + Math.imul(t ^ (t >>> 7), t | 61);
    return ((t ^ (t >>> 14)) >>> 0) / 4294967296;
  };
}

// Sets around the defaults and well beyond them, into every fault and outside
// the physical range: a screw without a root, short zones, high ratios.
function randomSets(count, seed) {
  const random = randomGenerator(seed);
  const sets = [];
  for (let i = 0; i < count; ++i) {
    const D = between(random, 1, 20);
    sets.push([D, between(random, 0.02, 0.6) * D, logBetween(random, 0.2, 30), between(random, 0.3, 2) * D,
      between(random, 0, 0.2) * D, between(random, 1, 200), logBetween(random, 0.5, 1e8), between(random, 0, 1.2),
      between(random, 0, 1.5), between(random, 0, 1.2)]);
  }
  return sets;
}

function runStatusOf(result, set) {
  switch (result.endingKind[set]) {
    case 0:
      return 'ok';
    case 1:
      return 'case 1 negative';
    default: {
      const stage = result.endingStage[set];
      return `${FAULTS[result.endingFault[set]]} in ${stage === 0 ? 'geometry' : 'case ' + stage}`;
    }
  }
}

describe('the module against feedzone-cli', () => {
  test(`random sets: outputs and statuses of ${RANDOM_SETS} sets`, () => {
    const sets = randomSets(RANDOM_SETS, 17);
    const input = join(folder, 'sets.csv');
    writeFileSync(input, NAMES.join(',') + '\n' + sets.map((set) => set.map(String).join(',')).join('\n') + '\n');
    const native = parseCsv(spawnSync(cli, ['batch', input], { encoding: 'utf8', maxBuffer: 1 << 30 }).stdout);
    const header = native[0];
    const column = (name) => header.indexOf(name);
    const result = core.evaluateSets(Float64Array.from(sets.flat()), true);
    sets.forEach((set, i) => {
      const row = native[i + 1];
      assert.equal(runStatusOf(result, i), row[column('run_status')], `set ${i}: ${set}`);
      assert.equal(result.validity[i] === 0, row[column('validity')] === '', `set ${i}: validity`);
      for (let c = 0; c < 4; ++c) {
        const status = row[column(`status${c + 1}`)];
        assert.equal(FAULTS[result.caseStatus[4 * i + c]] || 'ok', status, `set ${i}, case ${c + 1}`);
        if (status === 'ok') {
          const phi = Number(row[column(`phi${c + 1}_deg`)]);
          const nearEdge = result.validity[i] !== 0 || phi < EDGE_DEGREES || phi > 90 - EDGE_DEGREES;
          expectClose(result.Q[4 * i + c], Number(row[column(`Q${c + 1}_cm3_per_s`)]), `set ${i}, Q${c + 1}`, nearEdge);
        }
      }
    });
  });

  test("the CLI's sweeps: every row of the CSV table", () => {
    const texts = DEFAULTS;
    for (const [parameter, from, to, steps, extra] of [
      [2, '0.6', '2', '141', []], [8, '0.1', '1.0', '181', []], [6, '1', '1e32', '301', ['--log']],
      [5, '20', '100', '5', ['--bulk-density', '0.55']], [7, '-0.5', '2', '1001', []], [1, '0', '4', '401', []]]) {
      const logarithmic = extra.includes('--log');
      const bulkDensity = extra.includes('--bulk-density') ? '0.55' : '';
      const answer = ask('sweepCsv', { texts, bulkDensity, parameter, from, to, steps, log: logarithmic });
      const native = execFileSync(cli, ['sweep', ...extra, '--', NAMES[parameter], from, to, steps], { encoding: 'utf8' });
      const actual = parseCsv(answer.csv);
      const expected = parseCsv(native);
      assert.equal(actual.length, expected.length);
      actual.forEach((record, index) => expectSameRecord(record, expected[index], `${NAMES[parameter]} row ${index}`));
    }
  });

  // The texts of feedzone-cli's plot of a sweep, in the order of its picture.
  function plotTexts(parameter, from, to, steps, extra) {
    const picture = join(folder, 'sweep.svg');
    execFileSync(cli, ['sweep', ...extra, '--plot', picture, '--', NAMES[parameter], from, to, steps],
      { env: { ...process.env, QT_QPA_PLATFORM: 'offscreen' } });
    return [...readFileSync(picture, 'utf8').matchAll(/<text[^>]*>([^<]*)<\/text>/g)].map((match) => match[1].trim());
  }

  test("the CLI's sweep plots: the pieces of each curve, broken at poles only, and both axes' ticks", () => {
    const texts = DEFAULTS;
    for (const [parameter, from, to, steps, extra] of [
      [8, '0.1', '1.0', '181', []], [2, '0.6', '2', '1001', []], [2, '1e-100', '2', '1001', ['--log']],
      [6, '1', '1e32', '301', ['--log']]]) {
      const what = `${NAMES[parameter]} ${from} to ${to}`;
      const answer = ask('sweep', { texts, bulkDensity: '', parameter, from, to, steps, log: extra.includes('--log') },
        () => {});
      const labels = plotTexts(parameter, from, to, steps, extra);
      const first = labels.indexOf('Q (cm³/s)') + 1;
      const xLabels = answer.x.ticks.map((tick) => tick.label);
      const yLabels = answer.y.ticks.map((tick) => tick.label);
      assert.deepEqual(labels.slice(first, first + xLabels.length + yLabels.length), [...xLabels, ...yLabels], what);
      assert.equal(answer.y.low, Number(yLabels[0]), what);
      assert.equal(answer.y.high, Number(yLabels[yLabels.length - 1]), what);
      // Every point of a piece is a row of the CLI's table.
      const table = parseCsv(execFileSync(cli, ['sweep', ...extra, '--', NAMES[parameter], from, to, steps],
        { encoding: 'utf8' }));
      const rows = new Map(table.slice(1).map((record) => [Number(record[0]), record]));
      answer.cases.forEach((pieces, c) => {
        for (const piece of pieces) {
          piece.x.forEach((x, i) => {
            expectClose(piece.Q[i], Number(rows.get(x)[table[0].indexOf(`Q${c + 1}_cm3_per_s`)]), `${what} case ${c + 1}`);
          });
        }
      });
    }
    // With a bulk density the output axis in kg/h stands beside it, at the CLI's ratio of kg/h to cm3/s.
    const table = parseCsv(execFileSync(cli, ['sweep', '--bulk-density', '0.55', '--', 'N', '20', '100', '5'],
      { encoding: 'utf8' }));
    const ratio = Number(table[1][table[0].indexOf('mass1_kg_per_h')]) / Number(table[1][table[0].indexOf('Q1_cm3_per_s')]);
    const plain = ask('sweep', { texts, bulkDensity: '', parameter: 5, from: '20', to: '100', steps: '5', log: false },
      () => {});
    assert.equal(plain.mass, undefined);
    const mass = ask('sweep', { texts, bulkDensity: '0.55', parameter: 5, from: '20', to: '100', steps: '5', log: false },
      () => {}).mass;
    expectClose(mass.low, plain.y.low * ratio, 'kg/h low');
    expectClose(mass.high, plain.y.high * ratio, 'kg/h high');
    assert.deepEqual(mass.ticks.map((tick) => tick.at), plain.y.ticks.map((tick) => tick.at));
    // Over f_bc the curves break where each case's output goes through infinity, and only there.
    const answer = ask('sweep', { texts, bulkDensity: '', parameter: 8, from: '0.1', to: '1.0', steps: '181', log: false },
      () => {});
    assert.deepEqual(answer.cases.map((pieces) => pieces.map((piece) => [piece.x[0], piece.x[piece.x.length - 1]])), [
      [[0.215, 0.22], [0.225, 1]], [[0.1, 1]], [[0.1, 0.115], [0.12, 1]], [[0.15, 0.165], [0.17, 1]]]);
  });

  test("the CLI's maps: each point's grey or colour, the colour scale's ends, and the words of a map that cannot be drawn", () => {
    const texts = DEFAULTS;
    const greys = { fault: [0x5a, 0x5a, 0x5a], rejected: [0x96, 0x96, 0x96], outside: [0xcd, 0xcd, 0xcd] };
    const maps = [
      [{ p1: '1', from1: '0.1', to1: '4', steps1: '9', p2: '6', from2: '0.5', to2: '1e40', steps2: '11', log2: 'yes' }, ['--log2']],
      [{ p1: '5', from1: '10', to1: '120', steps1: '5', p2: '4', from2: '0', to2: '8', steps2: '7' }, []],
    ];
    for (const [axes, extra] of maps) {
      const picture = map({ texts, bulkDensity: '', case: '1', quantity: 'Q', ...axes });
      const native = parseCsv(execFileSync(cli, ['map', ...extra, '--', NAMES[axes.p1], axes.from1, axes.to1,
        axes.steps1, NAMES[axes.p2], axes.from2, axes.to2, axes.steps2], { encoding: 'utf8' }));
      const header = native[0];
      const rows = Number(axes.steps1);
      const columns = Number(axes.steps2);
      assert.equal(picture.rows, rows);
      assert.equal(picture.columns, columns);
      const outputs = [];
      native.slice(1).forEach((record, k) => {
        const [i, j] = [Math.floor(k / columns), k % columns];
        const at = ((columns - 1 - j) * rows + i) * 4;
        const colour = [...picture.image.slice(at, at + 3)];
        const status = record[header.indexOf('run_status')];
        const expected = status === 'case 1 negative' ? greys.rejected
          : status !== 'ok' ? greys.fault : record[header.indexOf('validity')] !== '' ? greys.outside : null;
        if (expected !== null) {
          assert.deepEqual(colour, expected, `point ${i}, ${j}: ${status}`);
        } else {
          assert.ok(!Object.values(greys).some((grey) => grey.every((c, n) => c === colour[n])), `point ${i}, ${j}`);
          outputs.push(Number(record[header.indexOf('Q1_cm3_per_s')]));
        }
      });
      assert.ok(outputs.length > 0);
      assert.equal(Number(picture.low), Number(Math.min(...outputs).toPrecision(6)));
      assert.equal(Number(picture.high), Number(Math.max(...outputs).toPrecision(6)));
    }
    const faults = [
      [{ p2: '1' }, 'x parameter and y parameter must be two different parameters, not both H', 'p2'],
      [{ to1: '0.1' }, 'x from and x to must differ', 'to1'],
      [{ from2: '0' }, 'logarithmic y needs y from and y to above 0', 'from2'],
      [{ steps1: '1001' }, 'x points: a whole number from 2 to 1000', 'steps1'],
      [{ quantity: 'kg_per_h' }, 'the mass output in kg/h needs the bulk density, given under Mass output', 'quantity'],
    ];
    for (const [change, error, field] of faults) {
      const answer = map({ texts, bulkDensity: '', case: '1', quantity: 'Q', ...maps[0][0], ...change });
      assert.deepEqual({ error: answer.error, field: answer.field }, { error, field });
    }
  });

  test('reports: the same bytes as feedzone-cli report writes', () => {
    const random = randomGenerator(5);
    const cases = [DEFAULTS, DEFAULTS.map((text, i) => (i === 2 ? '6' : i === 5 ? '60' : text))];
    for (let i = 0; i < 40; ++i) {
      cases.push(DEFAULTS.map((text, p) => String(Number((Number(text) * between(random, 0.5, 1.5)).toPrecision(8)))));
    }
    for (const texts of cases) {
      const answer = ask('evaluate', { texts, bulkDensity: '' });
      const file = join(folder, 'result.txt');
      rmSync(file, { force: true });
      const options = NAMES.flatMap((name, p) => [name.length === 1 ? `-${name}` : `--${name}`, texts[p]]);
      const run = spawnSync(cli, ['report', ...options, '--output', file], { encoding: 'utf8' });
      if (run.status === 0) {
        assert.equal(answer.completed, true, texts.join(' '));
        assert.equal(answer.report, readFileSync(file, 'latin1'), texts.join(' '));
      } else {
        assert.equal(answer.completed, false, texts.join(' '));
        assert.equal(answer.report, null);
        assert.ok(run.stderr.includes(answer.explanation), `${run.stderr} against ${answer.explanation}`);
        assert.ok(run.stderr.includes(`(${answer.windowMessage})`), run.stderr);
      }
    }
  });

  test('limits: the JSON of feedzone-cli limits', () => {
    for (const changes of [{}, { 2: '0.74' }, { 2: '0.7' }, { 1: '3.25' }, { 1: '4' }, { 8: '0.215' }]) {
      const texts = DEFAULTS.map((text, p) => changes[p] ?? text);
      const answer = ask('evaluate', { texts, bulkDensity: '0.55' });
      const options = NAMES.flatMap((name, p) => [name.length === 1 ? `-${name}` : `--${name}`, texts[p]]);
      const native = JSON.parse(execFileSync(cli, ['limits', ...options, '--bulk-density', '0.55', '--format', 'json'],
        { encoding: 'utf8' }));
      const compare = (actual, expected, path) => {
        if (typeof expected === 'number') {
          expectClose(actual, expected, path);
        } else if (expected !== null && typeof expected === 'object') {
          for (const key of Object.keys(expected)) {
            compare(actual[key], expected[key], `${path}.${key}`);
          }
        } else {
          assert.equal(actual, expected, path);
        }
      };
      compare(answer.limits, native, JSON.stringify(changes));
    }
  });

  test('solve: the JSON of feedzone-cli solve, and its words where nothing reaches the target', () => {
    for (const [parameter, from, to, caseNumber, target, unit, log, any] of [
      [5, '1', '500', 1, '150', 'kg/h', false, false], [2, '0.7', '20', 1, '90', 'cm3/s', false, false],
      [6, '1', '1e40', 1, '50', 'cm3/s', false, false], [8, '0.1', '1', 1, '80', 'cm3/s', false, false],
      [8, '0.1', '1', 1, '300', 'cm3/s', false, true], [5, '1', '500', 1, '1000', 'cm3/s', false, false],
      [8, '0.1', '1', 1, '100', 'cm3/s', false, false], [5, '1', '500', 3, '0', 'cm3/s', true, false]]) {
      const answer = ask('solve', {
        texts: DEFAULTS, bulkDensity: '0.55', parameter, from, to, case: caseNumber, target, unit, log, any,
      });
      const options = ['--case', String(caseNumber), '--bulk-density', '0.55', '--format', 'json',
        ...(unit === 'kg/h' ? ['--target-kg-h', target] : ['--target', target]),
        ...(log ? ['--log'] : []), ...(any ? ['--any'] : [])];
      const run = spawnSync(cli, ['solve', ...options, '--', NAMES[parameter], from, to], { encoding: 'utf8' });
      if (run.status === 0) {
        const native = JSON.parse(run.stdout);
        for (const key of Object.keys(native)) {
          if (typeof native[key] === 'number' && key !== 'iterations') {
            expectClose(answer.solution[key], native[key], key);
          } else {
            assert.equal(answer.solution[key], native[key], key);
          }
        }
      } else {
        assert.equal(run.status, 8, run.stderr);
        assert.ok(run.stderr.startsWith(`feedzone-cli: ${answer.error}`), `${run.stderr} against ${answer.error}`);
      }
    }
  });

  test("solve: a question that cannot be asked, in the words of feedzone-cli's, with the page's names", () => {
    const base = { texts: DEFAULTS, bulkDensity: '', parameter: 5, from: '1', to: '500', case: 1, target: '90',
      unit: 'cm3/s', log: false, any: false };
    for (const [change, options, field, page] of [
      [{ to: '1' }, ['--target', '90', '--', 'N', '1', '1'], 'to', 'from and to must differ'],
      [{ from: '0', log: true }, ['--target', '90', '--log', '--', 'N', '0', '500'], 'from',
        'a logarithmic scan needs from and to above 0'],
      [{ unit: 'kg/h' }, ['--target-kg-h', '90', '--', 'N', '1', '500'], 'target', 'the target in kg/h needs the bulk density'],
      [{ target: '1e-320' }, ['--target', '1e-320', '--', 'N', '1', '500'], 'target', null],
    ]) {
      const answer = ask('solve', { ...base, ...change });
      const run = spawnSync(cli, ['solve', '--case', '1', ...options], { encoding: 'utf8' });
      assert.equal(run.status, 2, run.stderr);
      assert.equal(answer.field, field);
      if (page !== null) {
        assert.equal(answer.error, page);
      }
      // The same words, but for the names: the CLI's "FROM", "--log", "--target 1e-320".
      const names = [['FROM', 'from'], ['TO', 'to'], ['--log', 'a logarithmic scan'], ['--target-kg-h', 'the target in kg/h'],
        ['--bulk-density', 'the bulk density'], ['--target', 'the target']];
      const native = names.reduce((text, [cliName, pageName]) => text.replaceAll(cliName, pageName),
        run.stderr.replace(/^feedzone-cli: /, '').trimEnd());
      assert.equal(answer.error, native);
    }
    const solved = ask('solve', { ...base, bulkDensity: '0.55', target: '150', unit: 'kg/h' });
    assert.deepEqual(solved.rounded, { value: '41.244', Q: '75.7576', kgPerHour: '150' });
  });

  // The elasticities divide a difference of outputs by a step of 6e-6: the last
  // bits in which the two maths libraries differ count for more there, up to the
  // accuracy of the step itself, 1e-9 of an elasticity of order one.
  test("sensitivity: feedzone-cli sensitivity's numbers, table texts and order of the swings", () => {
    for (const [changes, caseNumber, change, percent] of [
      [{}, 1, 0.1, '10%'], [{ 8: '0.22' }, 3, 0.2, '20%'], [{ 4: '0', 9: '0' }, 2, 0.5, '50'], [{ 0: '1.05' }, 1, 0.01, '1']]) {
      const texts = DEFAULTS.map((text, p) => changes[p] ?? text);
      const answer = ask('sensitivity', { texts, case: caseNumber, change });
      const options = NAMES.flatMap((name, p) => [name.length === 1 ? `-${name}` : `--${name}`, texts[p]]);
      const arguments_ = ['sensitivity', ...options, '--case', String(caseNumber), '--change', percent];
      const native = JSON.parse(execFileSync(cli, [...arguments_, '--format', 'json'], { encoding: 'utf8' }));
      const what = JSON.stringify(changes);
      assert.deepEqual(answer.rows.map((row) => row.param), native.by_swing, what);
      const expectNumber = (actual, expected, path) => {
        assert.equal(actual === null, expected === null, path);
        if (expected !== null) {
          expectClose(actual, expected, path, true);
        }
      };
      expectNumber(answer.base, native.Q[caseNumber - 1], `${what} base`);
      // The table's first seven columns, as feedzone-cli prints them; the statuses hold blanks.
      const table = execFileSync(cli, arguments_, { encoding: 'utf8' }).split('\n\n')[1].trim().split('\n').slice(1);
      answer.rows.forEach((row, rank) => {
        const where = `${what} ${row.param}`;
        const parameter = native.parameters.find((entry) => entry.param === row.param);
        // The elasticities divide a difference of outputs by a step of 6e-6: the
        // last bits in which the two maths libraries differ count for more there,
        // up to the accuracy of the step itself, 1e-9 of an elasticity of order one.
        const elasticity = parameter.elasticity[caseNumber - 1];
        assert.equal(row.elasticity === null, elasticity === null, where);
        if (elasticity !== null) {
          assert.ok(Math.abs(row.elasticity - elasticity) <= ILL_CONDITIONED_TOLERANCE * Math.max(1, Math.abs(elasticity)),
            `${where}: ${row.elasticity} against ${elasticity}`);
        }
        for (const side of ['low', 'high']) {
          const Q = parameter[`Q_${side}`][caseNumber - 1];
          expectNumber(row[side].Q, Q, `${where} ${side}`);
          assert.equal(row[side].value, parameter[`value_${side}`], `${where} ${side}`);
          assert.equal(row[side].status, parameter[`status_${side}`], `${where} ${side}`);
          assert.equal(row[side].validity, parameter[`validity_${side}`], `${where} ${side}`);
          const mark = Q === null ? 'fault' : parameter[`validity_${side}`] === null ? 'inside' : 'outside';
          assert.equal(row[side].end, mark, `${where} ${side}`);
        }
        assert.deepEqual([row.param, row.valueText, row.low.valueText, row.high.valueText, row.low.QText,
          row.high.QText, row.elasticityText], table[rank].split(/ +/).slice(0, 7), where);
      });
    }
    assert.equal(ask('sensitivity', { texts: DEFAULTS, case: 1, change: 1 }).field, 'change');
    assert.equal(ask('sensitivity', { texts: DEFAULTS, case: 5, change: 0.1 }).field, 'case');
    assert.equal(ask('sensitivity', { texts: ['x', ...DEFAULTS.slice(1)], case: 1, change: 0.1 }).field, 'inputs');
  });

  test("numbers read with '.' and ',', and a text that does not read says why", () => {
    assert.deepEqual(ask('readNumber', { text: '1,5' }), { value: 1.5 });
    assert.deepEqual(ask('readNumber', { text: ' 6.5e0 ' }), { value: 6.5 });
    // An exponent without digits, and a nonzero number that rounds to zero, read nowhere.
    for (const text of ['1.4x', '1,4.0', '1 000', '', '1e', '1e+', '1E-', '1e-400', '1e309']) {
      const run = spawnSync(cli, ['limits', '-H', text], { encoding: 'utf8', env: { ...process.env, LC_ALL: 'de_DE.UTF-8' } });
      assert.equal(run.status, 3);
      assert.equal(`feedzone-cli: input rejected: -H: ${ask('readNumber', { text }).error}\n`, run.stderr);
    }
    assert.deepEqual(ask('readNumber', { text: '0e5' }), { value: 0 });
    assert.deepEqual(ask('readNumber', { text: '4.9e-324' }), { value: 5e-324 });
  });

  test('a logarithmic sweep over 320 decades: ticks at powers of ten as feedzone-cli labels them, faults shaded below L/D 1 only', () => {
    const answer = ask('sweep', { texts: DEFAULTS, bulkDensity: '', parameter: 2, from: '1e-160', to: '1e160', steps: '2001', log: true },
      () => {});
    assert.deepEqual(answer.x.ticks.map((tick) => tick.label), ['1e-160', '1e-128', '1e-96', '1e-64', '1e-32', '1',
      '1e+32', '1e+64', '1e+96', '1e+128', '1e+160']);
    assert.ok(answer.ranges.length > 0);
    assert.ok(answer.ranges.every((range) => range.to < 1), JSON.stringify(answer.ranges));
  });
});
