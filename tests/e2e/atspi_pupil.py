# SPDX-License-Identifier: GPL-3.0-or-later
"""A pupil takes a test through the accessibility tree alone, as a screen reader's tools would.

Runs as an AT-SPI client (pyatspi) against a running KVARTOL whose open dialog is on screen:
types the title file's path into the dialog, presses every button through the Action
interface, reads the verdicts, counts, bars, mark and statistics from the tree and checks them
against the test files, computed here without the program's code. Ends by pressing the results
window's exit button; the caller checks the exit status.

Usage: /usr/bin/python3 atspi_pupil.py PROGRAM_PID TITLE_FILE [ANSWER_NUMBER]
The session bus, the accessibility bus and DISPLAY come from the environment.
"""

import re
import sys
import time
from decimal import ROUND_HALF_EVEN, ROUND_HALF_UP, Decimal
from fractions import Fraction
from pathlib import Path

import pyatspi
from gi.repository import GLib

STEP_TIMEOUT = 20  # seconds for one step to show in the tree; a sanitizer build is slow

# The right and wrong verdicts of each answer button, by answer number.
VERDICTS = {
    1: ("ВГАДАВ!", "НЕ ВГАДАВ!"),
    2: ("ПРАВИЛЬНО!", "НЕПРАВИЛЬНО!"),
    3: ("МОЛОДЕЦЬ!", "НЕ ВИВЧИВ!"),
    4: ("ВІРНО!", "НЕУДАЧА!"),
    5: ("ТОЧНО! ТОЧНО!", "НІ, НЕПРАВИЛЬНО!"),
}

# Qt's own texts in the open dialog, untranslated and in Qt's Ukrainian translation.
FILE_NAME_LABELS = ("File name:", "Ім'я файлу:")
OPEN_BUTTONS = ("Open", "Відкрити")


class Failure(Exception):
    pass


def step(text):
    print("==", text, flush=True)


# --- The test files, read here on their own -------------------------------------------------


def file_lines(path):
    """Lines of a Windows-1251 text file, ended by CR LF, LF or CR, as the program reads them."""
    lines = re.split(r"\r\n|\r|\n", path.read_bytes().decode("cp1251"))
    return lines[:-1] if lines[-1] == "" else lines


def fixed(value, decimals, width):
    """A double written with fixed decimals: first to 17 places (18 significant digits from 10
    up), ties to even, then to the decimals asked, halves away from zero."""
    exact = Decimal(value)
    if abs(exact) >= 10:
        first = exact.quantize(Decimal(1).scaleb(exact.adjusted() - 17), ROUND_HALF_EVEN)
    else:
        first = exact.quantize(Decimal(1).scaleb(-17), ROUND_HALF_EVEN)
    return format(first.quantize(Decimal(1).scaleb(-decimals), ROUND_HALF_UP), "f").rjust(width)


def expected_statistics(correct, total):
    mark = 1.0 if correct == 0 else float(Fraction(11, total) * correct)
    share = float(Fraction(correct, total) * 100)
    lines = [
        f"Вірних відповідей : {correct}",
        f"Неправильних відповідей : {total - correct}",
        f"Cтатистична оцінка : {fixed(mark, 2, 2)}",
        f"Матеріал засвоєно на : {fixed(share, 1, 3)} %",
    ]
    return fixed(mark, 0, 2), lines


# --- Reading the tree -----------------------------------------------------------------------

events = {}  # event type -> what it came from -> count


def on_event(event):
    """Counts a notification by its source: a label or a bar by its name up to the colon."""
    try:
        source = event.source.getRoleName()
        if source in ("label", "progress bar"):
            source += " " + repr(event.source.name.split(":")[0])
    except Exception:  # the source may be gone already
        source = "?"
    by_source = events.setdefault(event.type, {})
    by_source[source] = by_source.get(source, 0) + 1


def pump():
    context = GLib.MainContext.default()
    while context.pending():
        context.iteration(False)


def wait_for(what, probe, timeout=STEP_TIMEOUT):
    """Polls probe() until it returns something true, and returns that."""
    deadline = time.monotonic() + timeout
    last_error = None
    while True:
        pump()
        try:
            result = probe()
            if result:
                return result
        except Exception as error:  # an object may vanish while the program changes the tree
            last_error = error
        if time.monotonic() > deadline:
            raise Failure(f"timed out waiting for {what}" + (f" ({last_error})" if last_error else ""))
        time.sleep(0.05)


def states(accessible):
    return {pyatspi.stateToString(s) for s in accessible.getState().getStates()}


def sensitive(accessible):
    return accessible.getState().contains(pyatspi.STATE_SENSITIVE)


def find(root, role, name=None, description=None):
    """The descendant of root with this role and accessible name (or description), or None."""

    def matches(accessible):
        return (
            accessible.getRole() == role
            and (name is None or accessible.name == name)
            and (description is None or accessible.description == description)
        )

    return pyatspi.findDescendant(root, matches)


def need(root, role, name=None, description=None):
    found = find(root, role, name, description)
    if found is None:
        label = name if name is not None else description
        raise Failure(f"no {role} {label!r} in {root.name!r}")
    return found


def window(app, role, name):
    try:
        return wait_for(f"the window {name!r}", lambda: next(
            (w for w in app if w is not None and w.getRole() == role and w.name == name
             and w.getState().contains(pyatspi.STATE_SHOWING)), None))
    except Failure as failure:
        shown = [f"{w.getRoleName()} {w.name!r} {sorted(states(w))}" for w in app if w is not None]
        raise Failure(f"{failure}; the program's windows: {shown}") from None


def press(accessible):
    action = accessible.queryAction()
    names = [action.getName(i) for i in range(action.nActions)]
    if "Press" not in names:
        raise Failure(f"{accessible.name!r} offers no Press action, only {names}")
    if not action.doAction(names.index("Press")):
        raise Failure(f"the Press action of {accessible.name!r} failed")


def text_of(accessible):
    return accessible.queryText().getText(0, -1)


def lines_of(memo):
    """A memo's lines: a line break ends every line, the place after the last one is none."""
    lines = text_of(memo).split("\n")
    return lines[:-1] if lines[-1] == "" else lines


def value_of(accessible):
    value = accessible.queryValue()
    return value.currentValue, value.minimumValue, value.maximumValue


# --- The run --------------------------------------------------------------------------------


class TestFiles:
    """The test as the pupil should meet it, read here from its files."""

    def __init__(self, title_file):
        folder = title_file.parent
        self.title_file = title_file
        self.title = file_lines(title_file)[0]
        self.questions = file_lines(folder / "vop.txt")
        self.choices = file_lines(folder / "otv.txt")
        self.keys = [line.strip() for line in file_lines(folder / "kod.txt")]
        self.total = len(self.questions)

    def key(self, index):
        return self.keys[index] if index < len(self.keys) else ""  # a missing key is none


def choose_title_file(app, title_file):
    step("choosing the title file in the open dialog")
    dialog = window(app, pyatspi.ROLE_DIALOG, "Завантаження теми тесту")
    entry = wait_for("the file-name line", lambda: next(
        filter(None, (find(dialog, pyatspi.ROLE_TEXT, label) for label in FILE_NAME_LABELS)), None))
    open_button = wait_for("the Open button", lambda: next(
        filter(None, (find(dialog, pyatspi.ROLE_PUSH_BUTTON, label) for label in OPEN_BUTTONS)), None))
    print(f"   dialog speaks: {entry.name!r}, {open_button.name!r}")
    if not entry.queryEditableText().setTextContents(str(title_file)):
        raise Failure("the file-name line took no text")
    wait_for("the typed path in the file-name line", lambda: text_of(entry) == str(title_file))
    wait_for("the Open button to become enabled", lambda: sensitive(open_button))
    press(open_button)


def answer_every_question(app, test, answer):
    """Answers every question with the same choice; returns the main window and the number
    judged right."""
    step("reading the main window")
    main = window(app, pyatspi.ROLE_FRAME, "KVARTOL")
    need(main, pyatspi.ROLE_LABEL, f"Назва тесту: {test.title}")
    need(main, pyatspi.ROLE_LABEL, f"Всього питань: {test.total}")
    next_button = need(main, pyatspi.ROLE_PUSH_BUTTON, "<<< ПОЧАТИ ТЕСТУВАННЯ >>>")
    exit_button = need(main, pyatspi.ROLE_PUSH_BUTTON, "Вихід")
    question_box = need(main, pyatspi.ROLE_TEXT, "Запитання")
    progress = need(main, pyatspi.ROLE_PROGRESS_BAR, "Хід тестування")
    right_bar = need(main, pyatspi.ROLE_PROGRESS_BAR, "Правильні відповіді")
    wrong_bar = need(main, pyatspi.ROLE_PROGRESS_BAR, "Неправильні відповіді")
    buttons = [need(main, pyatspi.ROLE_PUSH_BUTTON, description=f"Варіант відповіді {n}") for n in range(1, 6)]
    if any(sensitive(b) for b in buttons):
        raise Failure("answer buttons are enabled before the test starts")
    for bar in (progress, right_bar, wrong_bar):
        if value_of(bar) != (0, 0, test.total):
            raise Failure(f"{bar.name!r} reads {value_of(bar)} at the start, "
                          f"expected (0, 0, {test.total})")

    step(f"answering {test.total} questions with choice {answer}")
    right_verdict, wrong_verdict = VERDICTS[answer]
    asked = set()
    right = 0
    for number in range(1, test.total + 1):
        press(next_button)
        wait_for(f"question {number} on screen",
                 lambda: find(main, pyatspi.ROLE_LABEL, f"Номер запитання: {number}")
                 and all(sensitive(b) for b in buttons))
        shown = lines_of(question_box)
        if len(shown) != 1 or shown[0] not in test.questions:
            raise Failure(f"question {number}: the question box reads {shown}, not one question of the test")
        index = test.questions.index(shown[0])
        if index in asked:
            raise Failure(f"question {number}: {shown[0]!r} was asked before")
        asked.add(index)
        names = [b.name for b in buttons]
        if names != test.choices[5 * index:5 * index + 5]:
            raise Failure(f"question {number}: the answer buttons read {names}")
        need(main, pyatspi.ROLE_LABEL, "Оцінка відповіді")  # no verdict while the question waits
        next_button = need(main, pyatspi.ROLE_PUSH_BUTTON, "<<< Наступне питання >>>")
        if sensitive(next_button):
            raise Failure(f"question {number}: Start/Next is enabled while the question waits")
        if value_of(progress)[0] != number:
            raise Failure(f"question {number}: the progress bar reads {value_of(progress)}")
        if number == test.total and sensitive(exit_button):
            raise Failure("the exit button is still enabled with the last question on screen")

        press(buttons[answer - 1])
        judged_right = test.key(index) == str(answer)
        verdict = right_verdict if judged_right else wrong_verdict
        wait_for(f"the verdict {verdict!r} on question {number}",
                 lambda: find(main, pyatspi.ROLE_LABEL, f"Оцінка відповіді: {verdict}")
                 and not any(sensitive(b) for b in buttons))
        right += judged_right
        if [b.name for b in buttons] != names:
            raise Failure(f"question {number}: the answer buttons lost their captions after the answer")
        for bar, count in ((right_bar, right), (wrong_bar, number - right)):
            if value_of(bar) != (count, 0, test.total):
                raise Failure(f"question {number}: {bar.name!r} reads {value_of(bar)}, "
                              f"expected {count} of {test.total}")
        if number < test.total:
            wait_for("Start/Next enabled again", lambda: sensitive(next_button))
        elif sensitive(next_button):
            raise Failure("Start/Next is enabled after the last answer")

    expected = sum(test.key(index) == str(answer) for index in range(test.total))
    if right != expected:
        raise Failure(f"{right} answers were judged right, the key holds {expected} of choice {answer}")
    return main, right


def read_results_and_leave(app, main, right, total):
    step("reading the results window")
    results = window(app, pyatspi.ROLE_DIALOG, "ВАШІ РЕЗУЛЬТАТИ")
    wait_for("the main window disabled", lambda: not sensitive(main))
    mark, lines = expected_statistics(right, total)
    # The mark is read without the blank that pads it to two characters.
    wait_for(f"the mark {mark.strip()}", lambda: find(results, pyatspi.ROLE_LABEL, f"Оцінка: {mark.strip()}"))
    memo = need(results, pyatspi.ROLE_TEXT, "Статистика відповідей")
    # Where a screen reader starts reading the window.
    wait_for("the keyboard focus on the statistics", lambda: memo.getState().contains(pyatspi.STATE_FOCUSED))
    shown = lines_of(memo)
    if shown != [""] + lines:
        raise Failure(f"the statistics read {shown}, expected {[''] + lines}")
    print(f"   mark {mark.strip()}; " + "; ".join(lines))

    step("leaving by the results window's exit button")
    press(need(results, pyatspi.ROLE_PUSH_BUTTON, "Вихід із програми"))


def take_test(pid, test, answer):
    pyatspi.Registry.registerEventListener(
        on_event, "object:property-change:accessible-name", "object:property-change:accessible-value")

    step(f"finding process {pid} on the accessibility bus")
    desktop = pyatspi.Registry.getDesktop(0)
    app = wait_for("the program on the accessibility bus", lambda: next(
        (a for a in desktop if a is not None and a.get_process_id() == pid), None), 60)
    choose_title_file(app, test.title_file)
    main, right = answer_every_question(app, test, answer)
    read_results_and_leave(app, main, right, test.total)
    wait_for("the program to leave the accessibility bus",
             lambda: all(a is None or a.get_process_id() != pid for a in desktop), 60)
    return right


def main():
    pid = int(sys.argv[1])
    test = TestFiles(Path(sys.argv[2]).resolve())
    answer = int(sys.argv[3]) if len(sys.argv) > 3 else 3
    try:
        right = take_test(pid, test, answer)
    except Failure as failure:
        print(f"FAIL: {failure}", file=sys.stderr)
        return 1
    finally:
        pump()
        # Not checked, only shown: which notifications reach a real client.
        for kind, by_source in sorted(events.items()):
            counts = ", ".join(f"{source} {n}" for source, n in sorted(by_source.items()))
            print(f"   events {kind}: {counts}")
    print(f"client done: {test.total} questions, {right} right")
    return 0


if __name__ == "__main__":
    sys.exit(main())
