"""Runs a test program built for the browser: opens its page in headless
Chromium, prints what it prints as it goes, and exits with its status."""

import argparse
import sys
import time

import browser


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("page")
    parser.add_argument("--timeout", type=float, default=600)
    args, rest = parser.parse_known_args()
    driver = browser.start()
    try:
        driver.get(browser.address(args.page, "&".join(rest)))
        printed, deadline = 0, time.monotonic() + args.timeout
        while True:
            lines, code = driver.execute_script("return [iflessonOutput.slice(arguments[0]), window.iflessonExit]",
                                                printed)
            for line in lines:
                print(line, flush=True)
            printed += len(lines)
            if code is not None:
                return int(code)
            # A page that cannot start says so only in the browser's log; the
            # program's own end is thrown too, once its status is set.
            for entry in driver.get_log("browser"):
                if entry["level"] == "SEVERE" and "Uncaught" in entry["message"]:
                    code = driver.execute_script("return window.iflessonExit")
                    if code is not None:
                        return int(code)
                    print(entry["message"])
                    return 1
            if time.monotonic() > deadline:
                print(f"the page did not finish within {args.timeout:g} s")
                return 1
            time.sleep(0.05)
    finally:
        driver.quit()


if __name__ == "__main__":
    sys.exit(main())
