// The bodies of the fuzz programs: each takes one input, feeds it to a reader the way the game
// does, checks what the reader promises and returns 0. A broken promise aborts; a crash is a crash.
// The libFuzzer programs and the replay tests call the same functions.
#pragma once

#include <cstddef>
#include <cstdint>

namespace pelmora::fuzz {

// A stage map through the TMX reader and the whole world construction.
int fuzzOneStageMap(const uint8_t* data, size_t size);
// A property list through the reader, then the sprite-sheet, particle and body-definition loaders.
int fuzzOnePropertyList(const uint8_t* data, size_t size);
// A BMFont text file through the bitmap-font reader.
int fuzzOneBitmapFont(const uint8_t* data, size_t size);
// A save file through the save component's load and the user data's parse.
int fuzzOneSaveFile(const uint8_t* data, size_t size);
// JSON through the reader, then the writer and the reader again.
int fuzzOneJson(const uint8_t* data, size_t size);
// An input script through the parser and the frame-by-frame player.
int fuzzOneInputScript(const uint8_t* data, size_t size);
// A host.json through the desktop settings reader, then the writer and the reader again.
int fuzzOneHostSettings(const uint8_t* data, size_t size);
// A leaderboard.json through the local ranking's reader, then the writer and the reader again.
int fuzzOneLeaderboard(const uint8_t* data, size_t size);

}  // namespace pelmora::fuzz
