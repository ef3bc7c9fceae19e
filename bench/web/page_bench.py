"""The page in headless chromium: how long after the start of navigation the
first results are shown, beside the floor of a blank page's load in the same
browser; and a 1001-point sweep recomputed and redrawn after an input
changes, beside its floor, the module's sweep alone. Medians of nine rounds.

Usage: /usr/bin/python3 page_bench.py PATH_TO_INDEX_HTML
"""

import pathlib
import statistics
import sys

from selenium import webdriver
from selenium.webdriver.chrome.service import Service
from selenium.webdriver.support.ui import WebDriverWait

ROUNDS = 9


def main():
    page = pathlib.Path(sys.argv[1]).resolve()
    options = webdriver.ChromeOptions()
    options.binary_location = "/usr/bin/chromium"
    for argument in ("--headless=new", "--no-sandbox", "--disable-gpu", "--window-size=1280,1000"):
        options.add_argument(argument)
    driver = webdriver.Chrome(service=Service("/usr/bin/chromedriver"), options=options)
    try:
        first, blank = [], []
        for _ in range(ROUNDS):
            driver.get("about:blank")
            driver.get(page.as_uri())
            WebDriverWait(driver, 10).until(lambda d: d.execute_script("return document.body.dataset.ready"))
            first.append(driver.execute_script("return window.feedzonePage.firstResultsMilliseconds"))
            driver.get("data:text/html,<p>blank</p>")
            blank.append(driver.execute_script(
                "return performance.getEntriesByType('navigation')[0].loadEventEnd"))
        print(f"first results after opening: {statistics.median(first):.0f} ms "
              f"(a blank page loads in {statistics.median(blank):.0f} ms)")

        driver.get(page.as_uri())
        WebDriverWait(driver, 10).until(lambda d: d.execute_script("return document.body.dataset.ready"))
        sweeps, floors = [], []
        for round_index in range(ROUNDS):
            # A new end of the range, then the sweep the page draws for it.
            sweeps.append(driver.execute_async_script("""
                const done = arguments[arguments.length - 1];
                const to = document.getElementById('sweep-to');
                to.value = String(2 + arguments[0] / 100);
                const start = performance.now();
                to.dispatchEvent(new Event('input'));
                const wait = () => window.feedzonePage.lastSweepMilliseconds !== null &&
                    window.feedzonePage.sweepDrawnAt > start
                    ? done(window.feedzonePage.lastSweepMilliseconds) : setTimeout(wait, 5);
                wait();
            """, round_index))
            floors.append(driver.execute_script("""
                const start = performance.now();
                window.feedzonePage.sweepOnly();
                return performance.now() - start;
            """))
        points = driver.execute_script("return document.getElementById('sweep-steps').value")
        print(f"{points}-point sweep recomputed and redrawn: {statistics.median(sweeps):.1f} ms "
              f"(the module's sweep alone: {statistics.median(floors):.1f} ms)")
    finally:
        driver.quit()


if __name__ == "__main__":
    main()
