// The numerics' functions in the page's build (WebAssembly, preset web) give
// the bits of the native build: both print a hash per function over the same
// two million and more arguments (tests/numerics/digest_main.cpp).
// Run as: node --test numerics_test.mjs, with FEEDZONE_NUMERICS_DIGEST (the
// native program) and FEEDZONE_NUMERICS_DIGEST_WASM (its WebAssembly script) set.
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { test } from 'node:test';

test('the WebAssembly build computes the native bits', () => {
  const native = execFileSync(process.env.FEEDZONE_NUMERICS_DIGEST, { encoding: 'utf8' });
  const wasm = execFileSync(process.execPath, ['--no-experimental-fetch', process.env.FEEDZONE_NUMERICS_DIGEST_WASM], { encoding: 'utf8' });
  assert.deepEqual(native.trim().split('\n').map((line) => line.split(' ')[0]), ['atan', 'tan', 'sin', 'cos', 'log']);
  assert.equal(wasm, native);
});
