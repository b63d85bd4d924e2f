#!/usr/bin/env bash
# Exits 0 when this machine's kernel runs 32-bit x86 programs, 1 when it refuses them. 32-bit
# Wine needs it, and so does every i686 Windows test. A kernel built without IA-32 emulation, or
# one that has it turned off (ia32_emulation=off, or a hypervisor that does not offer 32-bit
# mode), refuses every 32-bit program with "Exec format error", Wine's 32-bit loader included.
# The check runs a 96-byte static i386 program (exit(7) through int 0x80) written here, so it
# needs no 32-bit package installed.
# THERMO_REFUSE_32BIT=1 answers as such a kernel would, to try that path on a machine that runs
# 32-bit programs.
set -u
[ "${THERMO_REFUSE_32BIT:-0}" = 1 ] && exit 1
probe=$(mktemp "${TMPDIR:-/tmp}/runs-32bit.XXXXXX")
trap 'rm -f "$probe"' EXIT
# ELF header, one PT_LOAD program header at 0x08048000, then: mov eax,1; mov ebx,7; int 0x80.
printf '\x7fELF\x01\x01\x01\x00\x00\x00\x00\x00\x00\x00\x00\x00\x02\x00\x03\x00\x01\x00\x00\x00\x54\x80\x04\x08\x34\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x34\x00\x20\x00\x01\x00\x00\x00\x00\x00\x00\x00\x01\x00\x00\x00\x00\x00\x00\x00\x00\x80\x04\x08\x00\x80\x04\x08\x60\x00\x00\x00\x60\x00\x00\x00\x05\x00\x00\x00\x00\x10\x00\x00\xb8\x01\x00\x00\x00\xbb\x07\x00\x00\x00\xcd\x80' >"$probe"
chmod +x "$probe"
"$probe" 2>/dev/null
[ $? -eq 7 ]
