#!/usr/bin/env python3
"""Reads the editor's gzip, RZIP and Mesen-S output with Python's own zlib and gzip modules.

Usage: check_encoded_states.py WRITER zlib|gzip-t
  WRITER   the write_encoded_samples program
  zlib     decode every sample with Python and compare it with the plain bytes it was made from
  gzip-t   run gzip -t on every gzip sample (exit 77, a skip, where gzip is not installed)
"""
import gzip
import shutil
import struct
import subprocess
import sys
import tempfile
import zlib
from pathlib import Path

SKIP = 77


def ungzip(data):
    if data[:3] != b"\x1f\x8b\x08":
        return "no gzip header", None
    return None, gzip.decompress(data)


def unrzip(data, chunk_size):
    if data[:8] != b"#RZIPv\x01#":
        return "no RZIP header", None
    header_chunk, total = struct.unpack_from("<IQ", data, 8)
    if header_chunk != chunk_size:
        return f"chunk size {header_chunk} instead of the original {chunk_size}", None
    pos, out = 20, bytearray()
    while pos < len(data):
        (length,) = struct.unpack_from("<I", data, pos)
        chunk = data[pos + 4 : pos + 4 + length]
        pos += 4 + length
        if length == 0 or len(chunk) != length:
            return f"chunk at {pos} has a bad length", None
        # 78 9C: a zlib stream with a 32 KiB window at the default level, 6.
        if chunk[:2] != b"\x78\x9c":
            return f"chunk at {pos} does not start 78 9C", None
        inflater = zlib.decompressobj()
        piece = inflater.decompress(chunk)
        if not inflater.eof or inflater.unused_data:
            return f"chunk at {pos} is not one whole zlib stream", None
        if len(piece) > chunk_size:
            return f"chunk at {pos} holds {len(piece)} bytes, more than the chunk size", None
        if len(piece) < chunk_size and len(out) + len(piece) != total:
            return f"chunk at {pos} is short but not the last", None
        out += piece
    if len(out) != total:
        return f"chunks hold {len(out)} bytes instead of the header's {total}", None
    return None, bytes(out)


def inflate_mesen(outer):
    """A Mesen-S state's data, inflated, from its container or bare; its padding must be zeros."""
    core = outer
    if outer[:8] == b"RASTATE\x01":
        pos = 8
        while pos + 8 <= len(outer):
            block, length = outer[pos : pos + 4], struct.unpack_from("<I", outer, pos + 4)[0]
            if block == b"MEM ":
                core = outer[pos + 8 : pos + 8 + length]
                break
            pos += 8 + (length + 7) // 8 * 8
    if core[:3] != b"MSS" or struct.unpack_from("<I", core, 7)[0] != 8:
        return "no Mesen-S format 8 header", None
    (name_length,) = struct.unpack_from("<I", core, 52)
    sizes = 56 + name_length
    inflated_size, deflated_size = struct.unpack_from("<II", core, sizes)
    stream = core[sizes + 8 : sizes + 8 + deflated_size]
    # 78 01: a zlib stream at level 1, as Mesen-S writes it (or 78 DA when it needed level 9).
    if stream[:2] not in (b"\x78\x01", b"\x78\xda"):
        return f"its stream starts {stream[:2].hex()}", None
    inflater = zlib.decompressobj()
    data = inflater.decompress(stream)
    if not inflater.eof or inflater.unused_data:
        return "its stream is not one whole zlib stream of the size it gives", None
    if len(data) != inflated_size:
        return f"its stream holds {len(data)} bytes instead of {inflated_size}", None
    if any(core[sizes + 8 + deflated_size :]):
        return "its padding is not all zeros", None
    return None, data


def main():
    if len(sys.argv) != 3 or sys.argv[2] not in ("zlib", "gzip-t"):
        print(__doc__, file=sys.stderr)
        return 2
    writer, mode = sys.argv[1], sys.argv[2]
    gzip_tool = shutil.which("gzip")
    if mode == "gzip-t" and gzip_tool is None:
        print("gzip is not installed: skipped")
        return SKIP
    failures, checked = [], 0
    with tempfile.TemporaryDirectory() as tmp:
        subprocess.run([writer, tmp], check=True)
        for line in (Path(tmp) / "manifest").read_text().split("\n"):
            if not line:
                continue
            name, compression, chunk, core = line.split()
            state = Path(tmp) / f"{name}.state"
            data, plain = state.read_bytes(), (Path(tmp) / f"{name}.plain").read_bytes()
            if mode == "zlib":
                problem, outer = None, data
                if compression == "gzip":
                    problem, outer = ungzip(data)
                elif compression == "rzip":
                    problem, outer = unrzip(data, int(chunk))
                if not problem and core == "mesen":
                    problem, outer = inflate_mesen(outer)
                if not problem and outer != plain:
                    problem = "it decodes to other bytes"
            elif compression == "gzip":
                run = subprocess.run([gzip_tool, "-t", str(state)], capture_output=True, text=True)
                problem = f"gzip -t: {run.stderr.strip()}" if run.returncode != 0 else None
            else:
                continue
            checked += 1
            if problem:
                failures.append(f"{name}: {problem}")
    for failure in failures:
        print(failure)
    print(f"{checked - len(failures)} passed, {len(failures)} failed")
    return 1 if failures or checked == 0 else 0


if __name__ == "__main__":
    sys.exit(main())
