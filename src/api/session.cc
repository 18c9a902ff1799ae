/*
 * Turns C strings and integer codes into engine calls and reads the answers back. A load swaps the
 * engine's definitions, a submission hands it a name with a file source, and GetInfo looks up a
 * rank's definition number in whichever set the engine holds at that moment.
 */
#include "api/session.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <new>
#include <string>

#include "pack/pack_reader.h"
#include "sorn/source.h"
#include "sorn/version.h"

namespace sorn {

int32_t Session::LoadDefsPack(const char* folder, Status* status) {
  // The old tables go first, so a load that cannot be held leaves none.
  engine_.SetDefinitions(ParseDefsPack(std::string()));
  Status s;
  try {
    engine_.SetDefinitions(LoadDefsPackFromFolder(folder ? folder : "", &s));
  } catch (const std::bad_alloc&) {
    engine_.SetDefinitions(ParseDefsPack(std::string()));
    s = Status::TooLarge("the pack does not fit in memory");
  }
  if (status) *status = s;
  return engine_.definitions().declared_count();
}

Status Session::SubmitFile(const char* filename) {
  std::string name(filename ? filename : "");
  FileSource::Options options;
  options.system_code_page = true;  // the C functions' names: ANSI text on Windows
  // Built before the name is moved from in the next statement.
  auto source = std::make_unique<FileSource>(name, options);
  return engine_.Submit(std::move(name), std::move(source));
}

int32_t Session::GetInfo(int32_t code, int32_t index, char* buffer) const {
  if (buffer) buffer[0] = '\0';
  const DefinitionSet& defs = engine_.definitions();
  const ResultList& results = engine_.results();
  switch (code) {
    case kInfoLibVersion:
      return kLibVersionNumber;
    case kInfoDefCount:
      return defs.declared_count();
    case kInfoResultCount:
      return results.count();
    case kInfoResultType:
    case kInfoResultExt: {
      const int32_t d = results.DefinitionAtRank(index);
      // Definition numbers start at 1 and are bounded by the definitions read, not the count
      // declared; otherwise the buffer stays empty.
      if (d >= 1 && d <= defs.read_count() && buffer) {
        const Definition& def = defs.at(d);
        const ByteView text = code == kInfoResultType ? def.type : def.ext;
        // Longer text is cut, and the buffer needs kInfoTextMax + 1 bytes.
        const size_t n = std::min<size_t>(text.size(), kInfoTextMax);
        if (n > 0) std::memcpy(buffer, text.data(), n);
        buffer[n] = '\0';
      }
      // Also 1 when no text was copied.
      return 1;
    }
    case kInfoResultPoints:
      return results.PointsAtRank(index);
    default:
      return 0;
  }
}

}  // namespace sorn
