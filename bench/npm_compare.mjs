// The npm package sornlib beside npm file-type, in Node, on the same files:
// accuracy on the labelled evaluation corpus (scripts/make-eval-corpus) and
// files per second on it and on the realistic corpus (bench/make-corpus).
// Run by bench/npm-compare, which installs file-type into a temporary
// folder for the run only.
//   node bench/npm_compare.mjs --sornlib DIR --file-type DIR [--eval DIR] [--real DIR]
//                              [--rounds N]
import fs from "node:fs";
import path from "node:path";
import {parseArgs} from "node:util";

const {values: a} = parseArgs({options: {
  "sornlib": {type: "string"}, "file-type": {type: "string"}, "eval": {type: "string"},
  "real": {type: "string"}, "rounds": {type: "string", default: "3"},
}});
const sornlib = await import(path.resolve(a.sornlib, "dist/node.mjs"));
const fileType = await import(path.resolve(a["file-type"], "index.js"));
const rounds = Number(a.rounds);

const tools = {
  sornlib: async (p) => {
    const c = (await sornlib.identifyPath(p)).candidates?.[0];
    return c ? {id: c.id, ext: c.ext, mime: c.mime} : null;
  },
  "file-type": async (p) => {
    const t = await fileType.fileTypeFromFile(p);
    return t ? {id: null, ext: t.ext, mime: t.mime} : null;
  },
};

// fnmatch's globs, as the labels give a format's identifiers.
function glob(g) {
  return new RegExp("^" + g.replace(/[.+^${}()|\\]/g, "\\$&").replace(/\*/g, ".*")
    .replace(/\?/g, ".") + "$");
}
// As sorn --check-ext: the name ends with one of the "/"-separated extensions.
function extFits(name, field) {
  let base = path.basename(name).toLowerCase();
  const so = /^(.*\.so)(\.[0-9]+)+$/.exec(base);
  if (so) base = so[1];
  return field.split("/").some((e) => e && base.endsWith("." + e.toLowerCase()));
}

function walk(dir) {
  const out = [];
  for (const e of fs.readdirSync(dir, {withFileTypes: true})) {
    const p = path.join(dir, e.name);
    if (e.isDirectory()) out.push(...walk(p));
    else if (e.isFile() && e.name !== "labels.tsv") out.push(p);
  }
  return out.sort();
}

async function speed(name, files) {
  let bytes = 0;
  for (const f of files) bytes += fs.statSync(f).size;
  const best = {};
  for (const [tool, identify] of Object.entries(tools)) {
    for (const f of files.slice(0, 20)) await identify(f);  // warm
    let least = Infinity;
    for (let r = 0; r < rounds; r++) {
      const t0 = process.hrtime.bigint();
      for (const f of files) await identify(f);
      least = Math.min(least, Number(process.hrtime.bigint() - t0) / 1e9);
    }
    best[tool] = least;
    console.log(`${name}: ${tool}: ${files.length} files in ${least.toFixed(3)} s, ` +
      `${(files.length / least).toFixed(0)} files/s (least of ${rounds} rounds)`);
  }
  console.log(`${name}: ${files.length} files, ${bytes} bytes; sornlib ` +
    `${(best["file-type"] / best.sornlib).toFixed(2)}x the files per second of file-type`);
}

async function accuracy(corpus) {
  const lines = fs.readFileSync(path.join(corpus, "labels.tsv"), "utf8").split("\n").slice(1)
    .filter((l) => l);
  const rows = lines.map((l) => {
    const [file, format, kind, ext, ids, mimes] = l.split("\t");
    return {file: path.join(corpus, file), format, kind, ext, ids: ids.split(" ").map(glob),
      mimes: mimes.split(" ")};
  });
  const table = [];
  for (const [tool, identify] of Object.entries(tools)) {
    const n = {all: {}, binary: {}, text: {}};
    for (const r of rows) {
      const t = await identify(r.file);
      for (const k of ["all", r.kind]) {
        const c = n[k] ??= {};
        c.files = (c.files || 0) + 1;
        c.named = (c.named || 0) + (t ? 1 : 0);
        c.mime = (c.mime || 0) + (t && r.mimes.includes(t.mime) ? 1 : 0);
        c.ext = (c.ext || 0) + (t && extFits(r.file, t.ext) ? 1 : 0);
        c.format = (c.format || 0) + (t && t.id && r.ids.some((g) => g.test(t.id)) ? 1 : 0);
      }
    }
    table.push([tool, n]);
  }
  const pct = (x, d) => d ? (100 * x / d).toFixed(1) + "%" : "-";
  console.log(`\naccuracy of the first answer, ${rows.length} labelled files (${corpus}):`);
  console.log("| tool | files | named anything | MIME type right | extension right | " +
    "format right (identifier) |");
  console.log("|---|---|---|---|---|---|");
  for (const kind of ["all", "binary", "text"]) {
    for (const [tool, n] of table) {
      const c = n[kind];
      if (!c || !c.files) continue;
      console.log(`| ${tool} (${kind}) | ${c.files} | ${pct(c.named, c.files)} | ` +
        `${pct(c.mime, c.files)} | ${pct(c.ext, c.files)} | ` +
        `${tool === "sornlib" ? pct(c.format, c.files) : "(no identifiers)"} |`);
    }
  }
  return rows.map((r) => r.file);
}

if (a.eval) {
  const files = await accuracy(a.eval);
  await speed("evaluation corpus", files);
}
if (a.real) await speed("realistic corpus", walk(a.real));
