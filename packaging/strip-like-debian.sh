#!/bin/sh
# CPack strips the program with CMAKE_STRIP and no options; Debian's own packaging also drops
# the compilers' notes, which its checks count as an unneeded section.
exec strip --remove-section=.comment --remove-section=.note "$@"
