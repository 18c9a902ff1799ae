// Node's additions to the package's face: files by path, read where the
// engine reads (never whole when large), and the records of inputs that are
// not read (a folder, a special file, a failure to open), as sorn gives them.
/* global require, module */
"use strict";
const fs = require("node:fs");
const api = require("./index.cjs");

// The system's texts for the failures that opening a file meets, as the C
// library words them (what sorn prints).
const kErrnoText = {
  ENOENT: "No such file or directory",
  EACCES: "Permission denied",
  EPERM: "Operation not permitted",
  ENOTDIR: "Not a directory",
  ELOOP: "Too many levels of symbolic links",
  ENAMETOOLONG: "File name too long",
  EIO: "Input/output error",
  EMFILE: "Too many open files",
  ENFILE: "Too many open files in system",
  ENXIO: "No such device or address",
  EBUSY: "Device or resource busy",
};

function specialOf(st) {
  if (st.isCharacterDevice()) return "character special";
  if (st.isBlockDevice()) return "block special";
  if (st.isSocket()) return "socket";
  if (st.isFIFO()) return "fifo (named pipe)";
  return "special file";
}

function errorText(e) {
  return kErrnoText[e.code] || String(e.message || e).replace(/^[A-Z]+: /, "").split(",")[0];
}

// The record of the file at `path` as the one line of JSON that
// `sorn --json path` prints.
async function identifyPathJson(path, options) {
  const name = String(path);
  let st;
  try {
    st = await fs.promises.stat(name);
  } catch (e) {
    return api._otherJson(name, "error", errorText(e));
  }
  if (st.isDirectory()) return api._otherJson(name, "folder", "");
  if (!st.isFile()) return api._otherJson(name, "special", specialOf(st));
  let fh;
  try {
    fh = await fs.promises.open(name, "r");
  } catch (e) {
    return api._otherJson(name, "error", errorText(e));
  }
  try {
    const size = st.size;
    const read = async (offset, length) => {
      const out = new Uint8Array(length);
      let got = 0;
      while (got < length) {
        const {bytesRead} = await fh.read(out, got, length - got, offset + got);
        if (bytesRead === 0) break;  // shorter than it was: the rest reads as zero
        got += bytesRead;
      }
      return out;
    };
    return await api._identifyReadJson(size, read, name, options);
  } catch (e) {
    return api._otherJson(name, "error", errorText(e));
  } finally {
    await fh.close();
  }
}

async function identifyPath(path, options) {
  return JSON.parse(await identifyPathJson(path, options));
}

async function fromFile(path, options) {
  const record = await identifyPath(path, options);
  return record.candidates && record.candidates.length ? record.candidates[0] : undefined;
}

module.exports = Object.assign({}, api, {identifyPath, identifyPathJson, fromFile});
