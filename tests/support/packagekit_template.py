"""A PackageKit of the tests' own for python3-dbusmock.

Installed: example-pkg (two others depend on it), lonely (none) and guarded,
whose removal polkit does not allow (error not-authorized). Every
RemovePackages call is written to the file $PK_MOCK_LOG, one line each:
"RemovePackages <flags> <ids, comma-separated> <allow_deps> <autoremove>".
"""
import dbus

BUS_NAME = 'org.freedesktop.PackageKit'
MAIN_OBJ = '/org/freedesktop/PackageKit'
MAIN_IFACE = 'org.freedesktop.PackageKit'
SYSTEM_BUS = True

RESOLVE = '''
installed = {'example-pkg': 'example-pkg;1.0;amd64;installed', 'lonely': 'lonely;2.0;all;installed',
             'guarded': 'guarded;3.0;all;installed'}
for name in args[1]:
    if name in installed:
        self.EmitSignal('org.freedesktop.PackageKit.Transaction', 'Package', 'uss', [dbus.UInt32(1), installed[name], name])
self.EmitSignal('org.freedesktop.PackageKit.Transaction', 'Finished', 'uu', [dbus.UInt32(1), dbus.UInt32(5)])
'''

REMOVE = '''
import os
with open(os.environ['PK_MOCK_LOG'], 'a') as log:
    log.write('RemovePackages %d %s %s %s\\n' % (args[0], ','.join(args[1]), bool(args[2]), bool(args[3])))
dependents = {'example-pkg;1.0;amd64;installed': ['dep-a;1;amd64;installed', 'dep-b;1;amd64;installed']}
if args[0] & 4:
    for package_id in args[1]:
        for gone in [package_id] + dependents.get(package_id, []):
            self.EmitSignal('org.freedesktop.PackageKit.Transaction', 'Package', 'uss', [dbus.UInt32(9), gone, ''])
if 'guarded;3.0;all;installed' in args[1] and not args[0] & 4:
    self.EmitSignal('org.freedesktop.PackageKit.Transaction', 'ErrorCode', 'us', [dbus.UInt32(48), 'Not authorized'])
    self.EmitSignal('org.freedesktop.PackageKit.Transaction', 'Finished', 'uu', [dbus.UInt32(2), dbus.UInt32(5)])
else:
    self.EmitSignal('org.freedesktop.PackageKit.Transaction', 'Finished', 'uu', [dbus.UInt32(1), dbus.UInt32(5)])
'''

CREATE = '''
self.transaction_count = getattr(self, 'transaction_count', 0) + 1
path = '/transaction/%d' % self.transaction_count
self.AddObject(path, 'org.freedesktop.PackageKit.Transaction', {}, [
    ('SetHints', 'as', '', ''),
    ('Resolve', 'tas', '', RESOLVE_CODE),
    ('RemovePackages', 'tasbb', '', REMOVE_CODE),
])
ret = dbus.ObjectPath(path)
'''.replace('RESOLVE_CODE', repr(RESOLVE)).replace('REMOVE_CODE', repr(REMOVE))


def load(mock, parameters):
    mock.AddMethod(MAIN_IFACE, 'CreateTransaction', '', 'o', CREATE)
