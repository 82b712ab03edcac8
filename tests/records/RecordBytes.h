// Builders of hand-made record bodies and database files for the record tests.
#pragma once

#include "tests/support/TempDir.h"

#include <initializer_list>
#include <string>

// One value slot's bytes.
inline Bytes I32(int32_t value)
{
    Bytes out;
    PutU32(out, static_cast<uint32_t>(value));
    return out;
}

inline Bytes I16(int16_t value)
{
    Bytes out;
    PutU16(out, static_cast<uint16_t>(value));
    return out;
}

inline Bytes U8(uint8_t value) { return Bytes{value}; }

inline Bytes I32s(std::initializer_list<int32_t> values)
{
    Bytes out;
    for (int32_t value : values)
        PutU32(out, static_cast<uint32_t>(value));
    return out;
}

// A record body: N, the value slots, S, the strings. Extras are appended by the caller.
inline Bytes Body(std::initializer_list<Bytes> values, std::initializer_list<std::string> strings)
{
    Bytes out;
    PutU32(out, static_cast<uint32_t>(values.size()));
    for (const Bytes& value : values)
        Append(out, value);
    PutU32(out, static_cast<uint32_t>(strings.size()));
    for (const std::string& text : strings)
        PutString(out, text);
    return out;
}

// A record vector: the count, then the bodies.
inline Bytes List(std::initializer_list<Bytes> bodies)
{
    Bytes out;
    PutU32(out, static_cast<uint32_t>(bodies.size()));
    for (const Bytes& body : bodies)
        Append(out, body);
    return out;
}

// A whole data file: the version word, then the contents.
inline Bytes DataFile(uint32_t version, const Bytes& contents)
{
    Bytes out;
    PutU32(out, version);
    Append(out, contents);
    return out;
}
