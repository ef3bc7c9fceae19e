"""The page in a real browser: Debian's chromium, headless, driven by selenium
through chromedriver, on the page opened from disk. Every number it shows is
held against feedzone-cli's for the same inputs.

Environment: FEEDZONE_PAGE (index.html), FEEDZONE_CLI, FEEDZONE_AXE (axe.min.js)
and FEEDZONE_DEFAULT_REPORT (the golden report of the default inputs).
"""

import csv
import io
import json
import os
import pathlib
import re
import shutil
import subprocess
import tempfile
import time
import unittest

from selenium import webdriver
from selenium.webdriver.chrome.service import Service
from selenium.webdriver.common.by import By
from selenium.webdriver.common.keys import Keys
from selenium.webdriver.support.ui import Select, WebDriverWait

PAGE = pathlib.Path(os.environ["FEEDZONE_PAGE"]).resolve()
CLI = os.environ["FEEDZONE_CLI"]
NAMES = ["D", "H", "LD", "S", "b", "N", "PR", "fba", "fbc", "fs"]
DEBOUNCE_WAIT = 10.0
# A run in a worker that a loaded machine may take a while over.
SLOW_WAIT = 60.0


def option(name):
    return ("-" if len(name) == 1 else "--") + name


def cli(*arguments, check=True):
    run = subprocess.run([CLI, *arguments], capture_output=True, text=True, check=False,
                         env={**os.environ, "LC_ALL": "C"})
    if check and run.returncode != 0:
        raise AssertionError(run.stderr)
    return run


def native_report(values, folder):
    """The report feedzone-cli writes for the given options, as bytes."""
    target = pathlib.Path(folder) / "native.txt"
    cli("report", *[part for name, text in values.items() for part in (option(name), text)],
        "--output", str(target))
    return target.read_bytes()


class PageTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.downloads = tempfile.mkdtemp(prefix="feedzone-page-")
        options = webdriver.ChromeOptions()
        options.binary_location = "/usr/bin/chromium"
        for argument in ("--headless=new", "--no-sandbox", "--disable-gpu", "--window-size=1280,1000",
                         "--allow-file-access-from-files"):
            options.add_argument(argument)
        options.set_capability("goog:loggingPrefs", {"browser": "ALL"})
        options.add_experimental_option("prefs", {
            "download.default_directory": cls.downloads,
            "download.prompt_for_download": False,
        })
        cls.driver = webdriver.Chrome(service=Service("/usr/bin/chromedriver"), options=options)
        cls.driver.execute_cdp_cmd("Page.setDownloadBehavior", {"behavior": "allow", "downloadPath": cls.downloads})

    @classmethod
    def tearDownClass(cls):
        cls.driver.quit()
        shutil.rmtree(cls.downloads, ignore_errors=True)

    def open(self, fragment=""):
        # From another document, so that a new fragment loads the page anew.
        self.driver.get("about:blank")
        self.driver.get(PAGE.as_uri() + fragment)
        WebDriverWait(self.driver, 10).until(
            lambda driver: driver.execute_script("return document.body.dataset.ready === 'true'"))

    def field(self, name):
        return self.driver.find_element(By.ID, "input-" + name)

    def type_into(self, name, text):
        field = self.field(name)
        field.send_keys(Keys.CONTROL, "a")
        field.send_keys(text)

    def outputs(self):
        """The Q column of the results, read at once while the page may redraw the table."""
        return self.driver.execute_script(
            "return [...document.querySelectorAll('#results-body tr')].map((row) => row.cells[2].textContent);")

    def wait_for(self, condition, what, seconds=DEBOUNCE_WAIT):
        WebDriverWait(self.driver, seconds).until(lambda _: condition(), message=what)

    def text(self, element_id):
        return self.driver.find_element(By.ID, element_id).text

    def downloaded(self, name):
        path = pathlib.Path(self.downloads) / name
        self.wait_for(path.exists, "the download of " + name)
        data = path.read_bytes()
        path.unlink()
        return data

    def test_defaults_give_the_reports_outputs(self):
        self.open()
        report = pathlib.Path(os.environ["FEEDZONE_DEFAULT_REPORT"]).read_text()
        expected = re.findall(r"Output - Case \d \(cm3/sec\)\s+=\s+(\S+)", report)
        self.assertEqual(self.outputs(), expected)
        # Each input is named by the report's label, with its symbol after it.
        labels = [label.text for label in self.driver.find_elements(By.CSS_SELECTOR, "#inputs label")]
        for line in re.findall(r"^\s{4}(\S.*?)\s+=", report, re.MULTILINE)[:10]:
            self.assertTrue(any(label.startswith(line + ", ") for label in labels), line)
        self.assertTrue(self.driver.find_element(By.ID, "download-report").is_enabled())

    def test_typing_updates_the_table_and_the_report_is_the_windows(self):
        self.open()
        self.type_into("LD", "6")
        self.type_into("N", "60,5")
        native = cli("limits", "--LD", "6", "-N", "60.5", "--format", "json")
        expected = ["%.2f" % case["Q_cm3_per_s"] for case in json.loads(native.stdout)["cases"]]
        self.wait_for(lambda: self.outputs() == expected, "the table of LD 6, N 60.5")
        self.wait_for(lambda: "LD=6" in self.driver.current_url, "the address of LD 6")
        self.driver.find_element(By.ID, "download-report").click()
        self.assertEqual(self.downloaded("result.txt"), native_report({"LD": "6", "N": "60.5"}, self.downloads))

    def test_a_bad_text_marks_its_field_and_greys_what_no_longer_matches(self):
        self.open()
        before = self.outputs()
        self.type_into("H", "1.4x")
        field = self.field("H")
        self.wait_for(lambda: field.get_attribute("aria-invalid") == "true", "the mark on H")
        message = self.driver.find_element(By.ID, "input-H-error")
        self.assertTrue(message.is_displayed())
        self.assertIn("input-H-error", field.get_attribute("aria-describedby").split())
        self.assertEqual(message.text, "'1.4x' is not a decimal number with '.' or ',' as decimal separator")
        self.assertEqual(self.outputs(), before)
        for element_id in ("results-table", "limits-list"):
            self.assertEqual(self.driver.find_element(By.ID, element_id).get_attribute("data-stale"), "true")
        self.assertFalse(self.driver.find_element(By.ID, "download-report").is_enabled())
        self.assertNotIn("completes", self.text("run-status"))
        self.assertIn("Channel Height (cm), H", self.text("run-status"))
        # The views have nothing to show for these inputs: no plot stands.
        self.wait_for(lambda: self.driver.find_elements(By.CSS_SELECTOR, "#sweep-plot canvas") == [], "no sweep plot")
        self.assertEqual(self.text("sweep-status"), "No sweep: the inputs above do not all read.")
        self.wait_for(lambda: self.driver.find_element(By.ID, "map-canvas").get_attribute("data-drawn") == "no",
                      "no map")
        self.type_into("H", "1.4")
        self.wait_for(lambda: self.driver.find_element(By.ID, "results-table").get_attribute("data-stale") is None,
                      "the results of H 1.4")
        self.assertTrue(self.driver.find_element(By.ID, "download-report").is_enabled())
        self.wait_for(lambda: self.driver.find_elements(By.CSS_SELECTOR, "#sweep-plot canvas") != [], "the plot again")

    def test_a_fault_and_a_negative_case_1_explain_themselves_and_disable_the_download(self):
        for length, window_text in (("0.7", "不正な浮動小数点数演算命令."),
                                    ("0.74", "Pressure ratio is too high, change value and try again!")):
            with self.subTest(length=length):
                self.open("#LD=" + length)
                native = cli("report", "--LD", length, "--output", os.path.join(self.downloads, "x.txt"),
                             check=False)
                explanation = native.stderr.removeprefix("feedzone-cli: ").rsplit(" (", 1)[0]
                self.assertEqual(self.text("run-explanation"), "Why: " + explanation + ".")
                # The window's own words only as a detail, apart from the English status.
                self.assertNotIn(window_text, self.text("run-status"))
                self.assertEqual(self.driver.execute_script(
                    "return document.getElementById('run-window-message').textContent"), window_text)
                self.assertFalse(self.driver.find_element(By.ID, "download-report").is_enabled())

    def test_outside_the_physical_range_a_warning_says_so(self):
        self.open("#H=4")
        native = cli("report", "-H", "4", "--output", os.path.join(self.downloads, "w.txt"))
        warning = native.stderr.removeprefix("feedzone-cli: warning: ").strip()
        self.assertIn(warning, self.text("run-warning"))

    def test_the_address_round_trips_and_the_back_button_works(self):
        self.open("#D=7&N=60&rho=0.55")
        self.assertEqual(self.field("D").get_attribute("value"), "7")
        self.assertEqual(self.field("rho").get_attribute("value"), "0.55")
        native = json.loads(cli("limits", "-D", "7", "-N", "60", "--format", "json").stdout)
        self.assertEqual(self.outputs(), ["%.2f" % case["Q_cm3_per_s"] for case in native["cases"]])
        self.type_into("N", "80")
        self.wait_for(lambda: "N=80" in self.driver.current_url, "the address of N 80")
        self.assertIn("D=7", self.driver.current_url)
        self.driver.back()
        self.wait_for(lambda: self.field("N").get_attribute("value") == "60", "N back at 60")
        self.assertEqual(self.outputs(), ["%.2f" % case["Q_cm3_per_s"] for case in native["cases"]])

    def test_a_malformed_address_falls_back_to_the_defaults_and_says_so(self):
        self.open("#D=six&H=1.2&colour=red")
        self.assertEqual(self.field("D").get_attribute("value"), "6.5")
        self.assertEqual(self.field("H").get_attribute("value"), "1.2")
        notice = self.text("address-notice")
        self.assertIn("D ('six')", notice)
        self.assertIn("'colour'", notice)
        native = json.loads(cli("limits", "-H", "1.2", "--format", "json").stdout)
        self.assertEqual(self.outputs(), ["%.2f" % case["Q_cm3_per_s"] for case in native["cases"]])

    def test_the_address_notice_stays_short_whatever_the_address(self):
        unknown = "&".join("key%d=1" % k for k in range(5000))
        self.open("#N=" + "9" * 200000 + "x&" + unknown)
        notice = self.text("address-notice")
        self.assertLess(len(notice), 400)
        self.assertIn("N ('" + "9" * 24 + "…')", notice)
        self.assertIn("and 4996 more", notice)
        self.assertEqual(self.field("N").get_attribute("value"), "52.0")

    def test_the_address_keeps_every_views_settings(self):
        self.open()
        for element_id, text in (("sweep-from", "0.7"), ("solve-target", "80"), ("uncertainty-samples", "500"),
                                 ("map-to1", "100")):
            element = self.driver.find_element(By.ID, element_id)
            element.send_keys(Keys.CONTROL, "a")
            element.send_keys(text)
        Select(self.driver.find_element(By.ID, "sensitivity-case")).select_by_value("2")
        self.driver.find_element(By.ID, "sweep-log").click()
        self.wait_for(lambda: "map-to1=100" in self.driver.current_url and "sweep-log=1" in self.driver.current_url,
                      "the settings in the address")
        address = self.driver.current_url
        self.open("#" + address.split("#", 1)[1])
        for element_id, text in (("sweep-from", "0.7"), ("solve-target", "80"), ("uncertainty-samples", "500"),
                                 ("map-to1", "100"), ("sensitivity-case", "2")):
            self.assertEqual(self.driver.find_element(By.ID, element_id).get_attribute("value"), text, element_id)
        self.assertTrue(self.driver.find_element(By.ID, "sweep-log").is_selected())

    def test_limits_agree_with_feedzone_cli(self):
        for length in ("8", "0.74"):
            with self.subTest(length=length):
                self.open("#LD=" + length)
                table = cli("limits", "--LD", length).stdout
                pr_max = re.search(r"^pr_max\s+(\S+) \(ln (\S+)\)", table, re.MULTILINE)
                ld_min = re.search(r"^ld_min\s+(\S+)", table, re.MULTILINE)
                self.assertEqual(self.text("limit-pr-max"), pr_max.group(1))
                self.assertEqual(self.text("limit-ln-pr-max"), pr_max.group(2))
                self.assertEqual(self.text("limit-ld-min"), ld_min.group(1))

    def test_solve_agrees_with_feedzone_cli(self):
        self.open("#rho=0.55")
        Select(self.driver.find_element(By.ID, "solve-parameter")).select_by_index(NAMES.index("N"))
        Select(self.driver.find_element(By.ID, "solve-unit")).select_by_value("kg/h")
        target = self.driver.find_element(By.ID, "solve-target")
        target.clear()
        target.send_keys("150")
        self.driver.find_element(By.ID, "solve-button").click()
        native = cli("solve", "N", "1", "500", "--case", "1", "--target-kg-h", "150", "--bulk-density", "0.55")
        self.wait_for(lambda: self.text("solve-output") != "", "the solution")
        solution = dict(re.findall(r"^(N|case 1 output): (.*)$", native.stdout.replace(" = ", ": ", 1), re.MULTILINE))
        value = float(solution["N"])
        output, mass = map(float, re.match(r"(\S+) cm3/s \((\S+) kg/h\)", solution["case 1 output"]).groups())
        self.assertEqual(self.text("solve-output"), "R.P.M. (rpm), N = %.6g\nCase 1 output: %.6g cm³/s (%.6g kg/h)"
                         % (value, output, mass))
        # The full values, to copy, as feedzone-cli gives them.
        self.assertEqual(self.driver.execute_script("return document.getElementById('solve-full-text').textContent"),
                         native.stdout.strip())
        # A solution for earlier inputs says so until it is solved again.
        self.type_into("D", "7")
        result = self.driver.find_element(By.ID, "solve-result")
        self.wait_for(lambda: result.get_attribute("data-stale") == "true", "the solution marked")
        self.assertTrue(self.driver.find_element(By.ID, "solve-stale").is_displayed())
        self.driver.find_element(By.ID, "solve-button").click()
        self.wait_for(lambda: result.get_attribute("data-stale") is None, "the solution again")

    def test_the_sweep_shades_the_clis_ranges_and_downloads_its_table(self):
        self.open()
        self.wait_for(lambda: self.driver.find_elements(By.CSS_SELECTOR, "#sweep-ranges li") != [], "the sweep")
        labels = [item.text for item in self.driver.find_elements(By.CSS_SELECTOR, "#sweep-ranges li")]
        self.assertTrue(labels[0].startswith("invalid operation in case 1: run faults"))
        self.assertTrue(labels[1].startswith("case 1 negative: run rejected"))
        self.assertTrue(self.driver.find_element(By.CSS_SELECTOR, "#sweep-plot canvas").is_displayed())
        self.driver.find_element(By.ID, "download-csv").click()
        page = list(csv.reader(io.StringIO(self.downloaded("sweep_LD.csv").decode(), newline="")))
        native = list(csv.reader(io.StringIO(cli("sweep", "LD", "0.6", "2", "1001").stdout, newline="")))
        self.assertEqual(len(page), len(native))
        self.assertEqual(page[0], native[0])
        for ours, theirs in zip(page[1:], native[1:]):
            self.assertEqual(ours[-3:], theirs[-3:])  # run status, reason, validity
            for mine, other in zip(ours, theirs):
                if other != "" and re.fullmatch(r"[-+0-9.e]+", other):
                    self.assertAlmostEqual(float(mine), float(other), delta=1e-12 * abs(float(other)))

    def test_a_sweep_over_a_hundred_decades_draws_and_a_bad_one_leaves_no_plot(self):
        self.open()
        self.driver.get_log("browser")
        for element_id, text in (("sweep-from", "1e-100"), ("sweep-to", "2")):
            element = self.driver.find_element(By.ID, element_id)
            element.send_keys(Keys.CONTROL, "a")
            element.send_keys(text)
        self.driver.find_element(By.ID, "sweep-log").click()
        # Read at once: the list is replaced as the sweep's answers come in.
        labels = lambda: self.driver.execute_script(
            "return [...document.querySelectorAll('#sweep-ranges li')].map((item) => item.textContent);")
        self.wait_for(lambda: labels() == ["invalid operation in case 1: run faults: from 1e-100 to 0.707417"],
                      "the sweep from 1e-100", SLOW_WAIT)
        self.assertTrue(self.driver.find_element(By.CSS_SELECTOR, "#sweep-plot canvas").is_displayed())
        self.assertEqual([entry for entry in self.driver.get_log("browser") if entry["level"] == "SEVERE"], [])
        element = self.driver.find_element(By.ID, "sweep-to")
        element.send_keys(Keys.CONTROL, "a")
        element.send_keys("-2")
        self.wait_for(lambda: self.text("sweep-status") == "No sweep: a logarithmic sweep needs from and to above 0.",
                      "the sweep's refusal")
        self.assertEqual(self.driver.find_elements(By.CSS_SELECTOR, "#sweep-plot canvas"), [])
        self.assertEqual(labels(), [])
        self.assertFalse(self.driver.find_element(By.ID, "download-csv").is_enabled())
        element.send_keys(Keys.CONTROL, "a")
        element.send_keys("2")
        self.wait_for(lambda: len(labels()) == 1, "the plot again")

    def sensitivity_rows(self):
        """Each row of the tornado chart, top first: its parameter and the marks of its bars and its shade."""
        return self.driver.execute_script(
            "return [...document.querySelectorAll('#sensitivity-plot g[data-param]')].map((row) => [row.dataset.param, "
            "[...row.querySelectorAll('[data-mark]')].map((mark) => mark.dataset.mark).sort().join(' ')]);")

    def sensitivity_table(self):
        """The first seven cells of each row of the table, which hold no blanks."""
        return self.driver.execute_script(
            "return [...document.querySelectorAll('#sensitivity-body tr')].map((row) => "
            "[...row.cells].slice(0, 7).map((cell) => cell.textContent).join(' '));")

    @staticmethod
    def cli_table(*arguments):
        lines = cli("sensitivity", *arguments).stdout.split("\n\n")[1].strip().split("\n")[1:]
        return [" ".join(line.split()[:7]) for line in lines]

    def test_the_sensitivity_follows_the_inputs_the_case_and_the_change(self):
        self.open()
        self.wait_for(lambda: self.sensitivity_rows() != [], "the sensitivity")
        native = json.loads(cli("sensitivity", "--format", "json").stdout)
        self.assertEqual([param for param, _ in self.sensitivity_rows()], native["by_swing"])
        self.assertEqual(self.sensitivity_table(), self.cli_table())
        Select(self.driver.find_element(By.ID, "sensitivity-case")).select_by_value("3")
        Select(self.driver.find_element(By.ID, "sensitivity-change")).select_by_value("0.2")
        self.type_into("fbc", "0.22")
        arguments = ("--fbc", "0.22", "--case", "3", "--change", "20%")
        expected = self.cli_table(*arguments)
        self.wait_for(lambda: self.sensitivity_table() == expected, "the sensitivity of the new inputs")
        native = json.loads(cli("sensitivity", *arguments, "--format", "json").stdout)
        rows = dict(self.sensitivity_rows())
        self.assertEqual(list(rows), native["by_swing"])
        for parameter in native["parameters"]:
            marks = []
            for side in ("low", "high"):
                if parameter["Q_" + side][2] is None:
                    marks.append("fault")
                else:
                    marks.append("inside" if parameter["validity_" + side] is None else "outside")
            self.assertEqual(rows[parameter["param"]], " ".join(sorted(set(marks) if "fault" in marks else marks)),
                             parameter["param"])

    def test_the_map_colours_the_grid_and_names_what_cannot_be_mapped(self):
        self.open()
        canvas = self.driver.find_element(By.ID, "map-canvas")
        self.wait_for(lambda: canvas.get_attribute("data-drawn") == "yes", "the map")
        # The bottom of the default map lies below ld_min, where the run faults: its grey.
        pixels = self.driver.execute_script(
            "const context = arguments[0].getContext('2d');"
            "return [[...context.getImageData(75, 415, 1, 1).data], [...context.getImageData(540, 35, 1, 1).data]];",
            canvas)
        self.assertEqual(pixels[0], [0x5A, 0x5A, 0x5A, 255])
        self.assertNotIn(pixels[1][:3], ([0x5A] * 3, [0x96] * 3, [0xCD] * 3, [255] * 3))
        for field, text, error in (("steps1", "1001", "x points: a whole number from 2 to 1000"),
                                   ("to1", "10", "x from and x to must differ"),
                                   ("to2", "0.5", "y from and y to must differ")):
            element = self.driver.find_element(By.ID, "map-" + field)
            element.send_keys(Keys.CONTROL, "a")
            element.send_keys(text)
            self.wait_for(lambda: self.text("map-" + field + "-error") == error, error)
            self.assertEqual(canvas.get_attribute("data-drawn"), "no")
            element.send_keys(Keys.CONTROL, "a")
            element.send_keys({"steps1": "200", "to1": "120", "to2": "12"}[field])
            self.wait_for(lambda: canvas.get_attribute("data-drawn") == "yes", "the map again")
        # The inputs' place is marked, and the pointer reads the point under it.
        webdriver.ActionChains(self.driver).move_to_element_with_offset(canvas, 0, 0).perform()
        self.wait_for(lambda: self.text("map-pointer").startswith("Under the pointer: R.P.M. (rpm), N "),
                      "the value under the pointer")

    def test_axe_core_finds_no_violations(self):
        for fragment in ("", "#LD=0.7&H=1.4x"):
            with self.subTest(fragment=fragment):
                self.open(fragment)
                self.driver.execute_script(pathlib.Path(os.environ["FEEDZONE_AXE"]).read_text())
                result = self.driver.execute_async_script(
                    "const done = arguments[arguments.length - 1];"
                    "axe.run(document).then((r) => done(r.violations), (e) => done(String(e)));")
                self.assertEqual(result, [], json.dumps(result, indent=1)[:4000])

    def test_keyboard_alone_reaches_every_control_and_works_them(self):
        self.open()
        body = self.driver.find_element(By.TAG_NAME, "body")
        body.click()
        controls = self.driver.execute_script(
            "return [...document.querySelectorAll('input, select, button:not([disabled])')].map((e) => e.id);")
        reached = []
        for _ in range(len(controls) + 10):
            webdriver.ActionChains(self.driver).send_keys(Keys.TAB).perform()
            reached.append(self.driver.execute_script("return document.activeElement.id"))
        for control in controls:
            self.assertIn(control, reached)
        self.assertTrue(self.driver.execute_script(
            "return getComputedStyle(document.activeElement).outlineStyle !== 'none';"))
        # To L/D with the keyboard, a new value typed, then to the solve button.
        self.field("D").click()
        webdriver.ActionChains(self.driver).send_keys(Keys.TAB, Keys.TAB).perform()
        self.assertEqual(self.driver.execute_script("return document.activeElement.id"), "input-LD")
        webdriver.ActionChains(self.driver).key_down(Keys.CONTROL).send_keys("a").key_up(Keys.CONTROL) \
            .send_keys("6").perform()
        native = json.loads(cli("limits", "--LD", "6", "--format", "json").stdout)
        expected = ["%.2f" % case["Q_cm3_per_s"] for case in native["cases"]]
        self.wait_for(lambda: self.outputs() == expected, "the table of LD 6")
        self.driver.find_element(By.ID, "solve-target").click()
        while self.driver.execute_script("return document.activeElement.id") != "solve-button":
            webdriver.ActionChains(self.driver).send_keys(Keys.TAB).perform()
        webdriver.ActionChains(self.driver).send_keys(Keys.ENTER).perform()
        self.wait_for(lambda: self.text("solve-output") != "", "the solution")
        self.assertTrue(self.text("solve-output").startswith("R.P.M. (rpm), N = "))

    def test_the_page_is_whole_and_small(self):
        files = sorted(path.name for path in PAGE.parent.iterdir())
        self.assertEqual(files, ["feedzone.js", "index.html", "map.js", "page.css", "page.js", "sensitivity.js",
                                 "uPlot.iife.min.js", "uPlot.min.css", "uncertainty.js"])
        self.assertLess(sum(path.stat().st_size for path in PAGE.parent.iterdir()), 1 << 20)
        for name in files:
            self.assertNotRegex((PAGE.parent / name).read_text(), r"(src|href)=[\"']https?:", name)

    def test_at_200_percent_zoom_nothing_runs_off_the_side(self):
        self.driver.set_window_size(640, 1000)
        try:
            self.open()
            self.assertLessEqual(
                self.driver.execute_script("return document.documentElement.scrollWidth"),
                self.driver.execute_script("return document.documentElement.clientWidth"))
        finally:
            self.driver.set_window_size(1280, 1000)


    def test_wide_screens_show_the_results_beside_the_inputs_and_phones_scroll_nothing_sideways(self):
        try:
            self.driver.set_window_size(1366, 768)
            self.open()
            table = self.driver.find_element(By.ID, "results-table").rect
            speed = self.field("N").rect
            self.assertGreater(table["x"], speed["x"] + speed["width"])
            self.assertLess(table["y"] + table["height"], self.driver.execute_script("return innerHeight"))
            # A phone's width, narrower than the least window headless chromium makes.
            self.driver.execute_cdp_cmd("Emulation.setDeviceMetricsOverride",
                                        {"width": 390, "height": 844, "deviceScaleFactor": 1, "mobile": True})
            self.open()
            self.wait_for(lambda: self.driver.find_element(By.ID, "map-canvas").get_attribute("data-drawn") == "yes",
                          "the map")
            self.assertLessEqual(
                self.driver.execute_script("return document.documentElement.scrollWidth"),
                self.driver.execute_script("return document.documentElement.clientWidth"))
            # The map's text at its drawn size: the canvas is shown at its own width, not shrunk.
            self.assertEqual(self.driver.execute_script(
                "const canvas = document.getElementById('map-canvas'); return canvas.width === canvas.clientWidth"), True)
        finally:
            self.driver.execute_cdp_cmd("Emulation.clearDeviceMetricsOverride", {})
            self.driver.set_window_size(1280, 1000)

if __name__ == "__main__":
    unittest.main(verbosity=2)
