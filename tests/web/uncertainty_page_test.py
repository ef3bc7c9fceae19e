"""The page's uncertainty view in Debian's chromium, headless, opened from
disk: the ranges typed into it give feedzone-cli uncertainty's numbers for the
same seed (within 1e-12 relative: WebAssembly's maths library differs from
glibc's in the last bit of a few arctangents and tangents), the band lies over
the sweep plot, a range that cannot be drawn marks its field in the CLI's
words and clears what was shown, and the page keeps answering while a long run
works in its worker. SCREENSHOT, if set, names a PNG of the view to write.

Environment: FEEDZONE_PAGE (index.html) and FEEDZONE_CLI.
"""

import json
import math
import os
import pathlib
import subprocess
import unittest

from selenium import webdriver
from selenium.webdriver.chrome.service import Service
from selenium.webdriver.common.by import By
from selenium.webdriver.common.keys import Keys
from selenium.webdriver.support.ui import Select, WebDriverWait

PAGE = pathlib.Path(os.environ["FEEDZONE_PAGE"]).resolve()
CLI = os.environ["FEEDZONE_CLI"]
WAIT = 10.0
# A long run's wait: 100 000 samples, and a band of 41 runs of them.
LONG_WAIT = 240.0
RELATIVE_TOLERANCE = 1e-12
# The longest the page's thread may be kept from an event while a run works.
LONGEST_BLOCK_MILLISECONDS = 100


def cli(*arguments):
    run = subprocess.run([CLI, *arguments], capture_output=True, text=True, check=False,
                         env={**os.environ, "LC_ALL": "C"})
    return run


class UncertaintyViewTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        options = webdriver.ChromeOptions()
        options.binary_location = "/usr/bin/chromium"
        for argument in ("--headless=new", "--no-sandbox", "--disable-gpu", "--window-size=1280,1000",
                         "--allow-file-access-from-files", "--lang=en-US"):
            options.add_argument(argument)
        cls.driver = webdriver.Chrome(service=Service("/usr/bin/chromedriver"), options=options)

    @classmethod
    def tearDownClass(cls):
        cls.driver.quit()

    def setUp(self):
        self.driver.get("about:blank")
        self.driver.get(PAGE.as_uri())
        WebDriverWait(self.driver, WAIT).until(
            lambda driver: driver.execute_script("return document.body.dataset.ready === 'true'"))

    def type_into(self, element_id, text):
        field = self.driver.find_element(By.ID, element_id)
        field.send_keys(Keys.CONTROL, "a")
        field.send_keys(text)

    def answer(self):
        return self.driver.execute_script("return window.feedzonePage.uncertainty")

    def band(self):
        return self.driver.execute_script("return window.feedzonePage.uncertaintyBand")

    def wait_for(self, condition, what, seconds=WAIT):
        WebDriverWait(self.driver, seconds).until(lambda _: condition(), message=what)

    def table(self):
        return self.driver.execute_script(
            "return [...document.querySelectorAll('#uncertainty-body tr')].map((row) => row.textContent);")

    def test_ranges_give_the_clis_statistics_and_band(self):
        self.type_into("vary-fbc-from", "0.6")
        self.type_into("vary-fbc-to", "0,9")
        self.type_into("vary-fs-from", "0.15")
        self.type_into("vary-fs-to", "0.35")
        self.type_into("uncertainty-seed", "7")
        Select(self.driver.find_element(By.ID, "uncertainty-case")).select_by_value("3")
        self.wait_for(lambda: (self.answer() or {}).get("summary", {}).get("seed") == 7
                      and len(self.answer()["summary"]["vary"]) == 2, "the run of seed 7")
        expected = json.loads(cli("uncertainty", "--vary", "fbc=uniform:0.6:0.9", "--vary", "fs=uniform:0.15:0.35",
                                  "--samples", "2000", "--seed", "7", "--format", "json").stdout)
        summary = self.answer()["summary"]
        for key in ("samples", "completed", "faulted", "rejected", "invalid", "vary"):
            self.assertEqual(summary[key], expected[key], key)
        for actual, wanted in zip(summary["cases"], expected["cases"]):
            for key in ("mean", "sd", "p5", "p50", "p95"):
                self.assertTrue(math.isclose(actual[key], wanted[key], rel_tol=RELATIVE_TOLERANCE), key)
        cells = self.driver.execute_script(
            "return [...document.querySelectorAll('#uncertainty-body tr')].map((row) => row.cells[5].textContent);")
        self.assertEqual(cells, ["%.6g" % case["p50"] for case in expected["cases"]])
        self.wait_for(lambda: self.answer()["histogram"]["p50"] == summary["cases"][2]["p50"], "case 3's histogram")
        self.assertEqual(sum(self.answer()["histogram"]["counts"]), expected["completed"])
        self.wait_for(lambda: (self.band() or {}).get("x") is not None, "the band")
        self.assertEqual(len(self.band()["x"]), 41)
        self.wait_for(lambda: self.driver.execute_script(
            "return document.getElementById('uncertainty').dataset.bandStale === 'false'"), "the band of this run")
        # The band's colour on the sweep plot's transparent canvas: case 1's blue at a fifth of full cover.
        blue = lambda: self.driver.execute_script("""
            const canvas = document.querySelector('#sweep-plot canvas');
            const pixels = canvas.getContext('2d').getImageData(0, 0, canvas.width, canvas.height).data;
            let count = 0;
            for (let i = 0; i < pixels.length; i += 4) {
              count += Math.abs(pixels[i] - 31) < 8 && Math.abs(pixels[i + 1] - 119) < 8 &&
                Math.abs(pixels[i + 2] - 180) < 8 && pixels[i + 3] > 40 && pixels[i + 3] < 64;
            }
            return count;""")
        self.wait_for(lambda: blue() > 500, "case 1's band over the sweep plot")
        if os.environ.get("SCREENSHOT"):
            self.driver.execute_script("document.getElementById('sweep').scrollIntoView()")
            self.driver.save_screenshot(os.environ["SCREENSHOT"])

    def test_a_range_that_cannot_be_drawn_marks_its_field(self):
        self.type_into("vary-fbc-from", "0.9")
        self.type_into("vary-fbc-to", "0.6")
        message = cli("uncertainty", "--vary", "fbc=uniform:0.9:0.6").stderr.strip().removeprefix("feedzone-cli: ")
        self.wait_for(lambda: self.driver.find_element(By.ID, "vary-fbc-to-error").text == message,
                      "the refusal under fbc to")
        self.assertEqual(self.driver.find_element(By.ID, "vary-fbc-to").get_attribute("aria-invalid"), "true")
        self.type_into("vary-fbc-to", "1")
        self.wait_for(lambda: not self.driver.find_element(By.ID, "vary-fbc-to-error").is_displayed(),
                      "the mark gone")

    def test_a_long_run_keeps_the_page_answering(self):
        # Each keystroke's wait from its arrival to its handling, and the longest
        # the page's thread is kept from a timer due every 10 ms since the last reset.
        self.driver.execute_script("""
            window.keyWaits = [];
            document.addEventListener('keydown', (event) => {
              window.keyWaits.push(performance.now() - event.timeStamp);
            }, true);
            window.longestBlock = 0;
            let last = performance.now();
            setInterval(() => {
              const now = performance.now();
              window.longestBlock = Math.max(window.longestBlock, now - last - 10);
              last = now;
            }, 10);""")
        self.type_into("uncertainty-samples", "100000")
        self.type_into("vary-fbc-from", "0.6")
        self.type_into("vary-fbc-to", "0.9")
        progress = self.driver.find_element(By.ID, "uncertainty-progress")
        self.wait_for(progress.is_displayed, "the run's progress")
        # Typed while the run works: the table follows at once, the run starts again for N 60.
        self.driver.execute_script("window.keyWaits = []")
        field = self.driver.find_element(By.ID, "input-N")
        field.send_keys(Keys.CONTROL, "a")
        field.send_keys("60")
        native = json.loads(cli("limits", "-N", "60", "--format", "json").stdout)
        expected_table = ["%.2f" % case["Q_cm3_per_s"] for case in native["cases"]]
        self.wait_for(lambda: self.driver.execute_script(
            "return [...document.querySelectorAll('#results-body tr')].map((row) => row.cells[2].textContent);")
            == expected_table, "the table of N 60")
        key_waits = self.driver.execute_script("return window.keyWaits")
        self.assertGreaterEqual(len(key_waits), 3)
        self.assertLess(max(key_waits), LONGEST_BLOCK_MILLISECONDS)
        # While the band of N 60 works on in its worker, once the statistics and
        # the other views have been drawn.
        self.wait_for(lambda: self.driver.execute_script(
            "return document.getElementById('map-canvas').dataset.drawn === 'yes'"
            " && !document.getElementById('sweep-figure').dataset.stale"
            " && document.getElementById('uncertainty').dataset.bandStale === 'true'"
            " && !document.getElementById('uncertainty-table').dataset.stale"), "the other views", LONG_WAIT)
        expected = json.loads(cli("uncertainty", "-N", "60", "--vary", "fbc=uniform:0.6:0.9", "--samples", "100000",
                                  "--format", "json").stdout)
        self.assertTrue(math.isclose(self.answer()["summary"]["cases"][0]["p50"], expected["cases"][0]["p50"],
                                     rel_tol=RELATIVE_TOLERANCE))
        self.driver.execute_script("window.longestBlock = 0")
        still_running = self.driver.execute_script(
            "return new Promise((done) => setTimeout(() => done("
            "!document.getElementById('uncertainty-progress').hidden), 2000))")
        self.assertTrue(still_running)
        self.assertLess(self.driver.execute_script("return window.longestBlock"), LONGEST_BLOCK_MILLISECONDS)
        self.wait_for(lambda: (self.answer() or {}).get("summary", {}).get("samples") == 100000
                      and self.driver.execute_script("return document.getElementById('uncertainty-progress').hidden"),
                      "the run of 100 000 samples and its band", LONG_WAIT)
        for actual, wanted in zip(self.answer()["summary"]["cases"], expected["cases"]):
            self.assertTrue(math.isclose(actual["p50"], wanted["p50"], rel_tol=RELATIVE_TOLERANCE))
        self.assertEqual(len(self.band()["x"]), 41)

    def test_what_no_longer_matches_the_inputs_is_cleared(self):
        self.type_into("vary-fbc-from", "0.6")
        self.type_into("vary-fbc-to", "0.9")
        self.wait_for(lambda: len(self.table()) == 4 and self.band() is not None, "the run and its band")
        for field, text in (("uncertainty-samples", "abc"), ("vary-fbc-to", "0.5"), ("input-N", "abc")):
            with self.subTest(field=field):
                self.type_into(field, text)
                self.wait_for(lambda: self.table() == [], "the table cleared")
                self.assertIsNone(self.answer())
                self.assertEqual(self.driver.find_elements(By.CSS_SELECTOR, "#uncertainty-plot canvas"), [])
                self.assertTrue(self.driver.find_element(By.ID, "uncertainty-status").text
                                .startswith("No uncertainty run: "))
                self.type_into(field, {"uncertainty-samples": "2000", "vary-fbc-to": "0.9", "input-N": "52"}[field])
                self.wait_for(lambda: len(self.table()) == 4 and self.band() is not None, "the run again")


if __name__ == "__main__":
    unittest.main()
