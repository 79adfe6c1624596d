#!/usr/bin/env python3
"""Prints the README's table from an exported name's prefix to its folder.

Reads the exported names of the 25 deliverables in a build's lib/ folder and,
from their debug information, the source file that defines each; a name's
folder is the folder of that file (a generated stub row's is the folder of its
.stubs file, a statistics counter's driver/stats/sm/). A name that only
variants define is its variant's own (variants/<v>/); the others are grouped
by their block word (see block_word) and each word goes to the folder that
holds most of its names. Prints the table, then how many names it leads to their
folder and the ones it does not.

    scripts/prefix_table.py [build/debug/lib]
"""
import collections
import os
import re
import subprocess
import sys

LIBRARIES = [
    ('libkel2_<V>', ['kel2_VK', 'kel2_ORVEN', 'kel2_VN']),
    ('libtev_<V>', ['tev_VK', 'tev_ORVEN', 'tev_VN']),
    ('libtolv_config', ['tolv_config']),
    ('libetp-0.9.43', ['etp-0.9.43']),
    ('libserdes_<V>', ['serdes_VK', 'serdes_ORVEN', 'serdes_VN']),
    ('libxphy_bcm84324_brenn', ['xphy_bcm84324_brenn']),
    ('libxphy_bcm82758', ['xphy_bcm82758']),
    ('libxphy_bcm82780_senv', ['xphy_bcm82780_senv']),
    ('libxphy_bcm84888', ['xphy_bcm84888']),
    ('libxphy_bcm54182_brenn', ['xphy_bcm54182_brenn']),
    ('libxphy_mrvl1780', ['xphy_mrvl1780']),
    ('libxphy_mrvl88x5113_mxd', ['xphy_mrvl88x5113_mxd']),
    ('libxphy_mrvl88x3580', ['xphy_mrvl88x3580']),
    ('libxphy_mrvl88x3340', ['xphy_mrvl88x3340']),
    ('libkavmod_util', ['kavmod_util']),
    ('libkavmodslot_util', ['kavmodslot_util']),
    ('libfedolvd', ['fedolvd']),
    ('libfedselftest', ['fedselftest']),
    ('libvswport', ['vswport']),
]

# Leading words that say what an operation does, not which block it works on.
VERBS = set('get set read write is clear reset enable disable invalidate program show init config '
            'update add del delete start stop chk check en dis num max size of entries entry all asic'.split())
# The libraries' own leading words (the driver's tev_, the port objects' dev_port_).
OWN = {'tev', 'dev', 'port'}
# Words that name a whole layer; the sub-block's word follows them.
LAYERS = {'qim', 'dp'}


def block_word(name):
    """The word that names a name's block: the first word after the library's
    own prefix (tev_, dev_port_), its leading verbs and counts; after qim_ and
    dp_, the sub-block's word too."""
    words = [w for w in name.lstrip('_').split('_') if w]
    while len(words) > 1 and words[0] in OWN:
        words = words[1:]
    i = 0
    while i < len(words) - 1 and words[i].lower() in VERBS:
        i += 1
    word = words[i] if words else name
    if word in LAYERS:
        j = i + 1
        while j < len(words) - 1 and words[j].lower() in VERBS:
            j += 1
        if j < len(words):
            return word + '_' + words[j]
    return word


def source_path(location, root):
    """A debug location's file relative to the checkout that compiled it. The
    compiler names a file from its build folder, <checkout>/build/<preset>/,
    followed by the path from there (../../access/x.cpp, or
    driver/tev_common_batches/../../../../driver/... for a unity batch); a
    compilation the compiler cache kept from another checkout names that
    checkout. A file named without a build folder is relative to root."""
    path = location.rsplit(':', 1)[0]
    build = re.match(r'(.*?)/build/[^/]+/', path)
    return os.path.relpath(os.path.normpath(path), build.group(1) if build else root)


def folder_of(location, root):
    path = source_path(location, root)
    generated = re.search(r'driver/generated/([a-z0-9_]+)\.stubs\.cpp$', path)
    if generated:
        parts = generated.group(1).split('_')
        return 'driver/' + '/'.join(parts[:-1])
    stubs = re.search(r'driver/generated/tev_stubs_([A-Z]+)\.cpp$', path)
    if stubs:
        return 'driver/variants/' + stubs.group(1).lower()
    if path.endswith('include/tev/sm_counters.def'):
        return 'driver/stats/sm'
    blob = re.search(r'build/[^/]+/(phy/[^/]+)/', path)
    if blob:
        return blob.group(1)
    return os.path.dirname(path)


def one_folder(folders):
    """A name's folder: the common body's where it has one (a variant may
    replace the operation), else a variant's own."""
    common = sorted(f for f in folders if '/variants/' not in f)
    return common[0] if common else sorted(folders)[0]


def exported(lib_dir, library, root):
    out = subprocess.run(['nm', '-D', '--defined-only', '-l', f'{lib_dir}/lib{library}.so'],
                         capture_output=True, text=True, check=True).stdout
    for line in out.splitlines():
        parts = line.split()
        if len(parts) >= 4:
            yield parts[2], folder_of(parts[3], root)


def main():
    lib_dir = sys.argv[1] if len(sys.argv) > 1 else 'build/debug/lib'
    root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    rows, total, led, stray = [], 0, 0, []
    for title, libraries in LIBRARIES:
        seen = collections.defaultdict(set)
        for library in libraries:
            for name, folder in exported(lib_dir, library, root):
                seen[name].add(folder)
        names = {name: one_folder(folders) for name, folders in seen.items()}
        # A name the common body does not define is its variant's own: the
        # variant's folder, whose export list names it.
        own = {re.sub(r'/variants/[a-z]+$', '/variants/<v>', f) for f in names.values() if '/variants/' in f}
        common = {name: folder for name, folder in names.items() if '/variants/' not in folder}
        words = collections.defaultdict(collections.Counter)
        for name, folder in common.items():
            words[block_word(name)][folder] += 1
        home = {w: c.most_common(1)[0][0] for w, c in words.items()}
        size = collections.Counter(common.values())
        # The library's top folder where it holds names (the driver's core), else its largest.
        default = min(size, key=lambda f: (f.count('/'), -size[f]))
        by_folder = collections.defaultdict(list)
        for w, c in words.items():
            by_folder[home[w]].append((-sum(c.values()), w))
        for folder in sorted(by_folder, key=lambda f: (f != default, f)):
            ws = [w for _, w in sorted(by_folder[folder])]
            if folder == default:
                shown = ', '.join(f'`{w}`' for w in ws[:8])
                if len(by_folder) > 1:
                    more = ', ...; every name not listed below'
                else:
                    more = ', ...: every name of the common body' if own else ', ...: every name'
                rows.append((title, folder, shown + (more if len(ws) > 8 or len(by_folder) > 1 or own else '')))
            else:
                rows.append((title, folder, ', '.join(f'`{w}`' for w in ws)))
        for folder in sorted(own):
            rows.append((title, folder, "every name the common body does not define (the variant's export list)"))
        total += len(names)
        led += len(names) - len(common)
        for name, folder in sorted(common.items()):
            if home[block_word(name)] == folder:
                led += 1
            else:
                stray.append(f'{name} ({title}): {folder}, not {home[block_word(name)]}')
    print('| Block words (prefixes) | Library | Folder |')
    print('|---|---|---|')
    for title, folder, words in rows:
        print(f'| {words} | `{title}` | `{folder}/` |')
    print(f'\n{led} of {total} exported names lead to their folder; the others:')
    for s in stray:
        print('  ' + s)


if __name__ == '__main__':
    main()
