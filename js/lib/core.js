// The package's face over the WebAssembly module, for every environment:
// inputs are turned into what the engine reads (the contents in memory; of
// a blob, the whole up to the whole-file limit, else its first and last
// slices; a stream chunk by chunk into the module's bounded stream source)
// and the module's record is handed back. Built into the package's entry
// points by js/build.mjs, after the module's loader (createSornModule).
/* global createSornModule */

function makeSornlib() {
  const kExplain = 1;
  const kNoText = 2;
  const kCheckExt = 4;
  const encoder = new TextEncoder();
  const decoder = new TextDecoder();
  let loading = null;
  // The read of the identification under way (one at a time: each runs to
  // its end synchronously), for the module's host reads.
  let reader = null;

  // The module, instantiated once at the first call.
  function ready() {
    if (!loading) {
      loading = createSornModule().then((M) => {
        M.hostRead = (offset, at, n) => reader(offset, at, n);
        return M;
      });
    }
    return loading;
  }

  function flagsOf(options) {
    return (options && options.explain ? kExplain : 0) |
      (options && options.text === false ? kNoText : 0) |
      (options && options.checkExt ? kCheckExt : 0);
  }

  // Runs `call(args...)` with each of `pieces` (Uint8Arrays) copied into the
  // module's memory as a (pointer, length) pair; returns the record's text.
  function run(M, pieces, call) {
    const ptrs = [];
    try {
      const args = [];
      for (const p of pieces) {
        const at = M._sorn_alloc(p.length);
        ptrs.push(at);
        M.HEAPU8.set(p, at);
        args.push(at, p.length);
      }
      call(...args);
      const at = M._sorn_record();
      return decoder.decode(M.HEAPU8.subarray(at, at + M._sorn_record_length()));
    } finally {
      for (const at of ptrs) M._sorn_free(at);
    }
  }

  function nameOf(input, options) {
    if (options && typeof options.name === "string") return options.name;
    if (input && typeof input.name === "string" && typeof input.size === "number") {
      return input.name;  // a File
    }
    return "-";
  }

  function isBlob(x) {
    return typeof Blob !== "undefined" && x instanceof Blob ||
      x !== null && typeof x === "object" && typeof x.slice === "function" &&
      typeof x.arrayBuffer === "function" && typeof x.size === "number";
  }

  function bytesOf(x) {
    if (x instanceof Uint8Array) return x;
    if (x instanceof ArrayBuffer) return new Uint8Array(x);
    if (ArrayBuffer.isView(x)) return new Uint8Array(x.buffer, x.byteOffset, x.byteLength);
    if (typeof SharedArrayBuffer !== "undefined" && x instanceof SharedArrayBuffer) {
      return new Uint8Array(x);
    }
    return null;
  }

  // Contents of `size` bytes of which `head` are the first and `tail` the
  // last; "" when the analysis wanted bytes that neither holds.
  function slices(M, size, head, tail, name, flags) {
    return run(M, [head, tail, encoder.encode(name)], (h, hn, t, tn, nm, nn) =>
      M._sorn_identify_slices(size, h, hn, t, tn, nm, nn, flags));
  }

  // Bytes in memory, of which the engine copies only what it reads, when it
  // reads it, into its own buffers.
  function identifyBytesWith(M, bytes, name, flags) {
    return readJsonWith(M, bytes.length, (offset, at, n) => {
      const end = Math.min(bytes.length, offset + n);
      if (end <= offset) return 0;
      M.HEAPU8.set(bytes.subarray(offset, end), at);
      return end - offset;
    }, name, flags);
  }

  // Contents of a known size read by `read(offset, length)` (a Blob's
  // slices, a file's positioned reads): their start first, which is all
  // that most analyses read (the head and the text layer's sample), and the
  // rest only when the string test wants the contents: the whole up to the
  // whole-file limit, else the first and the last slice.
  const kProbeBytes = 64 * 1024;
  async function identifyReadWith(M, size, read, name, flags) {
    if (size > kProbeBytes) {
      const json = slices(M, size, await read(0, kProbeBytes), new Uint8Array(0), name, flags);
      if (json !== "") return json;
    }
    if (size <= M._sorn_whole_file_limit()) {
      return identifyBytesWith(M, await read(0, size), name, flags);
    }
    const slice = M._sorn_slice_bytes();
    const head = await read(0, slice);
    const tail = await read(size - slice, slice);
    return slices(M, size, head, tail, name, flags);
  }

  function identifyBlobWith(M, blob, name, flags) {
    const read = async (from, n) => new Uint8Array(await blob.slice(from, from + n).arrayBuffer());
    return identifyReadWith(M, blob.size, read, name, flags);
  }

  // A stream of chunks (a ReadableStream, a Node Readable, any async
  // iterable of bytes): each is fed to the module as it comes and dropped.
  async function identifyChunksWith(M, chunks, name, flags) {
    const stream = M._sorn_stream_new();
    let room = 0, at = 0;
    try {
      for await (const chunk of chunks) {
        const bytes = typeof chunk === "string" ? encoder.encode(chunk) : bytesOf(chunk);
        if (!bytes) throw new TypeError("sornlib: a stream gave a chunk that is not bytes");
        if (bytes.length > room) {
          if (at) M._sorn_free(at);
          room = bytes.length;
          at = M._sorn_alloc(room);
        }
        M.HEAPU8.set(bytes, at);
        M._sorn_stream_feed(stream, at, bytes.length);
      }
    } catch (e) {
      M._sorn_stream_free(stream);
      throw e;
    } finally {
      if (at) M._sorn_free(at);
    }
    return run(M, [encoder.encode(name)], (nm, nn) =>
      M._sorn_stream_identify(stream, nm, nn, flags));
  }

  async function* readerChunks(stream) {
    const reader = stream.getReader();
    try {
      for (;;) {
        const {done, value} = await reader.read();
        if (done) return;
        yield value;
      }
    } finally {
      reader.releaseLock();
    }
  }

  // The record of `input` as the one line of JSON that `sorn --json` prints.
  async function identifyJson(input, options) {
    const M = await ready();
    const name = nameOf(input, options);
    const flags = flagsOf(options);
    const bytes = bytesOf(input);
    if (bytes) return identifyBytesWith(M, bytes, name, flags);
    if (isBlob(input)) return identifyBlobWith(M, input, name, flags);
    if (input && typeof input.getReader === "function") {
      return identifyChunksWith(M, readerChunks(input), name, flags);
    }
    if (input && typeof input[Symbol.asyncIterator] === "function") {
      return identifyChunksWith(M, input, name, flags);
    }
    throw new TypeError("sornlib: identify takes bytes (Uint8Array, ArrayBuffer, a typed " +
      "array), a Blob or File, a ReadableStream or a Node Readable");
  }

  async function identify(input, options) {
    return JSON.parse(await identifyJson(input, options));
  }

  // The best candidate ({id, type, ext, mime, basis, ...}), or undefined
  // when nothing matched.
  async function best(input, options) {
    const record = await identify(input, options);
    return record.candidates && record.candidates.length ? record.candidates[0] : undefined;
  }

  async function pack() {
    const M = await ready();
    return JSON.parse(run(M, [], () => M._sorn_pack_record()));
  }

  // The record of an input that is not read: a folder, a special file, or
  // one that could not be opened.
  function otherJsonWith(M, name, kind, detail) {
    const code = {folder: 1, special: 2, error: 3}[kind];
    return run(M, [encoder.encode(name), encoder.encode(detail || "")], (nm, nn, d, dn) =>
      M._sorn_other_record(nm, nn, code, d, dn));
  }

  // A name in the module's memory, in room kept from call to call.
  let nameAt = 0, nameRoom = 0;
  function putName(M, name) {
    const need = 3 * name.length;  // UTF-8 of UTF-16 code units, at most
    if (need > nameRoom) {
      if (nameAt) M._sorn_free(nameAt);
      nameRoom = Math.max(need, 1024);
      nameAt = M._sorn_alloc(nameRoom);
    }
    return encoder.encodeInto(name, M.HEAPU8.subarray(nameAt, nameAt + nameRoom)).written;
  }

  // The record of contents of `size` bytes that `read(offset, at, n)` reads
  // synchronously into M.HEAPU8 at `at`, when and where the engine reads:
  // up to `n` bytes, fewer only at their end; the count read, or -1 when the
  // read failed. Also for hosts that read files themselves (Node's
  // identifyPath).
  function readJsonWith(M, size, read, name, flags) {
    const n = putName(M, name);
    reader = read;
    try {
      const length = M._sorn_identify_host(size, nameAt, n, flags);
      const at = M._sorn_record();
      return decoder.decode(M.HEAPU8.subarray(at, at + length));
    } finally {
      reader = null;
    }
  }

  return {
    ready: () => ready().then(() => undefined),
    identify,
    identifyJson,
    fromBuffer: (bytes, options) => best(bytes, options),
    fromBlob: (blob, options) => best(blob, options),
    fromStream: (stream, options) => best(stream, options),
    pack,
    _module: ready,
    _readJsonWith: (M, size, read, name, options) =>
      readJsonWith(M, size, read, name, flagsOf(options)),
    _otherJsonWith: otherJsonWith,
  };
}
