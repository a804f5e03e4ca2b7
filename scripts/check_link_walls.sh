#!/usr/bin/env bash
# Proves each program links only inside its wall: reads the link lines of a build (build.ninja) and the walls
# CMake wrote from each program's named libraries (link_walls.txt), and fails when a program links a project
# library outside its wall, when a program off the engine links SDL, GL/EGL/GLES or FreeType, or when the
# simulation's tests, the bots' tests or a simulation probe links them at all.
set -euo pipefail
cd "$(dirname "$0")/.."
build="${1:-build/debug}"
if [ ! -f "$build/build.ninja" ] || [ ! -f "$build/link_walls.txt" ]; then
  echo "missing $build/build.ninja or $build/link_walls.txt: configure first"
  exit 1
fi
python3 - "$build/build.ninja" "$build/link_walls.txt" <<'PY'
import os, re, sys

ninja_path, walls_path = sys.argv[1], sys.argv[2]
walls = {}
for line in open(walls_path):
    if line.startswith("#") or ":" not in line:
        continue
    name, libs = line.split(":", 1)
    walls[name.strip()] = set(libs.split())

# Link statements: "build <file>: CXX_EXECUTABLE_LINKER__<target>_<config> ..." and their indented variables.
links = {}
current = None
for line in open(ninja_path):
    match = re.match(r"build [^:]+: CXX_EXECUTABLE_LINKER__(\S+)_[^_\s]+ ", line)
    if match:
        current = match.group(1)
        links[current] = []
    elif current and line.startswith("  "):
        key, _, value = line.strip().partition(" = ")
        if key in ("LINK_LIBRARIES", "LINK_FLAGS"):
            links[current] += value.split()
    else:
        current = None

PLATFORM = re.compile(r"(?i)sdl|freetype|egl|gles")
PLATFORM_NAMES = {"gl", "opengl", "glx", "glvnd"}


def is_platform(token):
    base = os.path.basename(token)
    name = re.sub(r"^(-l|lib)", "", base).split(".")[0].lower()
    return bool(PLATFORM.search(base)) or name in PLATFORM_NAMES


# The simulation probes play the simulation alone; the camera probes measure the scene's lens and may link it.
SIMULATION_PROBES = {
    "tools_probe_building",
    "tools_probe_cascade",
    "tools_probe_hand",
    "tools_probe_jobs",
    "tools_probe_oneside",
    "tools_probe_swing",
}


def off_platform(program):
    return program in ("sim_tests", "dev_tests") or program in SIMULATION_PROBES


bad = []
for program in ("sim_tests", "dev_tests"):
    if program not in links:
        bad.append(f"{program}: not in the build, so its wall cannot be checked")
for program in sorted(SIMULATION_PROBES - links.keys()):
    bad.append(f"{program}: not in the build, so its wall cannot be checked")
for program, tokens in sorted(links.items()):
    if program not in walls:
        bad.append(f"{program}: linked without a declared wall (add it with razebrook_program or razebrook_test_program)")
        continue
    wall = walls[program]
    for token in tokens:
        archive = re.fullmatch(r"lib(razebrook_\w+)\.a", os.path.basename(token))
        if archive and archive.group(1) not in wall:
            bad.append(f"{program}: links {archive.group(1)}, outside its wall ({' '.join(sorted(wall))})")
        if is_platform(token) and (off_platform(program) or "razebrook_engine" not in wall):
            bad.append(f"{program}: links {token}, a platform library, though it stays off the engine")
for line in bad:
    print(line)
if bad:
    sys.exit(1)
print(f"link walls: ok ({len(links)} programs)")
PY
