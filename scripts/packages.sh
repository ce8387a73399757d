# Sourced by the other scripts: installs the Debian packages the build needs,
# asking apt only for those that are missing.
cherepakha_packages=(
  cmake ninja-build g++ clang libclang-rt-14-dev pkg-config
  libgtest-dev libbenchmark-dev libpng-dev
  qt6-base-dev qt6-translations-l10n
  # The package test: cpack finds the libraries' packages with dpkg-shlibdeps,
  # which needs `file` to tell programs from other files.
  dpkg-dev file
  # The checks of the AppStream metadata, the desktop entry and the MIME type.
  appstream desktop-file-utils libxml2-utils shared-mime-info
  # The completion test asks bash-completion's own functions; without them it
  # would skip itself, as it did on a fresh root.
  bash-completion
  # rsvg-convert, with which the renderer's SVG pictures are drawn and
  # compared with its PNG of the same run.
  librsvg2-bin
)

install_packages() {
  local missing=()
  local package
  for package in "${cherepakha_packages[@]}" "$@"; do
    dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'ok installed' ||
      missing+=("$package")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  local sudo=()
  [ "$(id -u)" -eq 0 ] || sudo=(sudo)
  echo "Installing: ${missing[*]}"
  "${sudo[@]}" apt-get update -qq
  DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq "${missing[@]}"
}
