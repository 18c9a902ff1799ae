"""The page that identifies files in the browser, in headless Chromium
through Selenium: the static page from a file:// address and sorn serve's
page (the same page), files dropped on it giving the records sorn --json
gives, in the order dropped, the answer said plainly, clear and copy; a
1 GiB file identified where it is; and, in a browser without WebAssembly,
the upload to sorn serve with its progress. Screenshots go to --out, and the
time to the first answer is printed.

    /usr/bin/python3 js/test/page_test.py --page build/npm/sornlib/page/index.html \
        --sorn build/ci-release/bin/sorn --samples tests/samples --out build/npm/page

--sorn must serve the page's script (built where emscripten is found,
docs/server.md) for the served page to identify in the browser. Every wait
is bounded; exit status 0 when every check held.
"""

import argparse
import json
import os
import subprocess
import sys
import tempfile
import time

from selenium.webdriver.common.by import By
from selenium.webdriver.support.ui import WebDriverWait

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "../../tests/serve"))
# sorn serve on a free port, and headless Chromium as sorn serve's page test runs it.
from page_test import Server, browser as serve_browser  # noqa: E402

WAIT_SECONDS = 60
# A few of every kind: the pack's answers, near-equal candidates, text
# formats told by the text layer, and an empty file.
SAMPLES = ["documents/sample.pdf", "office/sample.docx", "audio/bwf.wav",
           "scripts/sample.py", "markup/sample-bom.xml", "images/png.png"]

# Drops the files of a hidden file input on the drop zone, as a user
# dragging them there does.
DROP = """
const input = document.getElementById("sorn-test-files");
const dt = new DataTransfer();
for (const f of input.files) dt.items.add(f);
window.sornTestDropped = performance.now();
document.getElementById("drop").dispatchEvent(
  new DragEvent("drop", {dataTransfer: dt, bubbles: true, cancelable: true}));
input.value = "";
"""
ADD_INPUT = """
const i = document.createElement("input");
i.type = "file"; i.multiple = true; i.id = "sorn-test-files"; i.style.display = "none";
document.body.appendChild(i);
"""


def browser(profile, wasm=True):
    driver = serve_browser(profile, wasm)
    driver.set_page_load_timeout(WAIT_SECONDS)
    driver.set_script_timeout(WAIT_SECONDS)
    return driver


def cards(driver):
    return driver.find_elements(By.CSS_SELECTOR, "#results li.card")


def wait_for(driver, what, test):
    try:
        return WebDriverWait(driver, WAIT_SECONDS, poll_frequency=0.05).until(lambda d: test(d))
    except Exception as e:  # a timeout, with what was on the page
        raise AssertionError("timed out waiting for %s; the page shows:\n%s"
                             % (what, driver.find_element(By.TAG_NAME, "main").text)) from e


def sorn_record(sorn, path):
    """sorn's record of `path` as the page names it (by its base name)."""
    out = subprocess.run([sorn, "--json", "--check-ext", path], capture_output=True, text=True,
                         timeout=WAIT_SECONDS).stdout
    record = json.loads(out)
    record["file"] = os.path.basename(path)
    return record


def drop(driver, paths):
    driver.execute_script(ADD_INPUT)
    driver.find_element(By.ID, "sorn-test-files").send_keys("\n".join(paths))
    driver.execute_script(DROP)


def answered(driver, n):
    return len([c for c in cards(driver) if c.get_attribute("data-json")]) == n


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--page", required=True)
    ap.add_argument("--sorn", required=True)
    ap.add_argument("--samples", required=True)
    ap.add_argument("--out", required=True)
    a = ap.parse_args()
    os.makedirs(a.out, exist_ok=True)
    paths = [os.path.abspath(os.path.join(a.samples, s)) for s in SAMPLES]
    failures = []

    def check(ok, message):
        print(("ok: " if ok else "FAILED: ") + message)
        if not ok:
            failures.append(message)

    def check_records(driver, files, where):
        shown = cards(driver)
        check([c.find_element(By.TAG_NAME, "h2").text for c in shown] ==
              [os.path.basename(p) for p in files], where + ": the files in the order dropped")
        for card, path in zip(shown, files):
            got = json.loads(card.get_attribute("data-json"))
            want = sorn_record(a.sorn, path)
            check(got == want, "%s: %s gives sorn's record" % (where, os.path.basename(path)))

    with tempfile.TemporaryDirectory() as tmp:
        # Text that the text layer tells, and an empty file.
        texts = {"data.json": b'{"name": "x", "sizes": [1, 2, 3]}\n',
                 "table.csv": b"name,size,kind\r\nx,1,a\r\ny,2,b\r\nz,3,c\r\n",
                 "empty.txt": b""}
        for name, body in texts.items():
            with open(os.path.join(tmp, name), "wb") as f:
                f.write(body)
        files = paths + [os.path.join(tmp, name) for name in texts]
        driver = browser(os.path.join(tmp, "profile"))
        try:
            # The static page, from a file:// address: no server at all.
            started = time.monotonic()
            driver.get("file://" + os.path.abspath(a.page))
            wait_for(driver, "the pack line", lambda d: "do not leave this machine" in
                     d.find_element(By.ID, "packline").text)
            ready_ms = int(driver.find_element(By.ID, "packline").get_attribute("data-ready"))
            drop(driver, files)
            wait_for(driver, "every answer", lambda d: answered(d, len(files)))
            first = min(int(c.get_attribute("data-ms")) for c in cards(driver))
            dropped = driver.execute_script("return window.sornTestDropped")
            print("static page: ready %d ms after it began loading; first answer %d ms after "
                  "the drop; %d files in %.2f s from opening the page"
                  % (ready_ms, first - dropped, len(files), time.monotonic() - started))
            check(True, "the static page identifies in the browser")
            check_records(driver, files, "static page")
            pdf_card = cards(driver)[0]
            answer = pdf_card.find_element(By.CLASS_NAME, "answer").text
            check("Answer" in answer and "Portable Document Format" in answer and
                  "by its bytes: 5000 points, 100.0% of all" in answer,
                  "the first candidate is said as the answer, with its basis")
            for i, endings in ((len(paths), "LF"), (len(paths) + 1, "CRLF")):
                card = cards(driver)[i]
                answer = card.find_element(By.CLASS_NAME, "answer").text
                ok = ("by its text (text layer), us-ascii, %s line endings" % endings in answer and
                      "0 points" not in answer and "0.0%" not in answer)
                check(ok, "a text answer gives its basis and encoding, no empty bar" +
                      ("" if ok else ":\n" + card.text))
                card.screenshot(os.path.join(a.out, "static-page-text-card-%d.png" % i))
            cards(driver)[2].screenshot(os.path.join(a.out, "static-page-wav-card.png"))
            wav_card = cards(driver)[2]
            check(len(wav_card.find_elements(By.CSS_SELECTOR, ".answer .win")) == 1 and
                  "other candidates" in wav_card.text, "near-equal candidates: the winner marked")
            docx_card = cards(driver)[1]
            docx_card.find_element(By.CSS_SELECTOR, "button.explain").click()
            wait_for(driver, "the explanation", lambda d: "found at offset" in docx_card.text)
            check("pattern at offset 0" in docx_card.text, "the explanation is shown on demand")
            copy = pdf_card.find_element(By.CSS_SELECTOR, "button.copy")
            copy.click()
            wait_for(driver, "the copy", lambda d: copy.text != "Copy JSON")
            check(copy.text == "Copied", "Copy JSON copies the record (%s)" % copy.text)
            driver.save_screenshot(os.path.join(a.out, "static-page.png"))
            driver.set_window_size(390, 844)  # a phone
            driver.save_screenshot(os.path.join(a.out, "static-page-phone.png"))
            driver.set_window_size(1000, 1300)
            driver.find_element(By.ID, "clear").click()
            check(not cards(driver) and not driver.find_element(By.ID, "tools").is_displayed(),
                  "Clear empties the list")

            # A file of 1 GiB (sparse: a PDF's head, a ZIP at its end) is
            # identified where it is, by its head and tail.
            huge = os.path.join(tmp, "huge.bin")
            with open(huge, "wb") as f:
                f.write(open(paths[0], "rb").read())
                zip_bytes = open(paths[1], "rb").read()
                f.seek((1 << 30) - len(zip_bytes))
                f.write(zip_bytes)
            drop(driver, [huge])
            wait_for(driver, "the 1 GiB file", lambda d: answered(d, 1))
            got = json.loads(cards(driver)[0].get_attribute("data-json"))
            check(got == sorn_record(a.sorn, huge), "a 1 GiB file gives sorn's record")
            took = int(cards(driver)[0].get_attribute("data-ms")) - \
                driver.execute_script("return window.sornTestDropped")
            print("static page: the 1 GiB file answered %d ms after the drop" % took)

            # sorn serve's page, built with the script: the same, in the browser.
            with Server(a.sorn) as server:
                driver.get(server.url)
                wait_for(driver, "the served page in the browser", lambda d:
                         "do not leave this machine" in d.find_element(By.ID, "packline").text)
                drop(driver, files)
                wait_for(driver, "every answer", lambda d: answered(d, len(files)))
                check_records(driver, files, "served page")
                driver.save_screenshot(os.path.join(a.out, "served-page.png"))
        finally:
            driver.quit()

        # A browser without WebAssembly: the served page uploads, with
        # progress for a large file.
        big = os.path.join(tmp, "big.pdf")
        with open(big, "wb") as f:
            f.write(open(paths[0], "rb").read())
            f.write(b"\0" * (48 << 20))
        driver = browser(os.path.join(tmp, "profile-nowasm"), wasm=False)
        try:
            with Server(a.sorn, "--max-body", str(64 << 20)) as server:
                driver.get(server.url)
                wait_for(driver, "the upload line", lambda d: "cannot run WebAssembly" in
                         d.find_element(By.ID, "packline").text)
                driver.execute_script("""
                  window.sornTestProgress = false;
                  new MutationObserver(() => {
                    if (document.querySelector("progress")) window.sornTestProgress = true;
                  }).observe(document.body, {childList: true, subtree: true});""")
                # A slow line, so that the upload's progress can be seen.
                driver.execute_cdp_cmd("Network.enable", {})
                driver.execute_cdp_cmd("Network.emulateNetworkConditions", {
                    "offline": False, "latency": 0, "downloadThroughput": -1,
                    "uploadThroughput": 16 << 20})
                drop(driver, [big] + paths[:2])
                wait_for(driver, "the upload under way", lambda d: d.execute_script(
                    "const p = document.querySelector('progress'); return p && p.value > 0;"))
                driver.save_screenshot(os.path.join(a.out, "upload-progress.png"))
                wait_for(driver, "the uploads", lambda d: answered(d, 3))
                check_records(driver, [big] + paths[:2], "uploads")
                check(driver.execute_script("return window.sornTestProgress"),
                      "a large upload shows its progress")
                driver.save_screenshot(os.path.join(a.out, "upload-page.png"))
        finally:
            driver.quit()

    print("page test: %d checks failed; screenshots in %s" % (len(failures), a.out))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
