#!/usr/bin/env bash
# Fetches the Fredoka variable font from the npm registry, pinned by version and integrity,
# and converts the latin faces to TrueType for FreeType and the embedding step.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
dest="$root/third_party/fredoka"
version="5.3.0"
integrity="sha512-13w98iw2RcmYfZQRZPLSu+0YJK3HHm5A2XrpU26moFIAePmfiKfvkmEJUgkc8r5GNR+pbDijOueS1KdGAMAWmQ=="
stamp="$dest/.fetched-$version"

if [[ -f "$stamp" ]]; then exit 0; fi

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
(cd "$work" && npm pack --silent "@fontsource-variable/fredoka@$version" >/dev/null)
tarball="$(ls "$work"/*.tgz)"
actual="sha512-$(openssl dgst -sha512 -binary "$tarball" | base64 -w0)"
if [[ "$actual" != "$integrity" ]]; then
  echo "Fredoka tarball integrity mismatch: got $actual" >&2
  exit 1
fi
tar -xzf "$tarball" -C "$work"
mkdir -p "$dest"
for face in latin latin-ext; do
  src="$work/package/files/fredoka-$face-standard-normal.woff2"
  cp "$src" "$dest/"
  woff2_decompress "$dest/fredoka-$face-standard-normal.woff2" >/dev/null
done
cp "$work/package/LICENSE" "$dest/LICENSE" 2>/dev/null || true
touch "$stamp"
echo "Fredoka $version ready in $dest"
