"""End-to-end harness: runs the real desktop programs against holdara-sim and
drives them through the accessibility tree, as a screen reader would.

Run inside scripts/test-session.sh (private D-Bus session with an unlocked
keyring, an Xvfb display) with /usr/bin/python3 (it has pyatspi).

    from holdara_e2e import Session, wait_until

    with Session(scenarios=["public-server-error"], tray=True) as s:
        s.store_secret("public.secret", "demo-secret")   # keyring of the app
        s.sign_in_fidelity()        # a sim session stored as the app's cookies
        app = s.start_app()         # `holdara` (extra args: s.start_app(["--settings"]))
        item = s.watcher.wait_item()                    # tray item's bus name + path
        s.tray_call(item, "Activate", 0, 0)             # left click on the item
        frame = app.wait_window("Holdara status")       # a window by accessible name
        label = app.wait_node(frame, "label", "Refresh") # by role name + accessible name
        app.press(app.wait_node(frame, "push button", "Refresh"))
        wait_until(lambda: "Refreshing…" in app.texts(frame), what="busy")
        type_text("hello"); key("Return")               # xdotool, focused field

Session gives each test a fresh profile (HOME, XDG folders, app group), the
HOLDARA_*_BASE variables pointing at the simulator, an empty keyring for the
service "com.zelmor.Holdara" (cleared again at the end), with tray=True a
StatusNotifierWatcher stand-in on the session bus that records the items that
register, and with notifications=True a notification server stand-in
(s.notifications) that records each Notify and can invoke an action.
Everything started is stopped when the `with` block ends.
"""

import json
import os
import shutil
import signal
import subprocess
import sys
import tempfile
import time
import urllib.parse
import urllib.request

SERVICE = "com.zelmor.Holdara"
BINARY_DIR = os.environ.get("HOLDARA_BINARY_DIR", os.path.join(os.getcwd(), "build"))
SOURCE_DIR = os.environ.get("HOLDARA_SOURCE_DIR", os.getcwd())

NOTIFICATIONS_NAME = "org.freedesktop.Notifications"
NOTIFICATIONS_PATH = "/org/freedesktop/Notifications"
WATCHER_NAME = "org.kde.StatusNotifierWatcher"
WATCHER_PATH = "/StatusNotifierWatcher"
ITEM_IFACE = "org.kde.StatusNotifierItem"


def wait_until(condition, timeout=15.0, what="condition", interval=0.1):
    """Polls `condition` until it returns a true value, which is returned."""
    deadline = time.monotonic() + timeout
    while True:
        value = condition()
        if value:
            return value
        if time.monotonic() > deadline:
            raise AssertionError(f"timed out after {timeout:.0f} s waiting for {what}")
        time.sleep(interval)


def named(app, parent, name=None, role=None):
    """Nodes under `parent` with that accessible name and role, labels left out
    unless asked. A child that goes away while we look is passed over alone."""
    found = []
    stack = [parent]
    while stack:
        node = stack.pop()
        try:
            node_role = node.getRoleName()
            if (name is None or node.name == name) and (
                    node_role == role if role is not None else node_role != "label"):
                found.append(node)
            count = node.childCount
        except Exception:
            continue
        for i in reversed(range(count)):
            try:
                child = node.getChildAtIndex(i)
            except Exception:
                continue
            if child is not None:
                stack.append(child)
    return found


def wait_named(app, parent, name, role=None, timeout=15.0):
    return wait_until(lambda: next(iter(named(app, parent, name, role)), None), timeout,
                      f'"{name}"')


def focus(node):
    """Gives the node the keyboard focus through its SetFocus action."""
    action = node.queryAction()
    for i in range(action.nActions):
        if action.getName(i) == "SetFocus":
            action.doAction(i)
            return
    raise AssertionError(f'"{node.name}" offers no SetFocus action')


def focus_window(title):
    """Gives the X input focus to the program's window (no window manager runs)."""
    window = subprocess.run(["xdotool", "search", "--sync", "--onlyvisible", "--name",
                             f"^{title}$"], capture_output=True, text=True, timeout=20,
                            check=True).stdout.split()[0]
    subprocess.run(["xdotool", "windowfocus", "--sync", window], check=True, timeout=20)


def run_cli(session, *args, day=None):
    """Runs holdara-cli in the session to its end; with `day`, its clock
    starts at that moment ("YYYY-MM-DD HH:MM:SS", UTC) and runs on (faketime;
    timers keep the real one)."""
    env = dict(session.env)
    if day:
        env.update({"FAKETIME": f"@{day}", "DONT_FAKE_MONOTONIC": "1", "TZ": "UTC",
                    "LD_PRELOAD": "/usr/lib/x86_64-linux-gnu/faketime/libfaketimeMT.so.1"})
    return subprocess.run([os.path.join(BINARY_DIR, "src/cli/holdara-cli"), *args], env=env,
                          capture_output=True, text=True, timeout=120)


def type_text(text, delay_ms=20):
    subprocess.run(["xdotool", "type", "--delay", str(delay_ms), text], check=True)


def key(name):
    subprocess.run(["xdotool", "key", name], check=True)


def window_titled(title):
    """X windows shown with exactly that title (any program's)."""
    return subprocess.run(["xdotool", "search", "--onlyvisible", "--name", f"^{title}$"],
                          capture_output=True, text=True).stdout.split()


def process_alive(pid):
    """True while `pid` runs (a zombie counts as gone)."""
    try:
        with open(f"/proc/{pid}/stat", encoding="utf-8") as stat:
            return stat.read().split(") ", 1)[1][0] != "Z"
    except (FileNotFoundError, IndexError):
        return False


def children_of(pid):
    """Process ids whose parent is `pid`."""
    found = []
    for entry in os.listdir("/proc"):
        if not entry.isdigit():
            continue
        try:
            with open(f"/proc/{entry}/stat", encoding="utf-8") as stat:
                fields = stat.read().split(") ", 1)[1].split()
        except (FileNotFoundError, IndexError):
            continue
        if int(fields[1]) == pid:
            found.append(int(entry))
    return found


def public_account_requests(session):
    """How many account lists the simulated Public API has answered."""
    with urllib.request.urlopen(session.sim.url + "/sim/public/stats", timeout=5) as answer:
        return json.load(answer)["accountRequests"]


def fidelity_page_loads(session):
    """How often the simulated Fidelity site was asked for its positions page."""
    with urllib.request.urlopen(session.sim.url + "/sim/fidelity/stats", timeout=5) as answer:
        return json.load(answer)["positionsPageLoads"]


def card_texts(app, frame, title):
    """The texts of the drop-down's broker card called `title`, after its title."""
    cards = [n for n in app.find_nodes(frame, name=title) if n.getRoleName() != "label"]
    return app.texts(cards[0])[1:] if cards else []


def web_helpers_of(pid):
    """The web session helpers that the program `pid` started."""
    def is_helper(child):
        try:
            with open(f"/proc/{child}/comm", encoding="utf-8") as comm:
                return comm.read().strip().startswith("holdara-webvie")
        except FileNotFoundError:
            return False
    return [child for child in children_of(pid) if is_helper(child)]


def _stop(process, grace=5.0):
    if process is None:
        return
    if process.poll() is None:
        process.terminate()
        try:
            process.wait(grace)
        except subprocess.TimeoutExpired:
            process.kill()
            process.wait(grace)
    # Pipes left to the garbage collector warn from wherever it runs, even in
    # the middle of an import, which Python 3.11 does not survive.
    for pipe in (process.stdin, process.stdout):
        if pipe is not None:
            pipe.close()


class Sim:
    """holdara-sim on a free loopback port."""

    def __init__(self, scenarios=()):
        args = [os.path.join(BINARY_DIR, "src/sim/holdara-sim"), "--port", "0"]
        for scenario in scenarios:
            args += ["--scenario", scenario]
        self.process = subprocess.Popen(args, stdout=subprocess.PIPE, text=True)
        self.url = self.process.stdout.readline().strip()
        if not self.url.startswith("http://127.0.0.1:"):
            _stop(self.process)
            raise RuntimeError("holdara-sim printed no address")

    def stop(self):
        _stop(self.process)


class _StandIn:
    """A desktop service's stand-in: this file run with `flag`, which prints
    "ready", then one line per call it records (`lines`, each made by `parse`)."""

    def __init__(self, flag, env, what, parse, stdin=None):
        self.process = subprocess.Popen([sys.executable, __file__, flag], env=env, stdin=stdin,
                                        stdout=subprocess.PIPE, text=True)
        if self.process.stdout.readline().strip() != "ready":
            _stop(self.process)
            raise RuntimeError(f"the {what} stand-in did not start")
        self.lines = []
        self._parse = parse
        os.set_blocking(self.process.stdout.fileno(), False)

    def _read(self):
        while True:
            line = self.process.stdout.readline()
            if not line:
                return self.lines
            self.lines.append(self._parse(line))

    def stop(self):
        _stop(self.process)


class Watcher(_StandIn):
    """The StatusNotifierWatcher stand-in (this file run with --watcher)."""

    def __init__(self, env):
        super().__init__("--watcher", env, "watcher", str.strip)

    @property
    def items(self):
        """The items registered as far as read, as "busname/path"."""
        return self.lines

    def wait_item(self, timeout=15.0, index=0):
        """The first registered item (or the one registered `index` items
        later, as after a restart) as (bus name, object path)."""

        def first():
            self._read()
            return self.items[index] if len(self.items) > index else None

        item = wait_until(first, timeout, "a tray item to register", interval=0.02)
        name, _, path = item.partition("/")
        return name, "/" + path


class NotificationServer(_StandIn):
    """The notification server stand-in (this file run with --notifications):
    records each Notify as a dict (app_name, replaces_id, app_icon, summary,
    body, actions, hints, expire_timeout, id); invoke() plays the user
    choosing an action."""

    def __init__(self, env):
        super().__init__("--notifications", env, "notification server", json.loads,
                         stdin=subprocess.PIPE)

    def notifies(self, summary=None):
        return [c for c in self._read() if "summary" in c and summary in (None, c["summary"])]

    def wait_notify(self, summary, timeout=15.0):
        """The first Notify with that summary."""
        return wait_until(lambda: next(iter(self.notifies(summary)), None), timeout,
                          f'a notification "{summary}"', interval=0.05)

    def invoke(self, notification_id, action_key):
        self.process.stdin.write(f"{notification_id} {action_key}\n")
        self.process.stdin.flush()


class App:
    """A running desktop program and its accessibility tree."""

    def __init__(self, args, env, name):
        self.name = name
        self.process = subprocess.Popen(args, env=env)
        self._root = None

    @property
    def pid(self):
        return self.process.pid

    def root(self, timeout=20.0):
        """The program's accessible application node."""
        import pyatspi

        def find():
            if self._root is not None:
                return self._root
            desktop = pyatspi.Registry.getDesktop(0)
            for i in range(desktop.childCount):
                node = desktop.getChildAtIndex(i)
                try:
                    if node is not None and node.get_process_id() == self.pid:
                        self._root = node
                        return node
                except Exception:  # a node that went away while we looked
                    continue
            return None

        return wait_until(find, timeout, f"{self.name} on the accessibility bus")

    def windows(self):
        root = self.root()
        return [root.getChildAtIndex(i) for i in range(root.childCount)]

    def wait_window(self, name, timeout=15.0):
        """A top-level window of the program by accessible name (its title)."""

        def find():
            for window in self.windows():
                if window is not None and window.name == name and _showing(window):
                    return window
            return None

        return wait_until(find, timeout, f'window "{name}"')

    def has_window(self, name):
        return any(w is not None and w.name == name and _showing(w) for w in self.windows())

    def find_nodes(self, node, role=None, name=None):
        """Every visible node under `node` with that role name and accessible name."""
        found = []
        stack = [node]
        while stack:
            current = stack.pop()
            if current is None:
                continue
            try:
                if not _visible(current):
                    continue
                matches = ((role is None or current.getRoleName() == role) and
                           (name is None or current.name == name))
                if matches:
                    found.append(current)
                stack.extend(current.getChildAtIndex(i) for i in range(current.childCount))
            except Exception:  # the tree changed under us
                continue
        return found

    def wait_node(self, node, role, name, timeout=15.0):
        return wait_until(lambda: next(iter(self.find_nodes(node, role, name)), None),
                          timeout, f'{role} "{name}"')

    def texts(self, node):
        """The accessible names of every visible node under `node`, in tree
        order (hidden items stay in Qt's tree, marked not visible)."""
        out = []
        stack = [node]
        while stack:
            current = stack.pop(0)
            if current is None:
                continue
            try:
                if not _visible(current):
                    continue
                if current.name:
                    out.append(current.name)
                stack[0:0] = [current.getChildAtIndex(i) for i in range(current.childCount)]
            except Exception:
                continue
        return out

    @staticmethod
    def press(node):
        """The screen reader's Press (the node's first action)."""
        action = node.queryAction()
        for i in range(action.nActions):
            if action.getName(i) in ("press", "Press", "click"):
                action.doAction(i)
                return
        action.doAction(0)

    def alive(self):
        return self.process.poll() is None

    def stop(self):
        _stop(self.process)


def _visible(node):
    import pyatspi
    return node.getState().contains(pyatspi.STATE_VISIBLE)


# Roles a user acts on: within one window no two of them may share a name.
CONTROL_ROLES = {"push button", "toggle button", "check box", "radio button", "combo box",
                 "text", "password text", "entry", "spin button", "slider", "scroll bar",
                 "link", "menu item", "page tab", "list item"}
# Roles that only group others: each needs a name that says what it groups.
GROUPING_ROLES = {"panel", "grouping", "section", "filler", "form", "layered pane"}


def screen_size():
    """The width and height of the X screen."""
    out = subprocess.run(["xdotool", "getdisplaygeometry"], capture_output=True, text=True,
                         check=True).stdout.split()
    return int(out[0]), int(out[1])


def tree_faults(window, skip=lambda node: False):
    """What the accessibility tree under `window` says that is not so: nodes
    that are not shown (hidden, fully transparent, zero-sized or off the
    screen), groupings without a name, two controls with one name, scroll
    bars without a name or range, labels that say they take the focus.
    Content that its scrolling area has scrolled out of the window is there
    to be reached and counts as shown. Subtrees for which `skip` holds
    (another party's content) are left unread."""
    import pyatspi
    width, height = screen_size()
    wx, wy, ww, wh = window.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
    faults = []
    controls = {}
    stack = [(window, window.name or window.getRoleName())]
    while stack:
        node, path = stack.pop()
        try:
            role = node.getRoleName()
            name = node.name or ""
            state = node.getState()
            x, y, w, h = node.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
            children = [node.getChildAtIndex(i) for i in range(node.childCount)]
        except Exception:  # the tree changed under us
            continue
        where = f"{path} > {role} \"{name}\""
        # GTK marks only its windows as showing; every node says whether it is visible.
        shown = state.contains(pyatspi.STATE_VISIBLE) and (
            node != window or state.contains(pyatspi.STATE_SHOWING))
        scrolled_out = w > 0 and h > 0 and (
            x + w <= wx or y + h <= wy or x >= wx + ww or y >= wy + wh)
        if not shown and not scrolled_out:
            faults.append(f"not shown but in the tree: {where}")
        elif not shown:
            pass
        elif w <= 0 or h <= 0:
            faults.append(f"zero-sized: {where}")
        elif x + w <= 0 or y + h <= 0 or x >= width or y >= height:
            faults.append(f"off screen at {x},{y}: {where}")
        if role in GROUPING_ROLES and not name:
            faults.append(f"unnamed grouping: {where}")
        if role in CONTROL_ROLES:
            controls.setdefault(name, []).append(where)
        if role == "label" and state.contains(pyatspi.STATE_FOCUSABLE):
            faults.append(f"focusable label: {where}")
        if role == "scroll bar":
            value = node.queryValue()
            if not name or value.maximumValue <= value.minimumValue:
                faults.append(f"scroll bar without name or range: {where}")
        if skip(node):
            continue
        stack.extend((child, f"{path} > {role}") for child in reversed(children)
                     if child is not None)
    for name, places in controls.items():
        if len(places) > 1:
            faults.append(f"{len(places)} controls named \"{name}\": {places}")
    return faults


def _showing(node):
    import pyatspi
    try:
        return node.getState().contains(pyatspi.STATE_SHOWING)
    except Exception:
        return False


class Session:
    """One test's world: simulator, fresh profile, keyring, tray host stand-in."""

    def __init__(self, scenarios=(), tray=True, notifications=False):
        self.scenarios = list(scenarios)
        self.tray = tray
        self.with_notifications = notifications
        self.sim = None
        self.watcher = None
        self.notifications = None
        self.apps = []
        self.root = None
        self.env = None

    def __enter__(self):
        try:
            self.root = tempfile.mkdtemp(prefix="holdara-e2e-")
            self.sim = Sim(self.scenarios)
            self.env = self._profile_env()
            clear_keyring()
            if self.tray:
                self.watcher = Watcher(self.env)
            if self.with_notifications:
                self.notifications = NotificationServer(self.env)
        except BaseException:
            self.__exit__(None, None, None)
            raise
        return self

    def __exit__(self, *exc):
        for app in self.apps:
            app.stop()
        for part in (self.notifications, self.watcher, self.sim):
            if part is not None:
                part.stop()
        clear_keyring()
        if self.root:
            shutil.rmtree(self.root, ignore_errors=True)
        return False

    def _profile_env(self):
        home = os.path.join(self.root, "home")
        env = dict(os.environ)
        env.update({
            "HOME": home,
            "XDG_CONFIG_HOME": os.path.join(home, ".config"),
            "XDG_DATA_HOME": os.path.join(home, ".local/share"),
            "XDG_CACHE_HOME": os.path.join(home, ".cache"),
            "HOLDARA_GROUP_DIR": os.path.join(self.root, "group"),
            "HOLDARA_PUBLIC_API_BASE": self.sim.url,
            "HOLDARA_FIDELITY_BASE": self.sim.url,
            "HOLDARA_CHART_BASES": f"{self.sim.url},{self.sim.url}/fallback",
            "HOLDARA_DOWNLOAD_BASE": self.sim.url,
            "HOLDARA_WEBVIEW": os.path.join(BINARY_DIR, "src/webview/holdara-webview"),
            "QT_ACCESSIBILITY": "1",
            "QT_LINUX_ACCESSIBILITY_ALWAYS_ON": "1",
            "QT_QPA_PLATFORM": "xcb",
        })
        for folder in ("XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME"):
            os.makedirs(env[folder], exist_ok=True)
        return env

    @property
    def group_dir(self):
        return self.env["HOLDARA_GROUP_DIR"]

    def start_app(self, args=(), program="src/app/holdara", name="holdara"):
        app = App([os.path.join(BINARY_DIR, program), *args], self.env, name)
        self.apps.append(app)
        return app

    def run_app(self, args=(), program="src/app/holdara", timeout=20.0):
        """Runs a program to its end; its exit code."""
        return subprocess.run([os.path.join(BINARY_DIR, program), *args], env=self.env,
                              timeout=timeout).returncode

    def store_secret(self, account, value):
        """Stores a keyring item the way the application does (QtKeychain)."""
        subprocess.run(["secret-tool", "store", "--label", f"{SERVICE}/{account}",
                        "user", account, "server", SERVICE, "type", "plaintext"],
                       input=value.encode(), check=True)

    def sign_in_fidelity(self):
        """Signs in to the simulated site and stores its cookies for the app."""
        form = urllib.parse.urlencode({"username": "e2e", "password": "e2e"}).encode()
        request = urllib.request.Request(self.sim.url + "/prgw/digital/login/submit", data=form)
        opener = urllib.request.build_opener(_NoRedirect)
        try:
            response = opener.open(request, timeout=10)
        except urllib.error.HTTPError as redirect:
            response = redirect
        response.close()
        host = urllib.parse.urlparse(self.sim.url).hostname
        records = []
        for header in response.headers.get_all("Set-Cookie") or []:
            name, _, rest = header.partition("=")
            value = rest.split(";", 1)[0]
            records.append({"properties": {"Name": name, "Value": value, "Domain": host,
                                           "Path": "/", "Secure": "FALSE"}})
        self.store_secret("fidelity.cookies", json.dumps(records))

    def lapse_fidelity_sessions(self):
        """Ends every session of the simulated site, as the site does when it
        signs a user out. The web helper stays up with the page it last read,
        as it does for minutes after a refresh."""
        request = urllib.request.Request(self.sim.url + "/sim/fidelity/lapse-sessions",
                                         data=b"", method="POST")
        urllib.request.urlopen(request, timeout=5).close()

    def open_drop_down_after_refresh(self, app, timeout=90.0):
        """Clicks the tray item of a freshly started `app` and waits, drop-down
        open, until the refresh that opening started has ended. Returns the
        tray item, the drop-down's frame and its Refresh button."""
        item = self.watcher.wait_item()
        self.tray_call(item, "Activate", 0, 0)
        frame = app.wait_window("Holdara status")
        refresh = app.wait_node(frame, "push button", "Refresh", timeout=timeout)
        return item, frame, refresh

    def tray_property(self, item, name):
        import dbus
        bus = dbus.SessionBus()
        proxy = bus.get_object(item[0], item[1])
        return proxy.Get(ITEM_IFACE, name, dbus_interface="org.freedesktop.DBus.Properties")

    def tray_icon_signature(self, item):
        """What the item shows: its icon name and pixmap bytes, comparable."""
        name = str(self.tray_property(item, "IconName"))
        pixmaps = self.tray_property(item, "IconPixmap")
        return name, tuple((int(w), int(h), bytes(data)) for w, h, data in pixmaps)

    def tray_call(self, item, method, *args):
        import dbus
        proxy = dbus.SessionBus().get_object(item[0], item[1])
        return proxy.get_dbus_method(method, ITEM_IFACE)(*args)


def place_widget(session, kind, family, x, y):
    """Stores one desktop widget in the widget host's settings, as its gallery
    would; the path of that settings file."""
    placements = os.path.join(session.env["XDG_CONFIG_HOME"], "zelmor/HoldaraWidgets.conf")
    os.makedirs(os.path.dirname(placements), exist_ok=True)
    with open(placements, "w", encoding="utf-8") as f:
        f.write(f"[widgets]\n1\\kind={kind}\n1\\family={family}\n"
                f"1\\x={x}\n1\\y={y}\n1\\screen=\nsize=1\n")
    return placements


class Desktop:
    """openbox on the test display, and with tray=True a tint2 panel whose
    system tray (XEmbed) hosts tray icons. focus_new=False turns openbox's
    focusNew off: new windows are then not given the focus."""

    def __init__(self, env, root, focus_new=True, tray=False):
        config = os.path.join(root, f"openbox-{os.getpid()}-{time.monotonic_ns()}.xml")
        with open("/etc/xdg/openbox/rc.xml", encoding="utf-8") as stock:
            text = stock.read()
        if not focus_new:
            text = text.replace("<focusNew>yes</focusNew>", "<focusNew>no</focusNew>")
        with open(config, "w", encoding="utf-8") as out:
            out.write(text)
        quiet = {"stdout": subprocess.DEVNULL, "stderr": subprocess.DEVNULL, "env": env}
        self.processes = [subprocess.Popen(["openbox", "--config-file", config], **quiet)]
        wait_until(_window_manager_running, what="the window manager")
        if tray:
            tint2rc = os.path.join(SOURCE_DIR, "scripts/screenshots/tint2rc")
            self.processes.append(subprocess.Popen(["tint2", "-c", tint2rc], **quiet))
            wait_until(_tray_panel_shown, what="the tint2 panel")

    def stop(self):
        for process in reversed(self.processes):
            _stop(process)

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        self.stop()
        return False


def _root_property(name):
    return subprocess.run(["xprop", "-root", name], capture_output=True, text=True).stdout


def _window_manager_running():
    """Whether the window the window manager names on the root window exists
    (a window manager that ended leaves the property behind)."""
    line = _root_property("_NET_SUPPORTING_WM_CHECK")
    if "window id" not in line:
        return False
    window = line.rsplit(" ", 1)[-1].strip()
    return subprocess.run(["xprop", "-id", window], capture_output=True).returncode == 0


def _tray_panel_shown():
    """Whether tint2's panel (and so its system tray) is on screen."""
    return subprocess.run(["xdotool", "search", "--onlyvisible", "--class", "tint2"],
                          capture_output=True, text=True).stdout.strip() != ""


def click_xembed_icon(pid, timeout=15.0):
    """Clicks the tray icon that the program `pid` embeds in an XEmbed tray
    (its window of at most 48 by 48 pixels)."""

    def icon():
        found = subprocess.run(["xdotool", "search", "--onlyvisible", "--pid", str(pid)],
                               capture_output=True, text=True).stdout.split()
        for window in found:
            out = subprocess.run(["xdotool", "getwindowgeometry", "--shell", window],
                                 capture_output=True, text=True).stdout
            size = dict(line.split("=", 1) for line in out.split() if "=" in line)
            if 0 < int(size.get("WIDTH", 0)) <= 48 and 0 < int(size.get("HEIGHT", 0)) <= 48:
                return window, int(size["WIDTH"]), int(size["HEIGHT"])
        return None

    window, width, height = wait_until(icon, timeout, "the tray icon in the XEmbed tray")
    subprocess.run(["xdotool", "mousemove", "--window", window, str(width // 2),
                    str(height // 2), "click", "1"], check=True)


def x_window(title):
    """The X window of the top-level with exactly this title, or None."""
    import re
    found = subprocess.run(["xdotool", "search", "--name", f"^{re.escape(title)}$"],
                           capture_output=True, text=True).stdout.split()
    return int(found[0]) if found else None


class _NoRedirect(urllib.request.HTTPRedirectHandler):
    def redirect_request(self, *args, **kwargs):
        return None


def clear_keyring():
    subprocess.run(["secret-tool", "clear", "server", SERVICE], check=False,
                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)


def _serve(name, path, xml, on_call, on_get=None, loop=None, on_connection=None):
    """A stand-in's own process: owns `name` on the session bus with one object
    at `path` (the interface in `xml`), prints "ready" once the name is owned,
    and runs until SIGTERM, the name is lost, or `loop` ends."""
    from gi.repository import Gio, GLib

    info = Gio.DBusNodeInfo.new_for_xml(xml).interfaces[0]
    loop = loop or GLib.MainLoop()

    def on_bus(connection, _name):
        if on_connection:
            on_connection(connection)
        connection.register_object(path, info, on_call, on_get, None)

    Gio.bus_own_name(Gio.BusType.SESSION, name, Gio.BusNameOwnerFlags.NONE, on_bus,
                     lambda *_: print("ready", flush=True), lambda *_: loop.quit())
    GLib.unix_signal_add(GLib.PRIORITY_DEFAULT, signal.SIGTERM, loop.quit)
    loop.run()


_WATCHER_XML = """
<node>
  <interface name="org.kde.StatusNotifierWatcher">
    <method name="RegisterStatusNotifierItem"><arg name="service" type="s" direction="in"/></method>
    <method name="RegisterStatusNotifierHost"><arg name="service" type="s" direction="in"/></method>
    <property name="RegisteredStatusNotifierItems" type="as" access="read"/>
    <property name="IsStatusNotifierHostRegistered" type="b" access="read"/>
    <property name="ProtocolVersion" type="i" access="read"/>
    <signal name="StatusNotifierItemRegistered"><arg type="s"/></signal>
    <signal name="StatusNotifierItemUnregistered"><arg type="s"/></signal>
    <signal name="StatusNotifierHostRegistered"/>
  </interface>
</node>
"""


def _run_watcher():
    """The watcher stand-in's own process: prints "ready", then one line per
    registered item ("busname/path/of/item")."""
    from gi.repository import GLib

    items = []

    def on_call(connection, sender, path, iface, method, params, invocation):
        if method == "RegisterStatusNotifierItem":
            service = params.unpack()[0]
            item = sender + service if service.startswith("/") else service + "/StatusNotifierItem"
            items.append(item)
            print(item, flush=True)
            connection.emit_signal(None, WATCHER_PATH, WATCHER_NAME,
                                   "StatusNotifierItemRegistered", GLib.Variant("(s)", (item,)))
        invocation.return_value(None)

    def on_get(connection, sender, path, iface, prop):
        return {"RegisteredStatusNotifierItems": GLib.Variant("as", items),
                "IsStatusNotifierHostRegistered": GLib.Variant("b", True),
                "ProtocolVersion": GLib.Variant("i", 0)}.get(prop)

    _serve(WATCHER_NAME, WATCHER_PATH, _WATCHER_XML, on_call, on_get)


_NOTIFICATIONS_XML = """
<node>
  <interface name="org.freedesktop.Notifications">
    <method name="GetCapabilities"><arg type="as" direction="out"/></method>
    <method name="Notify">
      <arg name="app_name" type="s" direction="in"/>
      <arg name="replaces_id" type="u" direction="in"/>
      <arg name="app_icon" type="s" direction="in"/>
      <arg name="summary" type="s" direction="in"/>
      <arg name="body" type="s" direction="in"/>
      <arg name="actions" type="as" direction="in"/>
      <arg name="hints" type="a{sv}" direction="in"/>
      <arg name="expire_timeout" type="i" direction="in"/>
      <arg name="id" type="u" direction="out"/>
    </method>
    <method name="CloseNotification"><arg name="id" type="u" direction="in"/></method>
    <method name="GetServerInformation">
      <arg type="s" direction="out"/><arg type="s" direction="out"/>
      <arg type="s" direction="out"/><arg type="s" direction="out"/>
    </method>
    <signal name="NotificationClosed"><arg type="u"/><arg type="u"/></signal>
    <signal name="ActionInvoked"><arg type="u"/><arg type="s"/></signal>
  </interface>
</node>
"""


def _run_notification_server():
    """The notification server stand-in's own process: prints "ready", then one
    JSON line per Notify or CloseNotification ({"close": id}); each line
    "ID KEY" on its standard input invokes that action."""
    from gi.repository import GLib

    loop = GLib.MainLoop()
    state = {"last": 0, "shown": set(), "connection": None}

    def emit(name, signature, values):
        state["connection"].emit_signal(None, NOTIFICATIONS_PATH, NOTIFICATIONS_NAME, name,
                                        GLib.Variant(signature, values))

    def on_call(connection, sender, path, iface, method, params, invocation):
        if method == "GetCapabilities":
            invocation.return_value(GLib.Variant("(as)", (["actions", "body"],)))
        elif method == "GetServerInformation":
            invocation.return_value(GLib.Variant("(ssss)", ("stand-in", "holdara", "1", "1.2")))
        elif method == "Notify":
            app, replaces, icon, summary, body, actions, hints, timeout = params.unpack()
            if replaces in state["shown"]:
                notification_id = replaces
            else:
                state["last"] += 1
                notification_id = state["last"]
            state["shown"].add(notification_id)
            print(json.dumps({"app_name": app, "replaces_id": replaces, "app_icon": icon,
                              "summary": summary, "body": body, "actions": actions,
                              "hints": {k: str(v) for k, v in hints.items()},
                              "expire_timeout": timeout, "id": notification_id}), flush=True)
            invocation.return_value(GLib.Variant("(u)", (notification_id,)))
        elif method == "CloseNotification":
            notification_id = params.unpack()[0]
            print(json.dumps({"close": notification_id}), flush=True)
            invocation.return_value(None)
            if notification_id in state["shown"]:
                state["shown"].discard(notification_id)
                emit("NotificationClosed", "(uu)", (notification_id, 3))

    def on_input(channel, condition):
        line = channel.readline()
        if not line:
            loop.quit()
            return False
        notification_id, _, action_key = line.strip().partition(" ")
        emit("ActionInvoked", "(us)", (int(notification_id), action_key))
        return True

    stdin = GLib.IOChannel.unix_new(sys.stdin.fileno())
    GLib.io_add_watch(stdin, GLib.PRIORITY_DEFAULT, GLib.IOCondition.IN | GLib.IOCondition.HUP,
                      on_input)
    _serve(NOTIFICATIONS_NAME, NOTIFICATIONS_PATH, _NOTIFICATIONS_XML, on_call, loop=loop,
           on_connection=lambda connection: state.update(connection=connection))


if __name__ == "__main__" and sys.argv[1:] == ["--watcher"]:
    _run_watcher()
if __name__ == "__main__" and sys.argv[1:] == ["--notifications"]:
    _run_notification_server()
