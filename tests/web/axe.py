"""The page checked by axe-core, the accessibility engine, with all its rules:
at rest, at the prompt and at the condition, in the standard look and in
each high-contrast one (forced colours dark and light, prefers-contrast:
more, ?contrast=high). In a high-contrast look no rule fails. In the
standard look the one finding is the line numbers' pale grey, the desktop
window's own look, which the high-contrast looks replace. Prints every
finding, and what axe could not decide.
    axe.py path/to/if-lesson.html path/to/axe.min.js"""

import pathlib
import sys

import browser
from contrast import LOOKS

STANDARD = ("standard look", "", ())

RUN = """
    var done = arguments[arguments.length - 1];
    axe.run(document).then(function(results) {
        var number = function(node) {
            var e = document.querySelector(node.target[0]);
            return !!(e && e.closest('[aria-hidden=true]') && /^[0-9]+$/.test(e.textContent));
        };
        var brief = function(rule) {
            return {id: rule.id, impact: rule.impact, nodes: rule.nodes.map(function(node) {
                return {target: node.target.join(' '), number: number(node),
                        summary: (node.failureSummary || '').split('\\n').slice(1, 2).join('').trim()};
            })};
        };
        done({violations: results.violations.map(brief), incomplete: results.incomplete.map(brief)});
    }, function(error) { done({error: String(error)}); });
"""


def check(lesson, checks, engine, look, where):
    lesson.driver.execute_script(engine)
    found = lesson.driver.execute_async_script(RUN)
    checks.must("error" not in found, f"{look}, {where}: axe ran" + (f": {found['error']}" if "error" in found else ""))
    for kind in ("violations", "incomplete"):
        for rule in found[kind]:
            print(f"{kind[:-1] if kind == 'violations' else 'undecided'}: {look}, {where}: {rule['id']} ({rule['impact']})")
            for node in rule["nodes"]:
                print(f"    {node['target']}{' (a line number)' if node['number'] else ''}: {node['summary']}")
    violations = found["violations"]
    if look == STANDARD[0]:
        others = [r["id"] for r in violations
                  if r["id"] != "color-contrast" or not all(n["number"] for n in r["nodes"])]
        checks.equal(others, [], f"{look}, {where}: no finding but the line numbers' contrast")
    else:
        checks.equal([r["id"] for r in violations], [], f"{look}, {where}: no rule fails")


def looks(engine):
    def run(name, query, features):
        def case(lesson, checks):
            with checks.case(name):
                lesson.emulate(features)
                lesson.open(query)
                check(lesson, checks, engine, name, "at rest")
                lesson.press("Start")
                lesson.wait(lambda s: s.row == 4, "row 4")
                lesson.press("Next")
                lesson.wait_prompt()
                check(lesson, checks, engine, name, "at the prompt")
                lesson.answer("42")
                lesson.wait_answer_taken()
                lesson.press("Next")
                lesson.wait(lambda s: s.row == 6, "row 6")
                check(lesson, checks, engine, name, "at the condition")
        return case
    return [run(*look) for look in [STANDARD] + LOOKS]


if __name__ == "__main__":
    if len(sys.argv) < 3:
        sys.exit(f"usage: {sys.argv[0]} path/to/if-lesson.html path/to/axe.min.js")
    engine = pathlib.Path(sys.argv[2])
    if not engine.is_file():
        print(f"SKIP: no axe-core at {engine} (npm fetches it; package npm)")
        sys.exit(browser.SKIP)
    script = engine.read_text(encoding="utf-8")
    del sys.argv[2]
    sys.exit(browser.run(looks(script)))
