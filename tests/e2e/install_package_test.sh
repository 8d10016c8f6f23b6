#!/bin/bash
# `cmake --install` into a DESTDIR and `cpack -G DEB` as a packager uses them: every installed
# file where it belongs and accepted by its validator (desktop-file-validate, appstreamcli,
# xmllint and the MIME database, man), the installed program finding its manual, and the
# Debian package's file list, dependencies and lintian; the package's program run from the
# extracted package.
set -u
RASKROY=$1
BUILD=$(dirname "$RASKROY")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail=0
check() { if ! eval "$2"; then echo "FAIL: $1"; fail=1; else echo "ok: $1"; fi; }
id=org.raskroy.Raskroy

DESTDIR="$work/root" cmake --install "$BUILD" --prefix /opt/rk >"$work/install.log" 2>&1
check "cmake --install into a DESTDIR" "[ $? -eq 0 ]"
root=$work/root/opt/rk
expected=(bin/raskroy lib/raskroy/raskroy-gtk.so lib/raskroy/raskroy-cups.so share/doc/raskroy/TT.HTM share/doc/raskroy/tt_start.png
  share/doc/raskroy/copyright share/doc/raskroy/changelog.gz share/man/man1/raskroy.1.gz
  share/applications/$id.desktop share/metainfo/$id.metainfo.xml share/mime/packages/$id.xml
  share/icons/hicolor/scalable/apps/$id.svg share/icons/hicolor/48x48/apps/$id.png
  share/icons/hicolor/256x256/apps/$id.png)
for f in "${expected[@]}"; do check "installed $f" "[ -s '$root/$f' ]"; done
check "nothing outside the prefix" "[ \"\$(ls '$work/root')\" = opt ]"
for pic in $(grep -o 'src="[^"]*"' "$root/share/doc/raskroy/TT.HTM" | sed 's/src="//; s/"$//'); do
  check "the manual's picture $pic is installed beside it" "[ -s '$root/share/doc/raskroy/$pic' ]"
done

desktop-file-validate "$root/share/applications/$id.desktop"
check "desktop-file-validate" "[ $? -eq 0 ]"
check "the desktop entry opens .SRZ files" \
  "grep -qx 'MimeType=application/x-raskroy-srz;' '$root/share/applications/$id.desktop' &&
   grep -qx 'Exec=raskroy %f' '$root/share/applications/$id.desktop'"
appstreamcli validate --no-net "$root/share/metainfo/$id.metainfo.xml" >"$work/as.log" 2>&1
check "appstreamcli validate --no-net" "[ $? -eq 0 ]" || cat "$work/as.log"
xmllint --noout "$root/share/mime/packages/$id.xml"
check "xmllint of the MIME type" "[ $? -eq 0 ]"
rsvg-convert "$root/share/icons/hicolor/scalable/apps/$id.svg" -o "$work/icon.png"
check "the SVG icon renders" "[ -s '$work/icon.png' ]"
python3 - "$root/share/icons/hicolor" <<'PY'
import struct, sys, glob, os
for f in glob.glob(sys.argv[1] + "/*x*/apps/*.png"):
    w, h = struct.unpack(">II", open(f, "rb").read(24)[16:24])
    size = os.path.basename(os.path.dirname(os.path.dirname(f)))
    assert "%dx%d" % (w, h) == size, (f, w, h)
PY
check "each PNG icon has the size of its folder" "[ $? -eq 0 ]"

# The MIME database built from the installed type knows .SRZ by name and by content.
cp -r "$root/share/mime" "$work/mime" && update-mime-database "$work/mime" 2>/dev/null
mkdir "$work/files"
"$RASKROY" --headless --keys "{Menu 103}$work/files/plan{Enter}" >/dev/null
cp "$work/files/plan.SRZ" "$work/files/no_extension"
cp "$work/files/plan.SRZ" "$work/files/lower.srz"
printf 'just text\r\n1\r\n' >"$work/files/text.txt"
mimetype() {
  XDG_DATA_DIRS="$work:/usr/share" gio info -a standard::content-type "$1" |
    sed -n 's/.*content-type: //p'
}
for f in plan.SRZ lower.srz no_extension; do
  check "$f is application/x-raskroy-srz" "[ \"\$(mimetype '$work/files/$f')\" = application/x-raskroy-srz ]"
done
check "a text file is not" "[ \"\$(mimetype '$work/files/text.txt')\" != application/x-raskroy-srz ]"

warnings=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -l "$root/share/man/man1/raskroy.1.gz" 2>&1 >"$work/man.txt")
check "the man page renders without warnings" "[ -z \"\$warnings\" ] && [ -s '$work/man.txt' ]"
for word in --export --load --sheet --headless '{Shot' RASKROY_PRINT_TO_DIR TT.HTM 'EXIT STATUS'; do
  check "the man page tells $word" "grep -qF -- '$word' '$work/man.txt'"
done

# The installed program finds the installed manual (no docs/ beside it) and exports.
opened=$("$root/bin/raskroy" --headless --keys '{Menu 304}' 2>&1)
check "the installed program opens share/doc/raskroy/TT.HTM" \
  "[ \"\$opened\" = 'open file://$root/share/doc/raskroy/TT.HTM' ]"
"$root/bin/raskroy" --load "$work/files/plan.SRZ" --export dxf "$work/i.dxf"
"$RASKROY" --load "$work/files/plan.SRZ" --export dxf "$work/b.dxf"
check "the installed program exports as the built one" "cmp -s '$work/i.dxf' '$work/b.dxf'"

# The Debian package.
(cd "$BUILD" && cpack -G DEB -B "$work/pkg" >"$work/cpack.log" 2>&1)
check "cpack -G DEB" "[ $? -eq 0 ]" || tail "$work/cpack.log"
deb=$(ls "$work"/pkg/raskroy_*.deb 2>/dev/null | head -1)
check "the package file raskroy_VERSION_ARCH.deb" "[ -n '$deb' ]"
dpkg-deb -c "$deb" | awk '{print $6}' | sed 's|^\./|/|' >"$work/list"
for f in "${expected[@]}"; do check "the package holds /usr/$f" "grep -qx '/usr/$f' '$work/list'"; done
check "the package holds nothing outside /usr" "! grep -v '^/usr' '$work/list' | grep -qv '^/$'"
depends=$(dpkg-deb -f "$deb" Depends)
for lib in libgtk-3-0 libcairo2 libcups2 libc6; do
  check "Depends names $lib" "printf '%s' '$depends' | grep -q '$lib'"
done
dpkg-deb -x "$deb" "$work/x"
check "the copyright file is machine-readable MIT" \
  "head -1 '$work/x/usr/share/doc/raskroy/copyright' | grep -q copyright-format/1.0 &&
   grep -q '^License: Expat' '$work/x/usr/share/doc/raskroy/copyright'"
check "the changelog is gzipped Debian format" \
  "zcat '$work/x/usr/share/doc/raskroy/changelog.gz' | head -1 | grep -q '^raskroy (.*) unstable; urgency='"
check "the man page is gzipped" "zcat '$work/x/usr/share/man/man1/raskroy.1.gz' | grep -q '^.TH RASKROY 1'"
"$work/x/usr/bin/raskroy" --load "$work/files/plan.SRZ" --export dxf "$work/p.dxf"
check "the packaged program runs from the extracted package" "cmp -s '$work/p.dxf' '$work/b.dxf'"
lintian --no-tag-display-limit "$deb" >"$work/lintian.log" 2>&1
check "lintian reports no errors" "! grep -q '^E:' '$work/lintian.log'" || cat "$work/lintian.log"
# CPack calls ldconfig for any shared object under /usr/lib, so the plugins in /usr/lib/raskroy
# bring lintian's maintscript-calls-ldconfig; every other warning counts.
check "lintian reports no other warnings" \
  "! grep '^W:' '$work/lintian.log' | grep -qv 'maintscript-calls-ldconfig'" || cat "$work/lintian.log"
exit $fail
