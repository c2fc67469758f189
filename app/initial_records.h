// The program's default data records. Each call returns a fresh string.
#pragma once

#include "app/bytes.h"

namespace pel {

Bytes MakeInitialIfxBlock();
// 540 bytes (444 on the Triton LE, model code 99); when currentProgramBank is 5
// the initial MOSS program instead, on every model.
Bytes MakeInitialProgram(int modelCode, int currentProgramBank = 0);
Bytes MakeInitialMossProgram();
Bytes MakeInitialMossVoiceBlock();
// 448 bytes (352 on the Triton LE).
Bytes MakeInitialCombi(int modelCode);
Bytes MakeInitialPattern();
// 850 bytes (870 for model code 81).
Bytes MakeInitialGlobal(int modelCode);
Bytes MakeEmptyDrumKitData();

}  // namespace pel
