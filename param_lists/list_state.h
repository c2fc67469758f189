// The three parameter lists of the run and the state of a list transmission.
#pragma once

#include <functional>
#include <utility>
#include <vector>

#include "param_lists/parameter_list.h"

namespace pel {

struct ParameterListState {
  ParameterList ProgramParameterList;
  ParameterList CombiParameterList;
  // The program and combination lists are built once, on first use; the
  // song list is rebuilt with every model set-up, each rebuild made when the
  // list is next read (Of).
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
      default: return SongList();
    }
  }

  // Queues a rebuild of the song list. The rows a rebuild writes depend only
  // on whether the model is the Triton LE, so a rebuild of the same kind
  // makes the earlier one's rows its own and takes its place in the queue.
  void QueueSongListBuild(bool le, std::function<void(ParameterList&)> build) {
    std::erase_if(songListBuilds_, [le](const SongListBuild& b) { return b.first == le; });
    songListBuilds_.emplace_back(le, std::move(build));
  }

 private:
  using SongListBuild = std::pair<bool, std::function<void(ParameterList&)>>;
  ParameterList& SongList() {
    for (const SongListBuild& b : songListBuilds_) b.second(songList_);
    songListBuilds_.clear();
    return songList_;
  }
  ParameterList songList_;
  std::vector<SongListBuild> songListBuilds_;
};

}  // namespace pel
