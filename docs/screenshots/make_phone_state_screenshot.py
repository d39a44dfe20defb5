#!/usr/bin/python3
"""Takes phone-state-480x800.png: the launcher of a build folder with the
phone-state bridge following mocks of the phone's services (python3-dbusmock)
on private buses: the modem with an operator, a signal, two unread text
messages and a call that rang out unanswered, the power service's battery,
the feedback service's quiet profile, and a chat program's count on its icon.
    docs/screenshots/make_phone_state_screenshot.py [BUILD]   (default: build)
The picture is for people to look at; no test compares it."""
import atexit
import os
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
BUILD = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else 'build')
WORK = tempfile.mkdtemp(prefix='vantoro-phone-shot-')
PROCESSES = []
atexit.register(lambda: [p.terminate() for p in reversed(PROCESSES)])
ENV = dict(os.environ)
SYSTEM, SESSION = 'DBUS_SYSTEM_BUS_ADDRESS', 'DBUS_SESSION_BUS_ADDRESS'
MM, MANAGER = 'org.freedesktop.ModemManager1', '/org/freedesktop/ModemManager1'
MODEM, CALL = MANAGER + '/Modem/0', MANAGER + '/Call/0'
MESSAGES = [MANAGER + '/SMS/0', MANAGER + '/SMS/1']
MOCK = 'org.freedesktop.DBus.Mock.'


def start_bus(kind, variable):
    socket = f'{WORK}/{kind}_bus'
    with open(f'{WORK}/{kind}.conf', 'w') as config:
        config.write('<!DOCTYPE busconfig PUBLIC "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN"'
                     ' "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">\n'
                     f'<busconfig><type>{kind}</type><listen>unix:path={socket}</listen><auth>EXTERNAL</auth>'
                     '<policy context="default"><allow send_destination="*" eavesdrop="true"/>'
                     '<allow eavesdrop="true"/><allow own="*"/></policy></busconfig>\n')
    PROCESSES.append(subprocess.Popen(['dbus-daemon', f'--config-file={WORK}/{kind}.conf', '--nofork',
                                       '--nopidfile', '--nosyslog'], stderr=subprocess.DEVNULL))
    while not os.path.exists(socket):
        time.sleep(0.01)
    ENV[variable] = f'unix:path={socket}'


def mock(bus, name, *arguments):
    PROCESSES.append(subprocess.Popen(['/usr/bin/python3', '-m', 'dbusmock', *arguments], env=ENV,
                                      stdout=subprocess.DEVNULL))
    subprocess.run(['gdbus', 'wait', '--address', ENV[bus], '--timeout', '20', name], check=True, env=ENV)


def call(bus, destination, path, method, *arguments):
    subprocess.run(['gdbus', 'call', '--address', ENV[bus], '--dest', destination, '--object-path', path,
                    '--method', method, *arguments], check=True, env=ENV, stdout=subprocess.DEVNULL)


def add_object(path, interface, properties):
    call(SYSTEM, MM, MANAGER, MOCK + 'AddObject', path, interface, properties, '@a(ssss) []')


def start_services():
    mock(SYSTEM, MM, '--system', '--is-object-manager', MM, MANAGER, MM)
    add_object(MODEM, MM + '.Modem', "{'SignalQuality': <(uint32 75, true)>}")
    for path in MESSAGES:
        add_object(path, MM + '.Sms', "{'State': <uint32 3>}")
    add_object(CALL, MM + '.Call', "{'State': <int32 3>, 'Direction': <int32 1>}")
    for interface, properties in (
            ('Modem3gpp', "{'OperatorName': <'Vantel'>, 'OperatorCode': <'00101'>, 'RegistrationState': <uint32 1>}"),
            ('Messaging', "{'Messages': <[objectpath '%s', objectpath '%s']>}" % tuple(MESSAGES)),
            ('Voice', "{'Calls': <[objectpath '%s']>}" % CALL)):
        call(SYSTEM, MM, MODEM, MOCK + 'AddProperties', f'{MM}.Modem.{interface}', properties)
    call(SYSTEM, MM, MANAGER, MOCK + 'EmitSignal', 'org.freedesktop.DBus.ObjectManager', 'InterfacesAdded',
         'oa{sa{sv}}', "[<objectpath '%s'>, <@a{sa{sv}} {'%s.Modem': @a{sv} {}}>]" % (MODEM, MM))
    mock(SYSTEM, 'org.freedesktop.UPower', '--template', 'upower')
    call(SYSTEM, 'org.freedesktop.UPower', '/org/freedesktop/UPower', MOCK + 'SetupDisplayDevice', 'uint32 2',
         'uint32 2', '64.0', '50.0', '100.0', '10.0', 'int64 3600', 'int64 0', 'true', "'battery'", 'uint32 1')
    mock(SESSION, 'org.sigxcpu.Feedback', '--session', 'org.sigxcpu.Feedback', '/org/sigxcpu/Feedback',
         'org.sigxcpu.Feedback')
    call(SESSION, 'org.sigxcpu.Feedback', '/org/sigxcpu/Feedback', MOCK + 'AddProperty', "''", "'Profile'",
         "<'quiet'>")
    mock(SESSION, 'org.example.Chat', '--session', 'org.example.Chat', '/org/example/Chat', 'org.example.Chat')


def launcher_environment():
    home = f'{WORK}/home'
    applications = f'{home}/.local/share/applications'
    os.makedirs(applications)
    for name in ('Chat', 'Maps', 'Notes'):
        with open(f'{applications}/org.example.{name}.desktop', 'w') as entry:
            entry.write(f'[Desktop Entry]\nType=Application\nName={name}\nExec=true\nIcon=utilities-terminal\n')
    os.makedirs(f'{WORK}/run', mode=0o700)
    env = dict(ENV, HOME=home, XDG_DATA_HOME=f'{home}/.local/share', XDG_CONFIG_HOME=f'{home}/.config',
               XDG_STATE_HOME=f'{home}/.local/state', XDG_CACHE_HOME=f'{home}/.cache', XDG_RUNTIME_DIR=f'{WORK}/run',
               XDG_DATA_DIRS='/usr/share', VANTORO_REGISTRY=f'{WORK}/registry.db',
               SDL_VIDEODRIVER='offscreen', LC_ALL='C.UTF-8')
    env.pop('DISPLAY', None)
    env.pop('WAYLAND_DISPLAY', None)
    return env


def wait_for_value(env, key, name):
    for _ in range(2000):
        if subprocess.run([f'{BUILD}/bin/vantoro-reg', 'get', key, name], env=env,
                          stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL).returncode == 0:
            return
        time.sleep(0.01)
    sys.exit(f'no {name} in the registry')


def main():
    start_bus('system', SYSTEM)
    start_bus('session', SESSION)
    start_services()
    with open(f'{WORK}/script.txt', 'w') as script:
        script.write('frame_ms 40\nwait 500\n')
    env = launcher_environment()
    launcher = subprocess.Popen([f'{BUILD}/vantoro/vantoro', '--size', '480x800', '--script', f'{WORK}/script.txt',
                                 '--screenshot', f'{HERE}/phone-state-480x800.png'], env=env)
    wait_for_value(env, 'HKEY_LOCAL_MACHINE\\System\\State\\Phone', 'Current Operator Name')
    call(SYSTEM, MM, CALL, 'org.freedesktop.DBus.Properties.Set', f"'{MM}.Call'", "'State'", '<int32 7>')
    call(SESSION, 'org.example.Chat', '/org/example/Chat', MOCK + 'EmitSignal', 'com.canonical.Unity.LauncherEntry',
         'Update', 'sa{sv}', "[<'application://org.example.Chat.desktop'>, <{'count': <int64 3>, "
         "'count-visible': <true>}>]")
    wait_for_value(env, 'HKEY_CURRENT_USER\\System\\State\\Badges', 'org.example.Chat.desktop')
    sys.exit(launcher.wait(120))


if __name__ == '__main__':
    main()
