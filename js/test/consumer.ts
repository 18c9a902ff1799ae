// A project's use of the installed package, type-checked by tsc (strict):
// the declarations hold for Node's entry point and for the browser's types.
import {fromBuffer, identify, identifyPath, pack, type SornRecord} from "sornlib";

async function main(): Promise<void> {
  const record: SornRecord = await identifyPath("package.json", {checkExt: true});
  const best = record.candidates?.[0];
  const mime: string | null | undefined = best?.mime;
  const fromBytes = await fromBuffer(new Uint8Array([0x25, 0x50, 0x44, 0x46]));
  const blob = await identify(new Blob(["{}"]), {name: "x.json", explain: true});
  const p: {definitions: number; sha256: string} = await pack();
  console.log(record.status, mime, fromBytes?.type, blob.text?.encoding, p.definitions);
}

void main();
