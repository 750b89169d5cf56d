#!/usr/bin/env python3
"""Reads the editor's gzip and RZIP output with Python's own zlib and gzip modules.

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


def check_gzip(data, plain):
    if data[:3] != b"\x1f\x8b\x08":
        return "no gzip header"
    if gzip.decompress(data) != plain:
        return "gzip data decodes to other bytes"
    return None


def check_rzip(data, plain, chunk_size):
    if data[:8] != b"#RZIPv\x01#":
        return "no RZIP header"
    header_chunk, total = struct.unpack_from("<IQ", data, 8)
    if header_chunk != chunk_size:
        return f"chunk size {header_chunk} instead of the original {chunk_size}"
    if total != len(plain):
        return f"total size {total} instead of {len(plain)}"
    pos, out = 20, bytearray()
    while pos < len(data):
        (length,) = struct.unpack_from("<I", data, pos)
        chunk = data[pos + 4 : pos + 4 + length]
        pos += 4 + length
        if length == 0 or len(chunk) != length:
            return f"chunk at {pos} has a bad length"
        # 78 9C: a zlib stream with a 32 KiB window at the default level, 6.
        if chunk[:2] != b"\x78\x9c":
            return f"chunk at {pos} does not start 78 9C"
        inflater = zlib.decompressobj()
        piece = inflater.decompress(chunk)
        if not inflater.eof or inflater.unused_data:
            return f"chunk at {pos} is not one whole zlib stream"
        if len(piece) > chunk_size:
            return f"chunk at {pos} holds {len(piece)} bytes, more than the chunk size"
        if len(piece) < chunk_size and len(out) + len(piece) != len(plain):
            return f"chunk at {pos} is short but not the last"
        out += piece
    if bytes(out) != plain:
        return "RZIP chunks decode to other bytes"
    return None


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
            name, compression, chunk = line.split()
            state = Path(tmp) / f"{name}.state"
            data, plain = state.read_bytes(), (Path(tmp) / f"{name}.plain").read_bytes()
            if mode == "zlib":
                if compression == "gzip":
                    problem = check_gzip(data, plain)
                else:
                    problem = check_rzip(data, plain, int(chunk))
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
