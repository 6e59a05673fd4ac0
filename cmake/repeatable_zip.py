#!/usr/bin/env python3
# SPDX-License-Identifier: Apache-2.0
# Rewrites a .zip so that it holds nothing but its files' names, modes and
# bytes, each dated at one given time, in the order of their names: the
# archiver also keeps each file's access and change times, which differ from
# one build to the next, and takes the files in the order the folder lists
# them, which differs from one file system to another.
#   usage: repeatable_zip.py ARCHIVE SECONDS_SINCE_1970
import sys
import time
import zipfile

archive, epoch = sys.argv[1], int(sys.argv[2])
stamp = time.gmtime(max(epoch, 315532800))[:6]  # a .zip dates nothing before 1980
with zipfile.ZipFile(archive) as source:
    entries = [(entry, source.read(entry)) for entry in source.infolist()]
entries.sort(key=lambda pair: pair[0].filename)
with zipfile.ZipFile(archive, "w") as target:
    for entry, data in entries:
        kept = zipfile.ZipInfo(entry.filename, stamp)
        kept.external_attr = entry.external_attr
        kept.create_system = 3
        kept.compress_type = zipfile.ZIP_DEFLATED
        target.writestr(kept, data, compresslevel=9)
