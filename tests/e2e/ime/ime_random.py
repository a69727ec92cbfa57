"""A seeded random session in the real window through a real input method, checked against a
model of the undo rule after every action.

The model: each field's own undo history is a list of the texts it has been through since a step
last set it, and where it stands in it. A step sets a field only while that field's history
stands at its start with the step's revision there, as the program's rule says; the field's own
Ctrl+Z and Ctrl+Y move within the list (how far, the field decides: the text read back says where
it stands). Typing, always at the end, makes each text in the list a new one. Ctrl+Z in a field
undoes its own typing first; Ctrl+Y takes back the newest undo, the field's own or the board's.
Usage: ime_random.py <seed> <seconds> <widget>=<x> <y>...
"""

import os
import random
import subprocess
import sys
import time

FIELDS = ["plainTextEdit1", "plainTextEdit2", "lineEdit1", "lineEdit001"]
NOTES = {"plainTextEdit1", "plainTextEdit2"}
PINYIN = ["zhangsan", "wangwu", "xiaoming", "hong", "meili", "tian", "haoyou", "lanlan"]
MARKER = "<nothing copied>"

board = os.environ["BOARD"]
places = {}
log = []


def xdo(*args):
    subprocess.run(["timeout", "10", "xdotool", *args], check=True,
                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)


def keys(*names):
    xdo("key", "--clearmodifiers", *names)


def click(window, place, button=1):
    x, y = places[place]
    xdo("mousemove", "--window", window, str(x), str(y))
    xdo("click", str(button))


def clipboard():
    done = subprocess.run(["timeout", "5", "xclip", "-o", "-selection", "clipboard"],
                          capture_output=True, check=False)
    return done.stdout.decode() if done.returncode == 0 else None


def poll(seconds, condition):
    end = time.monotonic() + seconds
    while True:
        got = condition()
        if got is not None or time.monotonic() >= end:
            return got
        time.sleep(0.05)


def read(field):
    """The field's whole text as the program copies it."""
    subprocess.Popen(["xclip", "-i", "-selection", "clipboard", "-loops", "1"],
                     stdin=subprocess.PIPE, stdout=subprocess.DEVNULL,
                     stderr=subprocess.DEVNULL).communicate(MARKER.encode())
    if poll(2, lambda: True if clipboard() == MARKER else None) is None:
        raise RuntimeError("the clipboard did not take the marker")
    click(board, field)
    keys("ctrl+a", "ctrl+c")
    # An empty field copies nothing: the marker stays, or nobody owns the clipboard any more.
    text = poll(0.6, lambda: (lambda now: now if now not in (None, MARKER) else None)(clipboard()))
    return text or ""


def shown(rect):
    x, y, w, h = rect
    done = subprocess.run(["import", "-window", board, "-crop", f"{w}x{h}+{x}+{y}", "+repage",
                           "rgb:-"], capture_output=True, check=False)
    return done.stdout


def composed(field):
    """Waits until the field shows what the input method composed, all keys taken: it looks the
    same in two captures in a row. A click sent earlier would commit only part of it, and ibus
    would commit the rest later into whatever then has the focus."""
    previous = None
    for _ in range(30):
        time.sleep(0.15)
        now = shown(places[field + ".rect"])
        if now and now == previous:
            return
        previous = now
    raise Failure(f"{field} did not settle while composing")


def focus(field):
    click(board, field)
    keys("ctrl+End" if field in NOTES else "End")


class Field:
    def __init__(self, name, text, revision):
        self.name = name
        self.states = [(text, revision)]
        self.pos = 0
        # When the own undos that its redo would take back were made; the newest last.
        self.undos = []
        # What its redo had left when a step's undo or redo set it: (revision, states, undos).
        self.kept = None

    def text(self):
        return self.states[self.pos][0]

    def revision(self):
        return self.states[self.pos][1]

    def can_undo(self):
        return self.pos > 0

    def can_redo(self):
        return self.pos < len(self.states) - 1

    def set(self, text, revision, first):
        """A step sets the field: the first time a new change, which drops what the field had to
        redo; by its undo or redo, keeping that redo for where the field was, until a step sets
        it back there."""
        if first:
            self.kept = None
        elif self.can_redo():
            self.kept = (self.revision(), self.states[1:], self.undos)
        self.states = [(text, revision)]
        self.pos = 0
        self.undos = []
        if not first and self.kept and self.kept[0] == revision:
            self.states += self.kept[1]
            self.undos = self.kept[2]
            self.kept = None

    def typed(self, text, revision):
        del self.states[self.pos + 1:]
        self.states.append((text, revision))
        self.pos += 1
        self.undos = []
        self.kept = None

    def moved(self, text, forward):
        """The field's own undo or redo took it to the text read back."""
        order = range(self.pos + 1, len(self.states)) if forward \
            else range(self.pos - 1, -1, -1)
        for j in order:
            if self.states[j][0] == text:
                self.pos = j
                return True
        return False

    def last_undo(self):
        return self.undos[-1] if self.undos else 0


class Model:
    def __init__(self, texts):
        self.next = 0
        self.fields = {name: Field(name, text, self.fresh()) for name, text in texts.items()}
        self.steps = []
        self.done = 0
        self.gift = "the starting gift"
        # A clock for undos, the board's and the fields' own: redo takes back the newest.
        self.clock = 0
        self.undone = []

    def fresh(self):
        self.next += 1
        return self.next

    def push(self, after):
        """A step that sets the given fields: those that already read so are left out."""
        changes = []
        for name, text in after.items():
            field = self.fields[name]
            if field.text() != text:
                changes.append((name, field.text(), text, field.revision(), self.fresh()))
        if not changes:
            return
        del self.steps[self.done:]
        self.undone = []
        self.steps.append(changes)
        self.done += 1
        self.redo_step(changes, first=True)

    def pick(self, gift, price):
        """A pick keeps the price whatever it reads, and is no step where nothing changes."""
        field = self.fields["lineEdit001"]
        if gift == self.gift and field.text() == price:
            return
        changes = [("gift", self.gift, gift, 0, 0),
                   ("lineEdit001", field.text(), price, field.revision(), self.fresh())]
        del self.steps[self.done:]
        self.undone = []
        self.steps.append(changes)
        self.done += 1
        self.redo_step(changes, first=True)

    # The gift is a label: it follows the steps alone.
    def redo_step(self, changes, first=False):
        for name, _, after, before_rev, after_rev in changes:
            if name == "gift":
                self.gift = after
            elif self.fields[name].revision() == before_rev:
                self.fields[name].set(after, after_rev, first)

    def undo_step(self, changes):
        for name, before, _, before_rev, after_rev in reversed(changes):
            if name == "gift":
                self.gift = before
            elif self.fields[name].revision() == after_rev:
                self.fields[name].set(before, before_rev, False)

    def undo(self):
        if self.done:
            self.done -= 1
            self.undo_step(self.steps[self.done])
            self.clock += 1
            self.undone.append(self.clock)

    def redo(self):
        if self.done < len(self.steps):
            self.redo_step(self.steps[self.done])
            self.done += 1
            self.undone.pop()

    def field_redoes(self, field):
        """Redo in the field: its own, where its newest own undo is newer than the board's."""
        return field.can_redo() and (not self.undone or field.last_undo() > self.undone[-1])


class Failure(Exception):
    pass


def main():
    seed, seconds = int(sys.argv[1]), float(sys.argv[2])
    for arg in sys.argv[3:]:
        name, numbers = arg.split("=", 1)
        places[name] = tuple(int(n) for n in numbers.split())
    rng = random.Random(seed)
    print(f"seed {seed}, {seconds:.0f} s (IME_SEED={seed} makes this session again)", flush=True)
    # What the engine commits for each word, typed into the seconds field, which no step sets.
    candidates = {}
    for word in PINYIN:
        focus("lineEdit_C")
        keys("ctrl+a", "BackSpace")
        xdo("type", "--delay", "40", word)
        keys("space")
        candidates[word] = read("lineEdit_C")
        if not candidates[word] or candidates[word].isascii():
            raise Failure(f"the input method committed {candidates[word]!r} for {word}")
    print("the engine's first candidates: " +
          ", ".join(f"{word} {text}" for word, text in candidates.items()), flush=True)
    focus("lineEdit_C")
    keys("ctrl+a", "BackSpace")
    model = Model({name: read(name) for name in FIELDS})
    gifts = [name for name in places if name.startswith("gift")]
    start = time.monotonic()
    actions = 0

    def check(what):
        for name in FIELDS:
            got = read(name)
            want = model.fields[name].text()
            if got != want:
                raise Failure(f"after {what}: {name} reads {got!r}, the model {want!r}")

    def typed_into(name):
        field = model.fields[name]
        field.typed(read(name), model.fresh())

    def key_in_field(name, key):
        field = model.fields[name]
        focus(name)
        keys(key)
        forward = key == "ctrl+y"
        if (model.field_redoes(field) if forward else field.can_undo()):
            text = read(name)
            if not field.moved(text, forward):
                raise Failure(f"{key} in {name} read {text!r}, in no state of its own history "
                              f"{[t for t, _ in field.states]} on that side of {field.pos}")
            if forward:
                field.undos.pop()
                if not field.can_redo():
                    field.undos = []
            else:
                model.clock += 1
                field.undos.append(model.clock)
        elif forward:
            model.redo()
        else:
            model.undo()

    def pick():
        gift = rng.choice(gifts)
        click(board, "label_l", 3)
        chooser = poll(5, lambda: window_of_size(os.environ["CHOOSER_SIZE"]))
        if chooser is None:
            raise Failure("no chooser from the left gift name")
        click(chooser, gift)
        if poll(5, lambda: None if window_of_size(os.environ["CHOOSER_SIZE"]) else True) is None:
            raise Failure("the chooser stayed after a pick")
        xdo("windowactivate", "--sync", board)
        return gift

    while time.monotonic() - start < seconds:
        actions += 1
        roll = rng.random()
        name = rng.choice(FIELDS)
        if roll < 0.25:
            word = rng.choice(PINYIN)
            what = f"{name}: Pinyin {word} and space"
            log.append(what)
            focus(name)
            xdo("type", "--delay", "40", word)
            keys("space")
            typed_into(name)
        elif roll < 0.32:
            digit = str(rng.randrange(10))
            what = f"{name}: the digit {digit}"
            log.append(what)
            focus(name)
            xdo("type", digit)
            typed_into(name)
        elif roll < 0.40:
            # Composed in the notes and committed by the click on a reset, which then clears it:
            # the engine's first candidate, as it committed it in the seconds field at the start.
            word = rng.choice(PINYIN)
            name = rng.choice(sorted(NOTES))
            button = rng.choice(["pushButton19_3", "pushButton19_2"])
            what = f"{name}: Pinyin {word} composed, committed by a click on {button}"
            log.append(what)
            focus(name)
            xdo("type", "--delay", "40", word)
            composed(name)
            click(board, button)
            field = model.fields[name]
            field.typed(field.text() + candidates[word], model.fresh())
            reset_step(model, button)
        elif roll < 0.50:
            button = rng.choice(["pushButton19_3", "pushButton19_2"])
            what = f"click on {button}"
            log.append(what)
            click(board, button)
            reset_step(model, button)
        elif roll < 0.56:
            what = "a gift picked for the left side"
            log.append(what)
            gift = pick()
            log[-1] += f" ({gift})"
            model.pick(gift, read("lineEdit001"))
        elif roll < 0.72:
            key = rng.choice(["ctrl+z", "ctrl+z", "ctrl+y"])
            what = f"{key} in {name}"
            log.append(what)
            key_in_field(name, key)
        else:
            key = rng.choice(["ctrl+z", "ctrl+z", "ctrl+y", "ctrl+shift+z"])
            what = f"{key} from a button"
            log.append(what)
            click(board, "pushButton19_4")
            keys(key)
            model.undo() if key == "ctrl+z" else model.redo()
        check(what)
    print(f"{actions} actions in {time.monotonic() - start:.0f} s, {len(model.steps)} steps kept",
          flush=True)


def reset_step(model, button):
    cleared = ["plainTextEdit1", "plainTextEdit2"]
    if button == "pushButton19_2":
        cleared.append("lineEdit1")
    model.push({name: "" for name in cleared})


def window_of_size(size):
    found = subprocess.run(["xdotool", "search", "--onlyvisible", "--pid",
                            os.environ["SESSION_PID"]], capture_output=True, text=True,
                           check=False).stdout.split()
    for window in found:
        info = subprocess.run(["xwininfo", "-id", window], capture_output=True, text=True,
                              check=False).stdout
        width = [line.split()[-1] for line in info.splitlines() if "Width:" in line]
        height = [line.split()[-1] for line in info.splitlines() if "Height:" in line]
        if width and height and f"{width[0]}x{height[0]}" == size:
            return window
    return None


if __name__ == "__main__":
    try:
        main()
    except (Failure, RuntimeError, subprocess.CalledProcessError) as failure:
        print(f"FAILED: {failure}")
        print("actions, oldest first:")
        for number, action in enumerate(log, 1):
            print(f"  {number:4} {action}")
        sys.exit(1)
