// The record of one identification: what `sorn --json` prints for a file.
// Keys that later versions add appear in it as they come.

export interface Explanation {
  points: number;
  patterns: Array<{offset: number; length: number; text: string; held: boolean; points: number}>;
  strings: Array<{text: string; found: boolean; offset?: number; points: number}>;
  [key: string]: unknown;
}

export interface Candidate {
  rank: number;
  /** The definition's stable identifier, or null. */
  id: string | null;
  type: string;
  /** The usual extensions, "/"-separated ("TIF/TIFF"). */
  ext: string;
  mime: string | null;
  /** "pack": a definition's patterns and strings; "text": the text layer. */
  basis: "pack" | "text" | "empty" | string;
  points: number;
  /** Percent of the points of every pack candidate. */
  share: number;
  /** With {explain: true}: why it matched (null for the text layer). */
  explain?: Explanation | null;
  [key: string]: unknown;
}

export interface TextFacts {
  encoding: string;
  bom: boolean;
  line_endings: "LF" | "CRLF" | "CR" | "mixed" | null;
}

export interface SornRecord {
  /** The name given (options.name, a File's name, a path), or "-". */
  file: string;
  file_base64?: string;
  status: "identified" | "unknown" | "folder" | "special" | "error" | string;
  detail?: string;
  size?: number;
  total_points?: number;
  candidates?: Candidate[];
  text?: TextFacts;
  pack?: {definitions: number; sha256: string};
  ext_mismatch?: boolean;
  [key: string]: unknown;
}

export interface IdentifyOptions {
  /** The record's "file"; by default a File's name, else "-". */
  name?: string;
  /** Every candidate's "explain", as `sorn --json --explain --all`. */
  explain?: boolean;
  /** false: the pack's candidates alone, no text layer (`--pack-only`). */
  text?: boolean;
  /** "ext_mismatch" of a named input of some known type, as `sorn --check-ext`. */
  checkExt?: boolean;
}

/** Bytes, a Blob or File, a web ReadableStream, or any async iterable of bytes (a Node Readable). */
export type Input =
  | Uint8Array
  | ArrayBuffer
  | ArrayBufferView
  | Blob
  | ReadableStream<Uint8Array>
  | AsyncIterable<Uint8Array | string>;

/** Loads the WebAssembly module (done by the first identification otherwise). */
export function ready(): Promise<void>;
/** The record of the input. A Blob or stream is read in bounded memory (its head and tail). */
export function identify(input: Input, options?: IdentifyOptions): Promise<SornRecord>;
/** The record as the one line of JSON that `sorn --json` prints (no newline). */
export function identifyJson(input: Input, options?: IdentifyOptions): Promise<string>;
/**
 * The best candidate (for empty contents, the one of basis "empty"), or
 * undefined when nothing matched.
 */
export function fromBuffer(
  bytes: Uint8Array | ArrayBuffer | ArrayBufferView,
  options?: IdentifyOptions,
): Promise<Candidate | undefined>;
export function fromBlob(blob: Blob, options?: IdentifyOptions): Promise<Candidate | undefined>;
export function fromStream(
  stream: ReadableStream<Uint8Array> | AsyncIterable<Uint8Array | string>,
  options?: IdentifyOptions,
): Promise<Candidate | undefined>;
/** The built-in pack's definition count and SHA-256. */
export function pack(): Promise<{definitions: number; sha256: string}>;
