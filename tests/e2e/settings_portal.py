#!/usr/bin/env python3
"""A desktop's settings portal for one test, on the session bus it is given.

    settings_portal.py on|off

Owns org.freedesktop.portal.Desktop and serves its Settings interface
(version 1: Read and ReadAll) with GNOME's high-contrast switch,
org.gnome.desktop.a11y.interface high-contrast, set as the argument says,
beside a key of the same group that is none of the program's business.
Prints "ready" once the name is owned. Each line on standard input, "on" or
"off", sets the switch and emits SettingChanged as a desktop does when the
user flips it; "ok" is printed after each.
"""

import sys

from gi.repository import Gio, GLib

NAME = "org.freedesktop.portal.Desktop"
PATH = "/org/freedesktop/portal/desktop"
INTERFACE = "org.freedesktop.portal.Settings"
GROUP = "org.gnome.desktop.a11y.interface"

XML = f"""
<node>
  <interface name="{INTERFACE}">
    <method name="ReadAll">
      <arg type="as" name="namespaces" direction="in"/>
      <arg type="a{{sa{{sv}}}}" name="value" direction="out"/>
    </method>
    <method name="Read">
      <arg type="s" name="namespace" direction="in"/>
      <arg type="s" name="key" direction="in"/>
      <arg type="v" name="value" direction="out"/>
    </method>
    <signal name="SettingChanged">
      <arg type="s" name="namespace"/>
      <arg type="s" name="key"/>
      <arg type="v" name="value"/>
    </signal>
    <property name="version" type="u" access="read"/>
  </interface>
</node>
"""

settings = {GROUP: {"high-contrast": sys.argv[1] == "on", "toolkit-accessibility": False}}
connection = None


def variant(value):
    return GLib.Variant("b", value)


def call(conn, sender, path, interface, method, parameters, invocation):
    if method == "ReadAll":
        wanted = parameters.unpack()[0]
        groups = {group: {key: variant(value) for key, value in keys.items()}
                  for group, keys in settings.items() if not wanted or group in wanted}
        invocation.return_value(GLib.Variant("(a{sa{sv}})", (groups,)))
    elif method == "Read":
        group, key = parameters.unpack()
        if group in settings and key in settings[group]:
            invocation.return_value(GLib.Variant("(v)", (variant(settings[group][key]),)))
        else:
            invocation.return_dbus_error("org.freedesktop.portal.Error.NotFound", "no such setting")


def get_property(conn, sender, path, interface, name):
    return GLib.Variant("u", 1)


def command(channel, condition):
    line = sys.stdin.readline()
    if not line:
        loop.quit()
        return False
    value = line.strip() == "on"
    settings[GROUP]["high-contrast"] = value
    connection.emit_signal(None, PATH, INTERFACE, "SettingChanged",
                           GLib.Variant("(ssv)", (GROUP, "high-contrast", variant(value))))
    connection.flush_sync(None)
    print("ok", flush=True)
    return True


def acquired(conn, name):
    print("ready", flush=True)


def lost(conn, name):
    print(f"could not own {name}", file=sys.stderr, flush=True)
    loop.quit()


connection = Gio.bus_get_sync(Gio.BusType.SESSION, None)
info = Gio.DBusNodeInfo.new_for_xml(XML).interfaces[0]
connection.register_object(PATH, info, call, get_property, None)
Gio.bus_own_name_on_connection(connection, NAME, Gio.BusNameOwnerFlags.NONE, acquired, lost)
GLib.io_add_watch(GLib.IOChannel.unix_new(sys.stdin.fileno()), GLib.IO_IN | GLib.IO_HUP, command)
loop = GLib.MainLoop()
loop.run()
