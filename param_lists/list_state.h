// The three parameter lists of the run and the state of a list transmission.
#pragma once

#include "param_lists/parameter_list.h"

namespace pel {

struct ParameterListState {
  ParameterList ProgramParameterList;
  ParameterList CombiParameterList;
  ParameterList SongParameterList;
  // The program and combination lists are built once, on first use; the
  // song list is rebuilt with every model set-up.
  bool ProgramParameterListBuilt = false;
  bool CombiParameterListBuilt = false;

  // The rows of the group a transmission is sending.
  int ListTransmitFirst = 0;
  int ListTransmitLast = 0;
  int ListTransmitNext = 0;

  ParameterList& Of(ParameterListKind kind) {
    switch (kind) {
      case ParameterListKind::Program: return ProgramParameterList;
      case ParameterListKind::Combi: return CombiParameterList;
      default: return SongParameterList;
    }
  }
};

}  // namespace pel
