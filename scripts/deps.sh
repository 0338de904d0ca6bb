#!/bin/sh
# Installs the Debian packages that building, running and testing Tamboro need,
# when any is missing. Needs root (or sudo) only when something must be installed.
set -eu
PACKAGES="cmake make g++ pkg-config
libglfw3-dev libglew-dev libfreetype-dev libbullet-dev libopenal-dev libsndfile1-dev
libjsoncpp-dev libstb-dev libtinyobjloader-dev libglm-dev
libgtest-dev libgmock-dev libbenchmark-dev
libgl1-mesa-dri xvfb xauth xdotool x11-utils imagemagick sox
fonts-open-sans fonts-dejavu-core fonts-liberation2 libxrandr-dev"
missing=""
for p in $PACKAGES; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing="$missing $p"
done
[ -z "$missing" ] && exit 0
echo "installing:$missing"
SUDO=""
[ "$(id -u)" -ne 0 ] && SUDO=sudo
$SUDO apt-get update -qq
DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends $missing
