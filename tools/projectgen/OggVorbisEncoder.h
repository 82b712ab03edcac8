// Encodes the sample's tunes as Ogg Vorbis files, with the system's Vorbis encoder.
#pragma once

#include <cstdint>
#include <vector>

// Mono samples in -1..1, `rate` a second, as an Ogg Vorbis file whose one stream has the serial
// number `serial`: the same samples give the same bytes on every run. Empty when the encoder
// refuses the settings.
std::vector<uint8_t> EncodeOggVorbis(const std::vector<float>& samples, int rate, int serial);
