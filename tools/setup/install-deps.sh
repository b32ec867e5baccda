#!/usr/bin/env bash
# Installs the Debian packages that are missing, then fetches the interface font.
# Quiet when nothing is missing; otherwise one line per package group, and the package
# manager's whole output only when it fails.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
list="$here/debian-packages.txt"

# One dpkg query for the whole list: asking per package costs half a second on a warm start.
mapfile -t wanted < <(grep -v '^\s*#' "$list" | sed '/^\s*$/d')
declare -A installed=()
while read -r status pkg; do
  [[ "$status" == "installed" ]] && installed["$pkg"]=1
done < <(dpkg-query -W -f='${db:Status-Status} ${Package}\n' "${wanted[@]}" 2>/dev/null || true)

declare -A group_of=()
groups=()
group="packages"
while IFS= read -r line; do
  if [[ "$line" =~ ^#\ group:\ (.*)$ ]]; then
    group="${BASH_REMATCH[1]}"
  elif [[ "$line" =~ ^[a-z0-9] ]]; then
    [[ -v group_of["$group"] ]] || groups+=("$group")
    group_of["$group"]+="${line%% *} "
  fi
done <"$list"

# npm fetches the font. Any npm will do: a machine may carry its own Node.js build, whose bundled
# npm conflicts with Debian's package, so Debian's is only installed where none is found.
if ! command -v npm >/dev/null 2>&1; then
  groups+=("npm")
  group_of["npm"]="npm "
fi

missing_groups=()
declare -A missing_in=()
for g in "${groups[@]}"; do
  for pkg in ${group_of["$g"]}; do
    if [[ "$g" == "npm" || ! -v installed["$pkg"] ]]; then missing_in["$g"]+="$pkg "; fi
  done
  [[ -v missing_in["$g"] ]] && missing_groups+=("$g")
done

if ((${#missing_groups[@]})); then
  sudo_cmd=()
  if [[ $(id -u) -ne 0 ]]; then sudo_cmd=(sudo); fi
  log="$(mktemp)"
  trap 'rm -f "$log"' EXIT
  echo "Set-up: installing Debian packages (this happens once)"
  if ! "${sudo_cmd[@]}" apt-get update -qq >"$log" 2>&1; then
    cat "$log" >&2
    echo "Set-up: the package lists could not be updated (apt-get update failed, above)" >&2
    exit 1
  fi
  for g in "${missing_groups[@]}"; do
    read -r -a pkgs <<<"${missing_in["$g"]}"
    echo "  $g: ${pkgs[*]}"
    if ! DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq \
        --no-install-recommends "${pkgs[@]}" >"$log" 2>&1; then
      cat "$log" >&2
      echo "Set-up: installing $g failed (apt-get output above)" >&2
      exit 1
    fi
  done
fi

"$here/fetch-font.sh"
