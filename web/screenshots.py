"""Screenshots of the page for the README, taken in headless chromium from
build/web/page at 1366 pixels wide, the inputs beside the results: the default
inputs, a fault (L/D 0.7), and the sweep view of the circumferential barrel
friction.

Usage: /usr/bin/python3 web/screenshots.py PAGE_INDEX_HTML DOCS_FOLDER
"""

import pathlib
import sys

from selenium import webdriver
from selenium.webdriver.chrome.service import Service
from selenium.webdriver.common.by import By
from selenium.webdriver.support.ui import Select, WebDriverWait


def main():
    page = pathlib.Path(sys.argv[1]).resolve()
    docs = pathlib.Path(sys.argv[2])
    options = webdriver.ChromeOptions()
    options.binary_location = "/usr/bin/chromium"
    for argument in ("--headless=new", "--no-sandbox", "--disable-gpu", "--window-size=1366,1000",
                     "--hide-scrollbars"):
        options.add_argument(argument)
    driver = webdriver.Chrome(service=Service("/usr/bin/chromedriver"), options=options)

    def open_page(fragment):
        driver.get("about:blank")
        driver.get(page.as_uri() + fragment)
        WebDriverWait(driver, 10).until(lambda d: d.execute_script("return document.body.dataset.ready"))

    def section_pair(first, last, name):
        top = driver.find_element(By.ID, first).rect["y"]
        bottom = driver.find_element(By.ID, last).rect
        height = int(bottom["y"] + bottom["height"] - top + 24)
        driver.set_window_size(1366, height + 200)
        driver.execute_script("window.scrollTo(0, arguments[0])", top - 12)
        driver.save_screenshot(str(docs / name))

    try:
        open_page("#rho=0.55")
        driver.set_window_size(1366, 900)
        driver.save_screenshot(str(docs / "page_default.png"))
        open_page("#LD=0.7")
        section_pair("results", "limits", "page_fault.png")
        open_page("")
        Select(driver.find_element(By.ID, "sweep-parameter")).select_by_index(8)
        for field, value in (("sweep-from", "0.1"), ("sweep-to", "1")):
            element = driver.find_element(By.ID, field)
            element.clear()
            element.send_keys(value)
        WebDriverWait(driver, 10).until(
            lambda d: "f_bc" in (d.find_element(By.ID, "sweep-plot").get_attribute("aria-label") or "")
            and "0.1 to 1" in (d.find_element(By.ID, "sweep-plot").get_attribute("aria-label") or ""))
        section_pair("sweep", "download-csv", "page_sweep.png")
    finally:
        driver.quit()


if __name__ == "__main__":
    main()
