#!/usr/bin/env bash
# The folders of src/ depend one way. Each folder may include only the
# folders its row of the table names (itself among them); any other include
# of ours is a broken layer. The device libraries belong to one host each,
# and POSIX headers only to the files that need them. The game itself (every
# folder below platform/) never reads a clock and draws every random number
# from the one stream of screen/random.h, so a seed and the keys replay a game.
# Usage: tools/check-layering.sh SOURCE_DIR
set -eu
cd "$1/src"

game='screen state rules play flow'
declare -A allowed=(
  [screen]='screen'
  [state]='screen state'
  [rules]='screen state rules'
  [play]='screen state rules play'
  [flow]="$game"
  [opponent]="$game opponent"
  [platform/common]="$game opponent platform/common"
  [platform/headless]="$game opponent platform/common platform/headless"
  [platform/sdl]="$game opponent platform/common platform/sdl"
  # The page plays network games on the session of platform/net, whose
  # headers are free of the network library, over a transport of its own.
  [platform/web]="$game opponent platform/common platform/net platform/web"
  [platform/net]="$game opponent platform/common platform/net"
  # The game server shares the network lines and the run description.
  [platform/server]="$game opponent platform/common platform/net platform/server"
  [.]="$game opponent platform/common platform/headless platform/sdl platform/web platform/net ."
)

# Device libraries: the folders that may include each.
declare -A library_home=(
  [SDL]='platform/sdl'
  [SDL2]='platform/sdl'
  [png]='platform/common'
  [ini]='platform/common platform/server'
  [emscripten]='platform/web'
  [boost]='platform/net platform/server'
  [sqlite3]='platform/server'
  [openssl]='platform/server'
  [brotli]='platform/server'
  [zlib]='platform/server'
  [X11]='platform/sdl'
)

# POSIX and Windows headers: the files that may include them, and why. The
# calls that differ between the two systems are in one file per system.
declare -A posix_users=(
  [screen/system_posix.cpp]='the calls that differ between POSIX and Windows, on POSIX'
  [screen/system_windows.cpp]='the calls that differ between POSIX and Windows, on Windows'
  [platform/sdl/display_facts.cpp]='a look at the X display before SDL starts'
  [platform/sdl/sdl_host.cpp]='waiting on the window events and a deadline'
  [platform/web/web_host.cpp]='the stamp of a save slot in the page file system'
)
posix='unistd|fcntl|dirent|poll|pwd|grp|dlfcn|spawn|termios|signal\.h|sys/[a-z_]+|netinet/[a-z_]+|arpa/[a-z_]+|netdb|windows|shlobj|io|process'

folder_of() {  # the table row a source file or included header belongs to
  case "$1" in
    platform/*/*) echo "${1%/*}" ;;
    */*) echo "${1%%/*}" ;;
    *) echo . ;;
  esac
}

broken=()
while IFS= read -r file; do
  from=$(folder_of "$file")
  if [ -z "${allowed[$from]+x}" ]; then
    broken+=("$file: folder $from is not in the layering table"); continue
  fi
  while IFS= read -r header; do
    to=$(folder_of "$header")
    case " ${allowed[$from]} " in *" $to "*) ;; *) broken+=("$file includes $header ($from -> $to)") ;; esac
  done < <(sed -nE 's/^[[:space:]]*#[[:space:]]*include[[:space:]]*"([^"]+)".*/\1/p' "$file")
  while IFS= read -r header; do
    lib=${header%%/*}; lib=${lib%%.*}; lib=${lib%%_*}
    if [ -n "${library_home[$lib]+x}" ]; then
      case " ${library_home[$lib]} " in
        *" $from "*) ;;
        *) broken+=("$file includes <$header>, which only ${library_home[$lib]} may") ;;
      esac
    fi
    if [[ "$header" =~ ^($posix)(\.h)?$ ]] && [ -z "${posix_users[$file]+x}" ]; then
      broken+=("$file includes the system header <$header>; only the files listed in tools/check-layering.sh may")
    fi
  done < <(sed -nE 's/^[[:space:]]*#[[:space:]]*include[[:space:]]*<([^>]+)>.*/\1/p' "$file")
done < <(find . -name '*.h' -o -name '*.cpp' | sed 's|^\./||' | sort)

# Game code: the folders below platform/.
below_platform="$game opponent"
# Reading a clock: the time libraries, and the C and POSIX clock calls (a
# member of that name, after . or ->, is not one).
call='(^|[^.>_[:alnum:]])'
clock_use="#[[:space:]]*include[[:space:]]*<(chrono|ctime|time\.h)>|std::chrono|\b(steady|system|high_resolution|utc|file|tai|gps)_clock\b|${call}(time|clock|clock_gettime|gettimeofday|timespec_get|localtime|localtime_r|gmtime|gmtime_r|mktime)[[:space:]]*\("
# Drawing a random number: the standard library's engines and distributions,
# the C and POSIX generators, and a stream of our own beside the screen's one
# (a Random object or the seeding step). A bare random( is the screen's own
# accessor of its stream; the POSIX call is caught as ::random(.
random_use="#[[:space:]]*include[[:space:]]*<random>|\b(random_device|mt19937(_64)?|minstd_rand0?|ranlux[0-9]+(_base)?|knuth_b|default_random_engine|[a-z_]+_distribution|random_shuffle)\b|${call}(rand|srand|srandom|drand48|erand48|lrand48|nrand48|mrand48|jrand48|srand48|rand_r|arc4random|arc4random_uniform|getrandom|getentropy)[[:space:]]*\(|::random[[:space:]]*\(|\bsplitmix64[[:space:]]*\(|\bRandom[[:space:]]+[A-Za-z_][A-Za-z0-9_]*[[:space:]]*[({;=]"
# The one stream: made and stepped in screen/random.*, owned by the screen.
declare -A random_home=([screen/random.h]=1 [screen/random.cpp]=1 [screen/screen.h]=1)

game_files=()
while IFS= read -r file; do
  case " $below_platform " in *" $(folder_of "$file") "*) game_files+=("$file") ;; esac
done < <(find . -name '*.h' -o -name '*.cpp' | sed 's|^\./||' | sort)

uses() {  # FILE:LINE:TEXT of the game files' lines that match, comments aside
  [ ${#game_files[@]} -gt 0 ] || return 0
  grep -HnE "$1" "${game_files[@]}" | while IFS= read -r hit; do
    text=${hit#*:}; text=${text#*:}
    if sed -E 's://.*$::' <<<"$text" | grep -qE "$1"; then echo "$hit"; fi
  done
}

while IFS=: read -r file line text; do
  broken+=("$file:$line reads a clock; the game's time goes through the host: $text")
done < <(uses "$clock_use")
while IFS=: read -r file line text; do
  [ -n "${random_home[$file]+x}" ] && continue
  broken+=("$file:$line draws a random number outside screen/random.h: $text")
done < <(uses "$random_use")
# The computer player sees the state, never the game's stream: a draw of its
# own would change every number the game draws after it.
while IFS=: read -r file line text; do
  [ "$(folder_of "$file")" = opponent ] || continue
  broken+=("$file:$line draws from the game's random stream, which the computer player never reads: $text")
done < <(uses "\\b(rnd|rndInt|randomize|random)[[:space:]]*\\(")

if [ ${#broken[@]} -gt 0 ]; then
  echo "layering broken:"; printf '  %s\n' "${broken[@]}"; exit 1
fi
echo "layering ok"
