// A host of the C++ face: identifies the files named, with the built-in pack.
#include <iostream>

#include "sorn/identifier.h"

int main(int argc, char** argv) {
  sorn::Identifier id(sorn::Pack::BuiltIn());  // or sorn::Pack::Load("my.SRN", &pack)
  for (int i = 1; i < argc; ++i) {
    sorn::Result r = id.IdentifyPath(argv[i]);  // also IdentifyBytes, Identify(source)
    if (!r.status.ok()) {
      std::cerr << argv[i] << ": " << r.status.message() << "\n";
    } else if (r.candidates.empty()) {
      std::cout << argv[i] << ": unknown\n";
    } else {
      std::cout << argv[i] << ": " << sorn::ToUtf8(r.candidates[0].format.type) << "\n";
    }
  }
}
