"""Debian's Chromium, headless, driven through its own ChromeDriver, for the
tests that run the lesson's pages."""

import os
import pathlib
import shutil
import sys

from selenium import webdriver
from selenium.webdriver.chrome.service import Service

SKIP = 77  # what ctest is told when there is no browser here


def find_browser():
    for name in ("chromium", "chromium-browser", "google-chrome"):
        found = os.environ.get("CHROMIUM") or shutil.which(name)
        if found:
            return found
    return None


def start(width=1280, height=1024, scale=1):
    """A new headless browser with an empty profile, or exits as skipped."""
    browser, driver = find_browser(), shutil.which("chromedriver")
    if not browser or not driver:
        print("SKIP: no chromium and chromedriver here (packages chromium, chromium-driver)")
        sys.exit(SKIP)
    options = webdriver.ChromeOptions()
    options.binary_location = browser
    for flag in ("--headless=new", "--disable-gpu", "--disable-quic", "--no-first-run",
                 "--disable-background-networking", "--disable-component-update", "--disable-sync",
                 "--disable-features=Translate,MediaRouter", "--lang=ru",
                 f"--window-size={width},{height}", f"--force-device-scale-factor={scale}"):
        options.add_argument(flag)
    # Only root needs it, and root alone gets it: it turns off the browser's
    # own protection.
    if hasattr(os, "geteuid") and os.geteuid() == 0:
        options.add_argument("--no-sandbox")
    options.set_capability("goog:loggingPrefs", {"browser": "ALL"})
    return webdriver.Chrome(service=Service(driver), options=options)


def address(page, query=""):
    url = pathlib.Path(page).resolve().as_uri()
    return url + ("?" + query if query else "")
