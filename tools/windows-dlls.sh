#!/usr/bin/env bash
# The DLLs a Windows program needs beyond Windows' own, read from the import
# tables (objdump -p), never from what happens to run: wine brings DLLs of its
# own (zlib1.dll among them) that would hide one missing.
#   tools/windows-dlls.sh copy DIR PROGRAM [SEARCH_DIR...]
#       copies into DIR every DLL PROGRAM imports, and theirs in turn, from the
#       first SEARCH_DIR that has it; fails naming any found nowhere
#   tools/windows-dlls.sh check DIR
#       fails naming every DLL that a program or DLL in DIR imports and that is
#       neither in DIR nor part of Windows
set -euo pipefail
objdump=x86_64-w64-mingw32-objdump

# Windows' own DLLs, which every Windows 10 and later has.
is_windows_own() {
  case "${1,,}" in
    kernel32.dll | user32.dll | gdi32.dll | advapi32.dll | shell32.dll | ole32.dll | oleaut32.dll | msvcrt.dll | \
      ws2_32.dll | mswsock.dll | imm32.dll | winmm.dll | version.dll | setupapi.dll | cfgmgr32.dll | shlwapi.dll | \
      ntdll.dll | bcrypt.dll | comdlg32.dll | comctl32.dll | dwmapi.dll | uxtheme.dll | hid.dll | dinput8.dll | \
      xinput1_4.dll | dxgi.dll | d3d9.dll | d3d11.dll | opengl32.dll | iphlpapi.dll | crypt32.dll | userenv.dll | \
      api-ms-win-*.dll) return 0 ;;
  esac
  return 1
}

imports_of() { "$objdump" -p "$1" | sed -n 's/^[[:space:]]*DLL Name: //p' | tr -d '\r'; }

in_dir() {  # the file in DIR named NAME, whatever its case; "" when none
  find "$1" -maxdepth 1 -iname "$2" -print -quit
}

case "${1:-}" in
  copy)
    dir=$2 program=$3
    shift 3
    todo=("$program") missing=()
    declare -A seen=()
    while [ ${#todo[@]} -gt 0 ]; do
      file=${todo[0]}
      todo=("${todo[@]:1}")
      while IFS= read -r dll; do
        is_windows_own "$dll" && continue
        [ -n "${seen[${dll,,}]+x}" ] && continue
        seen[${dll,,}]=1
        found=
        for search in "$@"; do
          found=$(in_dir "$search" "$dll")
          [ -n "$found" ] && break
        done
        if [ -z "$found" ]; then
          missing+=("$dll (imported by ${file##*/})")
          continue
        fi
        cmp -s "$found" "$dir/${found##*/}" 2>/dev/null || cp "$found" "$dir/"
        todo+=("$found")
      done < <(imports_of "$file")
    done
    if [ ${#missing[@]} -gt 0 ]; then
      printf 'windows-dlls: not found: %s\n' "${missing[@]}" >&2
      exit 1
    fi
    ;;
  check)
    dir=$2 missing=()
    while IFS= read -r file; do
      while IFS= read -r dll; do
        is_windows_own "$dll" || [ -n "$(in_dir "$dir" "$dll")" ] || missing+=("${file##*/} imports $dll")
      done < <(imports_of "$file")
    done < <(find "$dir" -maxdepth 1 -type f \( -iname '*.exe' -o -iname '*.dll' \))
    if [ ${#missing[@]} -gt 0 ]; then
      printf 'missing from %s: %s\n' "$dir" "${missing[@]}" >&2
      exit 1
    fi
    echo "every DLL imported is in $dir or part of Windows"
    ;;
  *)
    echo "usage: $0 copy DIR PROGRAM [SEARCH_DIR...] | check DIR" >&2
    exit 2
    ;;
esac
