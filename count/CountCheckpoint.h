// A count's checkpoint: what a stopped count needs to go on, in one file of
// a folder the user names. The file holds a short text header (the grid,
// what is counted, the residues of the passes done, where the pass under way
// stands), the layer of that pass as it is in memory, and a checksum of the
// layer. It is written whole: to a temporary file beside it, flushed to the
// disk, then renamed over the last one, so that a stop, a kill or a reboot
// at any moment leaves the last checkpoint or the new one.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "count/Residues.h"

namespace zenkora {

struct CheckpointState {
  std::vector<Congruence> Found;  // the residues of the passes done
  int PassesDone = 0;             // those passes
  std::vector<Modulus> Pass;      // the moduli of the pass under way; empty between passes
  int Cell = 0;                   // the cells that pass has done
  int Reading = 0;                // the reading its layer is in
  int WordBytes = 0;              // the bytes of one residue
  std::uint64_t LayerBytes = 0;   // the layer's bytes
};

class CountCheckpoint {
 public:
  // The checkpoint in dir of the count of rows x columns, or of its residue
  // modulo *modulus.
  CountCheckpoint(std::string dir, int rows, int columns, std::optional<Modulus> modulus);

  const std::string& Path() const { return path_; }
  // Makes the folder when it is not there yet; throws Exception when it
  // does not take a file, before any work.
  void CheckWritable() const;
  // The state of the last checkpoint: false when there is none. Throws
  // Exception for a file that is not a checkpoint of this count.
  bool Load(CheckpointState& state) const;
  // Reads the layer of the state Load gave into `to` (LayerBytes); throws
  // Exception when it does not match its checksum.
  void LoadLayer(const CheckpointState& state, void* to) const;
  // Writes the state and its layer (LayerBytes at layer) in place of the
  // last checkpoint. Throws Exception when the disk refuses, leaving the
  // last one.
  void Save(const CheckpointState& state, const void* layer) const;
  // The count is complete: the checkpoint goes.
  void Remove() const;

 private:
  std::string Header(const CheckpointState& state) const;

  std::string dir_;
  std::string path_;
  std::string temporary_;
  std::string what_;  // "19 x 19" or "19 x 19 mod 4294967291"
};

}  // namespace zenkora
