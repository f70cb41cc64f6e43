#!/usr/bin/env python3
"""The Windows window (vavizi.exe) under Wine, as a person uses it.

What only the Windows build can get wrong is tested here, on the program as the release zip holds
it, in a fresh Wine prefix without Qt, on a display of its own (Xvfb) under a window manager
(openbox), driven with the mouse and the keyboard (xdotool):

- it starts, its title bar reads "VAVIZI", and its controls stand where the Linux window has them;
- Japanese text is drawn (the captions, the menu, a Japanese file name), not empty boxes;
- an ISO with a Japanese name becomes a KEB image and back through the window, byte for byte the
  images the Linux vavizi-cli makes, with the description dialog, the overwrite question and the
  start question answered from the keyboard;
- the folder list has one line per folder of the path, the drive selector lists the prefix's drive
  letters and choosing one lists that drive;
- closing writes VAVIZI.SAV in the start folder (CR LF, Windows paths), and the next start puts the
  window, the drives and the folders back.

The Linux window, run on the same display, is the reference for the looks.

    window_test.py --program DIR/vavizi.exe --linux-build BUILD [--screenshots DIR] [unittest args]

Exits 77 (skipped) when Xvfb, openbox or Wine cannot start.
"""

import argparse
import os
import re
import shutil
import subprocess
import sys
import tempfile
import time
import unittest
from xml.etree import ElementTree

from PIL import Image, ImageChops, ImageFilter

SKIP = 77
CLIENT_WIDTH = 680
CLIENT_HEIGHT = 356  # below the menu bar
# The controls are compared with the Linux window's to this many pixels.
LAYOUT_TOLERANCE = 2

# Places of the layout, in the client area below the menu bar.
FILE_LIST = (216, 64, 161, 97)  # FileListBox1
FILE_ROW_HEIGHT = 16
SOURCE_FOLDERS = (8, 48, 201, 217)  # DirectoryListBox1
FOLDER_ROW_HEIGHT = 16
SOURCE_DRIVES = (8, 24, 201, 18)  # DriveComboBox1
# How alike a text must be drawn to its Linux drawing (1 is alike; the same text drawn by the two
# systems measured 0.81 to 0.98 here, a Japanese name against boxes of as many characters 0.55).
LIKENESS = 0.75
# Texts drawn in Japanese, compared with the Linux window's drawing of the same text: the group
# boxes' captions above their frames, and panels of the layout table.
JAPANESE_CAPTIONS = {
    "GroupBox1 caption": (8, 0, 120, 16),
    "GroupBox2 caption": (472, 0, 120, 16),
}
JAPANESE_PANELS = ("Panel2", "Panel3", "Panel5", "Panel15")

JAPANESE_ISO = "ディスク～表.iso"
JAPANESE_KEB = "ディスク～表.KEB"
# A name no font can draw, of as many characters: what boxes look like, the test's own yardstick.
BOXES_ISO = "\ue000\ue001\ue002\ue003\ue004\ue005.iso"

OPTIONS = None


def run(command, **kwargs):
    return subprocess.run(command, check=True, capture_output=True, text=True, **kwargs).stdout


def wait_for(what, condition, timeout=30.0, step=0.1):
    deadline = time.monotonic() + timeout
    while True:
        value = condition()
        if value:
            return value
        if time.monotonic() > deadline:
            raise AssertionError("timed out waiting for " + what)
        time.sleep(step)


class Display:
    """Xvfb on a free display with openbox on it."""

    def __init__(self, work):
        self.processes = []
        if not shutil.which("Xvfb") or not shutil.which("openbox"):
            raise unittest.SkipTest("Xvfb or openbox is not installed (scripts/setup installs them)")
        read_end, write_end = os.pipe()
        xvfb = subprocess.Popen(
            ["Xvfb", "-displayfd", str(write_end), "-screen", "0", "1280x1024x24", "-nolisten", "tcp"],
            pass_fds=(write_end,), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        os.close(write_end)
        self.processes.append(xvfb)
        number = b""
        with os.fdopen(read_end, "rb") as reader:
            while not number.endswith(b"\n"):
                byte = reader.read(1)
                if not byte:
                    raise unittest.SkipTest("Xvfb did not start")
                number += byte
        self.name = ":" + number.decode().strip()
        ready = os.path.join(work, "openbox-ready")
        self.processes.append(subprocess.Popen(
            ["openbox", "--sm-disable", "--startup", "touch " + ready],
            env=dict(os.environ, DISPLAY=self.name, XDG_CONFIG_HOME=work),
            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL))
        wait_for("openbox", lambda: os.path.exists(ready), timeout=20)

    def environment(self, **more):
        return dict(os.environ, DISPLAY=self.name, **more)

    def close(self):
        for process in reversed(self.processes):
            process.terminate()
            process.wait()


class Window:
    """One top-level window on the display, known by its X window id."""

    def __init__(self, display, window_id):
        self.display = display
        self.id = window_id

    def tool(self, *arguments):
        return run(list(arguments), env=self.display.environment())

    def title(self):
        return self.tool("xdotool", "getwindowname", self.id).rstrip("\n")

    def geometry(self):
        """The client area's absolute left, top, width and height (not the window manager's frame)."""
        out = self.tool("xwininfo", "-id", self.id)
        value = {}
        for key, name in (("x", "Absolute upper-left X"), ("y", "Absolute upper-left Y"),
                          ("width", "Width"), ("height", "Height")):
            value[key] = int(re.search(r"^\s*" + name + r":\s*(-?\d+)", out, re.M).group(1))
        return value["x"], value["y"], value["width"], value["height"]

    def menu_height(self):
        return self.geometry()[3] - CLIENT_HEIGHT

    def grab(self):
        """The client area as an RGB image."""
        x, y, width, height = self.geometry()
        png = subprocess.run(["import", "-silent", "-window", "root", "png:-"], check=True,
                             capture_output=True, env=self.display.environment()).stdout
        path = os.path.join(OPTIONS.work, "grab.png")
        with open(path, "wb") as file:
            file.write(png)
        with Image.open(path) as screen:
            return screen.convert("RGB").crop((x, y, x + width, y + height))

    def point(self, x, y):
        """Absolute screen coordinates of a point of the layout (below the menu bar)."""
        left, top, _, _ = self.geometry()
        return left + x, top + self.menu_height() + y

    def click(self, x, y, double=False):
        screen_x, screen_y = self.point(x, y)
        self.tool("xdotool", "mousemove", "--sync", str(screen_x), str(screen_y))
        if double:
            self.tool("xdotool", "click", "--repeat", "2", "--delay", "80", "1")
        else:
            self.tool("xdotool", "click", "1")

    def mapped(self):
        result = subprocess.run(["xwininfo", "-id", self.id], capture_output=True, text=True,
                                env=self.display.environment())
        return result.returncode == 0 and "IsViewable" in result.stdout

    def active(self):
        """True when the window manager has made this the window that takes the keys."""
        result = subprocess.run(["xdotool", "getactivewindow"], capture_output=True, text=True,
                                env=self.display.environment())
        return result.returncode == 0 and result.stdout.strip() == self.id

    def close(self):
        # Through the window manager: a synthetic Alt+F4 leaves Wine's Alt key pressed behind.
        self.tool("wmctrl", "-i", "-c", self.id)


def find_window(display, title, timeout=30.0):
    def search():
        result = subprocess.run(["xdotool", "search", "--onlyvisible", "--name", "^" + title + "$"],
                                capture_output=True, text=True, env=display.environment())
        ids = result.stdout.split()
        return ids[-1] if ids else None
    return Window(display, wait_for("a window titled " + title, search, timeout))


def key(display, *keys):
    run(["xdotool", "key", "--clearmodifiers", *keys], env=display.environment())


def save_screenshot(image, name):
    if OPTIONS.screenshots:
        os.makedirs(OPTIONS.screenshots, exist_ok=True)
        image.save(os.path.join(OPTIONS.screenshots, name))


def layout_table():
    """The controls the window's description gives a fill of their own: name, colour, and
    rectangle in the client area below the menu bar."""
    ui = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "src", "app",
                      "Unit1.ui")
    controls = []

    def walk(widget, left, top):
        for child in widget.findall("widget"):
            rect = child.find("property[@name='geometry']/rect")
            x, y, width, height = (int(rect.find(part).text) for part in
                                   ("x", "y", "width", "height"))
            color = None
            for prop in child.findall("property"):
                found = prop.find(".//color")
                if found is not None:
                    color = tuple(int(found.find(part).text) for part in ("red", "green", "blue"))
                    break
            if color:
                controls.append((child.get("name"), color, (left + x, top + y, width, height)))
            walk(child, left + x, top + y)

    walk(ElementTree.parse(ui).find(".//widget[@name='ClientArea']"), 0, 0)
    return controls


def color_boxes(image, colors):
    """For each colour, the bounding box of the pixels of exactly that colour (None if none)."""
    channels = image.split()
    boxes = {}
    for color in colors:
        mask = None
        for channel, value in zip(channels, color):
            match = channel.point(lambda v, value=value: 255 if v == value else 0)
            mask = match if mask is None else ImageChops.multiply(mask, match)
        boxes[color] = mask.getbbox()
    return boxes


def ink(image):
    """A text's ink, blurred so that a pixel's shift between two renderers counts little."""
    gray = image.convert("L")
    background = max(gray.getcolors(), key=lambda entry: entry[0])[1]
    return ImageChops.difference(gray, Image.new("L", gray.size, background)) \
        .filter(ImageFilter.GaussianBlur(1.2))


def likeness(one, other, reach=3):
    """How alike two drawings of a text are: the best correlation of their ink over shifts of up to
    `reach` pixels (1 for the same drawing)."""
    a = ink(one)
    b = ink(other)
    best = -1.0
    for dx in range(-reach, reach + 1):
        for dy in range(-reach, reach + 1):
            shifted = ImageChops.offset(b, dx, dy)
            pa = list(a.getdata())
            pb = list(shifted.getdata())
            n = len(pa)
            mean_a = sum(pa) / n
            mean_b = sum(pb) / n
            cov = sum((x - mean_a) * (y - mean_b) for x, y in zip(pa, pb))
            var_a = sum((x - mean_a) ** 2 for x in pa)
            var_b = sum((y - mean_b) ** 2 for y in pb)
            if var_a > 0 and var_b > 0:
                best = max(best, cov / (var_a * var_b) ** 0.5)
    return best


def region(image, box, menu_height):
    x, y, width, height = box
    return image.crop((x, y + menu_height, x + width, y + menu_height + height))


def windows_path(unix_path):
    """The path Wine gives a Unix path: on drive Z, with backslashes."""
    return "Z:" + unix_path.replace("/", "\\")


def state_file_text(left, top, source, destination):
    lines = [str(left), str(top), source[0], source[1], destination[0], destination[1]]
    return "".join(line + "\r\n" for line in lines)


class WindowsWindowTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.work = OPTIONS.work
        cls.processes = []
        cls.display = Display(cls.work)
        try:
            cls.prepare()
        except BaseException:
            cls.tearDownClass()
            raise

    @classmethod
    def prepare(cls):
        # The images both windows list: an ISO with a Japanese name, and one whose name no font draws.
        content = os.path.join(cls.work, "content")
        os.makedirs(content)
        with open(os.path.join(content, "DATA.BIN"), "wb") as data:
            data.write(os.urandom(600_000))
        cls.iso = os.path.join(cls.work, "source.iso")
        run(["genisoimage", "-quiet", "-V", "VAVIZI", "-o", cls.iso, content])
        cls.start = os.path.join(cls.work, "開始")
        for folder in ("", "out", "back"):
            os.makedirs(os.path.join(cls.start, folder), exist_ok=True)
        shutil.copy(cls.iso, os.path.join(cls.start, JAPANESE_ISO))
        shutil.copy(cls.iso, os.path.join(cls.start, BOXES_ISO))
        cls.drive_d = os.path.join(cls.work, "drive-d")
        os.makedirs(cls.drive_d)
        shutil.copy(cls.iso, os.path.join(cls.drive_d, "DRIVE-D.ISO"))

        # The Linux window first, alone on the display, as the reference for the looks.
        cls.linux_image = cls.linux_reference()

        # A fresh prefix, made without a display; drive D is a folder of the test's.
        cls.prefix = os.path.join(cls.work, "prefix")
        cls.wine_environment = cls.display.environment(
            WINEPREFIX=cls.prefix, WINEDEBUG="-all", LC_ALL="C.UTF-8", TZ="UTC",
            WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d")
        quiet = dict(cls.wine_environment)
        quiet.pop("DISPLAY")
        subprocess.run(["wineboot", "-i"], env=quiet, check=True, stdout=subprocess.DEVNULL,
                       stderr=subprocess.DEVNULL)
        os.symlink(cls.drive_d, os.path.join(cls.prefix, "dosdevices", "d:"))
        # The session wineboot began has no display, and would give none to the windows of
        # programs started in it: it ends first. The next one, with the display, is kept up
        # between the starts.
        subprocess.run(["wineserver", "-k"], env=quiet)
        subprocess.run(["wineserver", "-w"], env=quiet)
        subprocess.run(["wineserver", "-p60"], env=cls.wine_environment, check=True)

    @classmethod
    def tearDownClass(cls):
        for process in cls.processes:
            if process.poll() is None:
                process.kill()
        if hasattr(cls, "prefix"):
            subprocess.run(["wineserver", "-k"], env=cls.wine_environment,
                           stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        cls.display.close()

    @classmethod
    def linux_reference(cls):
        linux_start = os.path.join(cls.work, "linux", "開始")
        shutil.copytree(cls.start, linux_start)
        program = os.path.join(OPTIONS.linux_build, "src", "app", "vavizi")
        process = subprocess.Popen(
            [program], cwd=linux_start,
            env=cls.display.environment(QT_QPA_PLATFORM="xcb", TZ="UTC",
                                        XDG_CONFIG_HOME=os.path.join(cls.work, "linux-config")),
            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        try:
            window = find_window(cls.display, "VAVIZI")
            time.sleep(1.0)
            image = window.grab()
            window.close()
            process.wait(timeout=20)
        finally:
            if process.poll() is None:
                process.kill()
        return image

    # --- the program ---

    def start_program(self, state=None):
        """Starts vavizi.exe in the start folder, with `state` as its VAVIZI.SAV, and waits for its
        window."""
        state_path = os.path.join(self.start, "VAVIZI.SAV")
        if state is None:
            if os.path.exists(state_path):
                os.remove(state_path)
        else:
            with open(state_path, "w", newline="") as file:
                file.write(state)
        started = time.monotonic()
        process = subprocess.Popen(["wine", OPTIONS.program], cwd=self.start,
                                   env=self.wine_environment,
                                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        self.processes.append(process)
        # Whatever a test leaves open ends with it, so that the next test finds its own window.
        self.addCleanup(self.end_program, process)
        window = find_window(self.display, "VAVIZI")
        self.shown_after = time.monotonic() - started
        # The first paint restores the state; the browsers fill.
        time.sleep(1.0)
        return process, window

    def end_program(self, process):
        if process.poll() is None:
            process.kill()
            process.wait()

    def close_program(self, process, window):
        window.close()
        process.wait(timeout=30)
        with open(os.path.join(self.start, "VAVIZI.SAV"), "rb") as file:
            return file.read().decode("utf-8")

    def row_point(self, box, row, row_height, indent=0):
        x, y, _, _ = box
        return x + 24 + indent, y + 2 + row * row_height + row_height // 2

    def convert_by_double_click(self, window, answers):
        """Double-clicks the file list's first file and answers what the run asks, in order: "y" or
        "n" for a question, "description" for the description dialog (Enter: the default text).
        An answer may carry the name of a screenshot of its dialog after a colon."""
        window.click(*self.row_point(FILE_LIST, 0, FILE_ROW_HEIGHT), double=True)
        for answer in answers:
            answer, _, screenshot = answer.partition(":")
            title = "変換開始時の説明入力" if answer == "description" else "確認"
            dialog = find_window(self.display, title)
            # A key typed before the new dialog takes the keys is lost, and the dialog stays.
            wait_for(title + " taking the keys", dialog.active)
            if screenshot:
                time.sleep(0.3)
                save_screenshot(dialog.grab(), screenshot)
            key(self.display, "Return" if answer == "description" else answer)
            wait_for(title + " closed", lambda: not dialog.mapped())

    # --- the tests, in order ---

    def test_1_starts_with_its_title_and_its_layout(self):
        process, window = self.start_program()
        self.assertEqual(window.title(), "VAVIZI")
        _, _, width, height = window.geometry()
        self.assertEqual(width, CLIENT_WIDTH)
        image = window.grab()
        save_screenshot(image, "windows-main-window.png")
        print("window shown %.2f s after start; menu bar %d px (Linux %d px)" % (
            self.shown_after, window.menu_height(), self.linux_image.height - CLIENT_HEIGHT),
            file=sys.stderr)

        linux_menu = self.linux_image.height - CLIENT_HEIGHT
        wine_menu = height - CLIENT_HEIGHT
        self.assertGreaterEqual(wine_menu, 16, "a menu bar above the layout")
        # Each control's fill where the layout puts it: just inside each corner, the colour is the
        # control's wherever the Linux window has it there (an icon or a text may cover a corner).
        linux_client = self.linux_image.crop((0, linux_menu, CLIENT_WIDTH, self.linux_image.height))
        client = image.crop((0, wine_menu, CLIENT_WIDTH, height))
        controls = layout_table()
        self.assertGreaterEqual(len(controls), 20, "the controls of the layout")
        inset = 5
        for name, color, (x, y, w, h) in controls:
            corners = [(x + inset, y + inset), (x + w - 1 - inset, y + inset),
                       (x + inset, y + h - 1 - inset), (x + w - 1 - inset, y + h - 1 - inset)]
            seen = [corner for corner in corners if linux_client.getpixel(corner) == color]
            self.assertTrue(seen, name + ": its colour in no corner of the Linux window")
            for corner in seen:
                self.assertEqual(client.getpixel(corner), color, "%s at %s" % (name, corner))
        # And each fill's extent, against the Linux window's.
        colors = {color for _, color, _ in controls if len(set(color)) > 1}
        linux = color_boxes(linux_client, colors)
        wine = color_boxes(client, colors)
        for color, box in linux.items():
            self.assertIsNotNone(wine[color], "colour %s of the layout missing" % (color,))
            for a, b in zip(box, wine[color]):
                self.assertLessEqual(abs(a - b), LAYOUT_TOLERANCE,
                                     "colour %s: Linux %s, Windows %s" % (color, box, wine[color]))
        self.close_program(process, window)

    def test_2_draws_japanese_text(self):
        process, window = self.start_program()
        image = window.grab()
        menu = window.menu_height()
        linux_menu = self.linux_image.height - CLIENT_HEIGHT
        places = {name: box for name, _, box in layout_table()}
        texts = dict(JAPANESE_CAPTIONS, **{name: places[name] for name in JAPANESE_PANELS})
        for name, box in texts.items():
            alike = likeness(region(image, box, menu), region(self.linux_image, box, linux_menu))
            print("%s: %.2f" % (name, alike), file=sys.stderr)
            self.assertGreater(alike, LIKENESS, name + " is drawn unlike the Linux window's")
        # The menu bar's "ﾌｧｲﾙ(F)" and "ﾍﾙﾌﾟ(H)".
        menu_box = (0, 0, 120, min(menu, linux_menu))
        alike = likeness(image.crop((0, 0, 120, menu_box[3])),
                         self.linux_image.crop((0, 0, 120, menu_box[3])))
        print("menu bar: %.2f" % alike, file=sys.stderr)
        self.assertGreater(alike, LIKENESS, "the menu bar is drawn unlike the Linux window's")
        # The Japanese file name looks like its Linux drawing, and not like boxes.
        rows = [region(source, (FILE_LIST[0] + 20, FILE_LIST[1] + 2 + row * FILE_ROW_HEIGHT,
                                FILE_LIST[2] - 24, FILE_ROW_HEIGHT), m)
                for source, m, row in ((image, menu, 0), (self.linux_image, linux_menu, 0),
                                       (self.linux_image, linux_menu, 1))]
        japanese = likeness(rows[0], rows[1])
        boxes = likeness(rows[0], rows[2])
        print("file name: %.2f like its Linux drawing, %.2f like boxes" % (japanese, boxes),
              file=sys.stderr)
        self.assertGreater(japanese, boxes + 0.1, "the Japanese file name is drawn as boxes")
        self.close_program(process, window)

    def test_3_round_trip_through_the_window(self):
        start = windows_path(self.start)
        out = os.path.join(self.start, "out")
        back = os.path.join(self.start, "back")
        # ISO to KEB, into the folder "out".
        process, window = self.start_program(
            state_file_text(60, 40, ("z", start), ("z", windows_path(out))))
        keb = os.path.join(out, JAPANESE_KEB)
        self.convert_by_double_click(window, ["description:windows-description-dialog.png"])
        wait_for("the KEB image", lambda: os.path.exists(keb))
        linux_out = os.path.join(self.work, "linux-keb")
        os.makedirs(linux_out, exist_ok=True)
        run([os.path.join(OPTIONS.linux_build, "src", "cli", "vavizi-cli"), "convert", "-q", "-d",
             linux_out, os.path.join(self.start, JAPANESE_ISO)])
        time.sleep(0.5)
        with open(keb, "rb") as made, open(os.path.join(linux_out, JAPANESE_KEB), "rb") as expected:
            self.assertEqual(made.read(), expected.read(), "the window's KEB against the Linux CLI's")

        # Again: the overwrite question, first answered No (the image stays), then Yes.
        before = os.stat(keb).st_mtime_ns
        self.convert_by_double_click(window, ["n:windows-overwrite-question.png"])
        time.sleep(1.0)
        self.assertEqual(os.stat(keb).st_mtime_ns, before, "answered No, the image stays")
        time.sleep(1.1)  # a later modification time
        self.convert_by_double_click(window, ["y", "description"])
        wait_for("the image replaced", lambda: os.stat(keb).st_mtime_ns != before)
        save_screenshot(window.grab(), "windows-after-run.png")
        self.close_program(process, window)

        # KEB to ISO, from "out" into "back": the start question answered Yes.
        process, window = self.start_program(
            state_file_text(60, 40, ("z", windows_path(out)), ("z", windows_path(back))))
        self.convert_by_double_click(window, ["y:windows-start-question.png"])
        iso = os.path.join(back, "ディスク～表.ISO")
        wait_for("the ISO image", lambda: os.path.exists(iso))
        time.sleep(0.5)
        with open(iso, "rb") as made, open(self.iso, "rb") as original:
            self.assertEqual(made.read(), original.read(), "the ISO back, byte for byte")
        self.close_program(process, window)

    def test_4_folder_list_has_a_line_per_folder(self):
        process, window = self.start_program()
        # Z:\, then each folder of the start folder's path on its own line, indented one step
        # more each: the line above the start folder's is the test's own folder, and opening it
        # goes there.
        parts = os.path.normpath(self.start).split(os.sep)[1:]
        row = len(parts) - 1
        window.click(*self.row_point(SOURCE_FOLDERS, row, FOLDER_ROW_HEIGHT, indent=8 * row),
                     double=True)
        time.sleep(1.0)
        save_screenshot(window.grab(), "windows-folder-list.png")
        state = self.close_program(process, window).split("\r\n")
        self.assertEqual(state[3], windows_path(self.work))

    def test_5_drive_letters(self):
        process, window = self.start_program()
        window.click(SOURCE_DRIVES[0] + 40, SOURCE_DRIVES[1] + SOURCE_DRIVES[3] // 2)
        time.sleep(1.0)
        save_screenshot(window.grab(), "windows-drive-list.png")
        key(self.display, "d")
        key(self.display, "Return")
        time.sleep(1.0)
        image = window.grab()
        save_screenshot(image, "windows-drive-d.png")
        state = self.close_program(process, window).split("\r\n")
        self.assertEqual(state[2:4], ["d", "D:\\"], "the source browser on drive D")

    def test_6_state_file_restores_the_window(self):
        process, window = self.start_program()
        window.tool("xdotool", "windowmove", "--sync", window.id, "210", "170")
        time.sleep(0.5)
        moved = window.geometry()
        state = self.close_program(process, window)
        lines = state.split("\r\n")
        self.assertEqual(len(lines), 7, "six lines, each ended by CR LF: " + repr(state))
        self.assertEqual(lines[2:6], ["z", windows_path(self.start), "z", windows_path(self.start)])

        process, window = self.start_program(state)
        self.assertEqual(window.geometry()[:2], moved[:2], "the window where it was")
        again = self.close_program(process, window)
        self.assertEqual(again, state)


def main():
    global OPTIONS
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--program", required=True, help="vavizi.exe, unpacked with its DLLs")
    parser.add_argument("--linux-build", required=True, help="a Linux build of the same tree")
    parser.add_argument("--screenshots", help="a folder for the screenshots")
    OPTIONS, rest = parser.parse_known_args()
    OPTIONS.program = os.path.abspath(OPTIONS.program)
    OPTIONS.linux_build = os.path.abspath(OPTIONS.linux_build)
    for tool in ("wine", "wineboot", "wineserver", "xdotool", "xwininfo", "xprop", "wmctrl",
                 "import", "genisoimage"):
        if not shutil.which(tool):
            print("window_test.py: skipped: %s is not installed" % tool, file=sys.stderr)
            return SKIP
    with tempfile.TemporaryDirectory(prefix="vavizi-window-") as work:
        OPTIONS.work = work
        program = unittest.main(argv=[sys.argv[0]] + rest, exit=False, verbosity=2)
        result = program.result
        if result.skipped and not result.failures and not result.errors and \
                result.testsRun == len(result.skipped):
            return SKIP
        return 0 if result.wasSuccessful() else 1


if __name__ == "__main__":
    sys.exit(main())
