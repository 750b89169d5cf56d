#!/usr/bin/env python3
"""Writes a tiny LoROM cartridge image of our own for making emulator save states.

Its code fills work RAM through the WRAM data port, $7E:0000-$7E:FFFF with (i & 0xFF) ^ 0x5A and
$7F:0000-$7F:FFFF with (i & 0xFF) ^ 0xA5, then loops forever, so a state saved after a second
shows a known work RAM. The internal header and checksum are valid, so emulators load it as a
plain 32 KiB LoROM cartridge.

Usage: make-test-rom.py OUT.sfc
"""
import sys

ROM_SIZE = 0x8000  # one LoROM bank, mapped at $00:8000
BASE = 0x8000
HEADER = 0x7FC0


def fill_loop(pattern):
    """txa / eor #pattern / sta $2180 / inx / bne back: one 64 KiB bank through the data port."""
    body = bytes([0x8A, 0x49, pattern, 0x8D, 0x80, 0x21, 0xE8])
    back = -(len(body) + 2)
    return body + bytes([0xD0, back & 0xFF])


def program():
    code = bytearray()
    code += bytes([0x78])  # sei
    code += bytes([0x18, 0xFB])  # clc; xce: native mode
    code += bytes([0xC2, 0x30])  # rep #$30: 16-bit A, X, Y
    code += bytes([0xA2, 0xFF, 0x1F, 0x9A])  # ldx #$1FFF; txs
    code += bytes([0xE2, 0x20])  # sep #$20: 8-bit A
    code += bytes([0x9C, 0x00, 0x42])  # stz $4200: no NMI, no IRQ
    code += bytes([0x9C, 0x81, 0x21, 0x9C, 0x82, 0x21, 0x9C, 0x83, 0x21])  # WRAM address 0
    code += bytes([0xA2, 0x00, 0x00])  # ldx #$0000
    code += fill_loop(0x5A)  # $7E bank; X wraps to 0
    code += fill_loop(0xA5)  # $7F bank
    code += bytes([0x80, 0xFE])  # bra *: done
    rti = len(code)
    code += bytes([0x40])  # rti, for every interrupt vector
    return bytes(code), BASE + rti


def build():
    rom = bytearray(ROM_SIZE)
    code, rti = program()
    rom[: len(code)] = code
    title = b"STATE TEST ROM".ljust(21, b" ")
    rom[HEADER : HEADER + 21] = title
    rom[0x7FD5] = 0x20  # LoROM
    rom[0x7FD6] = 0x00  # ROM only
    rom[0x7FD7] = 0x05  # 2^5 KiB = 32 KiB
    rom[0x7FD8] = 0x00  # no cartridge RAM
    rom[0x7FD9] = 0x01  # North America
    rom[0x7FDA] = 0x00
    rom[0x7FDB] = 0x00  # version
    vectors = {
        0x7FE4: rti, 0x7FE6: rti, 0x7FE8: rti, 0x7FEA: rti, 0x7FEE: rti,  # native
        0x7FF4: rti, 0x7FF8: rti, 0x7FFA: rti, 0x7FFE: rti,  # emulation
        0x7FFC: BASE,  # reset
    }
    for at, target in vectors.items():
        rom[at : at + 2] = target.to_bytes(2, "little")
    # The checksum covers the whole image with complement 0xFFFF and checksum 0 in place; the final
    # pair adds up to the same 0x1FE, so the sum stays right.
    rom[0x7FDC:0x7FE0] = bytes([0xFF, 0xFF, 0x00, 0x00])
    checksum = sum(rom) & 0xFFFF
    rom[0x7FDC:0x7FDE] = (checksum ^ 0xFFFF).to_bytes(2, "little")
    rom[0x7FDE:0x7FE0] = checksum.to_bytes(2, "little")
    return bytes(rom)


def main():
    if len(sys.argv) != 2:
        print(__doc__, file=sys.stderr)
        return 2
    with open(sys.argv[1], "wb") as out:
        out.write(build())
    return 0


if __name__ == "__main__":
    sys.exit(main())
