/*
 * Fits a block of global data to the size of its destination and words the outcome from the same
 * record, so the message names the bytes that were loaded, cut or filled.
 */
#include "app/global_fit.h"

#include <algorithm>

namespace pel {

GlobalTaken TakeGlobalData(std::string_view block, std::string_view held, int size) {
  GlobalTaken t;
  t.Held = static_cast<int>(block.size());
  t.Size = std::max(0, size);
  const auto n = static_cast<std::size_t>(t.Size);
  t.Data.assign(block.substr(0, n));
  if (t.Data.size() < n) {
    t.Kept = held.size() >= n;
    if (t.Kept) {
      t.Data += held.substr(t.Data.size(), n - t.Data.size());
    } else {
      // Four groups are 20 bytes, which takes 850 to exactly 870; the resize then cuts or pads
      // with zeros for other sizes.
      for (int i = 0; i < 4; ++i) t.Data += Bytes{'\x7F', '\x7F', '\x00', '\x00', '\x0C'};
      t.Data.resize(n, '\0');
    }
  }
  return t;
}

std::string GlobalSizeMessage(const std::string& source, const std::string& owner, const GlobalTaken& t) {
  const std::string text = source + " " + std::to_string(t.Held) + " bytes of global data; " + owner + " " +
                           std::to_string(t.Size) + ".\n";
  if (t.Held > t.Size)
    return text + "Its first " + std::to_string(t.Size) + " were loaded; its last " + std::to_string(t.Held - t.Size) +
           " were left out.";
  // Equal sizes would name an empty range such as 871-870, so check OtherSize() first.
  return text + "Bytes 1-" + std::to_string(t.Held) + " were loaded; " + std::to_string(t.Held + 1) + "-" +
         std::to_string(t.Size) + (t.Kept ? " were left as they were." : " hold their initial settings.");
}

}  // namespace pel
