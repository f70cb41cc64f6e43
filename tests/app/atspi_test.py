#!/usr/bin/env python3
"""The main window as a screen reader reads it, through AT-SPI.

Starts the program on a display of its own (Xvfb) with a session bus of its own, whose accessibility
bus the program and this script both reach, as a desktop with a screen reader runs them. Then it
reads the window's controls by role and name, selects an image, starts a conversion, answers the
description dialog and closes the window, all through AT-SPI, and listens to the message panel's
announcements on the way. Exits 77 (a skip for ctest) with the reason when Xvfb, the buses or the
Python bindings are missing.

    atspi_test.py PROGRAM
"""

import os
import shutil
import signal
import subprocess
import sys
import tempfile
import time
import warnings

SKIPPED = 77
LAUNCHER = "/usr/libexec/at-spi-bus-launcher"


def skip(reason):
    print(f"atspi_test: skipped: {reason}", file=sys.stderr)
    sys.exit(SKIPPED)


class Failure(Exception):
    pass


def check(condition, what):
    if not condition:
        raise Failure(what)
    print(f"ok: {what}")


class Session:
    """Xvfb, a session bus and the program, each in a process group of its own."""

    def __init__(self, folder):
        self.folder = folder
        self.processes = []

    def start(self, arguments, **options):
        process = subprocess.Popen(arguments, start_new_session=True, **options)
        self.processes.append(process)
        return process

    def stop(self):
        # The bus's own children (the accessibility bus and its registry) share its group.
        for process in reversed(self.processes):
            try:
                os.killpg(process.pid, signal.SIGTERM)
            except ProcessLookupError:
                pass
        for process in self.processes:
            try:
                process.wait(timeout=5)
            except subprocess.TimeoutExpired:
                os.killpg(process.pid, signal.SIGKILL)


def start_display(session):
    reader, writer = os.pipe()
    session.start(["Xvfb", "-displayfd", str(writer), "-screen", "0", "1280x1024x24",
                   "-nolisten", "tcp"], pass_fds=(writer,), stderr=subprocess.DEVNULL)
    os.close(writer)
    # Xvfb writes the number and its newline apiece, and dies if the pipe has closed in between.
    number = b""
    while not number.endswith(b"\n"):
        chunk = os.read(reader, 64)
        if not chunk:
            break
        number += chunk
    os.close(reader)
    number = number.decode().strip()
    if not number:
        skip("Xvfb did not start")
    return ":" + number


def start_session_bus(session, environment):
    bus = session.start(["dbus-daemon", "--session", "--nofork", "--print-address=1"],
                        stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, env=environment)
    address = bus.stdout.readline().decode().strip()
    if not address:
        skip("the session bus did not start")
    return address


def make_image(folder):
    """A small ISO 9660 image made by genisoimage: about 200 sectors."""
    content = os.path.join(folder, "content")
    os.makedirs(content)
    with open(os.path.join(content, "data.bin"), "wb") as data:
        data.write(bytes(range(256)) * 1200)
    subprocess.run(["genisoimage", "-quiet", "-o", os.path.join(folder, "disc.iso"), content],
                   check=True)


def main():
    if len(sys.argv) != 2:
        print(__doc__, file=sys.stderr)
        return 64
    program = os.path.abspath(sys.argv[1])
    for tool in ("Xvfb", "dbus-daemon", "genisoimage"):
        if not shutil.which(tool):
            skip(f"{tool} is not installed (scripts/setup installs it)")
    if not os.path.exists(LAUNCHER):
        skip("at-spi2-core is not installed (scripts/setup installs it)")
    try:
        import gi

        gi.require_version("Atspi", "2.0")
        # Debian 12's bindings mark the per-interface calls deprecated; they are what it offers.
        warnings.filterwarnings("ignore", category=DeprecationWarning)
    except (ImportError, ValueError) as error:
        skip(f"the AT-SPI bindings for Python are missing (python3-gi, gir1.2-atspi-2.0): {error}")

    folder = tempfile.mkdtemp(prefix="atspi-")
    os.chmod(folder, 0o700)
    session = Session(folder)
    # A hung step fails the test instead of stalling it.
    signal.signal(signal.SIGALRM, lambda *_: (_ for _ in ()).throw(Failure("timed out")))
    signal.alarm(150)
    try:
        make_image(folder)
        display = start_display(session)
        # Everything the buses keep lives in the scratch folder, not in the user's.
        environment = dict(os.environ, DISPLAY=display, HOME=folder, XDG_RUNTIME_DIR=folder,
                           XDG_CONFIG_HOME=os.path.join(folder, "config"), LANG="C.UTF-8",
                           TZ="UTC")
        environment["DBUS_SESSION_BUS_ADDRESS"] = start_session_bus(session, environment)
        os.environ.update(environment)
        program_environment = dict(environment, QT_QPA_PLATFORM="xcb",
                                   QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1")
        window = session.start([program], cwd=folder, env=program_environment)
        return read_and_drive(window, folder)
    except Failure as failure:
        print(f"FAIL: {failure}", file=sys.stderr)
        return 1
    finally:
        signal.alarm(0)
        session.stop()
        shutil.rmtree(folder, ignore_errors=True)


def read_and_drive(window, folder):
    from gi.repository import Atspi, GLib

    context = GLib.MainContext.default()

    def pump(seconds=0.0):
        end = time.monotonic() + seconds
        while True:
            while context.pending():
                context.iteration(False)
            if time.monotonic() >= end:
                return
            time.sleep(0.02)

    def wait_for(condition, what, seconds=20):
        end = time.monotonic() + seconds
        while time.monotonic() < end:
            pump()
            found = condition()
            if found:
                return found
            time.sleep(0.05)
        raise Failure(f"waited {seconds} s for {what}")

    def find_application():
        if window.poll() is not None:
            raise Failure(f"the program ended with status {window.returncode} before it showed")
        desktop = Atspi.get_desktop(0)
        for index in range(desktop.get_child_count()):
            child = desktop.get_child_at_index(index)
            if child is not None and child.get_name() == "VAVIZI":
                return child
        return None

    try:
        Atspi.get_desktop(0).get_child_count()
    except GLib.Error as error:
        skip(f"the accessibility bus is not reachable: {error.message}")
    application = wait_for(find_application, "the program on the accessibility bus", 30)
    application.set_cache_mask(Atspi.Cache.NONE)

    def showing(accessible):
        return accessible.get_state_set().contains(Atspi.StateType.SHOWING)

    def everything(accessible):
        yield accessible
        for index in range(accessible.get_child_count()):
            child = accessible.get_child_at_index(index)
            if child is not None:
                yield from everything(child)

    def seen():
        """What a screen reader finds on the screen: each showing object by role and name."""
        return [a for a in everything(application) if showing(a)]

    def named(role, name):
        found = [a for a in seen() if a.get_role_name() == role and a.get_name() == name]
        return found[0] if found else None

    def labels_of(accessible):
        names = []
        for relation in accessible.get_relation_set():
            if relation.get_relation_type() == Atspi.RelationType.LABELLED_BY:
                names += [relation.get_target(i).get_name()
                          for i in range(relation.get_n_targets())]
        return names

    def press(button):
        for index in range(Atspi.Action.get_n_actions(button)):
            if Atspi.Action.get_action_name(button, index) == "Press":
                Atspi.Action.do_action(button, index)
                return
        raise Failure(f"{button.get_name()} cannot be pressed")

    def frame_name():
        frames = [a for a in everything(application) if a.get_role_name() == "frame"
                  and a.get_parent() is not None and a.get_parent().get_role_name() == "application"
                  and a.get_name().startswith("VAVIZI")]
        return frames[0].get_name() if frames else None

    # The window as it opens.
    wait_for(lambda: named("push button", "START->>"), "the main window's controls")
    check(frame_name() == "VAVIZI", "the window is read as VAVIZI")
    roles_and_names = [(a.get_role_name(), a.get_name()) for a in seen()]
    for expected in [("label", "ﾌｧｲﾙｻｲｽﾞ"), ("label", "日\u3000\u3000付"), ("label", "時\u3000\u3000間"),
                     ("label", "ｾｸﾀｻｲｽﾞ"), ("label", "変換経過表示バー"), ("label", "変換残り時間"),
                     ("label", "ファイル名(*.KEB,*.ISO,*.IMG)"), ("push button", "START->>"),
                     ("push button", "閉じる(C)"), ("list", "変換対象ファイルのフォルダ"),
                     ("list", "ファイル名(*.KEB,*.ISO,*.IMG)"), ("list", "変換後格納フォルダ"),
                     ("progress bar", "変換経過表示バー"), ("status bar", "")]:
        check(expected in roles_and_names, f"{expected[0]} {expected[1]!r} is read")
    check(("push button", "変換中止") not in roles_and_names, "the abort button is not read while idle")
    free_space = [name for role, name in roles_and_names
                  if role == "label" and name.startswith("空 ") and name.endswith("KByte")]
    check(len(free_space) == 2, f"both free-space panels read their figure: {free_space}")
    drive_labels = sorted(labels_of(a)[0] for a in seen() if a.get_role_name() == "combo box")
    check(drive_labels == ["変換対象ファイルのドライブ", "変換後格納フォルダのドライブ"],
          f"each drive selector has its label: {drive_labels}")
    bar = named("progress bar", "変換経過表示バー")
    check(Atspi.Value.get_current_value(bar) == 0 and Atspi.Value.get_maximum_value(bar) == 100,
          "the progress bar reads 0 of 100")

    # Select the image as a screen reader user does: the list item takes the selection.
    files = named("list", "ファイル名(*.KEB,*.ISO,*.IMG)")
    items = [files.get_child_at_index(i) for i in range(files.get_child_count())]
    check([item.get_name() for item in items] == ["disc.iso"], "the file list reads disc.iso")
    toggle = items[0]
    actions = [Atspi.Action.get_action_name(toggle, i)
               for i in range(Atspi.Action.get_n_actions(toggle))]
    check("Toggle" in actions, "the file list's entry can be selected")
    Atspi.Action.do_action(toggle, actions.index("Toggle"))
    size = os.path.getsize(os.path.join(folder, "disc.iso"))

    def size_panel():
        panels = [a for a in seen() if a.get_role_name() == "label" and "ﾌｧｲﾙｻｲｽﾞ" in labels_of(a)]
        return panels[0].get_name() if panels and panels[0].get_name() else None

    check(wait_for(size_panel, "the file size") == f"{size:,}Byte",
          "the size panel reads the file's size, labelled by its label panel")

    # The message panel announces each message once.
    messages = []

    def on_name_change(event):
        if event.source.get_role_name() == "status bar":
            messages.append(event.source.get_name())

    listener = Atspi.EventListener.new(on_name_change)
    listener.register("object:property-change:accessible-name")
    pump(0.5)

    press(named("push button", "START->>"))
    dialog = wait_for(lambda: named("dialog", "変換開始時の説明入力")
                      or named("frame", "変換開始時の説明入力"), "the description dialog")
    status = [a for a in seen() if a.get_role_name() == "status bar"][0]
    destination = os.path.join(folder, "disc.KEB")
    check(status.get_name() == f"ﾌｧｲﾙ({destination})に変換中", "the message panel reads the run's target")
    check(frame_name() == "VAVIZI — 変換済( 0%)残     ", "the window reads the run's title")
    description = [a for a in everything(dialog) if a.get_role_name() == "text"][0]
    check(description.get_name() == "RID 説明（１２６byteまで)", "the description box has its label")
    check(Atspi.Text.get_text(description, 0, -1) == "ＩＳＯｔｏRID",
          "the description box reads its text")
    press([a for a in everything(dialog)
           if a.get_role_name() == "push button" and a.get_name() == "変換開始"][0])

    wait_for(lambda: status.get_name().endswith("が出来ました"), "the run's end")
    check(status.get_name() == f"ﾌｧｲﾙ({destination})が出来ました", "the message panel reads the outcome")
    check(named("label", "(100%)") is not None, "the percentage panel reads (100%)")
    check(Atspi.Value.get_current_value(bar) == 100, "the progress bar reads 100")
    check(wait_for(lambda: frame_name() == "VAVIZI", "the title back") is True,
          "the window reads VAVIZI again")
    pump(0.5)
    expected = ["変換中", f"ﾌｧｲﾙ({destination})に変換中", f"ﾌｧｲﾙ({destination})が出来ました"]
    # Read when it arrives, an announcement can only be as late as the name it carries.
    check(len(messages) == 3 and messages[2] == expected[2],
          f"the message panel announced each of its three messages once: {messages}")
    listener.deregister("object:property-change:accessible-name")

    press(named("push button", "閉じる(C)"))
    try:
        code = window.wait(timeout=20)
    except subprocess.TimeoutExpired:
        raise Failure("the window did not close")
    check(code == 0, "the program ends with status 0 when closed through AT-SPI")
    return 0


if __name__ == "__main__":
    sys.exit(main())
