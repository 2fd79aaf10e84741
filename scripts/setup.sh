#!/usr/bin/env bash
# Installs from Debian packages whatever this machine lacks for building and
# testing Ondulix. Safe to run again: present packages are skipped.
set -euo pipefail

packages=(
  cmake g++ make pkg-config
  libjpeg62-turbo-dev       # JPEG files through the libjpeg API
  libfftw3-dev              # the fast transform
  libgtest-dev libgmock-dev # unit tests
  libbenchmark-dev          # benchmarks
  libpng-dev                # PNG output of ondulix-cli; reference renderings in the bitmap tests
  clang libclang-rt-14-dev  # fuzz targets (libFuzzer) and sanitizers
  qt6-base-dev              # the desktop program: Qt Widgets and PrintSupport
  qt6-qpa-plugins           # Qt's window-system plugins, offscreen (GUI tests) and xcb
  libx11-dev                # the lock keys' states in the status bar
  fonts-dejavu-core         # a font for the offscreen platform, so dialogs have text
  xvfb xauth                # a virtual X server for end-to-end runs of the program
  locales                   # a comma-decimal locale for the number tests
  qt6-svg-dev               # the toolbar icons, drawn as SVG
  desktop-file-utils shared-mime-info  # checking the installed menu entry and file type
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

sudo=""
if [ "$(id -u)" -ne 0 ]; then
  sudo="sudo"
fi

if [ ${#missing[@]} -gt 0 ]; then
  echo "setup: installing ${missing[*]}"
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

# The tests check that numbers keep their '.' under a locale that writes ','.
if ! locale -a | grep -qix 'de_DE.utf-\?8'; then
  echo "setup: generating the de_DE.UTF-8 locale"
  $sudo localedef -i de_DE -f UTF-8 de_DE.UTF-8
fi
