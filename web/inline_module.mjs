// Puts the WebAssembly into the module's script, so that a page opened from disk
// loads it without a request: gzip-compressed and in base64, a third of what the
// plain binary in base64 would take. The script then defines FeedzoneModule(),
// which inflates the binary (DecompressionStream in a browser or a worker, zlib
// under Node) and hands it to emscripten's factory; as before, it returns a
// promise of the module, and Node's require() gives the same function.
// FeedzoneModule.compile() gives the compiled WebAssembly.Module, which
// FeedzoneModule({ compiled }) instantiates without inflating or compiling
// again: the page compiles once and hands it to its workers. All of it stands
// in one function, FeedzoneScript, whose source text the page hands to its
// workers, which cannot load a file of a page opened from disk.
// Usage: node inline_module.mjs GLUE.js MODULE.wasm OUTPUT.js
import { readFileSync, writeFileSync } from 'node:fs';
import { gzipSync } from 'node:zlib';

const [glue, binary, output] = process.argv.slice(2);
const compressed = gzipSync(readFileSync(binary), { level: 9 }).toString('base64');

const script = `function FeedzoneScript() {
${readFileSync(glue, 'utf8')}
return (function (factory, compressed) {
  function inflate() {
    const bytes = Uint8Array.from(atob(compressed), (character) => character.charCodeAt(0));
    if (typeof process === 'object' && process.versions && process.versions.node) {
      return Promise.resolve(require('zlib').gunzipSync(bytes));
    }
    return new Response(new Blob([bytes]).stream().pipeThrough(new DecompressionStream('gzip'))).arrayBuffer();
  }
  function instantiate(compiled) {
    return (imports, receive) => {
      WebAssembly.instantiate(compiled, imports).then((instance) => receive(instance, compiled));
      return {};
    };
  }
  const load = ({ compiled, ...settings } = {}) => (compiled
    ? factory({ ...settings, instantiateWasm: instantiate(compiled) })
    : inflate().then((wasmBinary) => factory({ ...settings, wasmBinary })));
  load.compile = () => inflate().then((bytes) => WebAssembly.compile(bytes));
  return load;
}(FeedzoneModuleFactory, '${compressed}'));
}
var FeedzoneModule = FeedzoneScript();
if (typeof module === 'object' && module.exports) {
  module.exports = FeedzoneModule;
}
`;

writeFileSync(output, script);
