#!/usr/bin/env bash
# Builds the Debian packages from this build folder (zerdali-read, the
# reader with the templates and no Qt; zerdali, the window), checks them
# with lintian, unpacks them with dpkg -x into a temporary folder and uses
# them from another folder, as a user would: the reader, unpacked alone,
# reads the sample pages with no template option and no ZERDALI_TEMPLATES
# and needs no Qt library, and reads a PDF through the PDF module the
# package installs (the reader itself links no PDF library); the launcher starts the program in the
# templates' folder; each package declares its dependencies and carries its
# files, copyright and changelog.
#   deb_package_test.sh CPACK CPACK_CONFIG SOURCE_DIR BINDIR DATADIR LIBEXECDIR MANDIR
# (the last four relative to the prefix, as GNUInstallDirs has them).
set -euo pipefail
cpack=$1 config=$2 source=$3 bindir=$4 datadir=$5 libexecdir=$6 mandir=$7

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }

# The packages: one file each, named as Debian names them, with their
# dependencies; lintian finds no error and no warning in either.
if ! "$cpack" -G DEB --config "$config" -B "$work/out" >"$work/cpack.log" 2>&1; then
  cat "$work/cpack.log" >&2
  echo "FAIL: cpack -G DEB" >&2
  exit 1
fi
shopt -s nullglob
debs=("$work"/out/*.deb)
# python3-zerdali and zerdali-model come too when the Python module and the
# model builder are built.
others=$(printf '%s\n' "${debs[@]##*/}" | grep -v -e '^zerdali-read_' -e '^zerdali_' -e '^python3-zerdali_' -e '^zerdali-model_' || true)
[[ ${#debs[@]} -ge 2 && -z $others ]] || { echo "FAIL: expected zerdali-read, zerdali and optional python3-zerdali and zerdali-model .deb files, found ${debs[*]##*/}" >&2; exit 1; }
for deb in "$work"/out/python3-zerdali_*.deb; do
  [[ -f $deb ]] || continue
  contents=$(dpkg-deb -c "$deb")
  grep -q ' ./usr/lib/python3/dist-packages/zerdali/__init__.py$' <<<"$contents" ||
    { echo "FAIL: ${deb##*/} holds no zerdali package in dist-packages" >&2; exit 1; }
done
machine=$(dpkg --print-architecture)
reader_deb=$work/out/zerdali-read_$(dpkg-deb -f "${debs[0]}" Version)_$machine.deb
window_deb=$work/out/zerdali_$(dpkg-deb -f "${debs[0]}" Version)_$machine.deb
[[ -f $reader_deb && -f $window_deb ]] || { echo "FAIL: packages ${debs[*]##*/}" >&2; exit 1; }
version=$(dpkg-deb -f "$window_deb" Version)
arch=$(dpkg-deb -f "$window_deb" Architecture)
[[ $arch == "$machine" && $(dpkg-deb -f "$reader_deb" Architecture) == "$machine" ]] || fail "Architecture $arch"
has() {  # has LIST PACKAGE: PACKAGE (with or without a version) is in the comma list
  [[ ", $1," == *", $2 "* || ", $1," == *", $2,"* ]]
}
reader_depends=$(dpkg-deb -f "$reader_deb" Depends)
for needed in libc6 libstdc++6; do has "$reader_depends" "$needed" || fail "zerdali-read Depends lacks $needed: $reader_depends"; done
[[ $reader_depends != *qt* ]] || fail "zerdali-read depends on Qt: $reader_depends"
depends=$(dpkg-deb -f "$window_deb" Depends)
for needed in libc6 libstdc++6 libqt6widgets6 qt6-qpa-plugins; do
  has "$depends" "$needed" || fail "zerdali Depends lacks $needed: $depends"
done
has "$depends" "zerdali-read (= $version)" || fail "zerdali does not depend on zerdali-read (= $version): $depends"
[[ $(dpkg-deb -f "$window_deb" Recommends) == *qt6-translations-l10n* ]] || fail "zerdali does not recommend qt6-translations-l10n"
for deb in "$reader_deb" "$window_deb"; do
  [[ $(dpkg-deb -f "$deb" Section) == graphics ]] || fail "${deb##*/}: Section is not graphics"
done
if command -v lintian >/dev/null; then
  # --no-tag-display-limit: every tag; info and pedantic ones are not failures.
  lintian --no-tag-display-limit "${debs[@]}" >"$work/lintian.log" 2>&1 || true
  if grep -E '^[EW]: ' "$work/lintian.log" >&2; then fail "lintian reports errors or warnings"; fi
else
  fail "lintian is not installed (scripts/install-deps test)"
fi

root=$work/root
reader_root=$work/reader-root
dpkg -x "$reader_deb" "$reader_root"
dpkg -x "$reader_deb" "$root"
dpkg -x "$window_deb" "$root"
prefix=$root/usr
templates=$prefix/$datadir/zerdali/templates
for i in $(seq 0 25); do
  [[ -f $reader_root/usr/$datadir/zerdali/templates/arial36_$i.bmp ]] || fail "template arial36_$i.bmp not in zerdali-read"
done
for package in zerdali-read zerdali; do
  for file in copyright changelog.gz; do
    [[ -f $prefix/$datadir/doc/$package/$file ]] || fail "$package has no $datadir/doc/$package/$file"
  done
done
grep -q '^Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/' \
  "$prefix/$datadir/doc/zerdali-read/copyright" || fail "copyright file is not in the machine-readable format"
[[ $(gzip -dc "$prefix/$datadir/doc/zerdali/changelog.gz" | head -1) == "zerdali ($version) "* ]] ||
  fail "changelog does not start with version $version"
for file in "$bindir/zerdali" "$bindir/zerdali-read" "$libexecdir/zerdali/zerdali"; do
  [[ -x $prefix/$file ]] || fail "$file is not an executable in the packages"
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
grep -qx 'Exec=zerdali %f' "$entry" || fail "desktop entry does not run the zerdali launcher"
grep -qx 'Icon=zerdali' "$entry" || fail "desktop entry does not name the zerdali icon"
grep -qx 'MimeType=image/bmp;' "$entry" || fail "desktop entry is not offered for BMP files"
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

# The reader unpacked alone, started from a folder that holds no templates,
# reads every sample exactly as its reviewed text says, and needs no Qt.
mkdir "$work/elsewhere"
cd "$work/elsewhere"
reader=$reader_root/usr/$bindir/zerdali-read
if ldd "$reader" | grep -i 'libQt'; then fail "zerdali-read loads Qt"; fi
pages=("$source"/samples/*.bmp)
[[ ${#pages[@]} -gt 0 ]] || fail "no sample pages in $source/samples"
expected=$(for page in "${pages[@]}"; do cat "${page%.bmp}.txt"; done)
if read_text=$(env -u ZERDALI_TEMPLATES "$reader" --reading exact "${pages[@]}" 2>"$work/reader.err"); then
  [[ $read_text == "$expected" ]] || fail "the packaged reader read \"$read_text\", the samples say \"$expected\""
else
  fail "the packaged reader failed: $(cat "$work/reader.err")"
fi
# By default it reads the refined way with the model it installed: each
# sample's source text, one line per page.
sources=$(for page in "${pages[@]}"; do tr -s ' \n' ' ' <"${page%.bmp}.source.txt" | sed 's/ $//'; echo; done)
if read_text=$(env -u ZERDALI_TEMPLATES "$reader" --one-line "${pages[@]}" 2>"$work/reader.err"); then
  [[ $read_text == "$sources" ]] || fail "the packaged reader's refined read \"$read_text\", the sources say \"$sources\""
else
  fail "the packaged reader's refined read failed: $(cat "$work/reader.err")"
fi

# PDF pages through the packaged module: the scanned PDF's two pages are
# the paragraph and word samples.
contents=$(dpkg-deb -c "$reader_deb")
grep -q '/zerdali/modules/zerdali-pdf\.so$' <<<"$contents" || fail "zerdali-read does not hold the PDF module zerdali-pdf.so"
if ldd "$reader" | grep -i -e 'libpoppler' -e 'libqpdf'; then fail "zerdali-read links a PDF library itself"; fi
scan_pages=$(env -u ZERDALI_TEMPLATES "$reader" --one-line "$source/samples/paragraph.bmp" "$source/samples/word.bmp" 2>&1) ||
  fail "the packaged reader failed on the samples: $scan_pages"
if read_text=$(env -u ZERDALI_TEMPLATES "$reader" --one-line "$source/tests/data/pdf/scanned.pdf" 2>"$work/reader.err"); then
  [[ $read_text == "$scan_pages" ]] || fail "the packaged reader read the scanned PDF as \"$read_text\", its pages say \"$scan_pages\""
else
  fail "the packaged reader failed on a PDF: $(cat "$work/reader.err")"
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
echo "zerdali-read_${version}_$arch.deb, zerdali_${version}_$arch.deb: built, lintian clean, unpacked and used from another folder"
