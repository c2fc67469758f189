#include "midi/transfer_ends.h"

namespace pel {

void SayTransferEndedWell(StatusLine& status, const std::string& words) { status.StatC = " " + words; }

}  // namespace pel
