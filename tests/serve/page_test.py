"""The page of sorn serve in a real browser (headless Chromium through
Selenium): two samples put into the file input show their right types, a
file over --max-body says it is too large, and a server that has stopped
says it is gone. Screenshots go to --out.

These are the page's uploads. A sorn that serves the npm package's script
(/sornlib.js) has its page identify in the browser instead, which
js/test/page_test.py holds; here that page is checked to say so, and the
uploads are then made by a browser without WebAssembly, where the page
falls back to them.

    /usr/bin/python3 tests/serve/page_test.py --sorn build/bin/sorn \
        --samples tests/samples --out build/serve

Every wait is bounded; the servers it starts listen on 127.0.0.1 and are
stopped on the way out. Exit status 0 when every check held.
"""

import argparse
import json
import os
import re
import signal
import subprocess
import sys
import tempfile
import time
import urllib.error
import urllib.request

from selenium import webdriver
from selenium.webdriver.chrome.options import Options
from selenium.webdriver.chrome.service import Service
from selenium.webdriver.common.by import By
from selenium.webdriver.support.ui import WebDriverWait

WAIT_SECONDS = 30


class Server:
    """`sorn serve` on a free loopback port, for the length of a `with`."""

    def __init__(self, sorn, *args):
        self.proc = subprocess.Popen(
            [sorn, "serve", "--listen", "127.0.0.1:0", "--threads", "2", *args],
            stderr=subprocess.PIPE, text=True)
        deadline = time.monotonic() + WAIT_SECONDS
        self.url = None
        while self.url is None and time.monotonic() < deadline:
            line = self.proc.stderr.readline()
            if not line:
                break
            found = re.search(r"listening on (http://127\.0\.0\.1:\d+/)", line)
            if found:
                self.url = found.group(1)
        if self.url is None:
            self.stop()
            raise RuntimeError("sorn serve did not say where it listens")

    def stop(self):
        if self.proc.poll() is None:
            self.proc.send_signal(signal.SIGTERM)
            try:
                self.proc.wait(timeout=WAIT_SECONDS)
            except subprocess.TimeoutExpired:
                self.proc.kill()
                self.proc.wait()
        return self.proc.returncode

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        self.stop()


def browser(profile, wasm=True):
    opts = Options()
    opts.binary_location = "/usr/bin/chromium"
    for arg in ("--headless", "--disable-gpu", "--no-first-run",
                "--disable-background-networking", "--disable-component-update",
                "--disable-sync", "--user-data-dir=" + profile, "--window-size=1000,1100"):
        opts.add_argument(arg)
    if os.geteuid() == 0:
        opts.add_argument("--no-sandbox")  # Chromium's sandbox refuses root
    driver = webdriver.Chrome(service=Service("/usr/bin/chromedriver"), options=opts)
    driver.set_page_load_timeout(WAIT_SECONDS)
    driver.set_script_timeout(WAIT_SECONDS)
    if not wasm:  # a browser without WebAssembly, from the first script of every page on
        driver.execute_cdp_cmd("Page.addScriptToEvaluateOnNewDocument",
                               {"source": "delete globalThis.WebAssembly;"})
    return driver


def serves_script(url):
    """Whether the server at `url` serves the package's script."""
    try:
        with urllib.request.urlopen(url + "sornlib.js", timeout=WAIT_SECONDS) as r:
            return r.status == 200 and len(r.read()) > 0
    except urllib.error.HTTPError:
        return False


def cards(driver):
    return driver.find_elements(By.CSS_SELECTOR, "#results li.card")


def wait_for(driver, what, test):
    try:
        return WebDriverWait(driver, WAIT_SECONDS).until(lambda d: test(d))
    except Exception as e:  # a timeout, with what was on the page
        raise AssertionError("timed out waiting for %s; the page shows:\n%s"
                             % (what, driver.find_element(By.TAG_NAME, "main").text)) from e


def best_type(sorn, path):
    out = subprocess.run([sorn, "--json", path], capture_output=True, text=True,
                         timeout=WAIT_SECONDS, check=True).stdout
    return json.loads(out)["candidates"][0]["type"]


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--sorn", required=True)
    ap.add_argument("--samples", required=True)
    ap.add_argument("--out", required=True)
    a = ap.parse_args()
    os.makedirs(a.out, exist_ok=True)
    pdf = os.path.abspath(os.path.join(a.samples, "documents/sample.pdf"))
    docx = os.path.abspath(os.path.join(a.samples, "office/sample.docx"))
    want = {os.path.basename(pdf): best_type(a.sorn, pdf),
            os.path.basename(docx): best_type(a.sorn, docx)}
    failures = []

    def check(ok, message):
        print(("ok: " if ok else "FAILED: ") + message)
        if not ok:
            failures.append(message)

    with tempfile.TemporaryDirectory() as tmp:
        with Server(a.sorn) as server:
            local = serves_script(server.url)
        print("sorn serves /sornlib.js: %s" % ("yes" if local else "no"))
        if local:
            driver = browser(os.path.join(tmp, "profile-wasm"))
            try:
                with Server(a.sorn) as server:
                    driver.get(server.url)
                    wait_for(driver, "the local line", lambda d: "do not leave this machine" in
                             d.find_element(By.ID, "packline").text)
                    check(True, "with the script, the page says files do not leave the machine")
            finally:
                driver.quit()
        driver = browser(os.path.join(tmp, "profile"), wasm=not local)
        try:
            with Server(a.sorn) as server:
                driver.get(server.url)
                check("What type is this file?" in driver.title + driver.page_source,
                      "the page opens")
                wait_for(driver, "the pack line", lambda d: "definitions" in
                         d.find_element(By.ID, "packline").text)
                driver.find_element(By.ID, "files").send_keys(pdf + "\n" + docx)
                wait_for(driver, "two identified files", lambda d: len(
                    [c for c in cards(d) if c.get_attribute("data-type")]) == 2)
                for card in cards(driver):
                    name = card.find_element(By.TAG_NAME, "h2").text
                    shown = card.get_attribute("data-type")
                    check(shown == want.get(name),
                          "%s shows %r (sorn says %r)" % (name, shown, want.get(name)))
                    check(want.get(name, "?") in card.text and "%" in card.text,
                          "%s lists its best candidate with a share" % name)
                docx_card = [c for c in cards(driver)
                             if c.find_element(By.TAG_NAME, "h2").text == "sample.docx"][0]
                docx_card.find_element(By.CSS_SELECTOR, "button.explain").click()
                wait_for(driver, "the explanation", lambda d: "found at offset" in docx_card.text)
                check("pattern at offset 0" in docx_card.text, "the explanation is shown on demand")
                driver.save_screenshot(os.path.join(a.out, "page.png"))
                driver.set_window_size(390, 844)  # a phone
                driver.save_screenshot(os.path.join(a.out, "page-phone.png"))
                driver.set_window_size(1000, 1100)

            # The server above has stopped: an upload now finds it gone.
            driver.find_element(By.ID, "files").send_keys(pdf)
            wait_for(driver, "the gone server", lambda d: "Server gone" in
                     cards(d)[-1].text)  # files are listed in the order chosen
            check(True, "a stopped server shows as gone")

            with Server(a.sorn, "--max-body", "1000") as small:
                driver.get(small.url)
                wait_for(driver, "the pack line", lambda d: "definitions" in
                         d.find_element(By.ID, "packline").text)
                driver.find_element(By.ID, "files").send_keys(pdf)
                wait_for(driver, "the size refusal", lambda d: cards(d) and "Too large" in
                         cards(d)[0].text)
                check(True, "a file over --max-body shows as too large")
                driver.save_screenshot(os.path.join(a.out, "page-errors.png"))
                check(small.stop() == 0, "sorn serve stops with 0 on SIGTERM")
        finally:
            driver.quit()

    print("page test: %d checks failed; screenshots in %s" % (len(failures), a.out))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
