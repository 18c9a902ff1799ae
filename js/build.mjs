// Stages the npm package sornlib from the WebAssembly module's loader:
//   node js/build.mjs MODULE.js OUT
// writes OUT/package.json (the version from the project's CMakeLists.txt),
// OUT/dist/ (the entry points and their declarations), OUT/page/ (the page
// that identifies dropped files in the browser, the same page as sorn
// serve's) and the README and licence. `npm pack` in OUT makes the tarball.
import fs from "node:fs";
import path from "node:path";
import {fileURLToPath} from "node:url";

const [moduleJs, out] = process.argv.slice(2);
if (!moduleJs || !out) {
  console.error("usage: node js/build.mjs MODULE.js OUT");
  process.exit(2);
}
const here = path.dirname(fileURLToPath(import.meta.url));
const root = path.dirname(here);
const read = (p) => fs.readFileSync(p, "utf8");

const version = /project\(SornLib VERSION ([0-9.]+)/.exec(read(path.join(root, "CMakeLists.txt")));
if (!version) throw new Error("no project version in CMakeLists.txt");

const loader = read(moduleJs);
const core = read(path.join(here, "lib/core.js"));
const names = ["ready", "identify", "identifyJson", "fromBuffer", "fromBlob", "fromStream", "pack"];
const nodeNames = [...names, "identifyPath", "identifyPathJson", "fromFile"];

// The loader and the face in one script that is at once a CommonJS module
// and a classic browser script (which sets globalThis.sornlib).
const script = `"use strict";\n${loader}\n${core}\n` +
  `(function () {\n  const api = makeSornlib();\n` +
  `  if (typeof module === "object" && module && module.exports) module.exports = api;\n` +
  `  else globalThis.sornlib = api;\n})();\n`;
const esm = `${loader}\n${core}\nconst api = makeSornlib();\n` +
  names.map((n) => `export const ${n} = api.${n};\n`).join("") + "export default api;\n";
const nodeEsm = `import {createRequire} from "node:module";\n` +
  `const api = createRequire(import.meta.url)("./node.cjs");\n` +
  nodeNames.map((n) => `export const ${n} = api.${n};\n`).join("") + "export default api;\n";

const dist = path.join(out, "dist");
const page = path.join(out, "page");
fs.rmSync(out, {recursive: true, force: true});
fs.mkdirSync(dist, {recursive: true});
fs.mkdirSync(page, {recursive: true});
fs.writeFileSync(path.join(dist, "index.cjs"), script);
fs.writeFileSync(path.join(dist, "index.mjs"), esm);
fs.writeFileSync(path.join(dist, "node.cjs"), read(path.join(here, "lib/node.js")));
fs.writeFileSync(path.join(dist, "node.mjs"), nodeEsm);
fs.copyFileSync(path.join(here, "types/index.d.ts"), path.join(dist, "index.d.ts"));
fs.copyFileSync(path.join(here, "types/node.d.ts"), path.join(dist, "node.d.ts"));
// The page loads the package's own plain script rather than a copy of it:
// the module is the package's bulk, and two copies are enough.
const html = read(path.join(root, "tools/serve/page.html"));
const tag = '<script src="sornlib.js"></script>';
if (!html.includes(tag)) throw new Error("tools/serve/page.html no longer loads sornlib.js");
fs.writeFileSync(path.join(page, "index.html"),
  html.replace(tag, '<script src="../dist/index.cjs"></script>'));
for (const f of ["README.md"]) fs.copyFileSync(path.join(here, f), path.join(out, f));
for (const f of ["LICENSE", "NOTICE"]) fs.copyFileSync(path.join(root, f), path.join(out, f));
fs.writeFileSync(path.join(out, "package.json"),
  read(path.join(here, "package.json.in")).replace("@VERSION@", version[1]));
console.log(`staged sornlib ${version[1]} in ${out}`);
