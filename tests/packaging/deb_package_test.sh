#!/usr/bin/env bash
# Builds the Debian package from this build folder, unpacks it with dpkg -x
# into a temporary folder and uses it from another folder, as a user would:
# the reader reads the sample pages with no template option and no
# ZERDALI_TEMPLATES, the launcher starts the program in the templates'
# folder, and the package declares its dependencies and carries its files.
#   deb_package_test.sh CPACK CPACK_CONFIG SOURCE_DIR BINDIR DATADIR LIBEXECDIR MANDIR
# (the last four relative to the prefix, as GNUInstallDirs has them).
set -euo pipefail
cpack=$1 config=$2 source=$3 bindir=$4 datadir=$5 libexecdir=$6 mandir=$7

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }

# The package: one file named as Debian names it, with its dependencies.
if ! "$cpack" -G DEB --config "$config" -B "$work/out" >"$work/cpack.log" 2>&1; then
  cat "$work/cpack.log" >&2
  echo "FAIL: cpack -G DEB" >&2
  exit 1
fi
shopt -s nullglob
debs=("$work"/out/*.deb)
[[ ${#debs[@]} -eq 1 ]] || { echo "FAIL: expected one .deb, found ${#debs[@]}" >&2; exit 1; }
deb=${debs[0]}
version=$(dpkg-deb -f "$deb" Version)
arch=$(dpkg-deb -f "$deb" Architecture)
[[ $(basename "$deb") == "zerdali_${version}_$(dpkg --print-architecture).deb" && $arch == $(dpkg --print-architecture) ]] ||
  fail "package file $(basename "$deb") (Version $version, Architecture $arch)"
depends=$(dpkg-deb -f "$deb" Depends)
for needed in libc6 libstdc++6 libqt6widgets6 qt6-qpa-plugins; do
  [[ ", $depends," == *", $needed "* || ", $depends," == *", $needed,"* ]] || fail "Depends lacks $needed: $depends"
done
[[ $(dpkg-deb -f "$deb" Section) == graphics ]] || fail "Section is not graphics"

root=$work/root
dpkg -x "$deb" "$root"
prefix=$root/usr
templates=$prefix/$datadir/zerdali/templates
for i in $(seq 0 25); do
  [[ -f $templates/arial36_$i.bmp ]] || fail "template arial36_$i.bmp not in the package"
done
for file in "$bindir/zerdali" "$bindir/zerdali-read" "$libexecdir/zerdali/zerdali"; do
  [[ -x $prefix/$file ]] || fail "$file is not an executable in the package"
done
while read -r installed committed; do
  cmp -s "$prefix/$datadir/icons/hicolor/$installed" "$source/assets/icons/$committed" ||
    fail "icon $installed is not assets/icons/$committed"
done <<'ICONS'
scalable/apps/zerdali.svg zerdali.svg
48x48/apps/zerdali.png zerdali-48.png
256x256/apps/zerdali.png zerdali-256.png
ICONS

# The desktop entry starts the launcher by name and shows the icon.
entry=$prefix/$datadir/applications/zerdali.desktop
grep -qx 'Exec=zerdali' "$entry" || fail "desktop entry does not run the zerdali launcher"
grep -qx 'Icon=zerdali' "$entry" || fail "desktop entry does not name the zerdali icon"
if command -v desktop-file-validate >/dev/null; then
  desktop-file-validate "$entry" || fail "desktop entry is not valid"
fi

# The manual pages are gzipped roff that renders without a warning.
for page in zerdali zerdali-read; do
  man_page=$prefix/$mandir/man1/$page.1.gz
  gzip -t "$man_page" 2>/dev/null || { fail "$page.1.gz is not a gzip file"; continue; }
  if command -v groff >/dev/null; then
    warnings=$(gzip -dc "$man_page" | groff -man -Tutf8 -ww -z 2>&1)
    [[ -z $warnings ]] || fail "$page(1) renders with warnings: $warnings"
  fi
done

# The reader from the unpacked tree, started from a folder that holds no
# templates, reads every sample exactly as its reviewed text says.
mkdir "$work/elsewhere"
cd "$work/elsewhere"
pages=("$source"/samples/*.bmp)
[[ ${#pages[@]} -gt 0 ]] || fail "no sample pages in $source/samples"
expected=$(for page in "${pages[@]}"; do cat "${page%.bmp}.txt"; done)
if read_text=$(env -u ZERDALI_TEMPLATES "$prefix/$bindir/zerdali-read" "${pages[@]}" 2>"$work/reader.err"); then
  [[ $read_text == "$expected" ]] || fail "the packaged reader read \"$read_text\", the samples say \"$expected\""
else
  fail "the packaged reader failed: $(cat "$work/reader.err")"
fi

# The launcher, called through a symbolic link from another folder, must
# start the program in the templates' folder. The program is swapped for a
# stand-in that prints where it was started, since a window cannot open here.
program=$prefix/$libexecdir/zerdali/zerdali
printf '#!/bin/sh\npwd -P\n' >"$program"
ln -s "$prefix/$bindir/zerdali" "$work/elsewhere/zerdali"
started_in=$("$work/elsewhere/zerdali" 2>&1) || fail "the launcher failed: $started_in"
[[ $started_in == "$(cd "$templates" && pwd -P)" ]] || fail "the launcher started the program in \"$started_in\""

# Without the templates folder the launcher says so and fails.
mv "$templates" "$work/templates-moved"
if message=$("$prefix/$bindir/zerdali" 2>&1); then
  fail "the launcher ran without its templates folder: $message"
else
  [[ $? -eq 1 && $message == *"templates folder"* ]] || fail "the launcher without templates said: $message"
fi

[[ $failures -eq 0 ]] || exit 1
echo "zerdali_${version}_$arch.deb: built, unpacked and used from another folder"
