#!/bin/bash
# The manual docs/TT.HTM in a real browser (headless Chromium): every picture loads, every
# anchor (#name) leads to an element of the page, every link to a local file finds it. The
# same check of a copy with a picture removed and a dangling anchor must find both faults.
set -u
SOURCE=$(realpath "$2")
CHROMIUM=$(command -v chromium || command -v chromium-browser)
if [ -z "$CHROMIUM" ]; then echo "FAIL: chromium is not installed (scripts/setup.sh --tests)"; exit 1; fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail=0
check() { if ! eval "$2"; then echo "FAIL: $1"; fail=1; else echo "ok: $1"; fi; }

# A page that shows the manual in a frame and, once everything has loaded, lists what is
# wrong with it in its own DOM, which the browser then prints.
cat >"$work/check.html" <<'HTML'
<!DOCTYPE html>
<html><body><pre id="result">not loaded</pre>
<script>
function run(frame) {
  const doc = frame.contentDocument, lines = [];
  const images = [...doc.images];
  for (const img of images)
    if (!img.complete || img.naturalWidth === 0) lines.push("MISSING-PICTURE " + img.getAttribute("src"));
  const links = [...doc.querySelectorAll("a[href]")];
  let anchors = 0;
  for (const a of links) {
    const href = a.getAttribute("href");
    if (href.startsWith("#")) {
      ++anchors;
      const name = decodeURIComponent(href.slice(1));
      if (!doc.getElementById(name) && !doc.getElementsByName(name).length)
        lines.push("DANGLING-ANCHOR " + href);
    } else if (!/^[a-z]+:/i.test(href)) {
      const x = new XMLHttpRequest();
      let found = false;
      try { x.open("GET", new URL(href, doc.baseURI).href.split("#")[0], false); x.send(); found = x.responseText.length > 0; } catch (e) {}
      if (!found) lines.push("MISSING-FILE " + href);
    }
  }
  lines.push("CHECKED " + images.length + " pictures " + anchors + " anchors title=" + doc.title);
  document.getElementById("result").textContent = lines.join("\n");
}
const frame = document.createElement("iframe");
frame.onload = () => run(frame);
frame.src = decodeURIComponent(location.hash.slice(1));
document.body.appendChild(frame);
</script></body></html>
HTML

browse() {  # manual.htm -> the result lines
  local sandbox=()
  [ "$(id -u)" -eq 0 ] && sandbox=(--no-sandbox)
  rm -rf "$work/profile"
  timeout 120 "$CHROMIUM" --headless --disable-gpu --no-first-run --disable-background-networking \
    --disable-component-update --disable-sync --user-data-dir="$work/profile" "${sandbox[@]}" \
    --allow-file-access-from-files --virtual-time-budget=10000 --dump-dom \
    "file://$work/check.html#$(python3 -c 'import sys, urllib.parse; print(urllib.parse.quote(sys.argv[1]))' "file://$1")" \
    2>"$work/chromium.log" |
    python3 -c 'import sys, html, re; m = re.search(r"<pre id=\"result\">(.*?)</pre>", sys.stdin.read(), re.S); print(html.unescape(m.group(1)) if m else "NO RESULT")'
}

result=$(browse "$SOURCE/docs/TT.HTM")
echo "$result" | sed 's/^/  /'
pictures=$(grep -o '<img ' "$SOURCE/docs/TT.HTM" | wc -l)
check "the browser checked the manual" "echo \"\$result\" | grep -q '^CHECKED $pictures pictures'"
check "every picture of the manual loads" "! echo \"\$result\" | grep -q '^MISSING-PICTURE'"
check "every anchor leads to its place" "! echo \"\$result\" | grep -q '^DANGLING-ANCHOR'"
check "every local link finds its file" "! echo \"\$result\" | grep -q '^MISSING-FILE'"

# A broken copy: the check sees the faults it is there to find.
mkdir "$work/broken"
cp "$SOURCE"/docs/TT.HTM "$SOURCE"/docs/*.png "$work/broken/"
first=$(grep -o 'src="[^"]*"' "$SOURCE/docs/TT.HTM" | head -1 | sed 's/src="//; s/"$//')
rm "$work/broken/$first"
sed -i 's|</body>|<a href="#no-such-place">x</a></body>|I' "$work/broken/TT.HTM"
result=$(browse "$work/broken/TT.HTM")
check "a removed picture is found" "echo \"\$result\" | grep -qx 'MISSING-PICTURE $first'"
check "a dangling anchor is found" "echo \"\$result\" | grep -qx 'DANGLING-ANCHOR #no-such-place'"
exit $fail
