"""The page's uncertainty view in Debian's chromium, headless, opened from
disk: the ranges typed into it give feedzone-cli uncertainty's numbers for the
same seed (within 1e-12 relative: WebAssembly's maths library differs from
glibc's in the last bit of a few arctangents and tangents), the band lies over
the sweep plot, and a range that cannot be drawn marks its field in the CLI's
words. SCREENSHOT, if set, names a PNG of the view to write.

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
RELATIVE_TOLERANCE = 1e-12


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

    def wait_for(self, condition, what):
        WebDriverWait(self.driver, WAIT).until(lambda _: condition(), message=what)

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
        self.assertEqual(len(self.answer()["band"]["x"]), 41)
        # The band's colour on the sweep plot's transparent canvas: case 1's blue at a fifth of full cover.
        blue = self.driver.execute_script("""
            const canvas = document.querySelector('#sweep-plot canvas');
            const pixels = canvas.getContext('2d').getImageData(0, 0, canvas.width, canvas.height).data;
            let count = 0;
            for (let i = 0; i < pixels.length; i += 4) {
              count += Math.abs(pixels[i] - 31) < 8 && Math.abs(pixels[i + 1] - 119) < 8 &&
                Math.abs(pixels[i + 2] - 180) < 8 && pixels[i + 3] > 40 && pixels[i + 3] < 64;
            }
            return count;""")
        if os.environ.get("SCREENSHOT"):
            self.driver.execute_script("document.getElementById('sweep').scrollIntoView()")
            self.driver.save_screenshot(os.environ["SCREENSHOT"])
        self.assertGreater(blue, 500)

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


if __name__ == "__main__":
    unittest.main()
