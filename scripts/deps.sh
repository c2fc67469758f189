# Installs the Debian packages the build needs, when they are missing.
# Sourced by run.sh and test.sh.
pel_install_deps() {
  # jackd2 and its -dev package go first: librtmidi-dev would otherwise pull
  # jack1's libjack-dev, which conflicts with jackd2.
  local groups=("jackd2 libjack-jackd2-dev"
                "cmake ninja-build ccache g++ pkg-config qt6-base-dev libgtest-dev librtmidi-dev"
                "$*")
  local sudo=""
  if [ "$(id -u)" -ne 0 ]; then sudo="sudo"; fi
  local updated=0
  for group in "${groups[@]}"; do
    local missing=()
    for p in $group; do
      dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
    done
    if [ ${#missing[@]} -gt 0 ]; then
      if [ $updated -eq 0 ]; then $sudo apt-get update -qq; updated=1; fi
      echo "Installing: ${missing[*]}"
      $sudo env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
    fi
  done
}
