// Whether a file is a wave sound a device can play: "RIFF", "WAVE", a format
// chunk of a known sample format and sane numbers, and a data chunk, all
// inside the file. Read through the byte-stream layer; both builds test it.
#pragma once

namespace vx {

class Stream;

bool IsPlayableWave(Stream* in);

}  // namespace vx
