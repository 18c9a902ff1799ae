// The package against sorn --json: every committed sample by each road in
// (a path, bytes, a Blob, a web stream, a Node stream) gives the record sorn
// prints for it, byte for byte; so do contents past the whole-file limit,
// where only the head and the tail are read.
//   SORNLIB=build/npm/sornlib SORN=build/ci-release/bin/sorn node --test js/test/
import assert from "node:assert/strict";
import {spawnSync} from "node:child_process";
import fs from "node:fs";
import os from "node:os";
import path from "node:path";
import {Readable} from "node:stream";
import {test} from "node:test";
import {fileURLToPath} from "node:url";

const here = path.dirname(fileURLToPath(import.meta.url));
const root = path.resolve(here, "../..");
const pkg = path.resolve(process.env.SORNLIB || path.join(root, "build/npm/sornlib"));
const sorn = path.resolve(process.env.SORN || path.join(root, "build/ci-release/bin/sorn"));
const lib = await import(path.join(pkg, "dist/node.mjs"));
const FileClass = globalThis.File ?? (await import("node:buffer")).File;  // Node 18: not global
const {createRequire} = await import("node:module");
const cjs = createRequire(import.meta.url)(path.join(pkg, "dist/node.cjs"));

// sorn's records, one a line (its exit status says whether all were read).
function sornJson(args) {
  const run = spawnSync(sorn, ["--json", ...args], {maxBuffer: 1 << 28, encoding: "utf8"});
  if (run.error) throw run.error;
  return run.stdout.split("\n").filter((l) => l.length > 0);
}

function samples() {
  const out = [];
  const walk = (d) => {
    for (const e of fs.readdirSync(d, {withFileTypes: true})) {
      const p = path.join(d, e.name);
      if (e.isDirectory()) walk(p);
      else if (e.isFile()) out.push(p);
    }
  };
  walk(path.join(root, "tests/samples"));
  return out.sort();
}

// The roads in for contents held in memory; each names its record `name`.
const roads = [
  ["bytes", (b, name) => lib.identifyJson(b, {name})],
  ["ArrayBuffer", (b, name) =>
    lib.identifyJson(b.buffer.slice(b.byteOffset, b.byteOffset + b.byteLength), {name})],
  ["Blob", (b, name) => lib.identifyJson(new Blob([b]), {name})],
  ["web stream", (b, name) => lib.identifyJson(new Blob([b]).stream(), {name})],
  ["Node stream", (b, name) =>
    lib.identifyJson(Readable.from(chunks(b, 65521)), {name})],
];

function* chunks(b, n) {
  for (let i = 0; i < b.length; i += n) yield b.subarray(i, i + n);
}

test("every committed sample gives sorn's record, by every road", async () => {
  const files = samples();
  const want = sornJson(files);
  assert.equal(want.length, files.length);
  for (let i = 0; i < files.length; i++) {
    assert.equal(await lib.identifyPathJson(files[i]), want[i], `${files[i]} by path`);
    const bytes = fs.readFileSync(files[i]);
    for (const [road, identify] of roads) {
      assert.equal(await identify(bytes, files[i]), want[i], `${files[i]} as ${road}`);
    }
  }
});

test("contents past the whole-file limit: head and tail as sorn reads them", async (t) => {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), "sornlib-"));
  t.after(() => fs.rmSync(dir, {recursive: true, force: true}));
  const limit = 10 * 1024 * 1024;
  const pdf = fs.readFileSync(path.join(root, "tests/samples/documents/sample.pdf"));
  const zip = fs.readFileSync(path.join(root, "tests/samples/office/sample.docx"));
  // Sizes about the limit; a start and an end that each count (a PDF's
  // head, a ZIP whose directory stands at the end), and text in between.
  const cases = [
    ["at the limit", limit, pdf, zip],
    ["one past it", limit + 1, pdf, zip],
    ["a ZIP of 12 MiB", 12 * 1024 * 1024 + 7, zip, zip],
    ["text of 11 MiB", 11 * 1024 * 1024, Buffer.from("{\"a\": 1,\n"), Buffer.from("\n}\n")],
  ];
  for (const [what, size, start, end] of cases) {
    const b = Buffer.alloc(size, 0x20);
    start.copy(b, 0);
    end.copy(b, size - end.length);
    const file = path.join(dir, what.replace(/ /g, "-"));
    fs.writeFileSync(file, b);
    const [want] = sornJson([file]);
    assert.equal(await lib.identifyPathJson(file), want, `${what} by path`);
    for (const [road, identify] of roads) {
      assert.equal(await identify(b, file), want, `${what} as ${road}`);
    }
  }
});

test("the extension check by name, as sorn --check-ext", async (t) => {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), "sornlib-"));
  t.after(() => fs.rmSync(dir, {recursive: true, force: true}));
  const docx = fs.readFileSync(path.join(root, "tests/samples/office/sample.docx"));
  const unknown = Buffer.from([0, 1, 2, 3]);
  for (const [name, bytes] of [["a.docx", docx], ["a.zip", docx], ["a.pdf", docx],
    ["no-extension", docx], ["b.pdf", unknown]]) {
    const file = path.join(dir, name);
    fs.writeFileSync(file, bytes);
    const [want] = sornJson(["--check-ext", file]);
    assert.equal(await lib.identifyPathJson(file, {checkExt: true}), want, name);
    assert.equal(await lib.identifyJson(bytes, {name: file, checkExt: true}), want, name);
  }
});

test("inputs that are not read give sorn's records", async (t) => {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), "sornlib-"));
  t.after(() => fs.rmSync(dir, {recursive: true, force: true}));
  const empty = path.join(dir, "empty");
  fs.writeFileSync(empty, "");
  // A named pipe with no writer (opening it must not wait for one), and a
  // file and a folder that cannot be opened (unless the tests run as root).
  const pipe = path.join(dir, "pipe");
  assert.equal(spawnSync("mkfifo", [pipe]).status, 0);
  const closed = path.join(dir, "closed");
  fs.writeFileSync(closed, "%PDF-1.4\n");
  fs.chmodSync(closed, 0);
  const shut = path.join(dir, "shut");
  fs.mkdirSync(shut, {mode: 0});
  for (const p of [path.join(dir, "missing"), path.join(empty, "below"), dir, "/dev/null",
    empty, pipe, closed, shut]) {
    assert.equal(await lib.identifyPathJson(p), sornJson([p])[0], p);
  }
});

test("one-liners, options, the CommonJS entry and bad input", async () => {
  const pdf = fs.readFileSync(path.join(root, "tests/samples/documents/sample.pdf"));
  const best = await lib.fromBuffer(pdf);
  assert.equal(best.id, "pdf");
  assert.equal(best.mime, "application/pdf");
  assert.equal((await cjs.fromBuffer(pdf)).id, "pdf");
  // No bytes: the one candidate of empty contents, as every host gives it.
  assert.deepEqual(await lib.fromBuffer(new Uint8Array(0)), {
    rank: 1, id: "empty", type: "empty", ext: "", mime: "inode/x-empty", basis: "empty",
    points: 0, share: 0,
  });
  assert.equal(await lib.fromBuffer(new Uint8Array([0x01, 0x02, 0x03])), undefined);
  const file = path.join(root, "tests/samples/office/sample.docx");
  assert.deepEqual(await lib.identifyPath(file, {explain: true}),
    JSON.parse(sornJson(["--explain", file])[0]));
  const json = path.join(root, "js/package.json.in");
  assert.equal(await lib.identifyPathJson(json, {text: false}), sornJson(["--pack-only", json])[0]);
  const named = await lib.identify(new FileClass([pdf], "a.pdf"));
  assert.equal(named.file, "a.pdf");
  assert.deepEqual(await lib.pack(), named.pack);
  for (const bad of [null, 42, "a string", {}]) {
    await assert.rejects(lib.identify(bad), TypeError);
  }
  await assert.rejects(lib.identify(Readable.from([{not: "bytes"}])), TypeError);
});

test("a 1 GiB Blob is read by its head and tail only", {
  skip: !fs.openAsBlob && "this Node has no file-backed Blob (fs.openAsBlob, Node 19.8 on)",
}, async (t) => {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), "sornlib-"));
  t.after(() => fs.rmSync(dir, {recursive: true, force: true}));
  // A sparse file: a PDF's head, a ZIP at its end, nothing stored between.
  const file = path.join(dir, "huge");
  const size = 1024 * 1024 * 1024;
  const fd = fs.openSync(file, "w");
  fs.writeSync(fd, fs.readFileSync(path.join(root, "tests/samples/documents/sample.pdf")), 0);
  const zip = fs.readFileSync(path.join(root, "tests/samples/office/sample.docx"));
  fs.writeSync(fd, zip, 0, zip.length, size - zip.length);
  fs.closeSync(fd);
  const [want] = sornJson([file]);
  const before = process.memoryUsage().rss;
  // A Blob backed by the file, as a browser's File is: whatever is read of
  // it is read now, through slices.
  const blob = await fs.openAsBlob(file);
  assert.equal(blob.size, size);
  assert.equal(await lib.identifyJson(blob, {name: file}), want);
  assert.equal(await lib.identifyPathJson(file), want);
  // The engine reads 10 MiB at most, and the module keeps its memory: a
  // whole read would take a gibibyte more.
  const grown = process.memoryUsage().rss - before;
  assert.ok(grown < 128 * 1024 * 1024, `memory grew by ${grown} bytes`);
});
