export * from "./index";
import type {Candidate, IdentifyOptions, SornRecord} from "./index";

/** The record of the file at `path`, as `sorn --json path` prints it (a folder, a special file or a
 *  failure to open give their record, not an exception). Read where the engine reads only. */
export function identifyPath(path: string, options?: IdentifyOptions): Promise<SornRecord>;
export function identifyPathJson(path: string, options?: IdentifyOptions): Promise<string>;
/** The best candidate of the file at `path`, or undefined. */
export function fromFile(path: string, options?: IdentifyOptions): Promise<Candidate | undefined>;
