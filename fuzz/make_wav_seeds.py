#!/usr/bin/env python3
"""Writes the seed files of the WAV fuzz target into fuzz/regressions/wav/: each
PCM form the reader takes (8 and 16 bits, mono and stereo, the extensible
format chunk), with chunks it skips, a padded odd chunk and trailing bytes."""
import math
import os
import struct

PCM_GUID_TAIL = bytes([0x00, 0x00, 0x00, 0x00, 0x10, 0x00, 0x80, 0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71])


def chunk(cid, body):
    pad = b"\0" if len(body) % 2 else b""
    return cid + struct.pack("<I", len(body)) + body + pad


def fmt(channels, rate, bits, extensible=False):
    align = channels * bits // 8
    body = struct.pack("<HHIIHH", 0xFFFE if extensible else 1, channels, rate, rate * align, align, bits)
    if extensible:
        body += struct.pack("<HHIH", 22, bits, 3 if channels == 2 else 4, 1) + PCM_GUID_TAIL
    return chunk(b"fmt ", body)


def riff(*chunks):
    inner = b"WAVE" + b"".join(chunks)
    return b"RIFF" + struct.pack("<I", len(inner)) + inner


def tone(frames, channels, bits, hz, rate):
    out = bytearray()
    for i in range(frames):
        for c in range(channels):
            v = math.sin(2 * math.pi * hz * (c + 1) * i / rate)
            if bits == 8:
                out.append(int(128 + 100 * v))
            else:
                out += struct.pack("<h", int(20000 * v))
    return bytes(out)


def main():
    folder = os.path.join(os.path.dirname(os.path.abspath(__file__)), "regressions", "wav")
    os.makedirs(folder, exist_ok=True)
    seeds = {
        "mono8_11025.wav": riff(fmt(1, 11025, 8), chunk(b"data", tone(301, 1, 8, 440, 11025))),
        "stereo16_44100.wav": riff(fmt(2, 44100, 16), chunk(b"data", tone(200, 2, 16, 1000, 44100))),
        "mono16_list_chunk.wav": riff(chunk(b"LIST", b"INFOISFT\x03\0\0\0ab\0"), fmt(1, 22050, 16),
                                      chunk(b"data", tone(150, 1, 16, 300, 22050))),
        "stereo8_extensible.wav": riff(fmt(2, 8000, 8, extensible=True), chunk(b"data", tone(99, 2, 8, 200, 8000))),
        "mono16_extensible_trailing.wav": riff(fmt(1, 48000, 16, extensible=True),
                                               chunk(b"data", tone(64, 1, 16, 5000, 48000))) + b"JUNK\x04\0\0\0tail",
    }
    for name, data in seeds.items():
        with open(os.path.join(folder, name), "wb") as f:
            f.write(data)


if __name__ == "__main__":
    main()
