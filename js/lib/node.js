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

// Opened without waiting for a writer (a named pipe) and never created.
const kOpenFlags = fs.constants.O_RDONLY | (fs.constants.O_NONBLOCK || 0);

let M = null;  // the module, once loaded
let readError = null;  // what the last failed read met

// The read of the open file `fd` for the engine: into the module's memory,
// where and when the engine reads (no copy in between).
function fileReader(fd) {
  return (offset, at, n) => {
    try {
      let got = 0;
      while (got < n) {
        const r = fs.readSync(fd, M.HEAPU8, at + got, n - got, offset + got);
        if (r === 0) break;  // shorter than it was: the rest reads as zero
        got += r;
      }
      return got;
    } catch (e) {
      readError = e;
      return -1;
    }
  };
}

// The record of a name that could not be opened: a folder or a special
// file that refuses opening is still named as such, as sorn names it.
function unopenedJson(name, e) {
  let st;
  try {
    st = fs.statSync(name);
  } catch (e2) {
    return api._otherJsonWith(M, name, "error", errorText(e2));
  }
  if (st.isDirectory()) return api._otherJsonWith(M, name, "folder", "");
  if (!st.isFile()) return api._otherJsonWith(M, name, "special", specialOf(st));
  return api._otherJsonWith(M, name, "error", errorText(e));
}

// The record of the file at `path`, in one turn of the event loop: one
// open, one fstat, and reads of only what the engine reads.
function pathJsonWith(name, options) {
  let fd;
  try {
    fd = fs.openSync(name, kOpenFlags);
  } catch (e) {
    return unopenedJson(name, e);
  }
  try {
    const st = fs.fstatSync(fd);
    if (st.isDirectory()) return api._otherJsonWith(M, name, "folder", "");
    if (!st.isFile()) return api._otherJsonWith(M, name, "special", specialOf(st));
    readError = null;
    const json = api._readJsonWith(M, st.size, fileReader(fd), name, options);
    return readError ? api._otherJsonWith(M, name, "error", errorText(readError)) : json;
  } finally {
    fs.closeSync(fd);
  }
}

// The record of the file at `path` as the one line of JSON that
// `sorn --json path` prints.
async function identifyPathJson(path, options) {
  if (!M) M = await api._module();
  return pathJsonWith(String(path), options);
}

async function identifyPath(path, options) {
  return JSON.parse(await identifyPathJson(path, options));
}

async function fromFile(path, options) {
  const record = await identifyPath(path, options);
  return record.candidates && record.candidates.length ? record.candidates[0] : undefined;
}

module.exports = Object.assign({}, api, {identifyPath, identifyPathJson, fromFile});
